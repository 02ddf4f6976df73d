/*
 * Renders short sounds to each output format through the command line and checks what lands on
 * disk. Lossless files must match a WAV render sample for sample, while lossy ones are compared by
 * length, pitch and level. Other tests cover option and format pairs that must be refused with an
 * empty directory left, the default Opus rate, and the bit rates that --quality gives. The tests
 * share no files, since the fixture makes a new temporary directory for each.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CliRunner.h"
#include "SoundFiles.h"

namespace {

class OutputFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The case's options come after the output path, so the format can be known only from the
    // path's extension unless an option names it.
    CliResult Render(const QString& out, const QStringList& options) const {
        return RunCli(QStringList{QStringLiteral("render"), QStringLiteral("-o"), out} + options);
    }
    QTemporaryDir dir_;
};

// Binaural beats, 300 Hz in the left ear and 307.8 Hz in the right.
const QStringList kBeats{QStringLiteral("--effect"), QStringLiteral("1"), QStringLiteral("--seconds"),
                         QStringLiteral("2")};

TEST_F(OutputFiles, EveryKindRoundTrips) {
    // "PROGRAM" in an options list is a placeholder: the loop below puts the path of the new p.snv
    // in its place, as that path exists only at run time.
    const struct {
        const char* extension;
        QStringList options;
        bool exact; // decodes to the WAV render's samples
    } cases[] = {
        {"wav", {}, true},
        {"flac", {}, true},
        {"flac", {QStringLiteral("--bits"), QStringLiteral("24")}, true},
        {"flac",
         {QStringLiteral("--bits"), QStringLiteral("8"), QStringLiteral("--rate"), QStringLiteral("22050")},
         true},
        {"flac", {QStringLiteral("--program"), QStringLiteral("PROGRAM")}, true},
        {"ogg", {}, false},
        {"ogg", {QStringLiteral("--quality"), QStringLiteral("2")}, false},
        {"opus", {QStringLiteral("--rate"), QStringLiteral("48000")}, false},
        {"mp3", {}, false},
        {"mp3",
         {QStringLiteral("--quality"), QStringLiteral("10"), QStringLiteral("--rate"), QStringLiteral("48000")},
         false},
    };
    const QString program = Path(QStringLiteral("p.snv"));
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), program}).exitCode, 0);
    for (const auto& c : cases) {
        QStringList options = kBeats;
        for (const QString& option : c.options)
            options << (option == QStringLiteral("PROGRAM") ? program : option);
        SCOPED_TRACE(c.extension + (" " + options.join(QLatin1Char(' ')).toStdString()));
        // The reference: the same sound as a WAV file, without --quality.
        QStringList plain = options;
        // Removes the flag and its value together. --bits and --rate stay, so the reference has
        // the depth and rate of the file under test; without that the exact comparison could not
        // hold.
        if (const qsizetype at = plain.indexOf(QStringLiteral("--quality")); at >= 0) plain.remove(at, 2);
        const QString wav = Path(QStringLiteral("reference.wav"));
        ASSERT_EQ(Render(wav, plain).exitCode, 0);
        // Cases with the same extension write to the same path, so each render replaces the last
        // one and has to be decoded before the next turn of the loop.
        const QString out = Path(QStringLiteral("out.") + QString::fromLatin1(c.extension));
        const CliResult result = Render(out, options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");

        const DecodedSound reference = ReadSound(wav.toStdString()), decoded = ReadSound(out.toStdString());
        // A fatal failure ends the whole test, not just this case; the trace above tells which
        // options were in use.
        ASSERT_EQ(decoded.rate, reference.rate);
        ASSERT_EQ(decoded.channels, 2);
        if (c.exact) {
            ASSERT_EQ(decoded.Frames(), reference.Frames()) << "exact to the frame";
            EXPECT_EQ(decoded.samples, reference.samples);
            continue;
        }
        // Lossy kinds: about the length (codecs round to their frames), and the carrier
        // in the left ear, the carrier raised by the beat in the right, each at the level
        // the WAV render has it.
        EXPECT_NEAR(static_cast<double>(decoded.Frames()), static_cast<double>(reference.Frames()),
                    0.05 * reference.rate);
        // A tenth of a second in frames, 4800 at 48000 Hz, so that the measurement starts past the
        // beginning of the sound, where a codec may still be settling.
        const std::size_t from = static_cast<std::size_t>(reference.rate / 10);
        const struct {
            int channel;
            double here, notHere;
        } ears[] = {{0, 300.0, 307.8}, {1, 307.8, 300.0}};
        // The two tones are 7.8 Hz apart, which makes about 15 cycles of difference in the
        // remaining 1.9 s, enough to tell them apart.
        for (const auto& ear : ears) {
            const double power = PowerAt(decoded, ear.channel, ear.here, from);
            // A factor of 100 in power is 20 dB. Swapped ears would fail this, and so would a mix
            // to mono, which puts both tones in each channel at like power.
            EXPECT_GT(power, 100 * PowerAt(decoded, ear.channel, ear.notHere, from)) << "channel " << ear.channel;
            // One decibel either way allows a power ratio from about 0.79 to 1.26.
            EXPECT_NEAR(10 * std::log10(power / PowerAt(reference, ear.channel, ear.here, from)), 0.0, 1.0)
                << "channel " << ear.channel << ": level in dB against the WAV render";
        }
    }
}

TEST_F(OutputFiles, WhatCannotBeWrittenIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        QStringList options;
        const char* mentions;
    } cases[] = {
        {"x.flac", {QStringLiteral("--bits"), QStringLiteral("32")}, "24 bits"},
        {"x.opus", {QStringLiteral("--rate"), QStringLiteral("44100")}, "Opus cannot hold 44100 Hz"},
        {"x.mp3", {QStringLiteral("--rate"), QStringLiteral("96000")}, "MP3 cannot hold 96000 Hz"},
        {"x.aac", {}, "must end in .wav, .flac, .ogg, .opus or .mp3"},
        {"x.flac", {QStringLiteral("--quality"), QStringLiteral("5")}, "--quality is for"},
        {"x.wav", {QStringLiteral("--quality"), QStringLiteral("5")}, "--quality is for"},
        {"x.ogg", {QStringLiteral("--quality"), QStringLiteral("11")}, "--quality takes"},
        {"x.mp3", {QStringLiteral("--quality"), QStringLiteral("high")}, "--quality takes"},
        // The background alone, in its own 20000 Hz.
        {"x.opus", {QStringLiteral("--background"), QStringLiteral("8")}, "Opus cannot hold 20000 Hz"},
    };
    for (const auto& c : cases) {
        // kBeats is left out for this case because the refusal depends on the background's own
        // 20000 Hz setting the rate; only the length is kept.
        const bool backgroundAlone = c.options.contains(QStringLiteral("--background"));
        const QStringList length{QStringLiteral("--seconds"), QStringLiteral("2")};
        const CliResult result =
            Render(Path(QString::fromLatin1(c.name)), (backgroundAlone ? length : kBeats) + c.options);
        // These checks are not fatal, so one wrong case does not hide the ones after it.
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        // The directory is shared by all the cases and the test puts nothing in it, so it must be
        // empty after each one. Hidden entries are counted too, to catch temporary files with a
        // leading dot.
        EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << c.name << ": nothing written, not even a temporary file";
    }
}

TEST_F(OutputFiles, OpusIsMadeAt48kHzUnlessARateIsGiven) {
    const QString out = Path(QStringLiteral("session.opus"));
    const CliResult result = Render(out, kBeats);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadSound(out.toStdString()).rate, 48000);
}

// --quality spread over each encoder's useful range: Opus from about 32 to 256 kbit/s
// for stereo (10 once asked for 513, the default for 415, three times what a
// transparent stream needs), MP3 from VBR V9 to V0. White noise takes whatever the
// encoder is allowed.
TEST_F(OutputFiles, QualityKeepsToEachEncodersUsefulRange) {
    const QStringList noise{QStringLiteral("--effect"), QStringLiteral("4"), QStringLiteral("--seconds"),
                            QStringLiteral("10")};
    // Gives the average bit rate from the file's size, container included: 400000 bytes over 10 s
    // is 320 kbit/s. The 10 is the --seconds value in the noise options, and the two must change
    // together.
    const auto kbps = [&](const char* name, const char* quality) {
        const QString out = Path(QString::fromLatin1(name));
        const CliResult result =
            Render(out, noise + QStringList{QStringLiteral("--quality"), QString::fromLatin1(quality)});
        // The lambda returns a value, so a fatal ASSERT, which needs a void function, would not
        // compile here.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return static_cast<double>(QFileInfo(out).size()) * 8 / 10 / 1000;
    };
    // Figures are in kbit/s. The bounds below are loose around the expected rates, as the encoder
    // chooses the exact size.
    const double opus0 = kbps("q0.opus", "0"), opus8 = kbps("q8.opus", "8"), opus10 = kbps("q10.opus", "10");
    EXPECT_LT(opus0, 48) << "about 32 kbit/s";
    EXPECT_GT(opus8, 110) << "about 170 kbit/s";
    EXPECT_LT(opus8, 230) << "about 170 kbit/s";
    EXPECT_LT(opus10, 290) << "about 256 kbit/s";
    const double mp30 = kbps("q0.mp3", "0"), mp310 = kbps("q10.mp3", "10");
    EXPECT_LT(mp30, mp310 / 2) << "V9 against V0";
    // MP3 frames go up to 320 kbit/s; the 10 above that leaves 12500 bytes over 10 s for tags and
    // padding.
    EXPECT_LE(mp310, 330);
    std::printf("Opus q0 %.0f, q8 %.0f, q10 %.0f kbit/s; MP3 q0 %.0f, q10 %.0f kbit/s\n", opus0, opus8, opus10, mp30,
                mp310);
}

} // namespace
