// Qt's own texts in the program's windows (the edit box's and the list's
// context menus, the buttons of the boxes) in Russian, whatever the locale:
// the program speaks Russian only.
#pragma once

#include <QString>
#include <QTranslator>

// The folder that holds Qt's translation qtbase_ru.qm: translations/ beside
// the program on Windows, Qt's own translations folder elsewhere.
QString QtTranslationFolder();

// Loads Qt's Russian translation and installs it in the application, which
// owns it. Returns it, or nullptr when the file is missing: Qt's texts then
// stay English and the program runs on.
QTranslator* InstallQtTranslation();
