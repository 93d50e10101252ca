/*
 * Converts between plain strings and the two syntaxes of desktop entries: the key-file value
 * escapes and the quoting of the Exec key. desktopExecLine quotes each argument so that
 * desktopExecWords splits it back into the same words. desktopValueEscape and desktopEntryValue do
 * the same round trip for the escapes. Writing applies the Exec quoting first and the value escape
 * second, so reading undoes them in reverse order.
 */
#include "common/DesktopEntry.h"

#include <QFile>

#include <algorithm>

namespace {

const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString kEscapedInQuotes = QStringLiteral("\"`$\\");

QString unescaped(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the very end is kept as it stands. Any escape other than s, n, t and
        // r yields the escaped character, so "\\" gives one backslash.
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        switch (value.at(++i).unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        default:
            text += value.at(i);
        }
    }
    return text;
}

QString execWord(const QString& word)
{
    QString percentSafe = word;
    // Percent signs are doubled in every word, quoted or not, because a single % would be read as
    // a field code. For example, "50%" becomes "50%%" and needs no quotes.
    percentSafe.replace(u'%', QStringLiteral("%%"));
    const bool needsQuotes
        = word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) { return kReserved.contains(c); });
    if (!needsQuotes)
        return percentSafe;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : percentSafe) {
        if (kEscapedInQuotes.contains(c))
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString desktopValueEscape(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            text += QStringLiteral("\\\\");
        else if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c == u'\t')
            text += QStringLiteral("\\t");
        else if (c == u'\r')
            text += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            text += QStringLiteral("\\s");
        else
            text += c;
    }
    return text;
}

QString desktopEntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Each group header switches the search on or off, so a key in a later group does not
            // match; the first matching line wins.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Keys are compared exactly, so a localised key such as Name[ja] is not taken for Name. An
        // empty value and a missing key both give "".
        if (inEntry && equals > 0 && line.left(equals).trimmed() == key)
            return unescaped(line.mid(equals + 1).trimmed());
    }
    return {};
}

QString desktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList words = { execWord(program) };
    for (const QString& argument : arguments)
        words << execWord(argument);
    return words.join(u' ');
}

QStringList desktopExecWords(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool hadQuotes = false;
    const auto endWord = [&] {
        // hadQuotes lets a pair of empty quotes yield an empty word. A lone field code such as %f
        // sets inWord but yields nothing.
        if (inWord && (!word.isEmpty() || hadQuotes))
            words << word;
        word.clear();
        inWord = hadQuotes = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        const bool hasNext = i + 1 < exec.size();
        if (c == u'%' && hasNext) {
            // "%%" is a percent sign; any other pair is a field code filled in by launchers.
            if (exec.at(++i) == u'%')
                word += u'%';
            inWord = true;
        } else if (c == u'\\' && hasNext && (!quoted || kEscapedInQuotes.contains(exec.at(i + 1)))) {
            word += exec.at(++i);
            inWord = true;
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = hadQuotes = true;
        } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\n')) {
            endWord();
        } else {
            word += c;
            inWord = true;
        }
    }
    endWord();
    return words;
}
