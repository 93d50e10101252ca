/*
 * Maps the settings file's lines to ConversionSettings fields through one ordered table of member
 * pointers, which the loader and the saver both walk, so their line order is the same.
 * Load_Settings overwrites only the fields whose line is present and unscrambles the groupware
 * password. Save_Settings writes the first 24 lines, or all 27 when a later option differs from
 * its default, scrambling that password with the same key.
 */
#include "settings/SettingsFile.h"

#include "common/Scrambler.h"
#include "common/WholeFile.h"
#include "settings/LineFile.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <variant>

namespace {

using TextField = QString ConversionSettings::*;
using NumberField = int ConversionSettings::*;
using Field = std::variant<TextField, NumberField>;

// The stored fields in file order, one a line: the 24 every settings file
// has, then the options that came later.
constexpr std::array<Field, 27> kLines = {
    &ConversionSettings::Output_Folder,
    &ConversionSettings::Name_Mode,
    &ConversionSettings::Format,
    &ConversionSettings::Compression,
    &ConversionSettings::Resolution,
    &ConversionSettings::Color,
    &ConversionSettings::Printer,
    &ConversionSettings::Auto_Conv,
    &ConversionSettings::Img_View,
    &ConversionSettings::Name_Fep,
    &ConversionSettings::Mail_To,
    &ConversionSettings::Mail_To_Check,
    &ConversionSettings::Save_Folder,
    &ConversionSettings::File_Date,
    &ConversionSettings::Pdf_Ango_Soft,
    &ConversionSettings::Bq_Url,
    &ConversionSettings::Bq_Id,
    &ConversionSettings::Bq_Pwd,
    &ConversionSettings::Bbs_Type,
    &ConversionSettings::Bbs_Id,
    &ConversionSettings::Bbs_Position,
    &ConversionSettings::Bbs_Spare,
    &ConversionSettings::Bq_Main,
    &ConversionSettings::Bbs_Name,
    &ConversionSettings::Pdf_A,
    &ConversionSettings::Ocr,
    &ConversionSettings::Ocr_Languages,
};
// The index where the later options begin in kLines: kLines[24] is Pdf_A, so a 24-line save leaves
// out Pdf_A, Ocr and Ocr_Languages.
constexpr qsizetype kFirstLines = 24;

// The later options are written only while one of them is not at its
// default: a file of settings that never used them keeps its 24 lines byte
// for byte, and older programs, which read 24 lines, read the same 24.
bool laterOptionsUsed(const ConversionSettings& settings)
{
    const ConversionSettings defaults;
    for (qsizetype i = kFirstLines; i < qsizetype(kLines.size()); ++i) {
        // The generic lambda compares a field of either type against a default-constructed record;
        // for example, Ocr changed while Pdf_A and Ocr_Languages are at their defaults still makes
        // all 27 lines be written.
        const bool differs = std::visit([&](auto field) { return settings.*field != defaults.*field; }, kLines[i]);
        if (differs)
            return true;
    }
    return false;
}

// The only field stored scrambled; the loader and the saver both compare a text field's member
// pointer against it.
constexpr TextField kScrambledField = &ConversionSettings::Bq_Pwd;

} // namespace

QString settingsDefaultBqUrl()
{
    return QStringLiteral("http://bq-server/cgi-bin/bq_main.cgi");
}

void Load_Settings(const Services& services, ConversionSettings& settings, const QString& path)
{
    const std::optional<QStringList> read = lineFileRead(services, path);
    // A missing file returns before the defaults below are applied, so Bq_Url and Bbs_Name stay as
    // the caller had them.
    if (!read)
        return;
    const QStringList& lines = *read;

    const QString key = angoSettingsKey();
    // A file shorter than the table leaves the remaining fields untouched; lines past the 27th are
    // ignored.
    const qsizetype present = std::min<qsizetype>(lines.size(), kLines.size());
    for (qsizetype i = 0; i < present; ++i) {
        const QString& line = lines.at(i);
        // get_if tells the two member types apart; the else branch runs only for a NumberField, so
        // std::get there cannot throw.
        if (const TextField* text = std::get_if<TextField>(&kLines[i]))
            settings.*(*text) = *text == kScrambledField ? Str_UnAngo(line, key) : line;
        else if (const std::optional<int> number = lineFileNumber(line))
            settings.*std::get<NumberField>(kLines[i]) = *number;
    }

    if (settings.Bq_Url.isEmpty())
        settings.Bq_Url = settingsDefaultBqUrl();
    if (settings.Bbs_Name.isEmpty())
        settings.Bbs_Name = QStringLiteral("AAA");
}

int Save_Settings(const Services& services, const ConversionSettings& settings, const QString& path)
{
    const QString key = angoSettingsKey();
    QStringList lines;
    const size_t count = laterOptionsUsed(settings) ? kLines.size() : size_t(kFirstLines);
    for (const Field& field : std::span(kLines).first(count)) {
        if (const TextField* text = std::get_if<TextField>(&field))
            lines += *text == kScrambledField ? Str_Ango(settings.*(*text), key) : settings.*(*text);
        else
            lines += QString::number(settings.*std::get<NumberField>(field));
    }
    // The lines are joined by CR LF with none after the last, and the file is written for its
    // owner only.
    return fileSaveBUFOwnerOnly(services, lines.join(QStringLiteral("\r\n")), path);
}
