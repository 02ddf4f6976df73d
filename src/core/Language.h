#pragma once
// The language the windows speak: Russian, the program's own, or English. The texts in
// the sources are the Russian ones; English comes from the translation built into the
// program, installed once at start (a change of choice applies at the next start).
#include <QStringList>
#include <cstdint>

class QCoreApplication;

namespace sonavis {

enum class UiLanguage : uint8_t { Russian, English };

// The values of Settings.Language.
enum LanguageChoice : uint8_t { kLanguageOfDesktop = 0, kLanguageRussian = 1, kLanguageEnglish = 2 };

// Russian when the first of the desktop's languages that the program speaks is Russian
// (Qt reads them from LANGUAGE, LC_ALL, LC_MESSAGES and LANG), English otherwise.
UiLanguage LanguageOfDesktop(const QStringList& uiLanguages);
UiLanguage LanguageOfDesktop();

// The setting's choice, or the desktop's when it names none.
UiLanguage ChosenLanguage(uint8_t choice);

// Installs the program's texts in `language` and Qt's own (the standard dialogs' buttons),
// and makes that language's locale the default one, so the calendar and dates speak it
// too. False when a translation could not be loaded (the texts then stay in Russian or,
// for Qt's own, in English).
bool InstallTranslations(QCoreApplication& application, UiLanguage language);

// The language installed by InstallTranslations; Russian before it runs.
UiLanguage InstalledLanguage();

} // namespace sonavis
