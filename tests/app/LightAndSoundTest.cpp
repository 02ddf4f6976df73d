// Light and sound of a run as a viewer and a listener meet them: the screen read from an
// X server's framebuffer (an Xvfb of this test's own, with -fbdir) and the sound from the
// test sink's monitor, both on the monotonic clock, while the main window runs a session.
// Each follows the session's summed frequency, and the two agree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FindChild.h"
#include "OwnedState.h"
#include "TheFullScreenWindow.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

extern char** environ;

using namespace sonavis;
using Clock = std::chrono::steady_clock;

namespace {

std::string gFramebuffer; // the Xvfb screen's file, set by main()

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The centre pixel's grey on the framebuffer, read about a thousand times a second.
class ScreenReader {
public:
    ScreenReader() {
        const int fd = ::open(gFramebuffer.c_str(), O_RDONLY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) return;
        size_ = static_cast<std::size_t>(info.st_size);
        void* map = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED) return;
        base_ = static_cast<const uint8_t*>(map);
        // An XWD file: big-endian 32-bit header fields, the colour map, then the pixels.
        const auto field = [this](int k) {
            const uint8_t* p = base_ + 4 * k;
            return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        };
        const uint32_t header = field(0), width = field(4), height = field(5), bitsPerPixel = field(11);
        const uint32_t bytesPerLine = field(12), colours = field(19);
        if (bitsPerPixel != 32) return;
        offset_ = header + 12 * colours + (height / 2) * bytesPerLine + (width / 2) * 4;
        ok_ = offset_ + 4 <= size_;
        if (ok_) thread_ = std::thread([this] { Run(); });
    }
    ~ScreenReader() {
        Stop();
        if (base_) ::munmap(const_cast<uint8_t*>(base_), size_);
    }
    bool Ok() const { return ok_; }
    void Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // (seconds, grey) pairs; after Stop.
    const std::vector<std::pair<double, double>>& Samples() const { return samples_; }

private:
    void Run() {
        while (!done_) {
            const uint8_t grey = base_[offset_ + 1]; // green; the strobe's grey has R = G = B
            samples_.emplace_back(Seconds(Clock::now()), grey);
            std::this_thread::sleep_for(std::chrono::microseconds(1000));
        }
    }
    const uint8_t* base_ = nullptr;
    std::size_t size_ = 0, offset_ = 0;
    bool ok_ = false;
    std::atomic<bool> done_{false};
    std::vector<std::pair<double, double>> samples_;
    std::thread thread_;
};

// The test sink's monitor through parec, with the monotonic time of every frame: the
// earliest arrival, less the frames it brought, bounds when the first frame was played.
class SinkReader {
public:
    SinkReader() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = {"parec",
                              "--device=sonavis_test.monitor",
                              "--raw",
                              "--format=s16le",
                              "--rate=44100",
                              "--channels=2",
                              "--latency-msec=5",
                              nullptr};
        const int spawned = posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = 0;
            return;
        }
        fd_ = fds[0];
        thread_ = std::thread([this] { Run(); });
    }
    ~SinkReader() { Stop(); }
    bool Ok() const { return fd_ >= 0; }
    // Waits until the monitor delivers: an idle null sink renders two seconds at a time
    // and takes a new stream up only at its next wake-up; a recording keeps it awake.
    // Until it delivers a little every 20 ms, ten times running.
    bool WaitUntilDelivering() {
        const auto until = Clock::now() + std::chrono::seconds(8);
        int running = 0;
        for (std::size_t last = frames_.load(); running < 10 && Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::size_t now = frames_.load();
            running = now > last ? running + 1 : 0;
            last = now;
        }
        return running >= 10;
    }
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // After Stop: the left channel, and the monotonic time of its first frame.
    const std::vector<double>& Left() const { return left_; }
    double FirstFrameSeconds() const { return first_; }

private:
    void Run() {
        std::vector<uint8_t> chunk(4096);
        std::vector<uint8_t> carry;
        while (true) {
            const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
            if (got <= 0) return;
            const double now = Seconds(Clock::now());
            carry.insert(carry.end(), chunk.begin(), chunk.begin() + got);
            const std::size_t frames = carry.size() / 4;
            for (std::size_t i = 0; i < frames; ++i) {
                int16_t value;
                std::memcpy(&value, carry.data() + 4 * i, 2);
                left_.push_back(value);
            }
            carry.erase(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(frames * 4));
            frames_.store(left_.size());
            first_ = std::min(first_, now - static_cast<double>(left_.size()) / 44100);
        }
    }
    pid_t pid_ = 0;
    int fd_ = -1;
    std::vector<double> left_;
    std::atomic<std::size_t> frames_{0};
    double first_ = 1e300;
    std::thread thread_;
};

