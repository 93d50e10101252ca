#include "convert/Ghostscript.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/KrvRoot.h"
#include "common/MsgBox.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "convert/ConversionProgress.h"
#include "convert/GifImage.h"
#include "convert/ResultCheck.h"
#include "convert/ToolFailure.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace {

const QString kConfirm = QStringLiteral("確認");

constexpr int kDefaultTimeLimitSeconds = 600;
// Far above the device table's 1200 dpi, well below what exhausts memory.
constexpr int kMaxResolution = 4800;
constexpr int kMaxJpegQuality = 100;

// One row of a device table: the words that choose the device.
struct WordDevice {
    QStringList words;
    QString device;
};

QString deviceFor(const QList<WordDevice>& table, const QString& word, const QString& otherwise)
{
    for (const WordDevice& row : table) {
        if (row.words.contains(word))
            return row.device;
    }
    return otherwise;
}

QString normalisedColor(const QString& color)
{
    if (color == QStringLiteral("白黒") || color == QStringLiteral("MONO"))
        return QStringLiteral("mono");
    if (color == QStringLiteral("カラー") || color == QStringLiteral("COLOR"))
        return QStringLiteral("color");
    return color;
}

QString tiffDevice(const QString& color, const QString& compression)
{
    if (color != QStringLiteral("mono") && color != QStringLiteral("gray"))
        return QStringLiteral("tiff24nc");
    static const QList<WordDevice> byCompression = {
        { { QStringLiteral("PB"), QStringLiteral("G1") }, QStringLiteral("tiffpack") },
        { { QStringLiteral("G3") }, QStringLiteral("tiffg3") },
        { { QStringLiteral("G3-2D") }, QStringLiteral("tiffg32d") },
        { { QStringLiteral("G4") }, QStringLiteral("tiffg4") },
        { { QStringLiteral("LZW") }, QStringLiteral("tifflzw") },
    };
    return deviceFor(byCompression, compression, QStringLiteral("tiffpack"));
}

QString bmpDevice(const QString& color)
{
    static const QList<WordDevice> byColor = {
        { { QStringLiteral("mono") }, QStringLiteral("bmpmono") },
        { { QStringLiteral("4-Bit"), QStringLiteral("color16") }, QStringLiteral("bmp16") },
        { { QStringLiteral("24-Bit"), QStringLiteral("color") }, QStringLiteral("bmp16m") },
    };
    return deviceFor(byColor, color, QStringLiteral("bmp256"));
}

QString pngDevice(const QString& color)
{
    static const QList<WordDevice> byColor = {
        { { QStringLiteral("mono") }, QStringLiteral("pngmono") },
        { { QStringLiteral("gray") }, QStringLiteral("pnggray") },
        { { QStringLiteral("4-Bit"), QStringLiteral("color16") }, QStringLiteral("png16") },
        { { QStringLiteral("24-Bit"), QStringLiteral("color") }, QStringLiteral("png16m") },
    };
    return deviceFor(byColor, color, QStringLiteral("png256"));
}

QString pcxDevice(const QString& color)
{
    static const QList<WordDevice> byColor = {
        { { QStringLiteral("mono") }, QStringLiteral("pcxmono") },
        { { QStringLiteral("gray") }, QStringLiteral("pcxgray") },
        { { QStringLiteral("4-Bit"), QStringLiteral("color16") }, QStringLiteral("pcx16") },
        { { QStringLiteral("8-Bit"), QStringLiteral("12-Bit"), QStringLiteral("color256") }, QStringLiteral("pcx256") },
    };
    return deviceFor(byColor, color, QStringLiteral("pcx24b"));
}

QString jpegQualitySwitch(const QString& compression)
{
    static const QList<WordDevice> byQualityWord = {
        { { QStringLiteral("QF-0"), QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("PB") },
            QStringLiteral("0") },
        { { QStringLiteral("QF-25"), QStringLiteral("G2") }, QStringLiteral("25") },
        { { QStringLiteral("QF-50"), QStringLiteral("G3") }, QStringLiteral("50") },
        { { QStringLiteral("QF-75"), QStringLiteral("G4") }, QStringLiteral("75") },
        { { QStringLiteral("QF-100"), QStringLiteral("G5") }, QStringLiteral("100") },
    };
    return QStringLiteral(" -dJPEGQ=") + deviceFor(byQualityWord, compression.toUpper(), QStringLiteral("75"));
}

