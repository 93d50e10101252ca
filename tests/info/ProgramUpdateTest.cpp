/*
 * Tests programUpdate end to end. A LoopbackHttp server offers a release under
 * /krv/exe/update/R3817: the program, its .manifest and the .manifest.sig signature.
 * KRV_GS_SERVERS points at that server. TestKey makes an Ed25519 key pair, and its public PEM is
 * the release key given in UpdateTarget. The running executable is a shell script in a folder
 * named "my prog". Refused releases must leave that script unchanged, while an accepted one
 * replaces it once the watched process ends. SignedReleaseTest adds the real scripts/sign-release,
 * run against the test's key, so both the signing side and the checking side are exercised.
 */
#include "info/ProgramUpdate.h"

#include "common/ErrorNumbers.h"
#include "common/Wait.h"
#include "info/ReleaseSignature.h"
#include "support/LoopbackHttp.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

using KeyHandle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A release key pair of the test's own.
struct TestKey {
    // EVP_PKEY_Q_keygen makes a fresh Ed25519 key, so every TestKey, including the temporary ones
    // in the cases, is a different key.
    TestKey()
        : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
    }

    QByteArray publicPem() const
    {
        // The public key is written as PEM into a memory BIO and read back from it.
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // The bytes are copied into the QByteArray before BIO_free, because data points into the
        // BIO's own buffer.
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

    QByteArray privatePem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        // The null cipher and callbacks write the private key unencrypted, so sign-release can
        // read it without a passphrase.
        PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

    QByteArray sign(const QByteArray& message) const
    {
        // Ed25519 signs in one pass: EVP_DigestSignInit takes no digest, and EVP_DigestSign signs
        // the whole message at once.
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        QByteArray signature(64, '\0');
        // On input this is the buffer's capacity (64 bytes, an Ed25519 signature). On output it
        // holds the length actually written.
        size_t length = size_t(signature.size());
        const bool signedOk = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get()) == 1
            && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
                == 1;
        EVP_MD_CTX_free(context);
        // A failed signature returns an empty array rather than 64 zero bytes.
        return signedOk ? signature : QByteArray();
    }

    KeyHandle key;
};

// A stand-in program of `size` bytes or more: it records its arguments,
// NUL-separated, in `record` and says which build it is.
QByteArray standIn(const QByteArray& build, const QString& record, int size = 12000)
{
    // The arguments are written to record.part and then moved onto record. The file therefore
    // appears only when complete, and the test can treat its existence as the end of the run.
    QByteArray script = "#!/bin/sh\n# build " + build + "\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '"
        + QFile::encodeName(record) + ".part' && mv '" + QFile::encodeName(record) + ".part' '"
        + QFile::encodeName(record) + "'\n";
    // Padding keeps the script at least `size` bytes long, well clear of the 9999-byte release
    // that is refused as too short.
    while (script.size() < size)
        script += "# padding so that the program is no smaller than a real one\n";
    return script;
}

QStringList recordedArguments(const QString& record)
{
    // A missing record gives an empty list, and removeLast is never reached for it.
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& piece : file.readAll().split('\0'))
        arguments << QString::fromUtf8(piece);
    // Splitting on NUL leaves one empty piece after the last terminator. Empty pieces in the
    // middle are real empty arguments and are kept, like the QString() in kArguments.
    arguments.removeLast(); // after the last NUL
    return arguments;
}

// A release manifest as scripts/sign-release writes it.
QByteArray manifestOf(const QByteArray& program, const QByteArray& version, const QByteArray& name = "R3817")
{
    // The lines come in this order: program name, version, size as a decimal byte count, and the
    // lowercase hex SHA-256 of the program. Changing a single byte of program changes the sha256
    // line.
    return "program=" + name + "\nversion=" + version + "\nsize=" + QByteArray::number(program.size())
        + "\nsha256=" + QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() + "\n";
}

// These arguments hold a space, a single quote, an empty string and shell syntax. The restarted
// program must receive each of them unchanged and unexpanded.
const QStringList kArguments
    = { QStringLiteral("a file.pdf"), QStringLiteral("it's"), QString(), QStringLiteral("$(touch x) `y` \"z\"") };

class ProgramUpdateTest : public TestServices {
protected:
    ProgramUpdateTest()
    {
        // Only this loopback server is named, so every download in these tests goes to http.
        env.set("KRV_GS_SERVERS", http.url(QStringLiteral("/krv")).toUtf8());
        running = standIn("1", path(QStringLiteral("old-ran")));
        // The folder name holds a space, which the replacement has to survive. The owner execute
        // bit is added because writeFile leaves the file without it.
        executable = writeFile(QStringLiteral("my prog/R3817"), running);
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        // The fields are executable, arguments, process id (0 until a test starts a process),
        // release public key and running version.
        target = { executable, kArguments, 0, key.publicPem(), QStringLiteral("1.9.0") };
    }

