#pragma once

class QCoreApplication;

// Qt's own texts (standard buttons, the file and folder dialogs) in Japanese,
// to match the program's windows whatever the user's locale. Installs Qt's
// Japanese translations on the application and makes Japanese the default
// locale; false when no translations could be loaded.
bool loadQtJapanese(QCoreApplication& app);
