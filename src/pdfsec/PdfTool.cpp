/*
 * Runs the PDF tools into a reserved temporary and turns their results into sentences for the
 * user. pdfToolWrite refuses passwords with line breaks, reserves the temporary and feeds each
 * secret as one line of standard input. It then runs the program and checks that the result starts
 * with the PDF header, and only then commits it. Every outcome it returns passes through masked.
 * pdfToolSentence maps an outcome to Japanese text by its error number, or else by the first known
 * phrase found in the tool's words.
 */
#include "pdfsec/PdfTool.h"

#include "common/ErrorNumbers.h"
#include "common/Process.h"

#include <QFile>

namespace {

const QByteArray kPdfHeader = QByteArrayLiteral("%PDF-");
const QString kMasked = QStringLiteral("****");

bool holdsPdf(const QString& path)
{
    QFile file(path);
    // Only the first five bytes are read; a file that cannot be opened, or is shorter, counts as
    // no PDF.
    return file.open(QIODevice::ReadOnly) && file.read(kPdfHeader.size()) == kPdfHeader;
}

// Nothing the tool printed may show a password.
ToolOutcome masked(ToolOutcome outcome, const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        // An empty secret is skipped, because it would match at every position of the text.
        if (!secret.isEmpty())
            outcome.description.replace(secret, kMasked);
    }
    return outcome;
}

// A line break would split a password into two answers.
bool fitsOneLine(const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        if (secret.contains(u'\n') || secret.contains(u'\r'))
            return false;
    }
    return true;
}

struct KnownFailure {
    const char* words; // what the tool says, after its name
    const char* sentence;
};

// In the order tested: a password failure names its file, which may hold any
// of the later words.
constexpr KnownFailure kKnownFailures[] = {
    { "wrong password for", "パスワードが違います。PDFセキュリティ設定で正しいマスターパスワードを入力してください。" },
    { "is protected by a password",
        "PDFにパスワードが掛かっています。PDFセキュリティ設定で正しいマスターパスワードを入力してください。" },
    { "the master password is empty",
        "マスターパスワードが設定されていません。PDFセキュリティ設定で入力してください。" },
    { "standard input ended before password",
        "パスワードが設定されていません。PDFセキュリティ設定で入力してください。" },
    { "goes past its end", "ページ範囲がページ数を超えています。ページ番号を確かめてください。" },
    { "is damaged", "PDFファイルが壊れています。元の文書からもう一度変換してください。" },
    { "cannot write", "出力先に書き込めません。フォルダの書込み権限と空き容量を確かめてください。" },
    { "cannot create a temporary file", "出力先に書き込めません。フォルダの書込み権限と空き容量を確かめてください。" },
    { "cannot move the finished output", "出力先に書き込めません。フォルダの書込み権限と空き容量を確かめてください。" },
    { "is write-protected", "出力先のファイルが書込み禁止です。書込みを許可してから、もう一度実行してください。" },
};

} // namespace

QString pdfToolSentence(const ToolOutcome& outcome)
{
    if (outcome.number == Err::FileNotFound)
        return QStringLiteral("PDFツールを起動できません。PDFセキュリティ設定で ConcatPDF の場所を確かめてください。");
    if (outcome.number == Err::InvalidCall)
        return outcome.description + QStringLiteral("。PDFセキュリティ設定で入力し直してください。");
    for (const KnownFailure& known : kKnownFailures) {
        // The first entry whose words appear wins, so the table's order decides between phrases
        // that occur together.
        if (outcome.description.contains(QLatin1String(known.words)))
            return QString::fromUtf8(known.sentence);
    }
    return QStringLiteral("PDFツールの処理に失敗しました。詳細を確かめてください。");
}

ToolOutcome pdfToolWrite(const Services& services, const PdfToolCall& call, const QString& target,
    PendingOutput::Commit mode, QString* written)
{
    // Checked before reserving, so a refused call leaves no temporary behind.
    if (!fitsOneLine(call.secrets))
        return { Err::InvalidCall, QStringLiteral("パスワードに改行は使えません") };
    PendingOutput output(target, mode);
    if (const Steps::Failure reserved = output.reserve(); reserved.number != 0)
        return reserved;
    // The name is the output's own; the tool creates the file itself, as it
    // would any output it is given.
    QFile::remove(output.path());
    RunConditions conditions;
    for (const QString& secret : call.secrets)
        conditions.standardInput += secret.toUtf8() + '\n';
    const ProgramRun run = Run_Program(services, call.program, call.arguments(output.path()), conditions);
    ToolOutcome outcome = toolOutcome(run, output.path());
    // A run that ended well but left no PDF header counts as failed, so its output never replaces
    // the target.
    if (outcome.number == 0 && !holdsPdf(output.path()))
        outcome = toolFailure(QStringLiteral("出力ファイルが PDF ではありません : ") + target);
    if (outcome.number == 0)
        outcome = output.commit();
    if (written)
        *written = output.committedPath();
    return masked(outcome, call.secrets);
}
