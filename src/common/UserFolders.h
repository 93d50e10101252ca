#pragma once

#include <QString>

// Where the user's files are. The records start-up fills answer it, so that
// the error log and the saved window places follow a folder changed in the
// settings; before start-up has found the folders both are "".
class UserFolders {
public:
    virtual ~UserFolders() = default;

    virtual QString userFolder() const = 0; // ends with "/"
    virtual QString outputFolder() const = 0; // ends with "/"
};
