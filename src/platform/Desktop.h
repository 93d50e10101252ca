#pragma once

#include <QString>

#include <functional>

// The desktop services the logic reaches: opening a document, folder or
// address with the user's default application, the default application of a
// file type, the trash and the clipboard.
class Desktop {
public:
    // Results of open(), numbered as the shell numbers them.
    enum OpenResult { Opened = 0, FileNotFound = 2, PathNotFound = 3, NoAssociation = 31 };

    virtual ~Desktop() = default;

    // Opens the target; `failedLater` is called with the result when an open
    // that looked started fails after the answer was given (no application
    // found after all).
    virtual int open(const QString& target, const std::function<void(int result)>& failedLater) = 0;
    // The desktop entry (such as "org.gnome.eog.desktop") of the user's
    // default application for the MIME type, "" when none is set.
    virtual QString defaultApplication(const QString& mimeType) = 0;
    // Moves an existing file to the user's trash, from which it can be
    // restored; false when the file is still there.
    virtual bool moveToTrash(const QString& path) = 0;
    // The clipboard's plain text, empty when it holds none.
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
};
