#include "info/EditorFile.h"

#include "common/MsgBox.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "platform/Ui.h"

#include "platform/CodePage932.h"

#include <QFile>
#include <QStringList>

namespace {

const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");
// How many characters a question names at most.
constexpr qsizetype kNamedCharacters = 10;

// How the file on disk is written, for the next save to write it the same way.
struct FileForm {
    // A file goes back in the encoding it came in: shell scripts and files
    // that hold UTF-8 text in UTF-8, the program's own files in code page 932.
    bool utf8 = false;
    // The file's line end (the more frequent one); a file without one takes
    // the program's CR LF, a UTF-8 text LF (a shell script runs only so).
    QString lineEnd;
};

FileForm formOf(const QString& file)
{
    QByteArray bytes;
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly))
        bytes = existing.readAll();
    FileForm form;
    form.utf8 = file.endsWith(QStringLiteral(".sh")) || Cp932::isUtf8Text(bytes);
    const qsizetype crLfs = bytes.count("\r\n");
    const qsizetype lfs = bytes.count('\n') - crLfs;
    if (crLfs == 0 && lfs == 0)
        form.lineEnd = form.utf8 ? kLf : kCrLf;
    else
        form.lineEnd = crLfs >= lfs ? kCrLf : kLf;
    return form;
}

QString shownLines(QString text)
{
    return text.replace(kCrLf, kLf);
}

// The text with the file's line ends, ending with one.
QString fileLines(const QString& text, const QString& lineEnd)
{
    QString lines = shownLines(text);
    if (!lines.isEmpty() && !lines.endsWith(kLf))
        lines += kLf;
    return lineEnd == kLf ? lines : lines.replace(kLf, lineEnd);
}

QString named(const QString& character)
{
    const uint code = character.toUcs4().value(0);
    return QStringLiteral("「%1」 (U+%2)").arg(character, QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

// Names the characters that would be lost and asks whether to save anyway.
bool replacingAgreed(const Services& services, const QStringList& lost)
{
    QStringList lines;
    for (const QString& character : lost.mid(0, kNamedCharacters))
        lines << named(character);
    if (lost.size() > kNamedCharacters)
        lines << QStringLiteral("ほか %1 文字").arg(lost.size() - kNamedCharacters);
    const QString question = QStringLiteral("次の文字はこのファイルの文字コード (シフトJIS) で保存できません:\n")
        + lines.join(kLf) + QStringLiteral("\n\n保存すると、これらの文字は「?」になります。保存しますか？");
    return Msg_Box(services, question, Ui::YesNo, QStringLiteral("確認")) == Ui::Yes;
}

} // namespace

EditorSave editorSave(const Services& services, const QString& text, const QString& file)
{
    const FileForm form = formOf(file);
    const QString lines = fileLines(text, form.lineEnd);
    if (form.utf8)
        return fileSaveUtf8(services, lines, file) == 0 ? EditorSave::Saved : EditorSave::Failed;
    const QStringList lost = Cp932::unencodable(lines);
    if (!lost.isEmpty() && !replacingAgreed(services, lost))
        return EditorSave::Declined;
    return FileSave_BUF(services, lines, file) == 0 ? EditorSave::Saved : EditorSave::Failed;
}

QString editorOpeningText(const Services& services, const QString& text, const QString& file)
{
    if (file.isEmpty())
        return text;
    if (text.isEmpty()) {
        QString loaded;
        fileLoadText(services, file, loaded);
        return shownLines(loaded);
    }
    if (!QFile::exists(file))
        editorSave(services, text, file);
    return text;
}

bool editorDelete(const Services& services, const QString& file)
{
    if (!QFile::exists(file)
        || Msg_Box(services, QStringLiteral("削除します"), Ui::YesNo | Ui::DefaultNo, QStringLiteral("確認")) == Ui::No)
        return false;
    return QFile::remove(file);
}

QString editorPlacementFile(const Services& services)
{
    return services.exeBaseName + QStringLiteral("_pop_txt.sav");
}
