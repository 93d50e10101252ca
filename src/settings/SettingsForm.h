#pragma once

#include "settings/Context.h"
#include "settings/SettingsWindows.h"

#include <QString>
#include <QStringList>

struct Services;

// What the settings window's controls hold. Check boxes as bool; a list's
// text as shown ("" for a list with nothing selected; a value that is not
// one of its entries is shown as it is).
struct SettingsFormFields {
    QString caption; // "設定:" and the settings file's path
    QString outputFolder;
    QString printer;
    QString nameMode;
    QString format;
    QString compression;
    QString resolution;
    QString color;
    QString nameFep;
    bool autoConv = false; // shown only, never taken back
    bool fileDate = false;
    bool ocr = false; // text recognition for pages that are only pictures
    QString ocrLanguages;
    QString pdfAngoSoft;
    bool imgView = false;
    QString viewer; // the viewer command of `format`
    bool mailToCheck = false;
    QString mailTo;
    QString sendToCaption; // "登録" or "削除"

    // The groupware board, below the window's visible area.
    bool bqMain = false;
    QString bqUrl;
    QString bqId;
    QString bqPwd; // held in memory only; stored scrambled
    QString bbsType;
    QString bbsId;
    QString bbsPosition;
    QString bbsName;
};

// The settings window's logic: fills the fields from the settings file and
// the context, writes them back on "保存", and performs every button, label
// and menu of the window. The window copies its controls into fields() before
// an action and shows fields() after it; dialogs go through the Ui port.
class SettingsForm {
public:
    static const QStringList kNameModes;
    static const QStringList kFormats;
    static const QStringList kCompressions;
    static const QStringList kResolutions;
    static const QStringList kColors;
    static const QStringList kNameFeps;
    static const QStringList kBbsTypes;
    static const QStringList kBbsPositions;
    static const QStringList kBbsIds;

    SettingsForm(Context& context, SettingsWindows windows);

    SettingsFormFields& fields() { return fields_; }

    // Fills every field with the value in force: lines 1 to 12 from the
    // settings file (the defaults where it has none; for the output printer
    // the installed one, installedOutputPrinter), the rest from the
    // context; gives the context an output folder (created) when it has none.
    void Main();

    // "保存": the fields into the context, then the PDF security data, the
    // settings file and the viewer file of the shown format are written and
    // the settings read back. A write that fails is named in a message;
    // answers true when everything was written.
    bool save();

    // The "Open With" entry: asks, then creates or removes it.
    void sendTo();
    // The desktop icon: asks, then creates it.
    void desktopIcon();

    void pickOutputFolder();
    void openOutputFolder();
    void pickPrinter();
    void pickPdfSecurityTool();
    void pickViewer();
    // Another format was chosen: its viewer, else the type's default application.
    void formatChosen(const QString& word);
    // The mail row's "設定": the mail program without a file.
    void mailProgram();

    void ghostscriptSetup();
    void printerSettings();
    void pdfSecuritySettings();
    void pdfSecurityTool();
    void downloadAdobe();
    void downloadXChange();

private:
    // Asks the question of a confirmation; false when the answer is No.
    bool confirmed(const QString& question) const;

    Context& context_;
    SettingsWindows windows_;
    SettingsFormFields fields_;
    ConversionSettings stored_; // what the fields were filled from
};

// Tells the user that a window is not part of this program yet.
void windowUnavailable(const Services& services, const QString& window);

// The download pages of the two PDF viewers: KRV_ADOBE_READER_URL and
// KRV_PDF_XCHANGE_URL, else the vendors' pages.
QString adobeReaderPage();
QString pdfXChangePage();
