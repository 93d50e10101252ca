// DecryptPDF: writes a password-protected PDF without its protection.
// Usage: see the README's "The PDF tools".

#include "pdf/PdfToolRun.h"

int main(int argc, char** argv)
{
    return Run_DecryptPDF({ argv + 1, argv + argc });
}