// Ghostscript reads "%" in an output name as a page-number format; "%%"
// stands for the character itself.
QString outputFileSwitch(const QString& output)
{
    QString path = QFileInfo(output).absoluteFilePath();
    return QStringLiteral("-sOutputFile=") + path.replace(u'%', QStringLiteral("%%"));
}

// A resolution is a plain positive number of dots per inch: one of the
// device table's (72 to 1200) or any other up to the bound.
bool validResolution(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    return digits.match(text).hasMatch() && text.toInt() > 0 && text.toInt() <= kMaxResolution;
}

bool validPaper(const QString& paper)
{
    static const QRegularExpression word(QStringLiteral("^[a-z0-9]+$"));
    return word.match(paper).hasMatch();
}

// The values a device text stands for, each to become one argument.
struct DeviceParts {
    QString name;
    QString resolution; // "": none
    QString jpegQuality; // "": none
};

// Takes a device text apart in the form gsDevice writes; any other text
// (an extra switch above all) is no device.
std::optional<DeviceParts> deviceParts(const QString& device)
{
    static const QRegularExpression form(QStringLiteral("^([a-z0-9]*)(?: -r([^ ]+))?(?: -dJPEGQ=([0-9]{1,3}))?$"));
    const QRegularExpressionMatch match = form.match(device);
    if (!match.hasMatch())
        return std::nullopt;
    const DeviceParts parts { match.captured(1), match.captured(2), match.captured(3) };
    if (!resultKindOfDevice(parts.name))
        return std::nullopt;
    if (!parts.resolution.isEmpty() && !validResolution(parts.resolution))
        return std::nullopt;
    if (!parts.jpegQuality.isEmpty() && parts.jpegQuality.toInt() > kMaxJpegQuality)
        return std::nullopt;
    return parts;
}

// Prints "Page N" as each page is done, for the progress of a long run (-q
// keeps Ghostscript's own page messages back, which it prints for PDF only).
// The count lives in global memory, which the job's save and restore leave
// alone; a job's own setpagedevice keeps the procedure unless it names one.
const QString kPageHook = QStringLiteral(
    "globaldict /r3817page 0 put << /EndPage { exch pop 2 ne dup { globaldict /r3817page 2 copy get 1 add put "
    "(Page ) print globaldict /r3817page get =only (\\n) print flush } if } >> setpagedevice");

// Absolute paths keep a name starting with "-" from being read as a switch.
QStringList gsArguments(const QString& input, const QString& output, const QString& paper, const DeviceParts& device,
    const GsExtras& extras = {})
{
    QStringList arguments = { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
        QStringLiteral("-sDEVICE=") + device.name };
    if (!device.resolution.isEmpty())
        arguments << QStringLiteral("-r") + device.resolution;
    if (!device.jpegQuality.isEmpty())
        arguments << QStringLiteral("-dJPEGQ=") + device.jpegQuality;
    arguments += QStringList { QStringLiteral("-dSAFER"), QStringLiteral("-sPAPERSIZE=") + paper } + extras.switches;
    arguments += QStringList { outputFileSwitch(output), QStringLiteral("-c"), kPageHook, QStringLiteral("-f") };
    for (const QString& prologue : extras.prologues)
        arguments << QFileInfo(prologue).absoluteFilePath();
    arguments << QFileInfo(input).absoluteFilePath();
    for (const QString& epilogue : extras.epilogues)
        arguments << QFileInfo(epilogue).absoluteFilePath();
    return arguments;
}

// A value that must not reach Ghostscript: shown, logged, and nothing runs.
int refuse(const Services& services, const QString& procedure, const QString& text)
{
    reportFailure(services, Err::InvalidCall, text, procedure);
    return Err::InvalidCall;
}

