#pragma once

// The text recognition's module: Tesseract reads page images, and qpdf lays
// the words it found, as invisible text, under the pages of a PDF. Loaded
// only when text recognition is asked for, so that no other job loads
// Tesseract. Plain C types only, so that the module needs nothing of the
// program.

inline constexpr char kOcrModule[] = "r3817-ocr.so";
inline constexpr char kOcrBeginEntry[] = "r3817_ocr_begin";
inline constexpr char kOcrPageCountEntry[] = "r3817_ocr_page_count";
inline constexpr char kOcrPageHasTextEntry[] = "r3817_ocr_page_has_text";
inline constexpr char kOcrPageEntry[] = "r3817_ocr_page";
inline constexpr char kOcrWriteEntry[] = "r3817_ocr_write";
inline constexpr char kOcrEndEntry[] = "r3817_ocr_end";

// Each entry that can fail writes what went wrong, as UTF-8, into `message`
// (at most `messageSize` bytes with the final NUL).

// Opens the PDF at `pdf` for a text layer in `languages` ("jpn+eng");
// answers the job, null when the PDF cannot be read.
using OcrBeginFunction = void* (*)(const char* pdf, const char* languages, char* message, int messageSize);
// The number of pages of the job's PDF.
using OcrPageCountFunction = int (*)(void* job);
// 1 when the page (from 0) shows text of its own, else 0.
using OcrPageHasTextFunction = int (*)(void* job, int page);
// Recognises the image of the page (from 0), rendered at `dpi`, and lays the
// words found under the page; `workFolder` takes the module's own files.
// Answers 0, else 1 (the languages cannot be loaded) or 2 (the image cannot
// be read or recognised).
using OcrPageFunction
    = int (*)(void* job, int page, const char* image, int dpi, const char* workFolder, char* message, int messageSize);
// Writes the PDF with its text layers to `output`. Answers 0, else 1.
using OcrWriteFunction = int (*)(void* job, const char* output, char* message, int messageSize);
// Ends the job and frees it.
using OcrEndFunction = void (*)(void* job);

enum OcrPageAnswer { OcrDone = 0, OcrNoLanguages = 1, OcrUnreadable = 2 };
