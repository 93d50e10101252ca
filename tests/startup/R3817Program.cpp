/*
 * Provides the fixture the process tests share: it registers a test user under root, then starts
 * the built R3817 executable with no display variables and with KRV_ROOT pointing at root.
 * launch() starts a run, ended() gives it end of input and collects its exit code and output, and
 * run() chains the two. runOnSmallDisk() instead runs the program as root in a private mount
 * namespace on a nearly full tmpfs and copies that disk's contents out afterwards.
 * extraEnvironment, set by a test before launching, is layered over every environment built here.
 */
#include "R3817Program.h"

#include "platform/CodePage932.h"
#include "platform/UnixSession.h"
#include "support/RegisteredUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

R3817Program::R3817Program()
    : userFolder(root.filePath(QStringLiteral("USERS/")) + UnixSession().loginName() + u'/')
    , outputFolder(userFolder + QStringLiteral("VedIdozad/"))
{
    EXPECT_TRUE(registerTestUser(userFolder, kNoSuchQueue));
}

std::unique_ptr<QProcess> R3817Program::launch(
    const QStringList& arguments, const QString& standardInput, const QString& shellSetup) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the program finds no display to use.
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("KRV_ROOT"), root.path());
    // Inserted last, so a test's own variables override the system's and KRV_ROOT.
    environment.insert(extraEnvironment);
    process->setProcessEnvironment(environment);
    // With no input file, standard input stays a pipe that the test can write into.
    if (!standardInput.isEmpty())
        process->setStandardInputFile(standardInput);
    const QString program = QStringLiteral(R3817_BIN "/R3817");
    if (shellSetup.isEmpty())
        process->start(program, arguments);
    else
        process->start(QStringLiteral("/bin/bash"),
            QStringList { QStringLiteral("-c"), shellSetup + QStringLiteral("; exec \"$0\" \"$@\""), program }
                + arguments);
    EXPECT_TRUE(process->waitForStarted());
    return process;
}

R3817Program::Ended R3817Program::ended(QProcess& process)
{
    // Closing the write channel gives end of input to a program reading from a pipe; otherwise it
    // would wait for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    // A crash or kill gives -1, so it never passes as an exit code.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

R3817Program::Ended R3817Program::run(
    const QStringList& arguments, const QString& standardInput, const QString& shellSetup) const
{
    return ended(*launch(arguments, standardInput, shellSetup));
}

std::optional<R3817Program::Ended> R3817Program::runOnSmallDisk(
    const SmallDisk& disk, const QStringList& arguments, const QString& standardInput) const
{
    constexpr int kNoSmallDisk = 125;
    // Mounting needs root, so other users get no result and the caller skips the test.
    if (::geteuid() != 0)
        return std::nullopt;
    // Mounts a tmpfs of the given size, copies the seed in, then fills it so roomKiB remain. For
    // example, with 1024 KiB, a 100 KiB seed and 200 KiB room, about 924 KiB are free, so about
    // 724 KiB of zeros are written. After the run the filler is removed and the disk is copied
    // out. Any setup failure exits with 125.
    static const QString script = QStringLiteral(R"(
mount -t tmpfs -o "size=${SMALL_DISK_KIB}k,mode=0755" r3817-small "$SMALL_DISK" || exit 125
cp -a "$SMALL_DISK_SEED/." "$SMALL_DISK/" || exit 125
free=$(df --output=avail -B1 "$SMALL_DISK" | tail -n 1)
fill=$((free - SMALL_DISK_ROOM * 1024))
if [ "$fill" -gt 0 ]; then head -c "$fill" /dev/zero > "$SMALL_DISK/.filler"; fi
"$0" "$@"
status=$?
rm -f "$SMALL_DISK/.filler"
cp -a "$SMALL_DISK/." "$SMALL_DISK_SNAPSHOT/" || exit 125
exit $status
)");
    QDir().mkpath(disk.folder);
    QDir().mkpath(disk.snapshot);
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("KRV_ROOT"), root.path());
    environment.insert(QStringLiteral("SMALL_DISK"), disk.folder);
    environment.insert(QStringLiteral("SMALL_DISK_SEED"), disk.seed);
    environment.insert(QStringLiteral("SMALL_DISK_SNAPSHOT"), disk.snapshot);
    environment.insert(QStringLiteral("SMALL_DISK_KIB"), QString::number(disk.sizeKiB));
    environment.insert(QStringLiteral("SMALL_DISK_ROOM"), QString::number(disk.roomKiB));
    environment.insert(extraEnvironment);
    process->setProcessEnvironment(environment);
    if (!standardInput.isEmpty())
        process->setStandardInputFile(standardInput);
    // A private mount namespace keeps the tmpfs visible only to this run; it goes away when the
    // run ends.
    process->start(QStringLiteral("unshare"),
        QStringList { QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
            QStringLiteral("/bin/bash"), QStringLiteral("-c"), script, QStringLiteral(R3817_BIN "/R3817") }
            + arguments);
    if (!process->waitForStarted())
        return std::nullopt;
    const Ended end = ended(*process);
    // Without the right to make a namespace (a container), unshare says so.
    if (end.exitCode == kNoSmallDisk || (end.exitCode != 0 && end.standardError.startsWith(QStringLiteral("unshare:"))))
        return std::nullopt;
    return end;
}

QString R3817Program::writeFile(const QString& name, const QByteArray& bytes) const
{
    // QDir::filePath returns an absolute name unchanged, so a caller can also pass a path in the
    // output folder.
    const QString path = QDir(root.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

QByteArray R3817Program::readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString R3817Program::errorLog(const QString& folder)
{
    // The log is stored in code page 932 and decoded here so tests can search it for Japanese
    // text.
    return Cp932::decode(readAll(folder + QStringLiteral("R3817.ERR")));
}
