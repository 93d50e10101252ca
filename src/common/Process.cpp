/*
 * Starts programs through the Processes port held in Services, writes a command out for display
 * with the values of secret options masked, and finds a program file along fixed folders and then
 * PATH. Without a port, each run answers a ProgramRun whose failure names the missing runner.
 */
#include "common/Process.h"

#include "common/KrvRoot.h"
#include "common/Paths.h"
#include "common/Services.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kMasked = QStringLiteral("****");

// Options whose following words are secrets: the words passed over first
// (a key length), then the words masked.
struct SecretOption {
    // The option is matched exactly and with case.
    QString name;
    int passedOver;
    int masked;
};

// "/security 128 u o" is shown as "/security 128 **** ****".
const SecretOption kSecretOptions[] = {
    { QStringLiteral("/security"), 1, 2 }, // ConcatPDF: key length, user and master password
    { QStringLiteral("/password"), 0, 1 }, // DecryptPDF
    { QStringLiteral("--encrypt"), 0, 2 }, // qpdf: user and owner password
    { QStringLiteral("-p"), 0, 1 },
    { QStringLiteral("-upw"), 0, 1 },
    { QStringLiteral("-opw"), 0, 1 },
};

bool namesSecret(const QString& optionName)
{
    // Substrings are matched without case, so "--user-password" and "-PWD" both count.
    const QString name = optionName.toLower();
    return name.contains(QStringLiteral("password")) || name.contains(QStringLiteral("passwd"))
        || name.contains(QStringLiteral("pwd"));
}

QString shownWord(const QString& word)
{
    // An empty word is quoted as well, so that it stays visible.
    if (word.isEmpty() || word.contains(u' ') || word.contains(u'\t'))
        return u'"' + word + u'"';
    return word;
}

ProgramRun withoutRunner()
{
    ProgramRun run;
    run.failure = QStringLiteral("no process runner is installed");
    return run;
}

} // namespace

ProgramRun Run_Program(const Services& services, const QString& program, const QStringList& arguments, bool wait)
{
    // A waited run goes through the conditions overload with default RunConditions.
    if (wait)
        return Run_Program(services, program, arguments, RunConditions {});
    Processes* processes = services.processes;
    return processes ? processes->startDetached(program, arguments) : withoutRunner();
}

ProgramRun Run_Program(
    const Services& services, const QString& program, const QStringList& arguments, const RunConditions& conditions)
{
    Processes* processes = services.processes;
    return processes ? processes->run(program, arguments, conditions) : withoutRunner();
}

QString commandText(const QString& program, const QStringList& arguments)
{
    QStringList shown = { shownWord(program) };
    int passOver = 0;
    int mask = 0;
    for (const QString& argument : arguments) {
        // Passed-over words come before masked ones, as in the table's order.
        if (passOver > 0) {
            --passOver;
            shown << shownWord(argument);
            continue;
        }
        if (mask > 0) {
            --mask;
            shown << kMasked;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        // "--password=abc" is shown as "--password=****"; equals must be above 0.
        if (argument.startsWith(u'-') && equals > 0 && namesSecret(argument.left(equals))) {
            shown << argument.left(equals + 1) + kMasked;
            continue;
        }
        // The loop does not stop at a match, so a later option that matched would win.
        for (const SecretOption& option : kSecretOptions) {
            if (argument == option.name) {
                passOver = option.passedOver;
                mask = option.masked;
            }
        }
        // An option outside the table whose name looks secret masks one following word:
        // "--db-passwd x" is shown as "--db-passwd ****". The option word itself is shown.
        if (mask == 0 && argument.startsWith(u'-') && equals < 0 && namesSecret(argument))
            mask = 1;
        shown << shownWord(argument);
    }
    return shown.join(u' ');
}

QString Search_path(const Services& services, const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return {};
    // Any slash, even in a relative name, returns the name without checking that the file exists.
    if (wanted.contains(u'/'))
        return wanted;
    const QString root = Krv_Root();
    // The order is fixed and the first hit wins; "tool.sh" also searches root plus "tool".
    QStringList folders = { QDir::currentPath(), services.programFolder, root + Path_BaseName(wanted),
        root + QStringLiteral("BIN"), QStringLiteral("/usr/local/bin") };
    // An empty PATH entry stands for the current folder.
    for (const QString& entry : qEnvironmentVariable("PATH").split(u':'))
        folders << (entry.isEmpty() ? QDir::currentPath() : entry);
    for (const QString& folder : folders) {
        // An empty folder, such as an unset program folder, is skipped rather than searched as "".
        if (folder.isEmpty())
            continue;
        const QString candidate = Path_AddSep(folder) + wanted;
        // isFile follows links; the execute permission is not checked.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}
