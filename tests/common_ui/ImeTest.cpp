/*
 * Checks the four labels imeStateText gives, and that Ime_Switch on a window acts only on its
 * focus control. 1 turns Japanese input on (label starts with 漢, Latin-only hint cleared), and 0
 * turns it off (Latin-only hint set). -1 toggles, and 5, like 1, leaves it on. The other line edit
 * keeps no hints.
 */
#include "common/ui/Ime.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(Ime, StateText)
{
    EXPECT_EQ(imeStateText(false, false), QStringLiteral("ank"));
    EXPECT_EQ(imeStateText(false, true), QStringLiteral("ANK"));
    EXPECT_EQ(imeStateText(true, false), QStringLiteral("漢a"));
    EXPECT_EQ(imeStateText(true, true), QStringLiteral("漢A"));
}

TEST(Ime, SwitchesTheFocusControlsInputMethod)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new QLineEdit(&window);
    box->setFocus();

    EXPECT_TRUE(Ime_Switch(&window, 1).startsWith(u'漢'));
    EXPECT_TRUE(Ime_Label(box).startsWith(u'漢'));
    EXPECT_FALSE(box->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_FALSE(Ime_Switch(&window, 0).startsWith(u'漢'));
    EXPECT_TRUE(box->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(Ime_Switch(&window, -1).startsWith(u'漢'));
    EXPECT_TRUE(Ime_Switch(&window, 5).startsWith(u'漢'));
    EXPECT_FALSE(Ime_Switch(&window, -1).startsWith(u'漢'));
    // Only the focus control changes.
    EXPECT_EQ(other->inputMethodHints(), Qt::ImhNone);
}

} // namespace
