// The desktop kept awake during a run, as the desktop's services see it: stand-ins on the
// tests' private bus record every call.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "DesktopStandIns.h"
#include "FindChild.h"
#include "OwnedState.h"
#include "app/MainWindow.h"
#include "app/StayAwake.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// The services on a connection of their own; each test names the ones its desktop has.
class Desktop : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // A skip here still leads to TearDown, so bus_ stays null and TearDown checks for that.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no dbus-daemon";
        bus_ = std::make_unique<QDBusConnection>(StandInBus(QStringLiteral("standins")));
        ASSERT_TRUE(bus_->isConnected());
    }
    void TearDown() override {
        if (!bus_) return;
        for (const QString& name : registered_)
            bus_->unregisterService(name);
        // The objects are members of the fixture or locals of a test, and registering them gave
        // the bus no ownership; the paths are taken back before the fixture goes.
        bus_->unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        bus_->unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        // UnregisterTree also takes away whatever is registered below this path, which the default
        // mode would leave.
        bus_->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"), QDBusConnection::UnregisterTree);
        // Qt closes a named connection once no QDBusConnection refers to it, so this copy goes
        // before disconnectFromBus.
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("standins"));
    }
    // The object goes up before the name, so a client that finds the service also finds something
    // at its path. The name is noted last, for TearDown to release.
    void Offer(const QString& service, const QString& path, QObject* object) {
        ASSERT_TRUE(bus_->registerObject(path, object, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus_->registerService(service));
        registered_ << service;
    }
    // Runs the event loop until `done` or a generous while.
    static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

    std::unique_ptr<QDBusConnection> bus_;
    QStringList registered_;
    ScreenSaverStandIn screenSaver_;
    LogindStandIn logind_;
};

TEST_F(Desktop, TheScreenSaverAndLogindAreHeldWhileAwakeAndLetGo) {
    Offer(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver_);
    Offer(kLogind, QStringLiteral("/org/freedesktop/login1"), &logind_);
    const QDBusConnection program = QDBusConnection::sessionBus();
    {
        StayAwake awake(program, program);
        awake.SetAwake(true);
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 1 && logind_.Held() == 1; }));
        EXPECT_EQ(screenSaver_.calls, QStringList{QStringLiteral("Inhibit Sonavis Сеанс стимуляции -> 7")});
        EXPECT_EQ(logind_.calls, QStringList{QStringLiteral("Inhibit sleep:idle Sonavis Сеанс стимуляции block")});
        awake.SetAwake(true); // a second ask holds nothing more
        awake.SetAwake(false);
        // The screen saver is released by a call with its cookie, while a logind lock ends when
        // its file descriptor is closed. That is why logind is watched through Held() and its list
        // of calls does not grow.
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 0 && logind_.Held() == 0; }));
        EXPECT_EQ(screenSaver_.calls.last(), QStringLiteral("UnInhibit 7"));

        // Awake and asleep again before any answer: nothing stays held.
        awake.SetAwake(true);
        // No event loop has run since the line above, so the cookie is not known yet; the release
        // has to wait for the answer.
        awake.SetAwake(false);
        // Two holds and two releases make four calls: 7 taken and given back, then 8. A further
        // Inhibit from the repeated SetAwake(true) above would have upset this count.
        ASSERT_TRUE(Until([&] { return screenSaver_.calls.size() == 4; }));
        EXPECT_EQ(screenSaver_.calls.last(), QStringLiteral("UnInhibit 8"));
        ASSERT_TRUE(Until([&] { return logind_.calls.size() == 2 && logind_.Held() == 0; }));

        awake.SetAwake(true); // and the program ends during a run
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 1 && logind_.Held() == 1; }));
    }
    ASSERT_TRUE(Until([&] { return screenSaver_.held == 0 && logind_.Held() == 0; }))
        << screenSaver_.calls.join(QLatin1Char('|')).toStdString() << " locks " << logind_.Held();
}

TEST_F(Desktop, ThePortalStandsForTheScreenSaverWhereThatIsWhatTheBusOffers) {
    // Built here and not as a member, since it needs the open bus_ that SetUp makes.
    PortalStandIn portal(*bus_);
    Offer(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"), &portal);
    const QDBusConnection program = QDBusConnection::sessionBus();
    StayAwake awake(program, program);
    awake.SetAwake(true);
    ASSERT_TRUE(Until([&] { return !portal.calls.isEmpty(); }));
    // The flags add up: 4 for suspend and 8 for idle give 12.
    EXPECT_EQ(portal.calls, QStringList{QStringLiteral("Inhibit '' 12 Сеанс стимуляции")}); // suspend and idle
    awake.SetAwake(false);
    ASSERT_TRUE(Until([&] { return portal.calls.size() == 2; }));
    // The portal has no cookie; the hold is ended by Close on the request.
    EXPECT_EQ(portal.calls.last(), QStringLiteral("Close"));
    EXPECT_TRUE(screenSaver_.calls.isEmpty());
}

TEST_F(Desktop, WithoutABusOrItsServicesARunGoesOnSilently) {
    // No connection was ever opened under this name, so both are disconnected from the start.
    StayAwake nowhere(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
    nowhere.SetAwake(true);
    // Awake() tells what was asked for, not whether any service agreed.
    EXPECT_TRUE(nowhere.Awake());
    nowhere.SetAwake(false);
    const QDBusConnection program = QDBusConnection::sessionBus();
    StayAwake noServices(program, program);
    noServices.SetAwake(true);
    // Time for the error replies to arrive while still awake, so that the release follows a failed
    // hold.
    QTest::qWait(100);
    noServices.SetAwake(false);
}

// The run from the main window's button: the desktop is held from start to stop.
TEST_F(Desktop, TheStartButtonHoldsTheDesktopUntilTheRunEnds) {
    Offer(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver_);
    Offer(kLogind, QStringLiteral("/org/freedesktop/login1"), &logind_);
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    // With the warning marked as read, the click starts the run without stopping at a question.
    Settings.FlashingLightWarningRead = 1;
    Settings.VideoEffect = 0; // no full-screen window offscreen
    ResetStatus();
    NewProgram(app.Program);
    {
        MainWindow window(
            app, {},
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
        auto* start = Child<QPushButton>(window, "startButton");
        start->click();
        // The run state changes within the click itself, while the holds travel over the bus and
        // need the wait below.
        ASSERT_EQ(RunStatus.load(), RunState::Started);
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 1 && logind_.Held() == 1; }));
        // The same button ends a run that is going, so the three clicks are start, stop and start
        // again.
        start->click();
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 0 && logind_.Held() == 0; }));
        start->click();
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 1 && logind_.Held() == 1; }));
        // A pause lets the desktop sleep; "Продолжить" holds it again.
        auto* pause = Child<QPushButton>(window, "pauseButton");
        pause->click();
        ASSERT_EQ(RunStatus.load(), RunState::Paused);
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 0 && logind_.Held() == 0; }));
        pause->click();
        ASSERT_TRUE(Until([&] { return screenSaver_.held == 1 && logind_.Held() == 1; }));
    } // the window closes during the run
    // No stop was clicked: destroying the window has to release the holds by itself.
    ASSERT_TRUE(Until([&] { return screenSaver_.held == 0 && logind_.Held() == 0; }));
    ResetSettings();
    ResetStatus();
}

} // namespace
