/*
 * Checks how a program is written to its binary file and read back, and the three ways a load can
 * end. Loading returns true once the model is filled, returns false when the bytes do not start
 * with the signature, and throws ProgramFileError when the file is missing, refused or breaks off
 * after the signature. Tests either save the current model and inspect the bytes, or assemble
 * bytes with FileBuilder, write them and load them. The fixture's tests work on one current
 * program, its header in CurrentProgram and its curves in Parameters, so NewProgram must run
 * before a load whose effect is to be told apart from earlier state.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "OwnedState.h"
#include "programs/Cp1251.h"
#include "programs/ProgramDate.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// Gives an empty string when the file cannot be opened, so a comparison against expected bytes
// then fails by itself.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, destroyed at the semicolon: the bytes are flushed and the file
    // closed before the caller loads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds program files piece by piece, the way the format lays them down.
struct FileBuilder {
    std::string bytes;
    // Lowest byte first, whatever the machine's own order: 31 becomes 1F 00 00 00. Signed values
    // come through here cast to unsigned, so -7 is stored as F9 FF FF FF.
    FileBuilder& U32(uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            bytes += static_cast<char>((v >> s) & 0xFF);
        return *this;
    }
    // A text is its length in bytes, then the bytes with no terminator, so it may hold zero bytes.
    FileBuilder& Str(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        bytes += text;
        return *this;
    }
    FileBuilder& Pair(const char* key, const std::string& value) { return Str(key).Str(value); }
    // One parameter's block: name, start, end, the number of points, then eight bytes for each
    // point, its time before its value. The points go out in the order given, so a test can lay
    // down an unsorted list.
    FileBuilder& Block(const std::string& utf8Name, int32_t start, int32_t end,
                       std::vector<std::pair<uint32_t, int32_t>> points = {}) {
        // The length must count code page bytes, not UTF-8 ones: "Громкость" is 9 bytes in the
        // file but 18 in this source.
        Str(Cp1251FromUtf8(utf8Name).Bytes()).U32(static_cast<uint32_t>(start)).U32(static_cast<uint32_t>(end));
        U32(static_cast<uint32_t>(points.size()));
        for (auto [t, v] : points)
            U32(t).U32(static_cast<uint32_t>(v));
        return *this;
    }
};

// Each test gets a folder of its own, removed with everything in it when the fixture is destroyed,
// and starts from a new program.
class ProgramFiles : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test's body, so no test writes to a folder
        // that was not created.
        ASSERT_TRUE(dir_.isValid());
        NewProgram(app.Program);
    }
    // Only joins the name to the folder; nothing is created, which is what lets a test name a file
    // that does not exist.
    std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }

    QTemporaryDir dir_;
};

TEST_F(ProgramFiles, NewProgramHasTheDocumentedSizeAndEnds) {
    const std::string path = Path("new.snv");
    CurrentProgram.FileName = path;
    SaveProgram(app.Program);
    const std::string bytes = Bytes(path);
    // The date is added by its own length, as its text is the one part this test does not pin
    // down; the rest of a new program takes 750 bytes.
    EXPECT_EQ(bytes.size(), 750 + CurrentProgram.Date.Size());
    // The explicit count keeps the three zero bytes; built from the literal alone, the string
    // would end at the first of them.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x1F\0\0\0", 4));
    EXPECT_EQ(bytes.substr(4, 31), kProgramSignature);
    // The last parameter in the table closes the file. With no points its block is 4 + 27 bytes of
    // name and three numbers of 4 bytes, 43 in all, and nothing may follow it.
    const std::string tail = FileBuilder{}.Block("Громкость фонового звучания", 65, 65).bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(ProgramFiles, SaveAndLoadGiveBackEverything) {
    const std::string path = Path("round.snv");
    CurrentProgram.FileName = path;
    CurrentProgram.Name = Cp1251FromUtf8("Сон и отдых");
    CurrentProgram.Date = Cp1251FromUtf8("not a date at all");
    // The count of 4 is needed because the third byte is zero. 0x98 has no character in the code
    // page, so these bytes survive only if they are never converted on the way.
    CurrentProgram.Author = Cp1251Text::FromBytes(std::string("\x98\xFF\x00\x01", 4)); // any bytes at all
    CurrentProgram.Description = Cp1251FromUtf8("line 1\r\nline 2");
    // The largest number of whole seconds whose milliseconds still fit in 32 unsigned bits:
    // 4294967000 against a limit of 4294967295.
    CurrentProgram.Long = 4294967;
    CurrentProgram.Repeating = true;
    // Values at the edges of their parameters' ranges (beyond them a file's values are
    // held to them: HoldsEveryValueToItsRange).
    AddBreakPoint(app.Program, 0, 1000, 2500);
    AddBreakPoint(app.Program, 0, 900000, 1);
    Parameters[11].StartValue = 0;
    Parameters[11].EndValue = 100;
    // Copies, as the reset and the load below overwrite the originals.
    const ProgramHeader savedHeader = CurrentProgram;
    const std::vector<ProgramParameter> savedParameters = Parameters;
    SaveProgram(app.Program);
    const std::string firstBytes = Bytes(path);

    // Without this reset the comparisons would pass even if the load changed nothing.
    NewProgram(app.Program);
    ASSERT_TRUE(LoadProgram(app.Program, path));
    EXPECT_EQ(CurrentProgram, savedHeader);
    EXPECT_EQ(Parameters, savedParameters);

    SaveProgram(app.Program); // loaded and saved again: the same bytes
    EXPECT_EQ(Bytes(path), firstBytes);
}

TEST_F(ProgramFiles, ReaderAcceptsTheFormatsVariations) {
    const std::string path = Path("variant.snv");
    // Drops the last of the signature's 31 characters; the reader has to take both forms.
    const std::string signatureWithoutSlash = std::string(kProgramSignature).substr(0, 30);
    WriteBytes(path, FileBuilder{}
                             .Str(signatureWithoutSlash)
                             .Pair("Repeating", "true") // lower case: false
                             .Pair("Colour", "ignored")
                             .Pair("Long", "  +0x1F")
                             .Pair("Name", "first")
                             .Pair("Name", "second")
                             .Str("DynamicBlock")
                             .U32(3)
                             .Block("Громкость", 10, 20, {{5000, 50}, {1000, 30}})
                             .Block("Unknown parameter", 1, 2, {{1, 1}, {2, 2}, {3, 3}})
                             .Block("Частота воздействия", 100, 200)
                             .bytes +
                         "trailing bytes are ignored");
    // The blocks are matched by name, not by position: the volume comes first in the file but is
    // parameter 1, and the frequency comes last but is parameter 0. The unknown block's three
    // points must still be read past, or the frequency's block would be looked for in the wrong
    // place.
    ASSERT_TRUE(LoadProgram(app.Program, path));
    EXPECT_EQ(CurrentProgram.FileName, path);
    // When a key is repeated, the later value wins.
    EXPECT_EQ(CurrentProgram.Name, Cp1251FromUtf8("second"));
    // Leading spaces, a plus sign and a hexadecimal prefix are all accepted: 0x1F is 31.
    EXPECT_EQ(CurrentProgram.Long, 31u);
    EXPECT_FALSE(CurrentProgram.Repeating);
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Description), "");
    EXPECT_EQ(Parameters[1].StartValue, 10);
    const std::vector<BreakPoint> fileOrder = {{5000, 50}, {1000, 30}}; // not sorted
    EXPECT_EQ(Parameters[1].BreakPoints, fileOrder);
    EXPECT_EQ(Parameters[0].EndValue, 200);
    EXPECT_EQ(Parameters[5], DefaultParameters()[5]); // no block: untouched
}

TEST(ParseLongText, ReadsTheWayTheFormatAlwaysHas) {
    // Reading stops at the first character that is no digit, so "  42abc" gives 42, and text
    // without a number gives 0. The prefixes $, x and 0X mean hexadecimal, while a leading zero
    // does not mean octal: "0600" is 600. A minus wraps around, -1 becoming 4294967295, but
    // 4294967296 does not fit and gives 0 instead of wrapping.
    const std::pair<const char*, uint32_t> cases[] = {
        {"600", 600}, {"  42abc", 42}, {"-1", 4294967295u}, {"$ff", 255}, {"x10", 16},  {"0X1f", 31},
        {"", 0},      {"abc", 0},      {"4294967296", 0},   {"+7", 7},    {"0600", 600}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(ParseLongText(text), expected) << text;
}

TEST_F(ProgramFiles, WrongSignatureLeavesTheModelAlone) {
    const std::string path = Path("other.snv");
    WriteBytes(path, FileBuilder{}.Str("http://example.org/other/format").Pair("Name", "x").bytes);
    CurrentProgram.FileName = "kept";
    // Another format's file is an ordinary answer, false, and not an exception; the name that
    // follows the foreign signature must not reach the model.
    EXPECT_FALSE(LoadProgram(app.Program, path));
    EXPECT_EQ(CurrentProgram.FileName, "kept");
    EXPECT_EQ(CurrentProgram.Name, DefaultProgramName());
}

// A file without the signature is no program file, however it ends: not a damaged one.
TEST_F(ProgramFiles, WhatDoesNotStartWithTheSignatureIsNoProgramFile) {
    std::string noise(4096, '\0');
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
    // every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    // The first four bytes of a file are taken as the signature's length, so plain text claims an
    // enormous one: "0123" reads as 858927408. Such a length, or one that runs past the end of the
    // file, has to end in false and not in an error about damage.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"three bytes", "abc"},
        {"a 10-byte text", "0123456789"},
        {"a text file", "Notes for the evening session.\nFrequency 7.8 Hz, 20 minutes.\n"},
        {"random bytes", noise},
        {"huge signature length", FileBuilder{}.U32(0xFFFFFFF0u).bytes + "abc"},
        {"the signature cut short", FileBuilder{}.U32(31).bytes + std::string(kProgramSignature).substr(0, 10)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Resets for each case, so that a change made by one cannot hide or cause a failure in the
        // next.
        NewProgram(app.Program);
        CurrentProgram.FileName = "kept";
        const std::string path = Path("not-a-program.snv");
        WriteBytes(path, bytes);
        EXPECT_FALSE(LoadProgram(app.Program, path));
        EXPECT_EQ(CurrentProgram.FileName, "kept");
        EXPECT_EQ(CurrentProgram.Name, DefaultProgramName());
        EXPECT_EQ(Parameters, DefaultParameters());
    }
}

TEST_F(ProgramFiles, DamagedFilesFailWithTheFileNamed) {
    // Valid up to the point where the number of parameters is due; the cases below break off there
    // or later.
    const std::string head = FileBuilder{}.Str(kProgramSignature).Pair("Name", "partial").Str("DynamicBlock").bytes;
    // Once the signature has matched, running out of bytes is an error. The huge count claims
    // 4000000000 points with 60 bytes left, room for seven, so it has to be found impossible from
    // what remains in the file.
    const std::pair<const char*, std::string> cases[] = {
        {"header without its end", FileBuilder{}.Str(kProgramSignature).Pair("Name", "partial").bytes},
        {"no parameter count", head},
        {"huge break-point count",
         head + FileBuilder{}.U32(1).Str("x").U32(0).U32(0).U32(4000000000u).bytes + std::string(60, '\0')},
        {"cut inside the blocks", head + FileBuilder{}.U32(2).Block("Громкость", 1, 2).bytes +
                                      FileBuilder{}.Str(Cp1251FromUtf8("Частота воздействия").Bytes()).U32(5).bytes},
    };
    for (const auto& [what, bytes] : cases) {
        // Resetting at the top of the loop, not at its end, leaves the last case's model in place
        // for the checks after it.
        NewProgram(app.Program);
        const std::string path = Path("damaged.snv");
        WriteBytes(path, bytes);
        try {
            LoadProgram(app.Program, path);
            // Reached only when the load did not throw.
            ADD_FAILURE() << what << ": no error";
        } catch (const ProgramFileError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << what << ": " << error.what();
        }
    }
    // What was read before the cut stays.
    EXPECT_EQ(CurrentProgram.Name, Cp1251FromUtf8("partial"));
    EXPECT_EQ(Parameters[1].StartValue, 1);
    // The second block stops after its start value, so that 5 was stored although the end never
    // came; the default would be 780.
    EXPECT_EQ(Parameters[0].StartValue, 5);
}

TEST_F(ProgramFiles, MissingFileFails) {
    EXPECT_THROW(LoadProgram(app.Program, Path("nowhere.snv")), ProgramFileError);
}

TEST_F(ProgramFiles, SaveReplacesTheFileWholeAndFailuresLeaveNothing) {
    const std::string path = Path("kept.snv");
    WriteBytes(path, "old contents");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    CurrentProgram.FileName = path;
    SaveProgram(app.Program);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A new file renamed over the old one: a crash mid-write could only have lost the new file.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_NE(Bytes(path), "old contents");

    // The folder does not exist, so the save fails before there is anything to rename.
    CurrentProgram.FileName = Path("no/such/folder/x.snv");
    EXPECT_THROW(SaveProgram(app.Program), ProgramFileError);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString()))
        ++files;
    // The one file is kept.snv from the first save.
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(ProgramFiles, HoldsEveryValueToItsRange) {
    // A damaged or hostile file: a volume of 150 and of -7, a background kind of 99, a
    // frequency beyond the 32-bit range's middle.
    const std::string path = Path("wild.snv");
    WriteBytes(path, FileBuilder{}
                         .Str(kProgramSignature)
                         .Str("DynamicBlock")
                         .U32(3)
                         .Block("Громкость", 150, -7, {{1000, 101}, {2000, 50}})
                         .Block("Вид фонового звучания (шума)", 99, 2)
                         .Block("Частота воздействия", 780, 2000000000)
                         .bytes);
    // Starts at a value no count can have, so the check below also shows that the load filled it
    // in.
    int outOfRange = -1;
    ASSERT_TRUE(LoadProgram(app.Program, path, &outOfRange));
    // The five are 150, -7, the point's 101, the kind 99 and 2000000000. The point's 50, the kind
    // 2 and the frequency 780 are within range and not counted.
    EXPECT_EQ(outOfRange, 5);
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 100);
    EXPECT_EQ(Parameters[kParamVolume].EndValue, 0);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints, (std::vector<BreakPoint>{{1000, 100}, {2000, 50}}));
    // Too high a value goes to the range's upper end, here 13, and not back to the default of 0.
    EXPECT_EQ(Parameters[kParamBackSound].StartValue, 13);
    EXPECT_EQ(Parameters[kParamFreq].EndValue, 3000);
}

TEST_F(ProgramFiles, RefusesWhatIsNoRegularFileOrBeyondTheBoundsAndLeavesTheModel) {
    const std::string pipe = Path("pipe.snv"), big = Path("big.snv"), longName = Path("long.snv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        // The signature is valid, so size alone can be the reason for refusal. The temporary
        // stream is closed at the semicolon, before the next line stretches the file to one byte
        // over 64 MiB.
        std::ofstream(big, std::ios::binary) << FileBuilder{}.Str(kProgramSignature).bytes;
        std::filesystem::resize_file(big, (64u << 20) + 1); // sparse: takes no room
    }
    // The name comes before the oversized description, so the model stays untouched only if the
    // header is checked before any of it is stored.
    WriteBytes(longName, FileBuilder{}
                             .Str(kProgramSignature)
                             .Pair("Name", "kept out")
                             .Pair("Description", std::string(kLargestDescription + 1, 'x'))
                             .Str("DynamicBlock")
                             .U32(0)
                             .bytes);
    const struct {
        std::string path;
        ProgramFileError::Problem problem;
        const char* says;
    } cases[] = {
        {pipe, ProgramFileError::Problem::NotRegularFile, "not a regular file"},
        {"/dev/zero", ProgramFileError::Problem::NotRegularFile, "not a regular file"},
        {dir_.path().toStdString(), ProgramFileError::Problem::NotRegularFile, "not a regular file"},
        {big, ProgramFileError::Problem::TooLarge, "too large"},
        {longName, ProgramFileError::Problem::TooLarge, "the description is 65537 bytes long"},
    };
    for (const auto& c : cases) {
        NewProgram(app.Program);
        try {
            LoadProgram(app.Program, c.path); // a FIFO once waited here for ever
            ADD_FAILURE() << c.path << ": no error";
        } catch (const ProgramFileError& error) {
            // The kind of problem is checked as well as the text, so callers can tell the cases
            // apart without reading the message.
            EXPECT_EQ(error.WhatWentWrong(), c.problem) << c.path;
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        // Unlike a file cut off among its blocks, whose name is kept, a refused file leaves no
        // trace.
        EXPECT_EQ(CurrentProgram.Name, DefaultProgramName()) << c.path << ": nothing is taken in";
        EXPECT_EQ(CurrentProgram.FileName, "") << c.path;
    }
}

TEST_F(ProgramFiles, SavesUnderTheLongestNameTheFolderTakes) {
    // The temporary file's name once grew a 255-byte name past the limit.
    const std::string path = dir_.path().toStdString() + "/" + std::string(251, 'n') + ".snv";
    WriteBytes(path, "an older program");
    CurrentProgram.FileName = path;
    CurrentProgram.Name = Cp1251FromUtf8("the new one");
    SaveProgram(app.Program);
    // Clears the name just saved, so that finding it again proves it came from the file.
    NewProgram(app.Program);
    ASSERT_TRUE(LoadProgram(app.Program, path));
    EXPECT_EQ(CurrentProgram.Name, Cp1251FromUtf8("the new one"));

    // One byte over the limit; the save has to say so and leave the folder as it was.
    CurrentProgram.FileName = dir_.path().toStdString() + "/" + std::string(256, 'n');
    try {
        SaveProgram(app.Program);
        ADD_FAILURE() << "a name beyond the folder's limit was taken";
    } catch (const ProgramFileError& error) {
        EXPECT_NE(std::string(error.what()).find("the name is too long"), std::string::npos) << error.what();
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

} // namespace
