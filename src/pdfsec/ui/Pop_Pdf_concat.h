#pragma once

#include "pdfsec/PdfToolSetup.h"

#include <QDialog>

// The PDF tool set-up window: the tool's page and "設置", which tells whether
// the tool is in place. The runtime packages' pages stay disabled: nothing on
// this platform needs them.
class Pop_Pdf_concat : public QDialog {
    Q_OBJECT

public:
    explicit Pop_Pdf_concat(const Context& context, QWidget* parent = nullptr);

    // Shows the window modally; returns once it is closed.
    void Main();

private:
    PdfToolSetup setup_;
};
