// `play` as heard at the private sound server's output (the null sink's monitor): a
// background given beside a program, a background of six channels in their places, and
// a session whose volumes add up to more than 100 % without a clipped sample. Needs the
// private servers of scripts/with-test-servers.sh.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MonitorCapture.h"

using namespace std::chrono_literals;

namespace {

void PutLE(QByteArray& out, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A WAV file of `channels` channels at 48 kHz, 24-bit, with a 441 Hz tone of `amplitude`
// (of full scale) on channel `toneOn` alone (every channel with -1); plain PCM, or
// WAVE_FORMAT_EXTENSIBLE with the channel mask `mask`.
QByteArray ToneWav(int channels, int toneOn, double amplitude, bool extensible, uint32_t mask, int bits = 24,
                   uint32_t rate = 48000, double seconds = 2) {
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    const int bytes = bits / 8;
    QByteArray data;
    for (uint32_t f = 0; f < frames; ++f) {
        const double full = std::ldexp(1.0, bits - 1) - 1;
        const auto value = static_cast<int32_t>(std::lround(amplitude * full * std::sin(2 * M_PI * 441 * f / rate)));
        for (int c = 0; c < channels; ++c)
            PutLE(data, static_cast<uint32_t>(toneOn < 0 || c == toneOn ? value : 0), bytes);
    }
    QByteArray format;
    PutLE(format, extensible ? 0xFFFE : 1, 2);
    PutLE(format, static_cast<uint32_t>(channels), 2);
    PutLE(format, rate, 4);
    PutLE(format, rate * static_cast<uint32_t>(channels * bytes), 4);
    PutLE(format, static_cast<uint32_t>(channels * bytes), 2);
    PutLE(format, static_cast<uint32_t>(bits), 2);
    if (extensible) {
        PutLE(format, 22, 2);
        PutLE(format, static_cast<uint32_t>(bits), 2);
        PutLE(format, mask, 4);
        format += QByteArray::fromHex("0100000000001000800000aa00389b71"); // KSDATAFORMAT_SUBTYPE_PCM
    }
    QByteArray wav = "RIFF";
    PutLE(wav, static_cast<uint32_t>(4 + 8 + format.size() + 8 + data.size()), 4);
    wav += "WAVEfmt ";
    PutLE(wav, static_cast<uint32_t>(format.size()), 4);
    wav += format;
    wav += "data";
    PutLE(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

double Rms(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < x.size(); ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(count));
}

class PlayMix : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
        ASSERT_TRUE(dir_.isValid());
    }
    QString Put(const char* name, const QByteArray& bytes) const {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Plays with `arguments` (after "play") while the monitor records; 2 s of sound.
    Capture Play(const QStringList& arguments) {
        MonitorRecorder recorder;
        EXPECT_TRUE(recorder.Started());
        QProcess play;
        play.start(QString::fromUtf8(SONAVIS_CLI), QStringList{QStringLiteral("play")} + arguments);
        EXPECT_TRUE(play.waitForStarted(5000));
        EXPECT_TRUE(recorder.WaitForSound(88200, 20s)) << "the sound did not reach the output";
        EXPECT_TRUE(play.waitForFinished(30000));
        EXPECT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
        return recorder.Finish();
    }
    QTemporaryDir dir_;
};

TEST_F(PlayMix, AWideBackgroundPlaysInItsPlaces) {
    // A tone on one right-hand channel alone: the front right of six once came out on
    // the left. Four channels with the mask of front and back pairs put their fourth on
    // the back right (in WAVE's default order it would be the LFE).
    const struct {
        const char* what;
        int channels, toneOn;
        bool extensible;
        uint32_t mask;
    } cases[] = {
        {"6 channels, plain PCM", 6, 1, false, 0},
        {"6 channels, WAVE_FORMAT_EXTENSIBLE, mask 0x3F", 6, 1, true, 0x3F},
        {"4 channels, WAVE_FORMAT_EXTENSIBLE, mask 0x33", 4, 3, true, 0x33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString wide = Put("wide.wav", ToneWav(c.channels, c.toneOn, 0.5, c.extensible, c.mask));
        const Capture capture = Play({QStringLiteral("--effect"), QStringLiteral("0"), QStringLiteral("--background"),
                                      wide, QStringLiteral("--bg-volume"), QStringLiteral("100"),
                                      QStringLiteral("--seconds"), QStringLiteral("3")});
        ASSERT_GT(capture.right.size(), 66150u);
        const double left = Rms(capture.left, 22050, 44100), right = Rms(capture.right, 22050, 44100);
        std::printf("%s: rms left %.0f, right %.0f\n", c.what, left, right);
        EXPECT_GT(right, 1000) << "the channel is heard on the right";
        EXPECT_LT(left, right / 20) << "and not on the left";
    }
}

TEST_F(PlayMix, ABackgroundBesideAProgramPlays) {
    // The default program: its background is "none"; the one given plays all the same,
    // as render mixes it. The stimulation is silenced to hear the background alone.
    const QString program = dir_.filePath(QStringLiteral("p.snv"));
    QProcess make;
    make.start(QString::fromUtf8(SONAVIS_CLI), {QStringLiteral("new"), QStringLiteral("-o"), program});
    ASSERT_TRUE(make.waitForFinished(20000));
    const QString tone = Put("tone.wav", ToneWav(2, -1, 0.5, false, 0, 16, 44100));
    const Capture capture = Play({QStringLiteral("--program"), program, QStringLiteral("--effect"), QStringLiteral("0"),
                                  QStringLiteral("--background"), tone, QStringLiteral("--bg-volume"),
                                  QStringLiteral("100"), QStringLiteral("--seconds"), QStringLiteral("3")});
    ASSERT_GT(capture.left.size(), 66150u) << "nothing was heard";
    EXPECT_GT(Goertzel(capture.left, 22050, 44100, 441), 1000) << "the background is heard";
    EXPECT_GT(Goertzel(capture.right, 22050, 44100, 441), 1000);
}

// The session runs by the main window's rules: a program that does not repeat ends it,
// long before --seconds would.
TEST_F(PlayMix, AProgramThatDoesNotRepeatEndsTheSession) {
    const QString json = Put("short.json", QByteArray(R"({"name": "S", "date": "", "author": "", "description": "",
        "long": 2, "repeating": false, "parameters": []})"));
    const QString program = dir_.filePath(QStringLiteral("short.snv"));
    QProcess convert;
    convert.start(QString::fromUtf8(SONAVIS_CLI), {QStringLiteral("convert"), json, program});
    ASSERT_TRUE(convert.waitForFinished(20000));
    ASSERT_EQ(convert.exitCode(), 0);
    QProcess play;
    play.start(QString::fromUtf8(SONAVIS_CLI), {QStringLiteral("play"), QStringLiteral("--program"), program,
                                                QStringLiteral("--seconds"), QStringLiteral("600")});
    ASSERT_TRUE(play.waitForFinished(30000)) << "play went on past the program's end";
    EXPECT_EQ(play.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
}

TEST_F(PlayMix, VolumesAboveFullScaleTogetherAreLoweredAlikeWithoutClipping) {
    // A background at full scale on both channels at 65 % beside the stimulation at
    // 100 %: once 7 % of the samples were held at full scale by the server's mixer.
    const QString loud = Put("loud.wav", ToneWav(2, -1, 1.0, false, 0, 16, 44100));
    const Capture capture =
        Play({QStringLiteral("--effect"), QStringLiteral("1"), QStringLiteral("--volume"), QStringLiteral("100"),
              QStringLiteral("--background"), loud, QStringLiteral("--bg-volume"), QStringLiteral("65"),
              QStringLiteral("--seconds"), QStringLiteral("3")});
    ASSERT_GT(capture.left.size(), 88200u);
    std::size_t atFullScale = 0, longestRun = 0, run = 0;
    for (const std::vector<double>* channel : {&capture.left, &capture.right}) {
        run = 0;
        for (double sample : *channel) {
            const bool full = std::fabs(sample) >= 32767;
            atFullScale += full;
            run = full ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    std::printf("%zu samples at full scale, the longest run %zu\n", atFullScale, longestRun);
    EXPECT_LE(longestRun, 1u) << atFullScale << " samples at full scale";
    // Both are heard: the balance is kept, not the background dropped.
    EXPECT_GT(Goertzel(capture.left, 22050, 44100, 441), 3000);
    EXPECT_GT(Goertzel(capture.left, 22050, 44100, 300), 3000);
}

} // namespace