    // A release as the server offers it; a null part is not offered.
    void serve(const QByteArray& program, const QByteArray& manifest, const QByteArray& manifestSignature)
    {
        // Answers are cleared first, so a part offered by an earlier case is not still served.
        http.answers.clear();
        const std::pair<const char*, QByteArray> files[] = {
            { "", program },
            { ".manifest", manifest },
            { ".manifest.sig", manifestSignature },
        };
        for (const auto& [suffix, bytes] : files) {
            // A null part gets no answer at all, which is how "not offered" is simulated.
            if (!bytes.isNull())
                http.answers["/krv/exe/update/R3817" + QByteArray(suffix)] = httpAnswer("200 OK", bytes);
        }
    }

    // The question that asks whether to install the release.
    QString installQuestion(const QByteArray& newer, const QString& version) const
    {
        // The sizes are the byte counts of the running script and of the new release.
        return QStringLiteral("更新しますか？\n今のバージョン　1.9.0\n新バージョン　%1\n今のファイルサイズ　%2\n"
                              "新ファイルサイズ　%3")
            .arg(version)
            .arg(running.size())
            .arg(newer.size());
    }

    QStringList updateFolderEntries() const
    {
        // Hidden files are listed too, so a leftover partial download would still make the list
        // non-empty.
        return QDir(path(QStringLiteral("my prog/update"))).entryList(QDir::Files | QDir::Hidden);
    }

    ScopedEnv env;
    LoopbackHttp http;
    TestKey key;
    QByteArray running;
    QString executable;
    UpdateTarget target;
};

// The release as the release manager makes it: scripts/sign-release, run
// with the test's key in the place of the built-in one.
class SignedReleaseTest : public ProgramUpdateTest {
protected:
    SignedReleaseTest()
    {
        // The script is copied into a tree that mirrors the source layout. The header beside it
        // declares kReleasePublicKey as the test's public PEM, one quoted string line per PEM
        // line, each ending in \n.
        script = path(QStringLiteral("tree/scripts/sign-release"));
        QDir().mkpath(QFileInfo(script).absolutePath());
        QFile::copy(QStringLiteral(R3817_SOURCE "/scripts/sign-release"), script);
        QByteArray header = "inline constexpr char kReleasePublicKey[] = ";
        for (const QByteArray& line : key.publicPem().trimmed().split('\n'))
            header += "\"" + line + "\\n\"\n";
        header += ";\n";
        writeFile(QStringLiteral("tree/src/info/ReleaseKey.h"), header);
        privateKey = writeFile(QStringLiteral("release-key.pem"), key.privatePem());
    }

    // Runs the script; answers its exit status.
    int signRelease(const QString& keyFile, const QString& file, const QString& version) const
    {
        QProcess sign;
        sign.start(QStringLiteral("sh"), { script, keyFile, file, version });
        // This waits up to 60 seconds. A crash is reported as -1, so it cannot pass for a real
        // exit status.
        sign.waitForFinished(60000);
        return sign.exitStatus() == QProcess::NormalExit ? sign.exitCode() : -1;
    }

    QString script;
    QString privateKey;
};

