// Inputs meant to break sonavis-cli, across its commands: a FIFO, a file beyond the
// bounds, a text beyond them, a device, values out of their range, names at and beyond
// the folder's limit. Each is answered at once with its message naming the file, and
// nothing is written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sndfile.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "CliRunner.h"

namespace {

// A failed open ends only this helper, since ASSERT_TRUE returns from the function it stands in;
// the calling test goes on, marked as failed.
void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes the number low byte first whatever the host's byte order: 101 becomes 65 00 00 00 in hex.
QByteArray U32(uint32_t v) {
    QByteArray out;
    for (int s = 0; s < 32; s += 8)
        out += static_cast<char>((v >> s) & 0xFF);
    return out;
}

// A text in a program file is its length in bytes as four bytes, then the bytes without a
// terminator. The length makes it possible to store a NUL inside a text, as the last test does.
QByteArray Str(const QByteArray& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
}

class HostileInputs : public ::testing::Test {
protected:
    // Lays out the inputs that must be refused before each test. They are part of the folder from
    // the start, so a listing taken in the test body already contains them.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(::mkfifo(Path("fifo.snv").toUtf8().constData(), 0600), 0);
        ASSERT_EQ(::mkfifo(Path("fifo.wav").toUtf8().constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("device.snv")));
        {
            // Starts like a real program file, so that its size is what gives it away: (64 << 20)
            // + 1 is 67108865 bytes, one more than 64 MiB.
            QFile big(Path("big.snv"));
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            big.write(Str("http://www.lorvant.example/snv/"));
            ASSERT_TRUE(big.resize((64 << 20) + 1)); // sparse: takes no room
        }
        // Well formed throughout, with a length that matches its text; only the 70000 bytes of the
        // description go beyond the 65536 allowed.
        Put(Path("longtext.snv"), Str("http://www.lorvant.example/snv/") + Str("Description") +
                                      Str(QByteArray(70000, 'x')) + Str("DynamicBlock") + U32(0));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // QDir::System is needed for the FIFOs to be listed and QDir::Hidden for temporary files with
    // a leading dot. The entries come sorted by name, so two listings can be compared directly.
    QStringList Files() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

// Crosses four inputs with five commands, 20 runs, so that a command which opens its program file
// in a way of its own is noticed.
TEST_F(HostileInputs, EachIsRefusedAtOnceWithItsMessageAndNothingWritten) {
    const QString out = Path("out");
    const struct {
        const char* input;
        const char* says;
    } inputs[] = {
        {"fifo.snv", "not a regular file"},
        {"device.snv", "not a regular file"},
        {"big.snv", "too large (more than 64 MB)"},
        {"longtext.snv", "the description is 70000 bytes long; a program file holds at most 65536"},
    };
    const struct {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to. Input and output
        // are passed in, so each command places them where its syntax wants them and adds its own
        // extension to the output.
        QStringList (*arguments)(const QString& input, const QString& out);
    } commands[] = {
        {"info",
         [](const QString& in, const QString&) {
             return QStringList{QStringLiteral("info"), in};
         }},
        {"convert",
         [](const QString& in, const QString& o) {
             return QStringList{QStringLiteral("convert"), in, o + QStringLiteral(".json")};
         }},
        {"plot",
         [](const QString& in, const QString& o) {
             return QStringList{QStringLiteral("plot"), in, QStringLiteral("-o"), o + QStringLiteral(".png")};
         }},
        {"render",
         [](const QString& in, const QString& o) {
             return QStringList{QStringLiteral("render"),    QStringLiteral("--program"), in,
                                QStringLiteral("--seconds"), QStringLiteral("1"),         QStringLiteral("-o"),
                                o + QStringLiteral(".flac")};
         }},
        {"play",
         [](const QString& in, const QString&) {
             return QStringList{QStringLiteral("play"), QStringLiteral("--program"), in, QStringLiteral("--seconds"),
                                QStringLiteral("1")};
         }},
    };
    // Taken once before the runs and compared once after them: a file that any of the commands
    // left behind, under whatever name, shows up at the end.
    const QStringList before = Files();
    for (const auto& input : inputs) {
        for (const auto& command : commands) {
            // A FIFO once kept every one of these waiting for ever; 600 MB took info 12 s.
            const CliResult result = RunCli(command.arguments(Path(input.input), out), 20000);
            // A command still waiting on the FIFO after 20 s is killed by RunCli and gives -1,
            // which fails this check.
            EXPECT_EQ(result.exitCode, 1) << command.what << " " << input.input << ": " << result.err;
            EXPECT_NE(result.err.find(input.input), std::string::npos) << command.what << ": " << result.err;
            EXPECT_NE(result.err.find(input.says), std::string::npos) << command.what << ": " << result.err;
        }
    }
    // A background that is a FIFO, for render and play alike.
    for (const char* command : {"render", "play"}) {
        QStringList arguments{QString::fromLatin1(command), QStringLiteral("--background"), Path("fifo.wav"),
                              QStringLiteral("--seconds"), QStringLiteral("1")};
        // Only render gets an output file; play is called without one.
        if (QString::fromLatin1(command) == QStringLiteral("render"))
            arguments << QStringLiteral("-o") << out + QStringLiteral(".wav");
        const CliResult result = RunCli(arguments, 20000);
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_NE(result.err.find("fifo.wav: not a regular file"), std::string::npos) << command << ": " << result.err;
    }
    EXPECT_EQ(Files(), before) << "nothing is written";
}

// Lengths a render cannot make: the message says what it takes, and nothing is written.
TEST_F(HostileInputs, LengthsOutsideWhatRenderTakes) {
    const struct {
        const char* seconds;
        const char* says;
    } cases[] = {
        {"1e12", "at most 1000000 seconds"},
        {"0", "above 0"},
        {"1e-9", "shorter than one frame at 44100 Hz"},
    };
    const QStringList before = Files();
    for (const auto& c : cases) {
        for (const char* command : {"render", "play"}) {
            QStringList arguments{QString::fromLatin1(command), QStringLiteral("--seconds"),
                                  QString::fromLatin1(c.seconds)};
            if (QString::fromLatin1(command) == QStringLiteral("render"))
                arguments << QStringLiteral("-o") << Path("out.wav");
            const CliResult result = RunCli(arguments, 20000);
            EXPECT_EQ(result.exitCode, 1) << command << " " << c.seconds;
            EXPECT_NE(result.err.find(c.says), std::string::npos) << command << " " << c.seconds << ": " << result.err;
        }
    }
    EXPECT_EQ(Files(), before);
}

// Values beyond their parameters' ranges (a volume of 150 once wrapped the samples to
// the other sign 1,200 times a second): held to the range, and info says so.
TEST_F(HostileInputs, ValuesOutOfRangeAreHeldAndSaid) {
    const QString json = Path("wild.json"), program = Path("wild.snv");
    // Both the start and the end are above 100, which accounts for the "2 values" in the message.
    // Convert still succeeds: it holds the values to the range and says so.
    Put(json, R"({"name": "W", "date": "", "author": "", "description": "", "long": 60, "repeating": false,
        "parameters": [{"name": "Громкость", "start": 150, "end": 150, "breakpoints": []}]})");
    const CliResult converted = RunCli({QStringLiteral("convert"), json, program});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_NE(converted.err.find("2 values were out of range"), std::string::npos) << converted.err;
    // A file written elsewhere with the wild value as it stands.
    QFile file(program);
    // Convert has already held the values, so the wild ones have to be put back into the bytes of
    // the file to try how info and render read them.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Nine letters, one byte each in this encoding. Searching with the length in front finds the
    // name as a stored text.
    const QByteArray volume = Str(QByteArray("\xC3\xF0\xEE\xEC\xEA\xEE\xF1\xF2\xFC")); // "Громкость", Windows-1251
    const qsizetype at = bytes.indexOf(volume);
    ASSERT_GE(at, 0);
    // The eight bytes after the name are the start and the end, four each. 150 is far out of range
    // and 101 just past the limit of 100. The length of the file does not change, so it can be
    // overwritten in place.
    bytes.replace(at + volume.size(), 8, U32(150) + U32(101));
    // readAll left the position at the end; without the seek the changed bytes would be appended
    // after the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();

