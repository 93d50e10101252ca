#pragma once

#include <QString>

#include <sys/types.h>

// The local account the print road prints for, "r3817test": created once
// (as root) when missing, registered for R3817 with an identity file, and
// given a settings file that names the queue R3817 counts jobs of.
class TestAccount {
public:
    // Finds the account, creating it when missing; false when there is none
    // to be had (not root, or useradd failed).
    bool ensure();
    // Writes the identity file (with an ID) and the settings file (Printer
    // = `printer`), and empties the output folder; all owned by the account.
    bool prepare(const QString& printer);
    // Makes the path (and all below it) the account's.
    void giveToUser(const QString& path) const;

    QString name = QStringLiteral("r3817test");
    uid_t uid = 0;
    gid_t gid = 0;
    QString home;
    QString userFolder; // ~/KRV/USERS/r3817test/
    QString outputFolder; // userFolder + VedIdozad/
};
