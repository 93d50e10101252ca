#pragma once

#include <QString>

struct Services;

// The text editor's file, apart from its window: what the editor shows when
// it opens, and its "保存" and "削除". The editor shows lines ended by LF;
// a file keeps its own line ends (the CR LF of the program's files, the LF of
// a shell script) and its encoding, and a saved text ends with a line end.

// The text the editor opens with. With a file: a given text is written as
// the file when the file does not exist yet (an existing file is then left
// as it is and only written by "保存"); no text loads the file (a missing
// file gives an empty text). Without a file the given text is shown.
QString editorOpeningText(const Services& services, const QString& text, const QString& file);

enum class EditorSave {
    Saved,
    Declined, // the user kept the file as it was
    Failed, // reported where it failed
};
// "保存": the text becomes the file, whole (an empty text leaves no file).
// Characters the file's encoding cannot hold are named first, and written as
// "?" only when the user agrees.
EditorSave editorSave(const Services& services, const QString& text, const QString& file);
// "削除": for an existing file, asks "削除します" and, unless the answer is
// No, deletes it. Answers true when the file was deleted.
bool editorDelete(const Services& services, const QString& file);
// The editor's WindowPlacementFile: the base name and "_pop_txt.sav", in the
// program's folder.
QString editorPlacementFile(const Services& services);