TEST_F(SignedReleaseTest, ANewerReleaseReplacesTheProgramAfterItEndsAndStartsItAgain)
{
    const QString record = path(QStringLiteral("new-ran"));
    const QByteArray newer = standIn("2", record);
    const QString release = writeFile(QStringLiteral("release/R3817"), newer);
    // 1.10.0 comes after the running 1.9.0.
    ASSERT_EQ(signRelease(privateKey, release, QStringLiteral("1.10.0")), 0);
    // Only the files that sign-release produced are served.
    serve(newer, readFile(release + QStringLiteral(".manifest")), readFile(release + QStringLiteral(".manifest.sig")));
    // Programs from before the manifest still find the signature of the file itself.
    EXPECT_EQ(releaseSignatureProblem(newer, readFile(release + QStringLiteral(".sig")), key.publicPem()), QString());
    // The running program: the script waits until it has ended.
    QProcess program;
    // The sleep process plays the running program, and its process id goes into the target so the
    // replacement waits for it to end.
    program.start(QStringLiteral("sleep"), { QStringLiteral("1") });
    ASSERT_TRUE(program.waitForStarted());
    target.processId = program.processId();
    // Three Yes answers: start the download, install the release, restart.
    ui.answers = { Ui::Yes, Ui::Yes, Ui::Yes };

    ASSERT_TRUE(programUpdate(services, target));

    ASSERT_EQ(ui.shown.size(), 3);
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("アプリケーションを更新ダウンロードします。\n")
            + http.url(QStringLiteral("/krv/exe/update/R3817")));
    EXPECT_EQ(ui.shown.at(1).text, installQuestion(newer, QStringLiteral("1.10.0")));
    EXPECT_EQ(ui.shown.at(2).text, QStringLiteral("アプリケーションを更新、再起動します。"));
    // The replacement happens after programUpdate returns. The test waits for the process to end,
    // then for the new program's record, giving up after 30 seconds.
    program.waitForFinished();
    for (int slices = waitSecSlices(30); slices > 0 && !QFile::exists(record); --slices)
        waitSlice();
    EXPECT_EQ(recordedArguments(record), kArguments);
    // The new bytes replace the executable and keep it executable. The old program is kept in my
    // prog/save, and no .new file is left beside it.
    EXPECT_EQ(readFile(executable), newer);
    EXPECT_TRUE(QFileInfo(executable).isExecutable());
    EXPECT_EQ(readFile(path(QStringLiteral("my prog/save/R3817"))), running);
    EXPECT_FALSE(QFile::exists(executable + QStringLiteral(".new")));
}

TEST_F(SignedReleaseTest, SigningRefusesAnotherKeyAndAVersionThatIsNotNumbers)
{
    const QString release = writeFile(QStringLiteral("release/R3817"), standIn("2", path(QStringLiteral("ran"))));
    const QString otherKey = writeFile(QStringLiteral("other-key.pem"), TestKey().privatePem());
    struct Case {
        const char* name;
        QString key;
        QString version;
        int status;
    };
    // A key that does not match the release header exits with 1. A version with letters, or no
    // version at all, exits with 2.
    const Case cases[] = {
        { "another key", otherKey, QStringLiteral("2.0.0"), 1 },
        { "a word in the version", privateKey, QStringLiteral("2.0.0-rc1"), 2 },
        { "no version", privateKey, QString(), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(signRelease(c.key, release, c.version), c.status);
        // A refused signing leaves no manifest or signature behind in the release folder.
        EXPECT_EQ(QDir(path(QStringLiteral("release"))).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("R3817") });
    }
}

