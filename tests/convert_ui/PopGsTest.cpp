/*
 * Tests the Ghostscript setup window Pop_GS. With KRV_GS_SERVERS unset, it shows its titles, the
 * found program path and the default choice. Clicking Command2 after typing a path closes the
 * window, shows no message, and writes the typed path as file-name bytes to GS/GS.TXT under the
 * root.
 */
#include "convert/ui/Pop_GS.h"

#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class PopGsTest : public TestServices {
protected:
    // The root is a subfolder of the test folder, so the saved GS/GS.TXT can be read back from it.
    PopGsTest() { env.set("KRV_ROOT", QFile::encodeName(path(QStringLiteral("root")))); }

    // Finds a widget by its object name, as set by the window.
    template <typename Widget> Widget* child(const char* name) const
    {
        return window->findChild<Widget*>(QLatin1String(name));
    }

    ScopedEnv env;
    std::unique_ptr<Pop_GS> window;
};

TEST_F(PopGsTest, ShowsTheFoundProgramAndClosingRemembersATypedPath)
{
    env.unset("KRV_GS_SERVERS");
    window = std::make_unique<Pop_GS>(services);
    const QString typed = writeFile(QStringLiteral("opt/gs"), "#!/bin/sh\n");
    // A zero-delay timer runs the checks and the click only once Main is processing events; after
    // the click closes the window, Main returns to the checks below.
    QTimer::singleShot(0, window.get(), [&] {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("GS SETUP"));
        EXPECT_EQ(window->findChild<QGroupBox*>()->title(), QStringLiteral("GS EXEの指定"));
        // The expected path depends on Ghostscript being installed at /usr/bin/gs on the test
        // machine.
        EXPECT_EQ(child<QLineEdit>("Text1")->text(), QStringLiteral("/usr/bin/gs"));
        EXPECT_TRUE(child<QPushButton>("Command4")->isEnabled());
        EXPECT_EQ(child<QComboBox>("Combo1")->currentText(), QStringLiteral("ghostscript"));
        EXPECT_EQ(child<QPushButton>("Command3")->text(), QStringLiteral("セットアップ"));
        child<QLineEdit>("Text1")->setText(typed);
        child<QPushButton>("Command2")->click();
    });
    window->Main();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(readFile(path(QStringLiteral("root/GS/GS.TXT"))), QFile::encodeName(typed));
}

} // namespace
