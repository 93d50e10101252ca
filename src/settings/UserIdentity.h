#pragma once

#include <QString>

// The user's identity, kept in krv_uid.dat in the user folder, one field a
// line in this order.
struct UserIdentity {
    QString Kanji_Name;
    QString Login_Name;
    QString User_Id; // at most 3 characters; empty: not registered
    QString Phone;
    QString Fax;
    QString Mail;
    QString Shared_Root;
    QString Krv_Root;
    QString bq_Url;
    QString bq_Id;
    QString bq_Pwd; // stored scrambled

    bool operator==(const UserIdentity&) const = default;
};
