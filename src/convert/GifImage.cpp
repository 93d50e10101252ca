/*
 * Converts a BMP file to a GIF through an encoder loaded from a module at run time. Both module
 * entries are resolved first; the whole BMP is then read into memory, the encoder allocates the
 * GIF bytes, and they are written through QSaveFile. Load failures name the BMP and save failures
 * name the GIF.
 */
#include "convert/GifImage.h"

#include "common/ErrorNumbers.h"
#include "convert/gif/GifModule.h"
#include "platform/Modules.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <memory>

namespace {

// A failed step in the words the program has always used: a load names the
// BMP, a save names the GIF.
ToolOutcome stepFailure(int number, const QString& path, const QString& step)
{
    return { number,
        QStringLiteral("LEAD ｴﾗｰ: '") + QString::number(number) + QStringLiteral("' - ﾌｧｲﾙ '") + path + u'.' + step };
}

ToolOutcome loadFailure(int number, const QString& bmp)
{
    return stepFailure(number, bmp, QStringLiteral("のﾛｰﾄﾞ中にｴﾗｰ発生"));
}

ToolOutcome saveFailure(int number, const QString& gif)
{
    return stepFailure(number, gif, QStringLiteral("のSave中にｴﾗｰ発生"));
}

// The error number for the errno a failed file operation left, `otherwise`
// when it left none.
int fileFailure(int otherwise)
{
    const int number = errFromErrno(errno);
    // A failed Qt open can leave errno at 0, and then the caller's fallback number is used.
    return number != 0 ? number : otherwise;
}

} // namespace

ToolOutcome bmpToGif(const QString& bmp, const QString& gif)
{
    const ModuleEntry encode = moduleEntry(QString::fromLatin1(kGifModule), kGifEntry);
    const ModuleEntry release = moduleEntry(QString::fromLatin1(kGifModule), kGifFreeEntry);
    // When both entries are missing, the encoder's failure text is the one reported.
    if (!encode.function || !release.function)
        return { Err::FileNotFound, encode.function ? release.failure : encode.failure };

    QFile input(bmp);
    // errno is cleared so that a value left by earlier calls is not taken for this open's cause.
    errno = 0;
    if (!input.open(QIODevice::ReadOnly))
        return loadFailure(fileFailure(Err::FileNotFound), bmp);
    const QByteArray bmpBytes = input.readAll();
    input.close();

    void* bytes = nullptr;
    int gifSize = 0;
    // Any result other than GifWritten or NotABmp is reported as out of memory on the GIF.
    switch (reinterpret_cast<BmpToGifFunction>(encode.function)(
        bmpBytes.constData(), int(bmpBytes.size()), &bytes, &gifSize)) {
    case GifWritten:
        break;
    case NotABmp:
        return loadFailure(Err::ToolFailed, bmp);
    default:
        return saveFailure(Err::OutOfMemory, gif);
    }
    // The GIF buffer goes back through the module's own release entry on every return below.
    std::unique_ptr<void, FreeGifFunction> gifBytes(bytes, reinterpret_cast<FreeGifFunction>(release.function));

    QSaveFile output(gif);
    errno = 0;
    if (!output.open(QIODevice::WriteOnly))
        return saveFailure(fileFailure(Err::DeviceIo), gif);
    // A short write or failed commit leaves no GIF, because an uncommitted QSaveFile discards its
    // temporary file.
    if (output.write(static_cast<const char*>(gifBytes.get()), gifSize) != gifSize || !output.commit())
        return saveFailure(fileFailure(Err::DeviceIo), gif);
    return {};
}