// Amplitude modulation's envelope |sin(pi c_F)|, every 5 ms, over 30 ms (ten periods
// of the 333 Hz carrier) centred on each time.
std::vector<std::pair<double, double>> Envelope(const SinkReader& sink) {
    const std::vector<double>& x = sink.Left();
    std::vector<std::pair<double, double>> out;
    constexpr std::size_t kWindow = 1324, kHop = 220;
    for (std::size_t at = 0; at + kWindow < x.size(); at += kHop) {
        double sum = 0;
        for (std::size_t i = at; i < at + kWindow; ++i)
            sum += x[i] * x[i];
        const double centre = sink.FirstFrameSeconds() + (static_cast<double>(at) + kWindow / 2.0) / 44100;
        out.emplace_back(centre, std::sqrt(2 * sum / kWindow) / 32767);
    }
    return out;
}

// The fit of y = a m(t - t0) + b, a > 0, over the samples within [from, to): its R².
double FitR2(const std::vector<std::pair<double, double>>& samples, double from, double to,
             const std::function<double(double)>& model, double t0) {
    double n = 0, sm = 0, sy = 0, smm = 0, smy = 0, syy = 0;
    for (const auto& [t, y] : samples) {
        if (t < from || t >= to) continue;
        const double m = model(t - t0);
        n += 1, sm += m, sy += y, smm += m * m, smy += m * y, syy += y * y;
    }
    if (n < 10) return 0;
    const double vm = smm - sm * sm / n, vy = syy - sy * sy / n, cov = smy - sm * sy / n;
    // Grey and loudness rise with the model (a > 0): half a cycle away is no fit.
    if (vm <= 0 || vy <= 0 || cov <= 0) return 0;
    return cov * cov / (vm * vy); // the share of the variance the best line explains
}

struct Fit {
    double t0 = 0; // the monotonic time the session's phase counts from
    double r2 = 0;
};

// The t0 around `guess` that best explains the samples, to 0.1 ms.
Fit BestFit(const std::vector<std::pair<double, double>>& samples, double from, double to,
            const std::function<double(double)>& model, double guess) {
    Fit best;
    for (double t0 = guess - 0.3; t0 < guess + 1.2; t0 += 0.002) {
        const double r2 = FitR2(samples, from, to, model, t0);
        if (r2 > best.r2) best = Fit{t0, r2};
    }
    const double coarse = best.t0;
    for (double t0 = coarse - 0.002; t0 <= coarse + 0.002; t0 += 0.0001) {
        const double r2 = FitR2(samples, from, to, model, t0);
        if (r2 > best.r2) best = Fit{t0, r2};
    }
    return best;
}

class LightAndSound : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        if (gFramebuffer.empty() || !std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "run through scripts/with-test-servers.sh (with Xvfb installed)";
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
        ProgramInUse = false;
    }
    void TearDown() override {
        ProgramInUse = false;
        NewProgram(app.Program);
    }
};

// A steady session and a program's ramp, the smooth stroboscope with amplitude
// modulation: light and sound each follow the summed frequency c_F (the light's grey
// sin(2 pi c_F), the sound's envelope |sin(pi c_F)|), and count it from moments within
// 20 ms of each other.
TEST_F(LightAndSound, FollowOneSummedPhaseTogether) {
    const struct {
        const char* what;
        bool program;
        std::function<double(double)> cycles; // c_F at session time
        double period;                        // of the phase's pictures, where steady (0 for none)
    } sessions[] = {
        {"steady 2 Hz", false, [](double t) { return 2 * t; }, 0.5},
        {"a program rising from 1 to 3 Hz over 10 s", true, [](double t) { return t + t * t / 10; }, 0},
    };
    for (const auto& c : sessions) {
        MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ResetSettings();
        NewProgram(app.Program);
        Settings.FlashingLightWarningRead = 1; // the safety question has its own test
        // Light and sound measured at full contrast and level from the first frame.
        Settings.FadeInSeconds = 0;
        Settings.FadeOutSeconds = 0;
        Settings.VideoEffect = 1;
        Settings.AudioEffect = 2;
        Settings.BackSound = 0;
        Settings.Freq = 200;
        if (c.program) {
            CurrentProgram.Long = 10;
            Parameters[kParamFreq].StartValue = 100;
            Parameters[kParamFreq].EndValue = 300;
            for (int p : {kParamAudioEffect, kParamVideoEffect})
                Parameters[p].StartValue = Parameters[p].EndValue = p == kParamAudioEffect ? 2 : 1;
            Parameters[kParamVolume].StartValue = Parameters[kParamVolume].EndValue = 100;
            Parameters[kParamBackSound].StartValue = Parameters[kParamBackSound].EndValue = 0;
            PublishProgram();
        }
        ProgramInUse = c.program;
        window.ShowFreq(); // the field would give its own value back to the settings
        ScreenReader screen;
        SinkReader sink;
        ASSERT_TRUE(screen.Ok()) << "cannot read the framebuffer " << gFramebuffer;
        ASSERT_TRUE(sink.Ok() && sink.WaitUntilDelivering()) << "cannot record the test sink";
        const double clicked = Seconds(Clock::now());
        QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
        // The light shows once its window does (under a loaded X server a second may pass):
        // it is followed from its first frame, the sound from its first sample.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                for (QWindow* shown : QGuiApplication::allWindows())
                    if (shown->objectName() == QStringLiteral("fullScreenWindow"))
                        return test::TheFullScreenWindow().FramesPresented() > 0;
                return false;
            },
            5000))
            << c.what << ": the light never showed";
        const double lit = Seconds(Clock::now());
        QTest::qWait(static_cast<int>(1000 * (clicked + 7 - lit)));
        QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
        const double stopped = Seconds(Clock::now());
        QTest::qWait(300);
        screen.Stop();
        sink.Stop();
        window.close();

        const auto light = [&c](double t) { return t < 0 ? 0.0 : std::sin(2 * M_PI * c.cycles(t)); };
        const auto sound = [&c](double t) { return t < 0 ? 0.0 : std::fabs(std::sin(M_PI * c.cycles(t))); };
        // From half a second after the sound began (a sink that was idle may take a
        // while to take a new stream up) to just before the stop.
        const std::vector<std::pair<double, double>> envelope = Envelope(sink);
        double began = stopped;
        for (const auto& [t, e] : envelope)
            if (t > clicked && e > 0.05) {
                began = t;
                break;
            }
        ASSERT_LT(began, stopped - 2) << c.what << ": the sound began late or never";
        ASSERT_LT(lit, stopped - 2) << c.what << ": the light began late";
        const double from = std::max(began + 0.5, lit + 0.1), to = stopped - 0.2;
        const Fit seen = BestFit(screen.Samples(), from, to, light, began - 0.3);
        const Fit heard = BestFit(envelope, from, to, sound, began - 0.3);
        double offset = seen.t0 - heard.t0;
        if (c.period > 0) offset -= c.period * std::nearbyint(offset / c.period);
        std::printf("%s: light R² %.3f, sound R² %.3f, light - sound %+.1f ms, sound's phase from %.0f ms "
                    "after the click, the light's first frame %.0f ms after it\n",
                    c.what, seen.r2, heard.r2, 1000 * offset, 1000 * (heard.t0 - clicked), 1000 * (lit - clicked));
        EXPECT_GE(seen.r2, 0.9) << c.what;
        EXPECT_GE(heard.r2, 0.9) << c.what;
        EXPECT_LE(std::fabs(offset), 0.020) << c.what;
    }
}