    const CliResult info = RunCli({QStringLiteral("info"), program});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.err.find("wild.snv: 2 values were out of range"), std::string::npos) << info.err;
    EXPECT_NE(info.out.find("start 100 %, end 100 %"), std::string::npos) << info.out;

    const CliResult render = RunCli({QStringLiteral("render"), QStringLiteral("--program"), program,
                                     QStringLiteral("--effect"), QStringLiteral("2"), QStringLiteral("--seconds"),
                                     QStringLiteral("2"), QStringLiteral("-o"), Path("wild.wav")});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    // libsndfile wants the format field to be 0 when it opens an ordinary file for reading, which
    // the empty braces see to.
    SF_INFO sf{};
    SNDFILE* sound = sf_open(Path("wild.wav").toUtf8().constData(), SFM_READ, &sf);
    ASSERT_NE(sound, nullptr);
    std::vector<short> samples(static_cast<std::size_t>(sf.frames * sf.channels));
    sf_readf_short(sound, samples.data(), sf.frames);
    sf_close(sound);
    // Interleaved stereo puts the previous sample of the same channel two places back. A wrap from
    // 32767 to -32768 is a step of 65535, far above the 32768 counted as a jump; the subtraction
    // is done in int, so it cannot overflow.
    std::size_t jumps = 0;
    for (std::size_t i = 2; i < samples.size(); ++i)
        jumps += std::abs(samples[i] - samples[i - 2]) > 32768;
    EXPECT_EQ(jumps, 0u) << "no sample wraps to the other sign";
}

