#pragma once

#include <QStringList>

// Text routines. Positions are counted in characters from 1; lists are
// indexed from 0.

// Replaces every non-overlapping occurrence of `search`. Compare mode 1 is
// exact, any other value ignores letter case. `text` receives the result too;
// `changed` is set to 1 when something was replaced (never reset).
QString Str_Replace(
    QString& text, const QString& search, const QString& replacement, int* changed = nullptr, int compareMode = 1);
// The text between the markers, searched from `startPos` without regard to
// case; `endPos` receives the end marker's position (see the routine).
QString Str_Between(
    const QString& text, const QString& startMarker, const QString& endMarker, int startPos, int& endPos);
// Splits at an exact separator text; `count` receives the number of pieces.
// a/b/ gives a, b and count 2 in a list of three; the separator alone gives
// count 0; a text without the separator (or an empty one) is the one piece.
// The list holds at least one more element than the separator occurs, and at
// least `count` on entry when that is larger.
void Str_Split2(QStringList& list, int& count, const QString& text, const QString& separator);
// Whole-separator mode when `count` is 0 or the list is empty (Str_Split2;
// a count of 0 then becomes the list's size). Otherwise character mode over
// the first ten characters of `separators` into the prepared list, growing it
// as needed: blank runs collapse when a blank is among them, CR LF is read as
// LF, every field is trimmed; `count` receives the number of fields.
void Str_SplitChars(QStringList& list, int& count, const QString& text, const QString& separators);
// Fields of the character mode: separator characters + 1, 0 for an empty text.
int Str_FieldCount(const QString& text, const QString& separators);
// Without NUL characters and without blanks at both ends.
QString Str_CutNull(const QString& text);
// Length in bytes of code page 932.
int Str_ByteLen(const QString& text);

// Highest index, -1 for an empty list.
int Ary_Max(const QStringList& list);
// Resizes to indices 0..highestIndex, every element empty.
void Ary_Clear(QStringList& list, int highestIndex);

// "###,###,###,##0" after rounding to a whole number.
QString Num_Text(double number);
// Digits grouped by threes and right-aligned to `width` (never cut); more
// than twelve characters give an empty text.
QString Num_Text_Right(const QString& digits, int width);

// The address with "https://" in front unless it starts with "http" in any
// case: an address without a scheme is fetched encrypted; "http://" stays
// plain only where it is written out.
QString Url_Make(const QString& address);
