/*
 * Loads Qt's base catalogue for Russian and hands it to the application.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sonavis {

bool LoadQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    // The name is built as qtbase_ru_RU, then falls back to shorter forms such as qtbase_ru.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the empty translator would stay the application's child until exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace sonavis
