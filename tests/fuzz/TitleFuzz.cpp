// The title of a print job made into a file name: the "%%Title:" comment
// found in the job's first bytes, then its hexadecimal or literal string
// decoded, read as UTF-8 or code page 932 and cleaned.

#include "common/Services.h"
#include "convert/JobTitle.h"
#include "fuzz/FuzzServices.h"

#include <cstdlib>

namespace {

// A name stays in its folder and is whole text: no separator, no control
// character, no leading dot, no half of a character.
void checkName(const QString& name)
{
    if (name.startsWith(u'.') || name.contains(u'/') || QString::fromUtf8(name.toUtf8()) != name)
        std::abort();
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Services& services = FuzzServices::services();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray title = psTitleBytes(bytes);
    checkName(Title_To_Name(services, title.isEmpty() ? bytes : title));
    for (int caseMode : { -1, 0, 1 })
        checkName(Title_File_Name(titleDecode(bytes), caseMode));
    FuzzServices::reset();
    return 0;
}
