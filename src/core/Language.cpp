#include "core/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "programs/library/ProgramLibrary.h"

namespace sonavis {
namespace {

UiLanguage installed = UiLanguage::Russian;

// The program's English texts, one file per group of folders, embedded under :/i18n.
constexpr const char* kEnglishTranslations[] = {":/i18n/ui_en.qm", ":/i18n/app_en.qm"};

// Installs a translator once `load` has filled it; one that loads nothing is dropped.
template <typename Load> bool Install(QCoreApplication& application, Load load) {
    auto* translator = new QTranslator(&application);
    if (!load(*translator)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

UiLanguage LanguageOfDesktop(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("ru")) return UiLanguage::Russian;
        if (language == QLatin1String("en")) return UiLanguage::English;
    }
    return UiLanguage::English;
}

UiLanguage LanguageOfDesktop() {
    return LanguageOfDesktop(QLocale::system().uiLanguages());
}

UiLanguage ChosenLanguage(uint8_t choice) {
    switch (choice) {
    case kLanguageRussian:
        return UiLanguage::Russian;
    case kLanguageEnglish:
        return UiLanguage::English;
    default:
        return LanguageOfDesktop();
    }
}

bool InstallTranslations(QCoreApplication& application, UiLanguage language) {
    installed = language;
    SetLibraryLanguage(language == UiLanguage::English);
    if (language == UiLanguage::Russian) {
        // Russian dates and month names even on a desktop whose locale is another one.
        if (QLocale::system().language() != QLocale::Russian)
            QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Qt's own texts (the standard dialogs' buttons) from the distribution's folder.
        return Install(application, [](QTranslator& translator) {
            return translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        });
    }
    if (QLocale::system().language() != QLocale::English)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    bool all = true;
    for (const char* file : kEnglishTranslations)
        all = Install(application,
                      [file](QTranslator& translator) { return translator.load(QString::fromLatin1(file)); }) &&
              all;
    return all;
}

UiLanguage InstalledLanguage() {
    return installed;
}

} // namespace sonavis
