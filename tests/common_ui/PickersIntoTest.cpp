/*
 * With no picked paths queued, both pickers leave the box unchanged; queued paths are used in
 * order. Each of the four dialogs is recorded, cancelled ones too: the folder dialog is opened at
 * the box's text, and the file dialog's filter is recorded as *.EXE|*.EXE.
 */
#include "common/ui/Pickers.h"

#include "support/TestServices.h"

#include <QLineEdit>

namespace {

using PickersIntoTest = TestServices;

TEST_F(PickersIntoTest, AChoiceReplacesTheBoxAndACancelLeavesIt)
{
    QLineEdit box(QStringLiteral("/data/old"));
    Browse_Folder_Into(services, &box);
    Pick_File_Into(services, &box, QStringLiteral("*.EXE"), QString(), QString());
    EXPECT_EQ(box.text(), QStringLiteral("/data/old"));

    ui.pickedPaths << QStringLiteral("/data/new") << QStringLiteral("/opt/tool.EXE");
    Browse_Folder_Into(services, &box);
    EXPECT_EQ(box.text(), QStringLiteral("/data/new"));
    Pick_File_Into(services, &box, QStringLiteral("*.EXE"), QString(), QString());
    EXPECT_EQ(box.text(), QStringLiteral("/opt/tool.EXE"));

    ASSERT_EQ(ui.shown.size(), 4);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("/data/old"));
    EXPECT_EQ(ui.shown.at(1).title, QStringLiteral("*.EXE|*.EXE"));
}

} // namespace
