#pragma once

#include <QDialog>

class QListWidget;
struct Services;

// The printer chooser. "設定" takes the selected queue, "戻る" and Esc take
// nothing, and the title bar's close button leaves the name given.
class Pop_Printer : public QDialog {
    Q_OBJECT

public:
    explicit Pop_Printer(const Services& services);

    // Lists the queues with `printer` ("" : the user's default) selected and
    // shows the window modally. Answers Msg: the queue taken, "" when none
    // was, or `printer` when the window was closed by its title bar or could
    // not be shown (the printing system out of reach).
    QString Main(const QString& printer);

    QString Msg;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Services& services_;
    void CMD_LUP_SET_Click();

    QListWidget* List1 = nullptr;
    QString given_;
};
