/*
 * Reads the installation-wide settings file. systemConfigRead refuses a file that cannot be read
 * or is larger than kMaxBytes, and passes the bytes to systemConfigParse. That function decodes
 * them as UTF-8 and keeps only KRV_ROOT and KRV_GS_TIME_LIMIT values that pass their checks,
 * adding a text to problems for every line it leaves unused. systemConfig keeps the first result
 * in a function-local static and prints its problems once.
 */
#include "common/SystemConfig.h"

#include "platform/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>

namespace {

const QString kRootKey = QStringLiteral("KRV_ROOT");
const QString kTimeLimitKey = QStringLiteral("KRV_GS_TIME_LIMIT");
// Far more than the file ever holds: a larger one is not this file.
constexpr qint64 kMaxBytes = 64 * 1024;

// True when any character is in Unicode's Other_Control category, such as a tab or line feed; a
// KRV_ROOT holding one is refused.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

int positiveSeconds(const QString& text)
{
    // One to nine digits stay below the int limit, so toInt cannot overflow; "0" matches and gives
    // 0, which callers treat as not positive, while "-5" or "+5" fail the pattern.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch() ? text.toInt() : 0;
}

SystemConfig systemConfigParse(const QByteArray& text)
{
    SystemConfig config;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text);
    // A NUL byte decodes without a UTF-8 error, so it is checked on its own; either case refuses
    // the whole file and leaves every setting at its default.
    if (utf8.hasError() || text.contains('\0')) {
        config.problems << QStringLiteral("UTF-8 のテキストではないため、どの行も使いません");
        return config;
    }
    // Split at LF alone: the CR of a CR LF ending is removed by trimmed() below. Line numbers in
    // messages count from 1 and include blank and comment lines.
    const QStringList lines = decoded.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString at = QStringLiteral("%1 行目: ").arg(i + 1);
        // Split at the first "=", so a value may contain "=": "KRV_ROOT=/a=b" gives the value
        // "/a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            config.problems << at + QStringLiteral("「キー=値」の形ではないため使いません");
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == kRootKey) {
            // An empty value is accepted and sets "" again; when a key is repeated, the last valid
            // line wins.
            if (value.isEmpty() || (QDir::isAbsolutePath(value) && !hasControlCharacter(value)))
                config.krvRoot = value;
            else
                config.problems << at + kRootKey + QStringLiteral(" は絶対パスではないため使いません");
        } else if (key == kTimeLimitKey) {
            const int seconds = positiveSeconds(value);
            // "30" gives 30 and "" gives 0 (not set); "0" or "abc" is reported and keeps the
            // earlier value.
            if (seconds > 0 || value.isEmpty())
                config.gsTimeLimit = seconds;
            else
                config.problems << at + kTimeLimitKey + QStringLiteral(" は正の整数ではないため使いません");
        } else {
            // The key is cut to 40 characters so that a long line cannot swell the message.
            config.problems << at + QStringLiteral("知らないキー %1 は使いません").arg(key.left(40));
        }
    }
    return config;
}

SystemConfig systemConfigRead(const QString& path)
{
    QFile file(path);
    // A missing file gives the defaults with no problem.
    if (!file.exists())
        return {};
    SystemConfig unread;
    // At most one byte over the limit is read, enough to tell an oversize file without reading it
    // all. A failed open leaves the text empty and sets file.error(), so the error check comes
    // before the size check.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(kMaxBytes + 1) : QByteArray();
    if (file.error() != QFileDevice::NoError)
        unread.problems << QStringLiteral("読めないため使いません: ") + file.errorString();
    else if (text.size() > kMaxBytes)
        unread.problems << QStringLiteral("大きすぎるため使いません");
    else
        return systemConfigParse(text);
    return unread;
}

QString systemConfigPath()
{
    return buildOrInstalled(QStringLiteral(R3817_BUILD_CONFIG_FILE), QStringLiteral(R3817_CONFIG_FILE));
}

const SystemConfig& systemConfig()
{
    // Initialised once per process on the first call, so the problems are printed only that once.
    static const SystemConfig config = [] {
        const QString path = systemConfigPath();
        SystemConfig read = systemConfigRead(path);
        for (const QString& problem : read.problems)
            std::fprintf(
                stderr, "R3817: %s: %s\n", QFile::encodeName(path).constData(), problem.toLocal8Bit().constData());
        return read;
    }();
    return config;
}
