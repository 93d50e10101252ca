#pragma once

#include "common/ErrorReport.h"
#include "pdfsec/PdfSecFile.h"
#include "platform/CodePage932.h"
#include "settings/Context.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

// Stand-ins for ConcatPDF and DecryptPDF beside the program: each keeps its
// arguments (one a line) and its standard input beside itself, then runs its
// body, which finds the output path in $out and the input in $in.
inline const QByteArray kConcatArguments = "while [ \"$1\" != /outfile ]; do shift; done; out=$2; in=${3%#*}\n";
inline const QByteArray kDecryptArguments = "in=$3; out=$4\n";
// Bodies: the output as a PDF made from the input, or a failure on standard
// error that repeats what the tool was given on standard input.
inline const QByteArray kWritesPdf = "{ printf '%%PDF-1.7 made\\n'; cat \"$in\"; } > \"$out\"\n";
inline const QByteArray kFails = "echo \"cannot read $in: $(cat \"$0.stdin\" | tr '\\n' ' ')\" >&2; exit 1\n";

class PdfSecFixture : public TestServices {
protected:
    PdfSecFixture()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        services.exeFolder = path(QStringLiteral("bin"));
        context.settings.Output_Folder = path(QStringLiteral("out")) + u'/';
        QDir().mkpath(context.settings.Output_Folder);
        services.folders = &context;
    }

    QString concatPdf() const { return path(QStringLiteral("bin/ConcatPDF")); }
    QString decryptPdf() const { return path(QStringLiteral("bin/DecryptPDF")); }
    // The stand-ins with their bodies.
    void standInConcat(const QByteArray& body) const { standIn(concatPdf(), kConcatArguments + body); }
    void standInDecrypt(const QByteArray& body) const { standIn(decryptPdf(), kDecryptArguments + body); }
    static QStringList argumentsOf(const QString& tool)
    {
        QString text = QString::fromUtf8(readFile(tool + QStringLiteral(".args")));
        text.chop(1);
        return text.split(u'\n');
    }
    static QByteArray standardInputOf(const QString& tool) { return readFile(tool + QStringLiteral(".stdin")); }
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }
    QString result(const QString& name, const QByteArray& bytes) const
    {
        return writeFile(QStringLiteral("out/") + name, bytes);
    }
    // Values as the security window would leave them after "保存".
    void secured(const QString& user = QStringLiteral("opensesame"), const QString& master = QStringLiteral("ownerkey"))
    {
        context.settings.Pdf_Ango_Soft = concatPdf();
        context.pdfSecurity.Pdf_Ango_Chk = 1;
        context.pdfSecurity.Pdf_User_Passwd = user;
        context.pdfSecurity.Pdf_Master_Passwd = master;
        context.pdfSecurity.Pdf_Permissions = QStringLiteral("printing");
        ASSERT_EQ(Pdf_Security_Save(context), 0);
    }

    ScopedEnv env;
    Context context { services };

private:
    static void standIn(const QString& tool, const QByteArray& body)
    {
        Write_Script(tool, "printf '%s\\n' \"$@\" > \"$0.args\"\ncat > \"$0.stdin\"\n" + body);
    }
};
