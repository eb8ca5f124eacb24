#pragma once
// Qt's own texts in Chinese: the standard dialogs and buttons that Qt
// builds itself (the file and folder pickers' side bar, column headers and
// filters) speak the language of the rest of the program. The translations
// come from the system's Qt translation files (Debian's
// qt6-translations-l10n).
class QCoreApplication;
class QTranslator;

namespace ui {

// Loads qtbase_zh_CN from Qt's translation folder and installs it in app,
// which owns it. Returns the installed translator, or nullptr when the file
// is missing (Qt's texts then stay in English).
QTranslator* installQtTranslations(QCoreApplication& app);

} // namespace ui