// Nothing converts without Ghostscript: the user is asked to install it, and
// the log keeps it like any failure.
int withoutGhostscript(const Services& services, const QString& text, const QString& procedure)
{
    Err_Log(services, errMessage(services, Err::FileNotFound, text, procedure));
    Msg_Box(services, text, Ui::YesNo, kConfirm);
    return Err::FileNotFound;
}

// Safe mode alone still lets a job read and write the system's temporary
// folder; a private one leaves the job its input and its output only.
// GS_OPTIONS could carry switches that widen the safe mode.
RunConditions gsConditions()
{
    RunConditions conditions;
    conditions.timeLimitSeconds = Gs_Time_Limit();
    conditions.privateTemporaryFolder = true;
    conditions.hiddenVariables = { QStringLiteral("GS_OPTIONS") };
    return conditions;
}

// Ghostscript renders a BMP, which becomes the GIF. The BMP is a temporary
// beside the output that is never committed, so it goes on every path.
int gifThroughBmp(
    const Services& services, const QString& input, PendingOutput& gif, const QString& paper, const QString& bmpDevice)
{
    PendingOutput bmp(gif.target());
    const int reserved
        = toolAttempts(services, QStringLiteral("Gs_Convert : ") + gif.target(), [&] { return bmp.reserve(); });
    if (reserved != 0)
        return reserved;
    const int rendered = Gs_Run(services, input, bmp.path(), paper, bmpDevice);
    if (rendered != 0)
        return rendered;
    return toolAttempts(
        services, QStringLiteral("Bmp_To_Gif : ") + bmp.path() + QStringLiteral(" -> ") + gif.target(), [&] {
            return gif.produce([&](const QString& path) {
                const ToolOutcome written = bmpToGif(bmp.path(), path);
                return written.number != 0 ? written : resultCheck(path, ResultKind::Gif);
            });
        });
}

} // namespace

int Gs_Find(const Services& services, QString& Gs_Exe_Path)
{
    QString remembered;
    FileLoad_Buf(services, Krv_Root() + QStringLiteral("GS/GS.TXT"), remembered);
    const QStringList candidates = { remembered, QStringLiteral("/usr/bin/gs"), QStringLiteral("/usr/local/bin/gs"),
        QStandardPaths::findExecutable(QStringLiteral("gs")) };
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) {
            Gs_Exe_Path = candidate;
            return 1;
        }
    }
    Gs_Exe_Path.clear();
    return 0;
}

QString gsDevice(const QString& format, const QString& color, const QString& compression, const QString& resolution)
{
    const QString word = format.toUpper();
    const QString colour = normalisedColor(color);
    const QString rSwitch = QStringLiteral(" -r") + resolution;
    if (word == QStringLiteral("TIF") || word == QStringLiteral("TIF-C"))
        return tiffDevice(colour, compression) + rSwitch;
    if (word == QStringLiteral("BMP"))
        return bmpDevice(colour) + rSwitch;
    if (word == QStringLiteral("PNG"))
        return pngDevice(colour) + rSwitch;
    if (word == QStringLiteral("JPG")) {
        const bool grey = colour == QStringLiteral("gray") || colour == QStringLiteral("mono");
        return (grey ? QStringLiteral("jpeggray") : QStringLiteral("jpeg")) + rSwitch + jpegQualitySwitch(compression);
    }
    if (word == QStringLiteral("PCX"))
        return pcxDevice(colour) + rSwitch;
    if (word == QStringLiteral("PDF"))
        return QStringLiteral("pdfwrite");
    if (word == QStringLiteral("GIF"))
        return (colour == QStringLiteral("mono") ? QStringLiteral("bmpmono") : QStringLiteral("bmp16m")) + rSwitch;
    return {};
}

int Gs_Convert(const Services& services, const QString& input, const QString& output, const QString& format,
    const QString& compression, const QString& resolution, const QString& color, const QString& paper)
{
    PendingOutput pending(output);
    return Gs_Convert(services, input, pending, format, compression, resolution, color, paper);
}