TEST_F(ProgramUpdateTest, RefusesWhatItCannotTrustAndLeavesTheProgramAlone)
{
    const QByteArray newer = standIn("2", path(QStringLiteral("new-ran")));
    const QByteArray manifest = manifestOf(newer, "2.0.0");
    const QString refused = QStringLiteral("ですので、更新できません = ");
    const QString badSignature = QStringLiteral("署名が確かめられません！") + refused;
    const QString mismatch = QStringLiteral("ファイルがリリース情報と合いません！") + refused;
    const QString noManifest = QStringLiteral("リリース情報がダウンロードできません！") + refused
        + http.url(QStringLiteral("/krv/exe/update/R3817.manifest")) + QStringLiteral(" : ")
        + errDescription(Err::FileNotFound) + QStringLiteral(" (53)");
    QByteArray tampered = manifest;
    tampered.replace("version=2.0.0", "version=9.0.0");
    const QByteArray forOtherFile = manifestOf(newer + "#", "2.0.0");
    const QByteArray shortRelease = newer.left(9999);
    struct Case {
        const char* name;
        QByteArray program;
        QByteArray manifest; // null: none offered
        QByteArray signature; // null: none offered
        QString message;
        QString runs = QStringLiteral("1.9.0"); // the running version
    };
    // Versions are compared number by number: 1.9 is older than 1.10, and 1.9 equals 1.9.0. The
    // tampered manifest keeps the signature of the original one. forOtherFile declares one byte
    // more than newer has. Replacing "build 2" with "build 3" keeps the size but changes the
    // digest.
    const Case cases[] = {
        { "an older release", newer, manifestOf(newer, "1.8.5"), key.sign(manifestOf(newer, "1.8.5")),
            QStringLiteral("提供されているバージョン 1.8.5 は実行中のバージョン 1.9.0 より古いので、更新できません") },
        { "1.9 older than the running 1.10", newer, manifestOf(newer, "1.9"), key.sign(manifestOf(newer, "1.9")),
            QStringLiteral("提供されているバージョン 1.9 は実行中のバージョン 1.10 より古いので、更新できません"),
            QStringLiteral("1.10") },
        { "the running version", newer, manifestOf(newer, "1.9"), key.sign(manifestOf(newer, "1.9")),
            QStringLiteral(
                "提供されているバージョン 1.9 は実行中のバージョン 1.9.0 と同じです。更新は必要ありません") },
        { "a release from before the manifest", newer, QByteArray(), QByteArray(), noManifest },
        { "a manifest changed after signing", newer, tampered, key.sign(manifest),
            badSignature + QStringLiteral("署名がリリース情報と合いません") },
        { "signed by another key", newer, manifest, TestKey().sign(manifest),
            badSignature + QStringLiteral("署名がリリース情報と合いません") },
        { "cut signature", newer, manifest, key.sign(manifest).left(40),
            badSignature + QStringLiteral("署名の長さが 64 バイトではありません") },
        { "another file's digest", newer, forOtherFile, key.sign(forOtherFile),
            mismatch
                + QStringLiteral("サイズが %1 バイトで、リリース情報の %2 バイトと違います")
                      .arg(newer.size())
                      .arg(newer.size() + 1) },
        { "same size, another digest", QByteArray(newer).replace("build 2", "build 3"), manifest, key.sign(manifest),
            mismatch + QStringLiteral("SHA-256 がリリース情報と違います") },
        { "more than the manifest's size", newer + QByteArray(100000, '#'), manifest, key.sign(manifest),
            mismatch + QStringLiteral("リリース情報の %1 バイトより大きいファイルです").arg(newer.size()) },
        { "another program's manifest", newer, manifestOf(newer, "2.0.0", "M5090"),
            key.sign(manifestOf(newer, "2.0.0", "M5090")),
            QStringLiteral("リリース情報が正しくありません！") + refused
                + QStringLiteral("別のプログラム (M5090) のリリース情報です") },
        { "short file", shortRelease, manifestOf(shortRelease, "2.0.0"), key.sign(manifestOf(shortRelease, "2.0.0")),
            QStringLiteral("ファイルサイズが変！") + refused + QStringLiteral("9999") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.program, c.manifest, c.signature);
        target.version = c.runs;
        ui.shown.clear();
        // Were a case let through, it would still not be installed.
        ui.answers = { Ui::Yes, Ui::Yes, Ui::No };

        // Every case is refused before the install question, so only two dialogs appear: the
        // download question and the refusal.
        EXPECT_FALSE(programUpdate(services, target));

        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown.last().text, c.message);
        EXPECT_EQ(ui.shown.last().title, QStringLiteral("確認"));
        EXPECT_EQ(readFile(executable), running);
        // Nothing downloaded may remain in the update folder after a refusal.
        EXPECT_EQ(updateFolderEntries(), QStringList());
    }
}

TEST_F(ProgramUpdateTest, WithoutAServerNothingIsAsked)
{
    // Without any server the user gets a single message and no download question.
    env.unset("KRV_GS_SERVERS");

    EXPECT_FALSE(programUpdate(services, target));

    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS) ！ですので、更新できません = 0"));
    EXPECT_EQ(readFile(executable), running);
}

TEST_F(ProgramUpdateTest, AServerWithoutSchemeIsAskedOverHttps)
{
    // A server given without a scheme is asked over https. The No answer ends the update at the
    // first question, so no connection is made.
    env.set("KRV_GS_SERVERS", "updates.example/krv");
    ui.answers = { Ui::No };

    EXPECT_FALSE(programUpdate(services, target));

    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("アプリケーションを更新ダウンロードします。\nhttps://updates.example/krv/exe/update/R3817"));
}

TEST_F(ProgramUpdateTest, AnExecutableItCannotReplaceIsLeftToThePackageTool)
{
    const QString folder = QFileInfo(executable).absolutePath();
    // The folder is made read-only. A user who can still write into it, such as root, cannot test
    // this, so the permission is restored and the test skipped.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable()) {
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    const QByteArray newer = standIn("2", path(QStringLiteral("new-ran")));
    serve(newer, manifestOf(newer, "2.0.0"), key.sign(manifestOf(newer, "2.0.0")));

    EXPECT_FALSE(programUpdate(services, target));

    // Write permission is restored before the assertions, so a failed ASSERT still leaves the
    // folder removable.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
    ASSERT_EQ(ui.shown.size(), 1);
    // The package-tool message is the only dialog: the update stops before asking to download.
    EXPECT_EQ(ui.shown.at(0).text, kUpdateThroughPackages);
    EXPECT_EQ(readFile(executable), running);
}

} // namespace
