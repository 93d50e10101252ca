#include "convert/Ghostscript.h"

#include "common/ErrorNumbers.h"
#include "common/KrvRoot.h"
#include "common/MsgBox.h"
#include "common/PendingOutput.h"
#include "common/WholeFile.h"
#include "convert/GifImage.h"
#include "convert/ToolFailure.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString kConfirm = QStringLiteral("確認");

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

// Absolute paths keep a name starting with "-" from being read as a switch.
QStringList gsArguments(const QString& input, const QString& output, const QString& paper, const QString& device)
{
    QStringList deviceWords = device.split(u' ', Qt::SkipEmptyParts);
    const QString deviceName = deviceWords.isEmpty() ? QString() : deviceWords.takeFirst();
    return QStringList { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
        QStringLiteral("-sDEVICE=") + deviceName }
    + deviceWords
        + QStringList { QStringLiteral("-sPAPERSIZE=") + paper.toLower(), outputFileSwitch(output),
              QFileInfo(input).absoluteFilePath() };
}

// Ghostscript renders a BMP, which becomes the GIF. The BMP is a temporary
// beside the output that is never committed, so it goes on every path.
int gifThroughBmp(const QString& input, PendingOutput& gif, const QString& paper, const QString& bmpDevice)
{
    PendingOutput bmp(gif.target());
    const int reserved = Tool_Attempts(QStringLiteral("Gs_Convert : ") + gif.target(), [&] { return bmp.reserve(); });
    if (reserved != 0)
        return reserved;
    const int rendered = Gs_Run(input, bmp.path(), paper, bmpDevice, 0);
    if (rendered != 0)
        return rendered;
    return Tool_Attempts(QStringLiteral("Bmp_To_Gif : ") + bmp.path() + QStringLiteral(" -> ") + gif.target(), [&] {
        return gif.produce([&](const QString& path) {
            const int number = Bmp_To_Gif(bmp.path(), path);
            return ToolOutcome { number, number != 0 ? Err_Description(number) : QString() };
        });
    });
}

} // namespace

int Gs_Find(QString& Gs_Exe_Path)
{
    QString remembered;
    FileLoad_Buf(Krv_Root() + QStringLiteral("GS/GS.TXT"), remembered);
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

QString Gs_Device(const QString& format, const QString& color, const QString& compression, const QString& resolution)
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

int Gs_Convert(const QString& input, const QString& output, const QString& format, const QString& compression,
    const QString& resolution, const QString& color, const QString& paper)
{
    PendingOutput pending(output);
    return Gs_Convert(input, pending, format, compression, resolution, color, paper);
}

int Gs_Convert(const QString& input, PendingOutput& output, const QString& format, const QString& compression,
    const QString& resolution, const QString& color, const QString& paper)
{
    QString gsPath;
    if (!Gs_Find(gsPath)) {
        Msg_Box(QStringLiteral("GS をインストールしてください"), Ui::YesNo, kConfirm);
        return Err::FileNotFound;
    }
    const QString device = Gs_Device(format, color, compression, resolution);
    if (format.toUpper() == QStringLiteral("GIF"))
        return gifThroughBmp(input, output, paper, device);
    return Gs_Run(input, output, paper, device);
}

int Gs_Run(const QString& input, const QString& output, const QString& paper, const QString& device, int)
{
    PendingOutput pending(output);
    return Gs_Run(input, pending, paper, device);
}

int Gs_Run(const QString& input, PendingOutput& output, const QString& paper, const QString& device)
{
    QString gsPath;
    if (!Gs_Find(gsPath)) {
        Msg_Box(QStringLiteral("GSを設定してください"), Ui::YesNo, kConfirm);
        return Err::FileNotFound;
    }
    // Messages and logs name the target; Ghostscript writes the temporary.
    const QString shown = Command_Text(gsPath, gsArguments(input, output.target(), paper, device));
    return Tool_Attempts(QStringLiteral("Gs_Run : ") + shown, [&] {
        return output.produce([&](const QString& path) {
            return Tool_Outcome(Run_Program(gsPath, gsArguments(input, path, paper, device)), path);
        });
    });
}
