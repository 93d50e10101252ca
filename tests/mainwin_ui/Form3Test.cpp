#include "mainwin/ui/Form3.h"

#include "support/PdfSecFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Script body: writes a "%PDF-1.4" line, then the bytes of $in, to $out.
const QByteArray kCopiesPages = "{ echo '%PDF-1.4'; cat \"$in\"; } > \"$out\"\n";

class Form3Test : public PdfSecFixture {
protected:
    Form3Test()
    {
        standInConcat(kCopiesPages);
        secured();
        result(QStringLiteral("report.PDF"), "pages\n");
    }

    // Opens the window; `act` plays the user while it is shown.
    void open(const std::function<void()>& act)
    {
        QTimer::singleShot(0, &window, act);
        window.Main();
    }
    QComboBox* page(const char* name) const { return window.findChild<QComboBox*>(QLatin1String(name)); }
    QString pathField() const { return window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
    void click(const char* name) const { window.findChild<QPushButton*>(QLatin1String(name))->click(); }

    Form3 window { context, [this] { return context.settings.Output_Folder + QStringLiteral("report.PDF"); } };
};

TEST_F(Form3Test, TheExtractAndThePagesStayForTheNextOpening)
{
    // The first answer is taken by the extract. The second, No, declines the question that names
    // report-2.PDF, so the extract stays on disk.
    ui.answers = { Ui::Yes, Ui::No };
    open([&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("ページ抽出"));
        EXPECT_EQ(page("Combo1_0")->count(), 20);
        // Start 5 and end 3: making the extract raises the end to 5.
        page("Combo1_0")->setCurrentText(QStringLiteral("5"));
        page("Combo1_1")->setCurrentText(QStringLiteral("3"));
        click("Command1");
        EXPECT_EQ(page("Combo1_1")->currentText(), QStringLiteral("5"));
        EXPECT_EQ(pathField(), QStringLiteral("report-2.PDF"));
        click("Command3");
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("削除します = report-2.PDF"));
    EXPECT_TRUE(QFile::exists(context.settings.Output_Folder + QStringLiteral("report-2.PDF")));

    // The second opening shows the extract's name and the start page left from the first.
    open([&] {
        EXPECT_EQ(pathField(), QStringLiteral("report-2.PDF"));
        EXPECT_EQ(page("Combo1_0")->currentText(), QStringLiteral("5"));
        window.reject();
    });
}

TEST_F(Form3Test, SaveWithoutAnExtractKeepsTheWindowAndTheFile)
{
    open([&] {
        // With no extract made, Command5 asks nothing and leaves the window open.
        click("Command5");
        EXPECT_TRUE(window.isVisible());
        window.reject();
    });
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(readFile(context.settings.Output_Folder + QStringLiteral("report.PDF")), "pages\n");
}

} // namespace
