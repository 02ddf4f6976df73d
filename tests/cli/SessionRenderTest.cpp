/*
 * Renders sessions to sound files through the command line and compares them sample by sample. The
 * usual pattern is to render the stimulation alone, then the same options with a background, and
 * to judge the mix by the difference between the two. This works only if rendering is repeatable
 * and both files have the same length, so sizes are asserted before samples are compared. Samples
 * are handled as interleaved stereo, in whole units of the file's own bit depth.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "CliRunner.h"
#include "SoundFiles.h"

namespace {

class SessionRender : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Returns the samples of the file just rendered. The exit code is checked with EXPECT because
    // a fatal assertion needs a function returning void; if no file was written, the result is
    // empty and the callers' size checks fail.
    std::vector<int64_t> Render(const char* name, const QStringList& options) const {
        const QString out = Path(name);
        const CliResult result = RunCli(QStringList{QStringLiteral("render"), QStringLiteral("-o"), out} + options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return Integers(out.toStdString());
    }
    // The file's samples as whole numbers of its own width (libsndfile's int reads are
    // 32-bit left-justified).
    static std::vector<int64_t> Integers(const std::string& path) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) return {};
        // Undoes the left-justification. A 24-bit sample of 5 is read as 1280 and shifted right by
        // 8 to 5 again; the lowest 16-bit sample is read as -2147483648 and shifted by 16 to
        // -32768. Formats other than 24-bit PCM are treated as 16-bit.
        const int shift = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24 ? 8 : 16;
        // One entry per channel and frame, since libsndfile stores the channels of a frame side by
        // side.
        std::vector<int> raw(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_int(file, raw.data(), info.frames);
        sf_close(file);
        std::vector<int64_t> out(raw.size());
        std::transform(raw.begin(), raw.end(), out.begin(), [shift](int v) { return int64_t{v >> shift}; });
        return out;
    }
    QTemporaryDir dir_;
};

// Both streams at full scale, both volumes at 100: their sum would pass full scale, so
// each is lowered by the same factor (100 / 200) and every sample of the session is
// half the sum of the two renders: it never reaches beyond full scale, let alone wraps.
TEST_F(SessionRender, TheMixAtBothVolumes100IsLoweredToFullScale) {
    // The background: 44.1 kHz 16-bit stereo, swinging between its extremes.
    const std::string background = Path("loud.wav").toStdString();
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(background.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        // 3001 stereo frames are only about 68 ms. The session lasts a second, so the background
        // has to repeat to fill it.
        std::vector<short> square(2 * 3001);
        // i / 2 is the frame, so both channels get the same value, and the sign changes every 37
        // frames.
        for (std::size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 2 / 37) % 2 ? short{-32768} : short{32767};
        sf_writef_short(file, square.data(), 3001);
        // sf_close completes the file, which the render commands below read by its path.
        sf_close(file);
    }
    const QString backgroundArg = QString::fromStdString(background);
    const QStringList loud{QStringLiteral("--volume"), QStringLiteral("100"),       QStringLiteral("--bg-volume"),
                           QStringLiteral("100"),      QStringLiteral("--seconds"), QStringLiteral("1")};
    // The background alone (no stimulation option): its own samples at volume 100.
    const std::vector<int64_t> alone =
        Render("bg.wav", {QStringLiteral("--bg-volume"), QStringLiteral("100"), QStringLiteral("--seconds"),
                          QStringLiteral("1"), QStringLiteral("--background"), backgroundArg});
    for (int bits : {16, 24}) {
        SCOPED_TRACE(bits);
        const QStringList format{QStringLiteral("--bits"), QString::number(bits), QStringLiteral("--effect"),
                                 QStringLiteral("2")};
        // Has the same volumes and effect as the session and lacks only the background, so it is
        // the stimulation's share of the mix before lowering.
        const std::vector<int64_t> stimulation = Render("stim.wav", loud + format);
        const std::vector<int64_t> session =
            Render("session.wav", loud + format + QStringList{QStringLiteral("--background"), backgroundArg});
        ASSERT_EQ(session.size(), stimulation.size());
        ASSERT_EQ(alone.size(), stimulation.size());
        // The largest sample of the width: 32767 for 16 bits, 8388607 for 24.
        const int64_t high = (int64_t{1} << (bits - 1)) - 1;
        std::size_t overflowing = 0;
        for (std::size_t i = 0; i < session.size(); ++i) {
            // The background was rendered once, in 16 bits, so for the 24-bit pass it is scaled up
            // by 256 to the same units.
            const int64_t sum = stimulation[i] + alone[i] * (int64_t{1} << (bits - 16));
            // Compares doubled values to stay in whole numbers. With a stimulation of 30000 and a
            // background of 32767 the sum is 62767; a session sample of 31383 doubles to 62766,
            // which is 1 away. A difference of 4 allows the session sample to be 2 units off.
            ASSERT_LE(std::abs(2 * session[i] - sum), 4) << "sample " << i; // within rounding
            // Counts the samples whose plain sum would not fit the width. Without enough of them
            // the test would pass without having exercised the lowering.
            overflowing += sum != std::clamp(sum, -high - 1, high);
        }
        // One pass of the background covers under 7 % of the second, so more than 10 % can be
        // reached only if it repeats.
        EXPECT_GT(overflowing, session.size() / 10) << "the case is one of overflow";
    }
}

TEST_F(SessionRender, ABuiltInBackgroundIsResampledIntoTheSession) {
    const QStringList options{QStringLiteral("--effect"), QStringLiteral("1"), QStringLiteral("--seconds"),
                              QStringLiteral("3")};
    const std::vector<int64_t> stimulation = Render("stim.flac", options);
    const std::vector<int64_t> silent =
        Render("silent.flac", options + QStringList{QStringLiteral("--background"), QStringLiteral("0")});
    // Exact equality: choosing background 0 must not rescale or otherwise alter the stimulation
    // either.
    EXPECT_EQ(silent, stimulation) << "a silent background adds nothing";
    const std::vector<int64_t> session =
        Render("brook.flac", options + QStringList{QStringLiteral("--background"), QStringLiteral("8"),
                                                   QStringLiteral("--bg-volume"), QStringLiteral("60")});
    ASSERT_EQ(session.size(), stimulation.size()) << "exact length: 3 s at 44100 Hz";
    double energy = 0;
    for (std::size_t i = 0; i < session.size(); ++i)
        energy += static_cast<double>((session[i] - stimulation[i]) * (session[i] - stimulation[i]));
    // The root mean square of what the background changed, in 16-bit units; 100 is far above
    // rounding differences.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(session.size())), 100) << "the brook is heard";
}

TEST_F(SessionRender, AProgramSetsTheBackgroundsVolumeUnlessItIsGiven) {
    // The program's background volume is 0 for the first 2 s, then 100.
    const QString json = Path("p.json"), program = Path("p.snv");
    {
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The two break points are 1 ms apart, which makes the volume jump at 2 s instead of
        // sliding up over the program. The enclosing block ends the QFile's life, which closes and
        // flushes it before convert reads it.
        file.write(R"({"name": "B", "date": "", "author": "", "description": "", "long": 60, "repeating": false,
            "parameters": [{"name": "Громкость фонового звучания", "start": 0, "end": 100,
                            "breakpoints": [{"time": 2000, "value": 0}, {"time": 2001, "value": 100}]}]})");
    }
    ASSERT_EQ(RunCli({QStringLiteral("convert"), json, program}).exitCode, 0);
    const QStringList options{QStringLiteral("--program"), program, QStringLiteral("--seconds"), QStringLiteral("4")};
    const std::vector<int64_t> stimulation = Render("stim.wav", options);
    const QStringList brook{QStringLiteral("--background"), QStringLiteral("8")};
    const std::vector<int64_t> followed = Render("followed.wav", options + brook);
    const std::vector<int64_t> given =
        Render("given.wav", options + brook + QStringList{QStringLiteral("--bg-volume"), QStringLiteral("50")});
    ASSERT_EQ(followed.size(), stimulation.size());
    ASSERT_EQ(given.size(), stimulation.size());
    // Counts differing samples between two times. 88200 is 44100 frames of two channels, so second
    // 1.5 begins at index 132300.
    const auto differs = [&](const std::vector<int64_t>& session, double fromS, double toS) {
        std::size_t count = 0;
        for (std::size_t i = static_cast<std::size_t>(fromS * 88200); i < static_cast<std::size_t>(toS * 88200); ++i)
            count += session[i] != stimulation[i];
        return count;
    };
    // The ranges checked keep half a second away from the jump at 2 s on both sides, so its exact
    // sample does not matter.
    EXPECT_EQ(differs(followed, 0, 1.5), 0u) << "silent while the program says 0";
    // 1.5 s holds 132300 samples, so more than a third of them must differ.
    EXPECT_GT(differs(followed, 2.5, 4), 88200u / 2) << "heard once it says 100";
    EXPECT_GT(differs(given, 0, 1.5), 88200u / 2) << "--bg-volume stands over the program";
}

// The README's example: the default program (stimulation at 95 %, background at 65 %)
// with the brook for ten minutes. Once some 839,000 samples a channel were held at full
// scale; lowered alike to add up to 100 %, no two samples in a row reach it.
TEST_F(SessionRender, TheReadmesSessionNeverReachesFullScale) {
    const QString program = Path("p.snv");
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), program}).exitCode, 0);
    const std::vector<int64_t> session =
        Render("ten.flac", {QStringLiteral("--program"), program, QStringLiteral("--background"), QStringLiteral("8"),
                            QStringLiteral("--seconds"), QStringLiteral("600")});
    // 52,920,000 samples, which take about 423 MB as 64-bit numbers, plus half as much again while
    // they are being converted. Lengthening the session raises this in proportion.
    ASSERT_EQ(session.size(), 2u * 600 * 44100);
    std::size_t atFullScale = 0, longestRun = 0;
    for (std::size_t channel = 0; channel < 2; ++channel) {
        std::size_t run = 0;
        // Steps by two to follow one channel. Runs are counted for each channel separately, since
        // neighbours in the interleaved data belong to different channels.
        for (std::size_t i = channel; i < session.size(); i += 2) {
            const bool full = session[i] >= 32767 || session[i] <= -32768;
            atFullScale += full;
            // A single sample at the limit may be a natural peak, while two or more in a row mean
            // the signal was held there; any lower sample starts the count again.
            run = full ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_LE(longestRun, 1u) << atFullScale << " samples at full scale";
}

} // namespace
