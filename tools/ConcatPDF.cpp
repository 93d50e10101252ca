// ConcatPDF: encrypts a PDF, joins two, or extracts a range of pages.
// Usage: see the README's "The PDF tools".

#include "pdf/PdfToolRun.h"

int main(int argc, char** argv)
{
    return Run_ConcatPDF({ argv + 1, argv + argc });
}
