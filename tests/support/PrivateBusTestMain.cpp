// Runs widget tests inside a QApplication beside a private D-Bus daemon of their own,
// which stands for both the session and the system bus (so the desktop's services are
// whatever stand-ins the tests register). Settings are kept in private folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    QTemporaryDir data;
    ::setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0); // listing the tests at build time too
    QProcess daemon;
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon.waitForStarted(10000) && daemon.waitForReadyRead(10000)) {
            const QByteArray address = daemon.readLine().trimmed();
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.constData(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); // the tests skip themselves
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        }
    }
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    daemon.kill();
    daemon.waitForFinished(5000);
    return result;
}