int Gs_Convert(const Services& services, const QString& input, PendingOutput& output, const QString& format,
    const QString& compression, const QString& resolution, const QString& color, const QString& paper)
{
    const QString device = gsDevice(format, color, compression, resolution);
    // A damaged settings file may hold any word.
    if (device.isEmpty())
        return refuse(
            services, QStringLiteral("Gs_Convert"), QStringLiteral("出力形式の設定が正しくありません : ") + format);
    QString gsPath;
    if (!Gs_Find(services, gsPath))
        return withoutGhostscript(
            services, QStringLiteral("GS をインストールしてください"), QStringLiteral("Gs_Convert : ") + input);
    // The table's own words always make a device; only the resolution can spoil it.
    if (!deviceParts(device))
        return refuse(services, QStringLiteral("Gs_Convert"),
            QStringLiteral("解像度の設定が正しくありません（1～%1 の整数） : ").arg(kMaxResolution) + resolution);
    if (format.toUpper() == QStringLiteral("GIF"))
        return gifThroughBmp(services, input, output, paper, device);
    return Gs_Run(services, input, output, paper, device);
}

int Gs_Run(
    const Services& services, const QString& input, const QString& output, const QString& paper, const QString& device)
{
    PendingOutput pending(output);
    return Gs_Run(services, input, pending, paper, device);
}

int Gs_Run(
    const Services& services, const QString& input, PendingOutput& output, const QString& paper, const QString& device)
{
    return Gs_Run(services, input, output, paper, device, GsExtras {});
}

int Gs_Run(const Services& services, const QString& input, PendingOutput& output, const QString& paper,
    const QString& device, const GsExtras& extras)
{
    QString gsPath;
    if (!Gs_Find(services, gsPath))
        return withoutGhostscript(
            services, QStringLiteral("GSを設定してください"), QStringLiteral("Gs_Run : ") + input);
    const std::optional<DeviceParts> parts = deviceParts(device);
    if (!parts)
        return refuse(services, QStringLiteral("Gs_Run"),
            QStringLiteral("Ghostscript のデバイス指定が正しくありません : ") + device);
    if (!validPaper(paper.toLower()))
        return refuse(
            services, QStringLiteral("Gs_Run"), QStringLiteral("用紙サイズの指定が正しくありません : ") + paper);
    const RunConditions conditions = gsConditions();
    // Messages and logs name the target; Ghostscript writes the temporary.
    const QString shown = commandText(gsPath, gsArguments(input, output.target(), paper.toLower(), *parts, extras));
    return toolAttempts(services, QStringLiteral("Gs_Run : ") + shown, [&] {
        return output.produce([&](const QString& path) {
            ConversionProgress progress(services.ui, services.title, services.pagesDone);
            RunConditions watched = conditions;
            watched.watcher = &progress;
            ProgramRun run
                = Run_Program(services, gsPath, gsArguments(input, path, paper.toLower(), *parts, extras), watched);
            run.standardOutput = progress.messages().otherOutput();
            if (run.stoppedOnRequest)
                return ToolOutcome { Err::UserInterrupt,
                    QStringLiteral("変換を取り消しました（%1 ページ変換後） : ").arg(progress.messages().pages())
                        + output.target() };
            if (run.stoppedForTime)
                return ToolOutcome { Err::ToolFailed,
                    QStringLiteral("Ghostscript が %1 秒の制限時間を超えたため停止しました。文書を確かめてください。")
                        .arg(conditions.timeLimitSeconds),
                    QStringLiteral("KRV_GS_TIME_LIMIT=%1").arg(conditions.timeLimitSeconds) };
            const ToolOutcome checked = checkedOutcome(run, path, *resultKindOfDevice(parts->name));
            return checked.number == 0 && extras.check ? extras.check(path) : checked;
        });
    });
}

int Gs_Time_Limit()
{
    return Gs_Time_Limit(systemConfig());
}

int Gs_Time_Limit(const SystemConfig& config)
{
    if (const int configured = positiveSeconds(qEnvironmentVariable("KRV_GS_TIME_LIMIT")))
        return configured;
    return config.gsTimeLimit > 0 ? config.gsTimeLimit : kDefaultTimeLimitSeconds;
}
