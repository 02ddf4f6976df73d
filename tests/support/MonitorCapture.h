#pragma once
// Records what reaches the private test sink ("sonavis_test", started by
// scripts/with-test-servers.sh) through its monitor, and measures tones in it.
#include <QProcess>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

struct Capture {
    std::vector<double> left, right;
};

class MonitorRecorder {
public:
    MonitorRecorder() {
        parec_.start(QStringLiteral("parec"), {QStringLiteral("--device=sonavis_test.monitor"), QStringLiteral("--raw"),
                                               QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                               QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")});
        // Recording once the monitor's first bytes are in (it delivers silence when idle).
        started_ = parec_.waitForStarted(5000) && parec_.waitForReadyRead(5000);
        raw_.append(parec_.readAllStandardOutput());
    }
    bool Started() const { return started_; }

    // Takes in what has been recorded so far; gives the frames of sound among it (from
    // the first sound on).
    std::size_t Poll(int waitMs = 50) {
        parec_.waitForReadyRead(waitMs);
        raw_.append(parec_.readAllStandardOutput());
        const auto* samples = reinterpret_cast<const int16_t*>(raw_.constData());
        const std::size_t frames = static_cast<std::size_t>(raw_.size()) / 4;
        while (firstSound_ < frames && samples[2 * firstSound_] == 0 && samples[2 * firstSound_ + 1] == 0)
            ++firstSound_;
        return frames - firstSound_;
    }
    // Waits (polling) until `frames` frames of sound are in, or the time runs out: a
    // sound server may take a while to start a new stream.
    bool WaitForSound(std::size_t frames, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Poll() < frames)
            if (std::chrono::steady_clock::now() > end) return false;
        return true;
    }
    // After a stop: records until the last `silentFrames` frames in are silent, or
    // `timeout` passes, then finishes. On a loaded machine the recorder's own delivery
    // lags by more than the stop takes, so a fixed stretch may still hold what played
    // before the stop.
    Capture FinishAfterSilence(std::size_t silentFrames, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!EndsSilent(silentFrames) && std::chrono::steady_clock::now() < end)
            Poll(100);
        return Finish();
    }
    // Stops recording; keeps what follows the first sound (the monitor delivers
    // silence, or nothing, before it).
    Capture Finish() {
        // A further 0.3 s of recording from now: whatever was asked for has been heard.
        Poll(0);
        const qsizetype until = raw_.size() + 4 * 13230;
        for (int wait = 0; wait < 100 && raw_.size() < until; ++wait)
            Poll(100);
        parec_.terminate();
        parec_.waitForFinished(5000);
        raw_.append(parec_.readAllStandardOutput());
        Capture capture;
        const auto* samples = reinterpret_cast<const int16_t*>(raw_.constData());
        for (qsizetype i = 0; i + 1 < raw_.size() / 2; i += 2) {
            if (capture.left.empty() && samples[i] == 0 && samples[i + 1] == 0) continue;
            capture.left.push_back(samples[i]);
            capture.right.push_back(samples[i + 1]);
        }
        return capture;
    }

    // Whether the last `frames` frames recorded are silent.
    bool EndsSilent(std::size_t frames) {
        Poll(0);
        const auto* samples = reinterpret_cast<const int16_t*>(raw_.constData());
        const std::size_t total = static_cast<std::size_t>(raw_.size()) / 4;
        if (total < frames) return false;
        for (std::size_t i = 2 * (total - frames); i < 2 * total; ++i)
            if (samples[i] != 0) return false;
        return true;
    }

private:
    QProcess parec_;
    QByteArray raw_;
    std::size_t firstSound_ = 0;
    bool started_ = false;
};

// Magnitude of one frequency over a stretch of samples.
inline double Goertzel(const std::vector<double>& x, std::size_t from, std::size_t count, double frequency) {
    const double c = 2 * std::cos(2 * M_PI * frequency / 44100);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + count && i < x.size(); ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(count);
}

// Mean magnitude over 2..8 kHz, where binaural beats at 300 Hz put nothing.
inline double HighBand(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    int bins = 0;
    for (double f = 2003; f < 8000; f += 251, ++bins)
        sum += Goertzel(x, from, count, f);
    return sum / bins;
}
