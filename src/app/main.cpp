// Sonavis: audio-visual brain-wave stimulation.
#include <QApplication>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8("Сонавис"));
    QApplication::setApplicationName(QStringLiteral("Sonavis"));
    QApplication::setOrganizationName(QStringLiteral("Lorvant"));
    const QStringList arguments = QApplication::arguments();
    sonavis::MainWindow window(arguments.size() > 1 ? arguments.at(1).toStdString() : std::string());
    window.show();
    return QApplication::exec();
}
