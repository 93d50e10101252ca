#pragma once

#include "mainwin/PageExtraction.h"

#include <QDialog>

class ElidedLabel;
class PathField;
class QComboBox;

// The page extraction window: the first and last page, "実行" and what can be
// done with the extract. Closing only hides it: the next opening shows the
// same pages and extract.
class Form3 : public QDialog {
    Q_OBJECT

public:
    Form3(Context& context, std::function<QString()> source, QWidget* parent = nullptr);

    // Shows the window modally; returns once it is hidden.
    void Main();

    PageExtraction& extraction() { return extraction_; }

public Q_SLOTS:
    void reject() override;

private:
    void showState();
    void takePages();

    PageExtraction extraction_;
    QComboBox* first_ = nullptr;
    QComboBox* last_ = nullptr;
    PathField* text1_ = nullptr;
    ElidedLabel* statusBar1_ = nullptr;
};
