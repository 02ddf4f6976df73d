/*
 * Starts a sound server as a child process, waits until it answers, and ends it with the object.
 * Its socket, home and configuration lie in a temporary folder, which keeps it apart from other
 * servers. A test asks Ready first, then hands the server's address or the prepared environment to
 * its clients, and may signal or kill the server while they play.
 */
#pragma once
// A PulseAudio server of a test's own, with one null sink, that the test may kill or
// freeze without touching the shared private server (scripts/with-test-servers.sh).
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <thread>

class ThrowawayPulse {
public:
    ThrowawayPulse() {
        // Without the program or the folder the object stays not ready and its address stays
        // empty.
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() || !dir_.isValid()) return;
        const QString socket = dir_.filePath(QStringLiteral("native"));
        // Set before the server starts, because the readiness probe below reaches it through
        // Environment.
        server_ = QStringLiteral("unix:") + socket;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.path());
        process_.setProcessEnvironment(environment);
        // Staying in the foreground makes the process id the server's own, which Signal relies on.
        // With -n no default script is loaded, so the modules are the two named here, and the
        // negative idle time keeps the server alive without clients.
        process_.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--system=no"),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                        QStringLiteral("--load=module-null-sink sink_name=throwaway")});
        if (!process_.waitForStarted(5000)) return;
        // A started process may not be listening yet, so it is asked up to 100 times with 100 ms
        // between, about ten seconds plus the time of the calls.
        for (int attempt = 0; attempt < 100 && !ready_; ++attempt) {
            ready_ = Pactl({QStringLiteral("info")}) == 0;
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~ThrowawayPulse() {
        // Wakes a server that a test left frozen with SIGSTOP before it is ended.
        Signal(SIGCONT);
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool Ready() const { return ready_; }
    QString Server() const { return server_; }
    void Signal(int signal) {
        // The id is 0 when nothing runs, and kill with 0 would signal the test's own process
        // group.
        if (process_.processId() > 0) ::kill(static_cast<pid_t>(process_.processId()), signal);
    }
    void Kill() {
        Signal(SIGKILL);
        // Waiting lets QProcess notice the end, after which Signal does nothing.
        process_.waitForFinished(5000);
    }
    // Waits until `count` streams play on the server (a new stream takes a moment).
    bool WaitForStreams(int count) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            QProcess pactl;
            pactl.setProcessEnvironment(Environment());
            pactl.start(QStringLiteral("pactl"),
                        {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
            pactl.waitForFinished(5000);
            // pactl prints one line for each stream, so more streams than asked for also pass.
            if (pactl.readAllStandardOutput().count('\n') >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), server_);
        return environment;
    }

private:
    int Pactl(const QStringList& arguments) {
        QProcess pactl;
        pactl.setProcessEnvironment(Environment());
        pactl.start(QStringLiteral("pactl"), arguments);
        // A pactl that cannot start, hangs or crashes gives -1, which is never taken for success.
        if (!pactl.waitForFinished(5000)) return -1;
        return pactl.exitStatus() == QProcess::NormalExit ? pactl.exitCode() : -1;
    }

    // Declared before the process and so destroyed after it: the folder outlasts the server that
    // uses it.
    QTemporaryDir dir_;
    QProcess process_;
    QString server_;
    bool ready_ = false;
};
