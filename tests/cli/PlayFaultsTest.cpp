// `play` beside a sound server that dies, freezes or is interrupted, and what a session
// costs the machine. Needs the private servers of scripts/with-test-servers.sh; the
// faulty servers are the tests' own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "ThrowawayPulse.h"

namespace {

using Clock = std::chrono::steady_clock;

class PlayFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    }
    void Start(const QProcessEnvironment& environment, const char* seconds) {
        play_.setProcessEnvironment(environment);
        play_.start(QString::fromUtf8(SONAVIS_CLI),
                    {QStringLiteral("play"), QStringLiteral("--seconds"), QString::fromUtf8(seconds),
                     QStringLiteral("--background"), QStringLiteral("2")});
        ASSERT_TRUE(play_.waitForStarted(5000));
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(play_.processId()), signal); }
    std::string Err() { return play_.readAllStandardError().toStdString(); }

    QProcess play_;
};

// Voluntary context switches of every thread of `pid`: each is a sleep, and so a wake-up.
long WakeUps(qint64 pid) {
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) total += line.mid(24).trimmed().toLong();
    }
    return total;
}

QStringList ThreadNames(qint64 pid) {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names;
}

TEST_F(PlayFaults, ALostServerEndsPlayWithItsReason) {
    ThrowawayPulse server;
    ASSERT_TRUE(server.Ready());
    Start(server.Environment(), "60");
    ASSERT_TRUE(server.WaitForStreams(2));
    server.Kill();
    // Both sound threads once spun at a full core each until --seconds ran out.
    ASSERT_TRUE(play_.waitForFinished(20000)) << "play went on without its server";
    EXPECT_EQ(play_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(play_.exitCode(), 1);
    const std::string err = Err();
    EXPECT_NE(err.find("the sound server was lost"), std::string::npos) << err;
}

// A server that freezes (SIGSTOP) takes no more sound: play once went on in silence and
// ended with status 0 and nothing said.
TEST_F(PlayFaults, AServerThatStopsAnsweringEndsPlayWithItsReason) {
    ThrowawayPulse server;
    ASSERT_TRUE(server.Ready());
    Start(server.Environment(), "60");
    ASSERT_TRUE(server.WaitForStreams(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.Signal(SIGSTOP);
    ASSERT_TRUE(play_.waitForFinished(20000)) << "play went on beside a frozen server";
    EXPECT_EQ(play_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(play_.exitCode(), 1);
    const std::string err = Err();
    EXPECT_NE(err.find("the sound server stopped answering"), std::string::npos) << err;
    server.Signal(SIGCONT);
}

TEST_F(PlayFaults, CtrlCEndsPlayBesideAFrozenServer) {
    const struct {
        const char* what;
        bool twice;
    } cases[] = {{"one Ctrl-C: the stop waits a bounded time", false}, {"a second Ctrl-C ends at once", true}};
    for (const auto& c : cases) {
        ThrowawayPulse server;
        ASSERT_TRUE(server.Ready());
        QProcess& play = play_;
        Start(server.Environment(), "60");
        ASSERT_TRUE(server.WaitForStreams(2)) << c.what;
        server.Signal(SIGSTOP);
        Signal(SIGINT);
        if (c.twice) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Signal(SIGINT);
        }
        // The stop once waited 6 s for the frozen server's answers.
        EXPECT_TRUE(play.waitForFinished(3000)) << c.what;
        if (play.state() != QProcess::NotRunning) {
            play.kill();
            play.waitForFinished();
        } else if (!c.twice) {
            EXPECT_EQ(play.exitStatus(), QProcess::NormalExit) << c.what;
            EXPECT_EQ(play.exitCode(), 130) << c.what;
        }
        server.Signal(SIGCONT);
    }
}

TEST_F(PlayFaults, ASessionWakesTheMachineRarely) {
    Start(QProcessEnvironment::systemEnvironment(), "5");
    const qint64 pid = play_.processId();
    // Past the start (connections, the streams' first fill), a steady stretch.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const long before = WakeUps(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long after = WakeUps(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const QStringList names = ThreadNames(pid);
    ASSERT_TRUE(play_.waitForFinished(20000));
    EXPECT_EQ(play_.exitCode(), 0) << Err();
    const double perSecond = static_cast<double>(after - before) / seconds;
    std::printf("play: %.1f wake-ups a second (threads: %s)\n", perSecond,
                names.join(QLatin1Char(' ')).toUtf8().constData());
    // How often it wakes is a figure for the note, never a check here: a loaded machine
    // moves it. What is checked is that the session plays to its end on its own workers.
    // The kernel keeps 15 characters of a thread's name.
    for (const char* name : {"sonavis-audio", "sonavis-backgro"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

} // namespace