// How soon the sound starts after "Начать" and how soon a change made in the window is
// heard, at the sink's monitor: printed as figures; asserted only that both are heard.
TEST_F(LightAndSound, StartAndChangeAreHeard) {
    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settings.VideoEffect = 0;
    Settings.AudioEffect = 1;
    Settings.BackSound = 0;
    Settings.Volume = 100;
    SinkReader sink;
    ASSERT_TRUE(sink.Ok() && sink.WaitUntilDelivering());
    const double clicked = Seconds(Clock::now());
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    QTest::qWait(1500);
    const double changed = Seconds(Clock::now());
    Settings.Volume = 10; // the audio settings' slider
    QTest::qWait(1500);
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    QTest::qWait(200);
    sink.Stop();
    window.close();

    const std::vector<double>& x = sink.Left();
    const auto time = [&sink](std::size_t i) { return sink.FirstFrameSeconds() + static_cast<double>(i) / 44100; };
    std::size_t first = 0;
    while (first < x.size() && (time(first) < clicked || x[first] == 0))
        ++first;
    ASSERT_LT(first, x.size()) << "no sound after the start";
    // The change: the first carrier period (147 frames of 300 Hz) whose peak is below
    // a fifth of the full volume's.
    std::size_t quiet = first;
    for (std::size_t at = first; at + 147 < x.size(); at += 147) {
        double peak = 0;
        for (std::size_t i = at; i < at + 147; ++i)
            peak = std::max(peak, std::fabs(x[i]));
        if (time(at) > changed && peak < 0.2 * 32767) {
            quiet = at;
            break;
        }
    }
    ASSERT_GT(quiet, first) << "the change was not heard";
    std::printf("the sound started %.0f ms after the click; a change was heard %.0f ms after it was made\n",
                1000 * (time(first) - clicked), 1000 * (time(quiet) - changed));
}

} // namespace

// An Xvfb of the test's own whose screen is a file (-fbdir), then the application on it.
int main(int argc, char** argv) {
    QTemporaryDir config, data, screen;
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    ::setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    pid_t xvfb = 0;
    int fds[2] = {-1, -1};
    if (!listing && std::getenv("PULSE_SERVER") && ::pipe(fds) == 0) {
        const std::string fd = std::to_string(fds[1]), dir = screen.path().toStdString();
        const char* args[] = {"Xvfb",   "-displayfd", fd.c_str(),  "-screen", "0",    "640x480x24",
                              "-fbdir", dir.c_str(),  "-nolisten", "tcp",     nullptr};
        if (posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0) xvfb = 0;
        ::close(fds[1]);
        char display[32] = {};
        const ssize_t got = xvfb > 0 ? ::read(fds[0], display, sizeof display - 1) : 0;
        ::close(fds[0]);
        if (got > 0) {
            ::setenv("DISPLAY", (":" + std::string(display, std::strcspn(display, "\n"))).c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            gFramebuffer = dir + "/Xvfb_screen0";
        }
    }
    if (gFramebuffer.empty()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return result;
}
