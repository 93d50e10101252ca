#include "common/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtJapanese(QCoreApplication& app)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Qt's texts that follow the default locale (file types) read Japanese too.
    QLocale::setDefault(japanese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers the catalogues of every Qt module; where it is missing or
    // incomplete, the base module's own catalogue still covers the dialogs.
    for (const char* catalogue : { "qt", "qtbase" }) {
        auto* translator = new QTranslator(&app);
        if (translator->load(japanese, QLatin1String(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}
