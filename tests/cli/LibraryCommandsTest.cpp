/*
 * Runs the tool's library, import and info commands and checks exit codes, messages and the files
 * left behind. The fixture gives each test a temporary directory of its own. What library or
 * import writes with -o is checked by passing the same path to info and reading its text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "CliRunner.h"

namespace {

class LibraryCommands : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    void Write(const char* name, const char* text) const {
        QFile file(Path(name));
        // A fatal failure here returns from Write alone; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
};

TEST_F(LibraryCommands, ListsAndWritesOutTheLibrary) {
    const CliResult list = RunCli({QStringLiteral("library")});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // rfind with position 0 can match only at the start, so "sleep " must open the whole listing.
    EXPECT_EQ(list.out.rfind("sleep ", 0), 0u) << list.out;
    // In English, as everything the tool says; the Russian name still finds the program.
    EXPECT_NE(list.out.find("30:00  Falling asleep — falling asleep\n"), std::string::npos) << list.out;

    const QString snv = Path("sleep.snv");
    ASSERT_EQ(RunCli({QStringLiteral("library"), QStringLiteral("Засыпание"), QStringLiteral("-o"), snv}).exitCode, 0);
    const CliResult info = RunCli({QStringLiteral("info"), snv});
    EXPECT_NE(info.out.find("Name:         Falling asleep"), std::string::npos) << info.out;
    // The path already holds the file from the Russian name, so this also covers writing over an
    // existing file.
    EXPECT_EQ(RunCli({QStringLiteral("library"), QStringLiteral("Falling asleep"), QStringLiteral("-o"), snv}).exitCode,
              0);

    const CliResult wrong = RunCli({QStringLiteral("library"), QStringLiteral("slep"), QStringLiteral("-o"), snv});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("did you mean 'sleep'?"), std::string::npos) << wrong.err;
}

TEST_F(LibraryCommands, ImportWritesTheProgramAndReportsWhatItLeftOut) {
    // The -SE line and the spin voice are both left out, yet the exit code stays 0: what is
    // dropped is reported on stderr.
    Write("night.sbg", "-SE\na: 200+4/50 spin:300+4/10\nNOW a\n+00:10 a\n");
    const QString out = Path("night.snv");
    const CliResult result = RunCli({QStringLiteral("import"), Path("night.sbg"), QStringLiteral("-o"), out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // In English, as everything the tool says.
    EXPECT_NE(result.err.find("night.sbg: Line 1: the options “-SE…” are not imported\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("the spinning sound “spin:300+4/10”"), std::string::npos) << result.err;
    const CliResult info = RunCli({QStringLiteral("info"), out});
    EXPECT_NE(info.out.find("Name:         night"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Length:       1200 s"), std::string::npos) << info.out;

    // Neither element is closed, so reading fails, and the failed import must leave no output
    // file.
    Write("bad.gnaural", "<schedule>\n<voice>\n");
    const QString none = Path("none.snv");
    const CliResult bad = RunCli({QStringLiteral("import"), Path("bad.gnaural"), QStringLiteral("-o"), none});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad.gnaural: Line "), std::string::npos) << bad.err;
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace
