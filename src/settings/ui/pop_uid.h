#pragma once

#include "settings/UserIdentity.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
struct Services;

// The registration window: the user's identity, saved into krv_uid.dat of
// the user folder. Only "閉" leaves it; neither the title bar's close button
// nor Esc does.
class pop_uid : public QDialog {
    Q_OBJECT

public:
    pop_uid(const Services& services, UserIdentity& identity, const QString& userFolder);

    // Keeps `text` in Msg, fills the boxes from the identity file and shows
    // the window modally; returns once "閉" has hidden it (Msg then empty).
    void Main(const QString& text);
    // Fills the identity from its file, with the window's defaults.
    void Load_ini();
    // Writes the boxes into the identity and its file.
    void Save_Ini();

    QString Msg;

public Q_SLOTS:
    void reject() override;

private:
    const Services& services_;
    void Command1_Click();
    void Command2_Click();

    UserIdentity& identity_;
    const QString userFolder_;
    // The boxes in the order of their numbers: the kanji name, login name,
    // ID, phone, fax, mail, shared root, BQ address, BQ ID, BQ password, Krv root.
    std::array<QLineEdit*, 11> Text1 {};
};
