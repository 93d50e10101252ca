/*
 * Tests start-up for a user without an ID. Main runs with an empty input against a temporary
 * KRV_ROOT. The context's Register_User hook stands for the registration window: it counts how
 * often it is shown and runs the test's `registration`, which may write the identity. The tests
 * expect start-up to go on after a saved ID, to ask again after an empty one, and to quit when
 * nothing is written.
 */
#include "startup/Startup.h"

#include "settings/Identity.h"
#include "support/RegisteredUser.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <functional>

namespace {

// Start-up of a user without an ID, with a registration window played by
// `registration`.
class Registration : public TestServices {
protected:
    Registration()
        : userFolder(path(QStringLiteral("USERS/")) + Login_User_Name(services) + u'/')
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        services.folders = &context;
        // The count goes up before `registration` runs, so the callback sees 1 during the first
        // window. AFileWithoutAnIdAsksAgain relies on this to write an empty ID first and T02
        // second.
        context.Register_User = [this] {
            ++shownWindows;
            if (registration)
                registration();
        };
    }

    StartupResult start()
    {
        QBuffer input;
        input.open(QIODevice::ReadOnly);
        return Main(context, {}, input);
    }

    int notices() const
    {
        // Counts by containment because the shown text can carry more than the notice, such as the
        // "R3817 : " prefix and the path of the ID file.
        return int(std::count_if(ui.shown.cbegin(), ui.shown.cend(), [](const ScriptedUi::Shown& shown) {
            return shown.text.contains(QStringLiteral("ユーザーＩＤを登録してください。"));
        }));
    }

    ScopedEnv env;
    const QString userFolder;
    Context context { services };
    std::function<void()> registration;
    int shownWindows = 0;
};

TEST_F(Registration, GoesOnOnceAnIdIsSaved)
{
    registration = [this] { ASSERT_TRUE(registerTestId(userFolder)); };
    const StartupResult result = start();
    EXPECT_NE(result.exitStatus, ExitCode::NotRegistered);
    EXPECT_EQ(result.end, StartupResult::End::OpenWindow);
    EXPECT_EQ(context.identity.User_Id, QStringLiteral("T01"));
    EXPECT_EQ(services.userFolder(), userFolder);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(shownWindows, 1);
}

TEST_F(Registration, AFileWithoutAnIdAsksAgain)
{
    registration
        = [this] { ASSERT_TRUE(registerTestId(userFolder, shownWindows == 1 ? QString() : QStringLiteral("T02"))); };
    start();
    EXPECT_EQ(context.identity.User_Id, QStringLiteral("T02"));
    EXPECT_EQ(notices(), 2);
    EXPECT_EQ(shownWindows, 2);
}

TEST_F(Registration, LeftWithoutAFileEndsTheProgram)
{
    const StartupResult result = start();
    EXPECT_EQ(result.end, StartupResult::End::Quit);
    EXPECT_EQ(result.exitStatus, ExitCode::NotRegistered);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(shownWindows, 1);
}

} // namespace