// Names at the folder's limit work; a name beyond it is refused before the work.
TEST_F(HostileInputs, NamesAtAndBeyondTheFoldersLimit) {
    // 250 letters and ".flac" make 255 bytes, the most one name may have here. A temporary name
    // made by adding to the final one would not fit, so the render has to manage without.
    const QString longest =
        dir_.path() + QStringLiteral("/") + QString(250, QLatin1Char('n')) + QStringLiteral(".flac"); // 255 bytes
    const CliResult render = RunCli(
        {QStringLiteral("render"), QStringLiteral("--seconds"), QStringLiteral("0.5"), QStringLiteral("-o"), longest});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    EXPECT_TRUE(QFile::exists(longest));

    const QString program =
        dir_.path() + QStringLiteral("/") + QString(251, QLatin1Char('p')) + QStringLiteral(".snv"); // 255 bytes
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), program}).exitCode, 0);
    ASSERT_EQ(RunCli({QStringLiteral("convert"), program, Path("p.json")}).exitCode, 0);
    // The target exists already, so this goes through the replacing of a file, where a second name
    // in the same folder may be needed.
    const CliResult over = RunCli({QStringLiteral("convert"), Path("p.json"), program}); // over the existing one
    EXPECT_EQ(over.exitCode, 0) << over.err;

    const QStringList before = Files();
    const QString beyond =
        dir_.path() + QStringLiteral("/") + QString(252, QLatin1Char('n')) + QStringLiteral(".flac"); // 257 bytes
    // 252 letters and ".flac" are 257 bytes. The ten minutes of sound asked for would be wasted if
    // the name were tried only at the end.
    const CliResult refused = RunCli(
        {QStringLiteral("render"), QStringLiteral("--seconds"), QStringLiteral("600"), QStringLiteral("-o"), beyond});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the name is too long (257 bytes; the folder takes 255 at most)"), std::string::npos)
        << refused.err;
    // The word must not appear on standard error at all: the name has to be checked before the
    // render reports that it has begun.
    EXPECT_EQ(refused.err.find("Rendering"), std::string::npos) << "refused before the work";
    EXPECT_EQ(Files(), before);
}

// A NUL byte in a text once cut what info showed there: it is shown escaped, and the
// rest of the text with it.
TEST_F(HostileInputs, InfoShowsATextWhole) {
    const QString program = Path("nul.snv");
    // The lengths 12 and 3 are given because a QByteArray made from a bare literal would stop at
    // the NUL: 6 + 1 + 5 bytes for the name. "a\x01" and "b" are separate literals because the hex
    // escape would otherwise take the b as another digit.
    Put(program, Str("http://www.lorvant.example/snv/") + Str("Name") + Str(QByteArray("before\0after", 12)) +
                     Str("Author") +
                     Str(QByteArray("a\x01"
                                    "b",
                                    3)) +
                     Str("DynamicBlock") + U32(0));
    const CliResult info = RunCli({QStringLiteral("info"), program});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The backslash is doubled only in the source: info must print a backslash and a 0 in place of
    // the NUL, then the rest of the name.
    EXPECT_NE(info.out.find("before\\0after"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("a\\x01b"), std::string::npos) << info.out;
}

} // namespace
