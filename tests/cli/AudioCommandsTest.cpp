/*
 * Runs render, play, devices, new and convert as separate processes and judges them by exit code,
 * error text and the bytes of the WAV files they write. A test has RunCli write into the fixture's
 * temporary folder, loads the result with Bytes and picks header fields out at the fixed offsets
 * of a 44-byte WAV header. The program test chains new, convert, an edit of the JSON and convert
 * back before it renders. The last test changes PULSE_SERVER for the whole process and has to undo
 * that.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CliRunner.h"

namespace {

// gtest builds a new fixture for each test, so each one starts with its own empty folder;
// QTemporaryDir deletes it with its contents when the fixture goes.
class AudioCommands : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // A file that cannot be opened gives an empty array, the same as an empty file, so check the
    // size before indexing into the result.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The caller must make sure that at + 4 lies within the bytes. memcpy keeps the read valid at
    // any alignment; the value comes out in the host's byte order, which matches WAV's on a
    // little-endian machine.
    static uint32_t U32(const QByteArray& bytes, int at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    }
    QTemporaryDir dir_;
};

// The first case gives only a length and so fixes the defaults too: 44100 Hz, 2 channels, 16 bits.
// Its 2 s are 88200 frames, or 88200 * 2 * 16 / 8 = 352800 data bytes. The second counts in
// buffers of 8192 frames: 3 * 8192 = 24576 frames of 3 bytes, 73728 in all.
TEST_F(AudioCommands, RenderWritesExactlyTheAskedLength) {
    const struct {
        QStringList options;
        uint32_t rate, channels, bits, frames;
    } cases[] = {
        {{QStringLiteral("--seconds"), QStringLiteral("2")}, 44100, 2, 16, 88200},
        {{QStringLiteral("--buffers"), QStringLiteral("3"), QStringLiteral("--bits"), QStringLiteral("24"),
          QStringLiteral("--channels"), QStringLiteral("1"), QStringLiteral("--rate"), QStringLiteral("8000")},
         8000,
         1,
         24,
         3 * 8192},
        {{QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--effect"), QStringLiteral("4"),
          QStringLiteral("--bits"), QStringLiteral("8"), QStringLiteral("--rate"), QStringLiteral("22050")},
         22050,
         2,
         8,
         22050},
    };
    for (const auto& c : cases) {
        // The cases share one output name, so each later render replaces a file of another size;
        // the exact size check below would show bytes left over from it.
        const QString out = Path("out.wav");
        const CliResult result = RunCli(QStringList{QStringLiteral("render"), QStringLiteral("-o"), out} + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "") << "nothing extra when not on a terminal";
        const QByteArray wav = Bytes(out);
        // Stops the test before the fixed offsets below are read from a file too short to hold the
        // header.
        ASSERT_GE(wav.size(), 44);
        EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
        // Offsets in the plain WAV header: 22 channels, 24 sample rate, 34 bits per sample, 40
        // size of the data. Channels and bits are 16-bit fields, of which only the low byte is
        // compared.
        EXPECT_EQ(U32(wav, 24), c.rate);
        EXPECT_EQ(wav[22], static_cast<char>(c.channels));
        EXPECT_EQ(wav[34], static_cast<char>(c.bits));
        EXPECT_EQ(U32(wav, 40), c.frames * c.channels * c.bits / 8);
        EXPECT_EQ(wav.size(), 44 + static_cast<qsizetype>(c.frames * c.channels * c.bits / 8));
    }
    // The worked example of binaural beats: frames (0, 0), (1400, 1437), (2798, 2870).
    RunCli({QStringLiteral("render"), QStringLiteral("-o"), Path("bb.wav"), QStringLiteral("--buffers"),
            QStringLiteral("1")});
    // The six values compared are three interleaved stereo frames, left before right: values 2 and
    // 3, 1400 and 1437, make up the second frame.
    const QByteArray wav = Bytes(Path("bb.wav"));
    const auto* samples = reinterpret_cast<const int16_t*>(wav.constData() + 44);
    EXPECT_EQ(std::vector<int16_t>(samples, samples + 6), (std::vector<int16_t>{0, 0, 1400, 1437, 2798, 2870}));
}

TEST_F(AudioCommands, CommonToolsReadTheRender) {
    const QString out = Path("tools.wav");
    ASSERT_EQ(RunCli({QStringLiteral("render"), QStringLiteral("-o"), out, QStringLiteral("--seconds"),
                      QStringLiteral("1"), QStringLiteral("--bits"), QStringLiteral("32")})
                  .exitCode,
              0);
    // waitForStarted fails when soxi cannot be launched. The skip leaves the test body at once, so
    // the Python check below does not run either.
    QProcess sox;
    sox.start(QStringLiteral("soxi"), {QStringLiteral("-s"), out});
    if (!sox.waitForStarted(5000)) GTEST_SKIP() << "sox is not installed";
    sox.waitForFinished(10000);
    EXPECT_EQ(sox.readAllStandardOutput().trimmed(), QByteArray("44100"));
    QProcess python;
    // With -c, Python puts "-c" itself in sys.argv[0], so the path after the script arrives as
    // sys.argv[1]. The expected answer is 44100 frames for one second, 4 bytes per sample at 32
    // bits, 2 channels.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import wave,sys; w=wave.open(sys.argv[1]); "
                                 "print(w.getnframes(), w.getsampwidth(), w.getnchannels())"),
                  out});
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("44100 4 2"));
}

// No rate or bits are asked for, yet the file does not get the defaults of 44100 Hz and 16 bits:
// the background decides. 2 s * 20000 Hz * 2 channels * 1 byte make the 80000 data bytes.
TEST_F(AudioCommands, RendersTheBackgroundInItsOwnFormat) {
    const QString out = Path("bg.wav");
    const CliResult result = RunCli({QStringLiteral("render"), QStringLiteral("--background"), QStringLiteral("8"),
                                     QStringLiteral("--bg-volume"), QStringLiteral("100"), QStringLiteral("--seconds"),
                                     QStringLiteral("2"), QStringLiteral("-o"), out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QByteArray wav = Bytes(out);
    EXPECT_EQ(U32(wav, 24), 20000u);
    EXPECT_EQ(wav[22], 2);
    EXPECT_EQ(wav[34], 8);
    EXPECT_EQ(U32(wav, 40), 80000u);
}

TEST_F(AudioCommands, ProgramModeFollowsTheProgramFromItsPosition) {
    const QString program = Path("p.snv"), json = Path("p.json");
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), program}).exitCode, 0);
    ASSERT_EQ(RunCli({QStringLiteral("convert"), program, json}).exitCode, 0);
    // The replacement below must match convert's JSON to the letter, with its spacing and key
    // order. QByteArray::replace leaves the text as it is when the pattern is not found, and the
    // curve would then never drop.
    QByteArray text = Bytes(json);
    // Silence from 10 s on: the volume curve drops to 0 there and stays.
    text.replace("\"name\": \"Громкость\", \"start\": 95, \"end\": 95, \"breakpoints\": []",
                 "\"name\": \"Громкость\", \"start\": 95, \"end\": 0, \"breakpoints\": [{\"time\": 10000, \"value\": "
                 "0}]");
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered text, which the convert process started next has to read from
    // the disk.
    file.close();
    ASSERT_EQ(RunCli({QStringLiteral("convert"), json, program}).exitCode, 0);
    const QString early = Path("early.wav"), late = Path("late.wav");
    ASSERT_EQ(RunCli({QStringLiteral("render"), QStringLiteral("--program"), program, QStringLiteral("--seconds"),
                      QStringLiteral("1"), QStringLiteral("-o"), early})
                  .exitCode,
              0);
    // 20000 ms lies past the breakpoint at 10000 ms, where the volume has reached 0; the early
    // render starts at the beginning and ends before it.
    ASSERT_EQ(
        RunCli({QStringLiteral("render"), QStringLiteral("--program"), program, QStringLiteral("--start-ms"),
                QStringLiteral("20000"), QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("-o"), late})
            .exitCode,
        0);
    // mid(44) drops the header, whose bytes are not all zero. Counting zero bytes works as a test
    // of silence because the default 16-bit samples are signed; 8-bit WAV has its silence at 128.
    const QByteArray loud = Bytes(early).mid(44), quiet = Bytes(late).mid(44);
    EXPECT_NE(loud.count('\0'), loud.size());
    EXPECT_EQ(quiet.count('\0'), quiet.size());
}

// Each bad call must exit with 1 and name the option or file at fault in its error text. The
// second half does the same for devices and play when no sound server answers.
TEST_F(AudioCommands, BadOptionsAndMissingServersAreExplained) {
    const struct {
        const char* what;
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {"no length", {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav")}, "--seconds"},
        {"bad bits",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav"), QStringLiteral("--seconds"),
          QStringLiteral("1"), QStringLiteral("--bits"), QStringLiteral("12")},
         "--bits"},
        {"bad effect",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav"), QStringLiteral("--buffers"),
          QStringLiteral("1"), QStringLiteral("--effect"), QStringLiteral("7")},
         "--effect"},
        {"bad pulse duty",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav"), QStringLiteral("--buffers"),
          QStringLiteral("1"), QStringLiteral("--effect"), QStringLiteral("6"), QStringLiteral("--iso-duty"),
          QStringLiteral("95")},
         "--iso-duty"},
        {"missing background",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav"), QStringLiteral("--seconds"),
          QStringLiteral("1"), QStringLiteral("--background"), Path("none.wav")},
         "none.wav"},
        {"missing program",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav"), QStringLiteral("--seconds"),
          QStringLiteral("1"), QStringLiteral("--program"), Path("none.snv")},
         "none.snv"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << c.what << ": " << result.err;
    }
    // One check serves for the whole table, since its cases all name x.wav as their output.
    EXPECT_FALSE(QFile::exists(Path("x.wav")));

    // RunCli sets no environment of its own, so the child inherits this process's variables, and
    // with them a server socket that does not exist.
    qputenv("PULSE_SERVER", QByteArray("unix:") + Path("no-server").toUtf8());
    const CliResult devices = RunCli({QStringLiteral("devices")});
    EXPECT_EQ(devices.exitCode, 1);
    EXPECT_NE(devices.err.find("no sound server"), std::string::npos) << devices.err;
    // The shorter limit keeps a play that waits for a server from holding up the run: RunCli would
    // kill it and return -1, which is not the 1 expected here.
    const CliResult play = RunCli({QStringLiteral("play"), QStringLiteral("--seconds"), QStringLiteral("5")}, 20000);
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_NE(play.err.find("no sound server"), std::string::npos) << play.err;
    // The server's own reason, not the call's generic code ("Access denied").
    EXPECT_NE(play.err.find("Connection refused"), std::string::npos) << play.err;
    // Later tests in the same process would inherit the dead socket. The checks since qputenv are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    qunsetenv("PULSE_SERVER");
}

} // namespace
