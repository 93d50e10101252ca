/*
 * Checks that loadQtJapanese installs Qt's Japanese translations on the application and makes
 * Japanese the default locale. It reads standard button texts from a message box and from a
 * non-native file dialog. The fixture's destructor then removes and deletes every translator
 * parented to the application and restores the system locale.
 */
#include "common/ui/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class QtTranslationsTest : public ::testing::Test {
protected:
    ~QtTranslationsTest() override
    {
        // The other window tests see Qt's texts as they were.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::system());
    }

    // The non-native dialog is needed for its widget button box; the Open button's text depends on
    // the file mode, as the directory case shows.
    static QString acceptText(QFileDialog::FileMode mode)
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
    }
};

TEST_F(QtTranslationsTest, QuestionsAndPickersSpeakJapanese)
{
    ASSERT_TRUE(loadQtJapanese(*qApp));
    // The file dialog's types follow the default locale.
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

    EXPECT_EQ(acceptText(QFileDialog::AnyFile), QStringLiteral("開く(&O)"));
    EXPECT_EQ(acceptText(QFileDialog::Directory), QStringLiteral("選択(&C)"));
}

} // namespace
