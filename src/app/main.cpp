// Sonavis: audio-visual brain-wave stimulation.
#include <QApplication>

#include "app/MainWindow.h"
#include "core/AppState.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // No application display name: Qt would add it to every window title and cut the
    // dialogs' titles. The desktop entry's name tells the desktop which program this is.
    QApplication::setApplicationName(QStringLiteral("Sonavis"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.lorvant.Sonavis"));
    // The language is chosen before the first window exists: its texts are read once.
    // What the windows show and drive, owned here for as long as they live.
    sonavis::AppState state;
    sonavis::LoadSettings(state.Settings);
    sonavis::InstallTranslations(app, sonavis::ChosenLanguage(state.Settings.Language));
    QApplication::setOrganizationName(QStringLiteral("Lorvant"));
    const QStringList arguments = QApplication::arguments();
    sonavis::MainWindow window(state, arguments.size() > 1 ? arguments.at(1).toStdString() : std::string());
    window.show();
    return QApplication::exec();
}
