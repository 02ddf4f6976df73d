// The run as the desktop's player controls see it: media keys sent over the tests'
// private bus with dbus-send, the player's properties and signals read as a sound menu
// reads them.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <memory>

#include "DesktopStandIns.h"
#include "FindChild.h"
#include "OwnedState.h"
#include "app/MainWindow.h"
#include "app/MediaPlayer.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// MPRIS lays down the object path, the interface and the start of the service name. The last part
// of the service name is the program's own and must match what the window registers.
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.sonavis");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Plays the desktop's side over bus_, a connection of its own, while the window answers from the
// same thread. Each helper that needs an answer therefore has to keep the event loop running while
// it waits.
class MediaKeys : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // A skip ends SetUp here and the test body is not run, but TearDown still is, so TearDown
        // has to cope with bus_ and window_ being empty.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no dbus-daemon";
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty()) GTEST_SKIP() << "no dbus-send";
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        Settings.FlashingLightWarningRead = 1;
        Settings.VideoEffect = 0; // no full-screen window offscreen
        Settings.AudioEffect = 1;
        Settings.Freq = 780;
        ResetStatus();
        NewProgram(app.Program);
        bus_ = std::make_unique<QDBusConnection>(StandInBus(QStringLiteral("desktop")));
        ASSERT_TRUE(bus_->isConnected());
        window_ = std::make_unique<MainWindow>(
            app, std::string(),
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
        // The slot is matched by its signature as text, so a mismatch shows only at run time as a
        // false result. Stopping here is clearer than letting later waits for signals run out.
        ASSERT_TRUE(bus_->connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("PropertiesChanged"), &recorder_,
                                  SLOT(Changed(QString, QVariantMap, QStringList))));
    }
    void TearDown() override {
        // The window goes first, while the bus is still there. bus_ is dropped before the
        // disconnect by name, because Qt keeps a connection open as long as a QDBusConnection
        // object refers to it.
        window_.reset();
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        ResetSettings();
        ResetStatus();
    }
    // A media key: the desktop calls the player's method.
    static bool Press(const char* method) {
        QProcess send;
        send.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=") + kService, kPath, kPlayer + QLatin1Char('.') + QLatin1String(method)});
        // The program answers from this thread's event loop.
        return QTest::qWaitFor([&] { return send.state() == QProcess::NotRunning; }, 10000) &&
               send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
    }
    // The call is asynchronous because a blocking one would stop the very event loop that has to
    // answer it. On a timeout or an error the map is empty, and looking up a value in it gives an
    // invalid variant.
    QVariantMap Properties() {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        get << kPlayer;
        QDBusPendingCallWatcher watcher(bus_->asyncCall(get));
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 10000) || watcher.isError()) return {};
        return qdbus_cast<QVariantMap>(watcher.reply().arguments().constFirst());
    }
    // The metadata is a map inside the properties map and arrives still packed as a QDBusArgument,
    // so it needs a qdbus_cast of its own.
    static QVariantMap Metadata(const QVariantMap& properties) {
        return qdbus_cast<QVariantMap>(properties.value(QStringLiteral("Metadata")));
    }
    QString StartCaption() { return Child<QPushButton>(*window_, "startButton")->text(); }
    // Signals come in through the event loop, so the value is waited for, up to ten seconds. A
    // change that does not carry the property yields an invalid value and is passed over.
    bool Signalled(const QString& property, const QVariant& value) {
        return QTest::qWaitFor(
            [&] {
                for (const QVariantMap& change : recorder_.changes)
                    if (change.value(property) == value) return true;
                return false;
            },
            10000);
    }

    // Held by pointer because QDBusConnection has no default constructor and because TearDown must
    // be able to drop it before disconnecting.
    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<MainWindow> window_;
    PropertiesRecorder recorder_;
};

TEST_F(MediaKeys, PlayPauseAndStopDriveTheRunAsTheButtonDoes) {
    QVariantMap properties = Properties();
    EXPECT_EQ(properties.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_TRUE(properties.value(QStringLiteral("CanPlay")).toBool());
    EXPECT_TRUE(properties.value(QStringLiteral("CanControl")).toBool());

    ASSERT_TRUE(Press("PlayPause"));
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(StartCaption(), QStringLiteral("Прекратить"));
    EXPECT_TRUE(Signalled(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    properties = Properties();
    EXPECT_EQ(properties.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const QVariantMap metadata = Metadata(properties);
    // With no program in use the title is made from the settings: Freq 780 becomes 7,80 and effect
    // 1 gives its name.
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("7,80 Гц, Бинауральные биения"));
    EXPECT_FALSE(metadata.contains(QStringLiteral("mpris:length"))); // a run without an end
    // The track id travels as a D-Bus object path and not as a string, hence the type asked for.
    // Only the beginning is compared, so the rest may differ from run to run.
    EXPECT_TRUE(metadata.value(QStringLiteral("mpris:trackid"))
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith(QStringLiteral("/example/lorvant/Sonavis/run/")));
    EXPECT_GE(properties.value(QStringLiteral("Position")).toLongLong(), 0);

    ASSERT_TRUE(Press("Play")); // playing already: nothing
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    ASSERT_TRUE(Press("Stop"));
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(StartCaption(), QStringLiteral("Начать"));
    EXPECT_TRUE(Signalled(QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")));
    ASSERT_TRUE(Press("Stop")); // stopped already: nothing
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);

    // And the button's run answers the keys the same: the play/pause key pauses it and
    // resumes it, as "Пауза" and "Продолжить" do.
    Child<QPushButton>(*window_, "startButton")->click();
    EXPECT_TRUE(Signalled(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    auto* pause = Child<QPushButton>(*window_, "pauseButton");
    EXPECT_EQ(pause->text(), QStringLiteral("Пауза"));
    ASSERT_TRUE(Press("PlayPause"));
    EXPECT_EQ(RunStatus.load(), RunState::Paused);
    EXPECT_EQ(pause->text(), QStringLiteral("Продолжить"));
    EXPECT_EQ(StartCaption(), QStringLiteral("Прекратить"));
    EXPECT_TRUE(Signalled(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")));
    ASSERT_TRUE(Press("Pause")); // paused already: nothing
    EXPECT_EQ(RunStatus.load(), RunState::Paused);
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(pause->text(), QStringLiteral("Пауза"));
    // Pausing by the button and stopping by the key shows that both act on the same run.
    pause->click();
    EXPECT_EQ(RunStatus.load(), RunState::Paused);
    ASSERT_TRUE(Press("Stop")); // a paused run ends too
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    // The window is never shown here, so isVisible() would be false for any button. isVisibleTo
    // asks whether the button would appear if the window did.
    EXPECT_FALSE(pause->isVisibleTo(window_.get()));
}

TEST_F(MediaKeys, AProgramIsNamedWithItsLength) {
    ProgramInUse = true;
    // Names are kept in code page 1251, while D-Bus strings are UTF-8, so the title below is right
    // only if the name is converted on the way out.
    CurrentProgram.Name = Cp1251FromUtf8("Вечер");
    // A program's length is in seconds, unlike Settings.Long, and MPRIS wants microseconds: 600
    // becomes 600000000.
    CurrentProgram.Long = 600;
    ASSERT_TRUE(Press("Play"));
    ASSERT_EQ(RunStatus.load(), RunState::Started);
    const QVariantMap metadata = Metadata(Properties());
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Вечер"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 600LL * 1000 * 1000);
    ASSERT_TRUE(Press("Stop"));
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

} // namespace
