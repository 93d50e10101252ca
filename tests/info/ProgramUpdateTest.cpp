#include "info/ProgramUpdate.h"

#include "common/Wait.h"
#include "support/LoopbackHttp.h"
#include "support/ScopedEnv.h"
#include "support/TestRuntime.h"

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
    TestKey()
        : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
    }

    QByteArray publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

    QByteArray sign(const QByteArray& message) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        const bool signedOk = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get()) == 1
            && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
                == 1;
        EVP_MD_CTX_free(context);
        return signedOk ? signature : QByteArray();
    }

    KeyHandle key;
};

// A stand-in program of `size` bytes or more: it records its arguments,
// NUL-separated, in `record` and says which build it is.
QByteArray standIn(const QByteArray& build, const QString& record, int size = 12000)
{
    QByteArray script = "#!/bin/sh\n# build " + build + "\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '"
        + QFile::encodeName(record) + ".part' && mv '" + QFile::encodeName(record) + ".part' '"
        + QFile::encodeName(record) + "'\n";
    while (script.size() < size)
        script += "# padding so that the program is no smaller than a real one\n";
    return script;
}

QStringList recordedArguments(const QString& record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& piece : file.readAll().split('\0'))
        arguments << QString::fromUtf8(piece);
    arguments.removeLast(); // after the last NUL
    return arguments;
}

const QStringList kArguments
    = { QStringLiteral("a file.pdf"), QStringLiteral("it's"), QString(), QStringLiteral("$(touch x) `y` \"z\"") };

class ProgramUpdateTest : public TestRuntime {
protected:
    ProgramUpdateTest()
    {
        env.set("KRV_GS_SERVERS", http.url(QStringLiteral("/krv")).toUtf8());
        running = standIn("1", path(QStringLiteral("old-ran")));
        executable = writeFile(QStringLiteral("my prog/R3817"), running);
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        target = { executable, kArguments, 0, key.publicPem() };
    }

    void serve(const QByteArray& program, const QByteArray& signature)
    {
        http.answers["/krv/exe/update/R3817"] = httpAnswer("200 OK", program);
        if (!signature.isNull())
            http.answers["/krv/exe/update/R3817.sig"] = httpAnswer("200 OK", signature);
    }

    ScopedEnv env;
    LoopbackHttp http;
    TestKey key;
    QByteArray running;
    QString executable;
    UpdateTarget target;
};

TEST_F(ProgramUpdateTest, ASignedNewerBuildReplacesTheProgramAfterItEndsAndStartsItAgain)
{
    const QString record = path(QStringLiteral("new-ran"));
    const QByteArray newer = standIn("2", record);
    serve(newer, key.sign(newer));
    // The running program: the script waits until it has ended.
    QProcess program;
    program.start(QStringLiteral("sleep"), { QStringLiteral("1") });
    ASSERT_TRUE(program.waitForStarted());
    target.processId = program.processId();
    ui.answers = { Ui::Yes, Ui::Yes, Ui::Yes };

    ASSERT_TRUE(Program_Update(target));

    ASSERT_EQ(ui.shown.size(), 3);
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("アプリケーションを更新ダウンロードします。\n")
            + http.url(QStringLiteral("/krv/exe/update/R3817")));
    EXPECT_EQ(ui.shown.at(1).text,
        QStringLiteral("更新しますか？\n今のファイルサイズ　%1\n新ファイルサイズ　%2")
            .arg(running.size())
            .arg(newer.size()));
    EXPECT_EQ(ui.shown.at(2).text, QStringLiteral("アプリケーションを更新、再起動します。"));
    program.waitForFinished();
    for (int slices = Wait_SecSlices(30); slices > 0 && !QFile::exists(record); --slices)
        Wait_Slice();
    EXPECT_EQ(recordedArguments(record), kArguments);
    EXPECT_EQ(readFile(executable), newer);
    EXPECT_TRUE(QFileInfo(executable).isExecutable());
    EXPECT_EQ(readFile(path(QStringLiteral("my prog/save/R3817"))), running);
    EXPECT_FALSE(QFile::exists(executable + QStringLiteral(".new")));
}

TEST_F(ProgramUpdateTest, RefusesWhatItCannotTrustAndLeavesTheProgramAlone)
{
    const QByteArray newer = standIn("2", path(QStringLiteral("new-ran")));
    const QString refused = QStringLiteral("ですので、更新できません = ");
    struct Case {
        const char* name;
        QByteArray program;
        QByteArray signature; // null: none served
        bool server;
        QString message;
    };
    const Case cases[] = {
        { "signed by another key", newer, TestKey().sign(newer), true,
            QStringLiteral("署名が確かめられません！") + refused + QStringLiteral("署名がファイルと合いません") },
        { "signature of another file", newer, key.sign(running), true,
            QStringLiteral("署名が確かめられません！") + refused + QStringLiteral("署名がファイルと合いません") },
        { "no signature", newer, QByteArray(), true,
            QStringLiteral("署名が確かめられません！") + refused + QStringLiteral("署名ファイルがありません") },
        { "cut signature", newer, key.sign(newer).left(40), true,
            QStringLiteral("署名が確かめられません！") + refused
                + QStringLiteral("署名の長さが 64 バイトではありません") },
        { "short file", newer.left(9999), key.sign(newer.left(9999)), true,
            QStringLiteral("ファイルサイズが変！") + refused + QStringLiteral("9999") },
        { "no server", newer, key.sign(newer), false,
            QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS) ！") + refused
                + QStringLiteral("0") },
        { "the running build", running, key.sign(running), true, QStringLiteral("更新は必要ありません") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.answers.clear();
        serve(c.program, c.signature);
        if (!c.server)
            env.unset("KRV_GS_SERVERS");
        ui.shown.clear();
        ui.answers = { Ui::Yes, Ui::Yes, Ui::Yes };

        EXPECT_FALSE(Program_Update(target));

        ASSERT_FALSE(ui.shown.isEmpty());
        EXPECT_EQ(ui.shown.last().text, c.message);
        EXPECT_EQ(ui.shown.last().title, QStringLiteral("確認"));
        EXPECT_EQ(readFile(executable), running);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("my prog/update/R3817_update.sh"))));
        env.set("KRV_GS_SERVERS", http.url(QStringLiteral("/krv")).toUtf8());
    }
}

TEST_F(ProgramUpdateTest, AnExecutableItCannotReplaceIsLeftToThePackageTool)
{
    const QString folder = QFileInfo(executable).absolutePath();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable()) {
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    const QByteArray newer = standIn("2", path(QStringLiteral("new-ran")));
    serve(newer, key.sign(newer));

    EXPECT_FALSE(Program_Update(target));

    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, kUpdateThroughPackages);
    EXPECT_EQ(readFile(executable), running);
}

} // namespace
