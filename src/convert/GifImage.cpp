#include "convert/GifImage.h"

#include "common/ErrorNumbers.h"
#include "convert/gif/GifModule.h"
#include "platform/Modules.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <memory>

namespace {

ToolOutcome failure(int number)
{
    return { number, Err_Description(number) };
}

// The failure for the errno a failed file operation left, `otherwise` when
// it left none.
ToolOutcome fileFailure(int otherwise)
{
    const int number = Err_FromErrno(errno);
    return failure(number != 0 ? number : otherwise);
}

} // namespace

ToolOutcome Bmp_To_Gif(const QString& bmp, const QString& gif)
{
    const ModuleEntry encode = Module_Entry(QString::fromLatin1(kGifModule), kGifEntry);
    const ModuleEntry release = Module_Entry(QString::fromLatin1(kGifModule), kGifFreeEntry);
    if (!encode.function || !release.function)
        return { Err::FileNotFound, encode.function ? release.failure : encode.failure };

    QFile input(bmp);
    errno = 0;
    if (!input.open(QIODevice::ReadOnly))
        return fileFailure(Err::FileNotFound);
    const QByteArray bmpBytes = input.readAll();
    input.close();

    void* bytes = nullptr;
    int gifSize = 0;
    switch (reinterpret_cast<BmpToGifFunction>(encode.function)(
        bmpBytes.constData(), int(bmpBytes.size()), &bytes, &gifSize)) {
    case GifWritten:
        break;
    case NotABmp:
        return failure(Err::ToolFailed);
    default:
        return failure(Err::OutOfMemory);
    }
    std::unique_ptr<void, FreeGifFunction> gifBytes(bytes, reinterpret_cast<FreeGifFunction>(release.function));

    QSaveFile output(gif);
    errno = 0;
    if (!output.open(QIODevice::WriteOnly))
        return fileFailure(Err::DeviceIo);
    if (output.write(static_cast<const char*>(gifBytes.get()), gifSize) != gifSize || !output.commit())
        return fileFailure(Err::DeviceIo);
    return {};
}
