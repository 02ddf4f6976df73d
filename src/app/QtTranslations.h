#pragma once
// Qt's own texts (the standard dialogs' buttons, context menus) in Russian, to match the
// program's, whatever the desktop's language.
class QCoreApplication;

namespace sonavis {

// Installs Qt's Russian translations from the distribution's Qt translations folder;
// false when they are not installed (Qt then speaks English).
bool LoadQtTranslations(QCoreApplication& application);

} // namespace sonavis
