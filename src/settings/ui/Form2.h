#pragma once

#include "settings/SettingsForm.h"

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

// The settings window. Its controls show SettingsForm's fields: before an
// action they are copied into the fields, after it shown again. "閉" hides
// it; the board fields lie below its fixed client area, filled and saved but
// not seen.
class Form2 : public QDialog {
    Q_OBJECT

public:
    Form2(Context& context, SettingsWindows windows, QWidget* parent = nullptr);

    // Fills the window and shows it modally; returns once it is hidden or closed.
    void Main();

    SettingsForm& form() { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Over the main window, else on the screen.
    void centre();
    void buildControls();
    void buildBoard();
    void buildMenus(QMenuBar* menuBar);
    // Which control shows which field.
    void bindFields();
    // Controls into fields, the action, then the fields the action changed
    // into their controls.
    void act(const std::function<void()>& action);
    // Every field into its control, or with `before` only those that differ from it.
    void showFields(const SettingsFormFields* before = nullptr);
    void takeFields();

    SettingsForm form_;
    std::vector<std::pair<QString SettingsFormFields::*, QLineEdit*>> textBoxes_;
    std::vector<std::pair<QString SettingsFormFields::*, QComboBox*>> lists_;
    std::vector<std::pair<bool SettingsFormFields::*, QCheckBox*>> checkBoxes_;

    QPushButton* command6_ = nullptr;
    QCheckBox* autoConvCheck_ = nullptr;
    QLineEdit* text1_0_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QComboBox* combo5_ = nullptr;
    QComboBox* combo6_ = nullptr;
    QCheckBox* checkFileDate_ = nullptr;
    QCheckBox* checkOcr_ = nullptr;
    QLineEdit* ocrLanguages_ = nullptr;
    QLineEdit* pdfAngoSoft_ = nullptr;
    QCheckBox* imgViewCheck_ = nullptr;
    QLineEdit* imgViewSoft_ = nullptr;
    QCheckBox* checkMailTo_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLabel* statusBar1_ = nullptr;

    QCheckBox* checkBqMain_ = nullptr;
    QLineEdit* bqUrl_ = nullptr;
    QLineEdit* bqId_ = nullptr;
    QLineEdit* bqPwd_ = nullptr;
    QLineEdit* bbsName_ = nullptr;
    QComboBox* bbsType_ = nullptr;
    QComboBox* bbsPosition_ = nullptr;
    QComboBox* bbsId_ = nullptr;
};
