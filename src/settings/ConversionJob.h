#pragma once

#include <QString>

// The one job of this process.
struct ConversionJob {
    QString Job_Target; // full path of the output to produce; "" until known
    QString Job_Ps_Path; // where the captured PostScript is stored; "" until known
    QString Capture_File_Path; // Output_Folder + "PRINT.WTR"
    // The document the file road converted (absolute), "" on the print-job
    // road; the user's own file, which "変換" may read but never removes.
    QString jobDocument;
    bool Batch = false; // "BAT" or "END": end after the job instead of opening the window
};
