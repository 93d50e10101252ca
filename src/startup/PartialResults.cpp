#include "startup/PartialResults.h"

#include "common/FaxPages.h"
#include "common/FileCopy.h"
#include "common/FileSystem.h"
#include "common/Steps.h"
#include "common/WholeFile.h"
#include "convert/TiffPdf.h"

int Counter_Value(const QString& path)
{
    QString text;
    FileLoad_Buf(path, text);
    text = text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        ++digits;
    return text.left(digits).toInt();
}

int Append_Part(const QString& target, const QString& part, bool pdf)
{
    if (pdf)
        return Existfile(target) == 1 ? Pdf_Append(target, part) : File_cpy2(part, target);
    Steps steps(QStringLiteral("_fax_add_vb : ") + part);
    steps.run([&] { return Fax_Add(target, part); });
    return steps.error();
}
