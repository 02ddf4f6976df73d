// What a user of any command line program expects of sonavis-cli: a version, help that
// names the choices, one line for an error with the command's name, no noise from the
// toolkit, and completion that works however the shell loads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include "CliRunner.h"

namespace {

// Does the work of RunCli with an environment chosen by the caller, without touching that of the
// test process. When the program cannot start or runs past 60 s, the result keeps its initial -1
// and empty texts, and the QProcess destructor kills what still runs.
CliResult RunCliIn(const QProcessEnvironment& env, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(SONAVIS_CLI), arguments);
    // The child sees the end of its input at once instead of waiting for someone to type.
    process.closeWriteChannel();
    CliResult result;
    if (!process.waitForFinished(60000)) return result;
    // After a crash exitCode() means nothing, so -1 stands in and cannot be taken for an ordinary
    // exit.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

// Counts line ends, not lines begun: a message without a final newline counts as 0, so a count of
// 1 also asks for that newline.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliConventions : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// The output is compared whole, so anything printed beside the version fails. SONAVIS_VERSION must
// be a string literal, because it is joined to its neighbours at compile time.
TEST_F(CliConventions, SaysItsVersion) {
    const CliResult result = RunCli({QStringLiteral("--version")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "sonavis-cli " SONAVIS_VERSION "\n");
    EXPECT_NE(RunCli({QStringLiteral("--help")}).out.find("--version"), std::string::npos);
}

TEST_F(CliConventions, TheBackgroundsHelpNamesEverySound) {
    // Number and name are looked for as one text, which ties each sound to the number a user has
    // to type. The numbers run from 0 to 13 without a 1.
    const char* const sounds[] = {
        "0. None",           "2. White noise", "3. Pink noise",    "4. Brown noise",   "5. Birds",
        "6. Tropical birds", "7. Seagulls",    "8. Brook",         "9. Rushing river", "10. Wind",
        "11. Heavy rain",    "12. Thunder",    "13. Night sounds",
    };
    for (const char* command : {"render", "play"}) {
        const CliResult help = RunCli({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        for (const char* sound : sounds)
            EXPECT_NE(help.out.find(sound), std::string::npos) << command << ": " << sound << "\n" << help.out;
    }
}

// The cases cover a sound server that is not there, a missing file, a file that is no program and
// a missing length. Each must end with 1 and a single line on standard error that starts with the
// program and the command.
TEST_F(CliConventions, AnErrorIsOneLineNamingTheCommand) {
    QFile text(Path("notes.snv"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("0123456789");
    text.close();
    // A changed copy passed to the child alone; the variables of the test process stay as they
    // were.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Path("no-server"));
    const struct {
        const char* command;
        QStringList arguments;
    } cases[] = {
        {"play", {QStringLiteral("play"), QStringLiteral("--seconds"), QStringLiteral("5")}},
        {"play",
         {QStringLiteral("play"), QStringLiteral("--seconds"), QStringLiteral("5"), QStringLiteral("--background"),
          QStringLiteral("3")}},
        {"devices", {QStringLiteral("devices")}},
        {"info", {QStringLiteral("info"), Path("none.snv")}},
        {"info", {QStringLiteral("info"), Path("notes.snv")}},
        {"render", {QStringLiteral("render"), QStringLiteral("-o"), Path("x.wav")}},
        {"plot", {QStringLiteral("plot"), Path("notes.snv"), QStringLiteral("-o"), Path("x.png")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliResult result = RunCliIn(env, c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(Lines(result.err), 1u) << result.err;
        // rfind with position 0 can match only at the very start, so this asks for a prefix such
        // as "sonavis-cli play: " and not merely for its presence.
        EXPECT_EQ(result.err.rfind(std::string("sonavis-cli ") + c.command + ": ", 0), 0u) << result.err;
    }
}

// A plain terminal, or su, leaves XDG_RUNTIME_DIR unset; plot still says nothing.
TEST_F(CliConventions, PlotSaysNothingOnAPlainTerminal) {
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), Path("p.snv")}).exitCode, 0);
    // Without DISPLAY and WAYLAND_DISPLAY there is no display server to connect to, so the picture
    // has to be drawn without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const CliResult plot = RunCliIn(env, {QStringLiteral("plot"), Path("p.snv"), QStringLiteral("-o"), Path("p.png")});
    EXPECT_EQ(plot.exitCode, 0) << plot.err;
    // Standard error must be empty even on success: a warning from the toolkit would be caught
    // here although the exit code is 0.
    EXPECT_EQ(plot.err, "");
    EXPECT_TRUE(QFile::exists(Path("p.png")));
}

// The completion file sourced by itself in a shell without the bash-completion package.
TEST_F(CliConventions, CompletionWorksSourcedAlone) {
    // One file of each kind, so that a completion has names to leave out as well as to offer: info
    // must list a.snv and none of the other three, and b.txt is offered in no case.
    for (const char* name : {"a.snv", "b.txt", "c.flac", "d.png"}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(dir_.path()).mkdir(QStringLiteral("folder"));
    const struct {
        const char* line; // what is typed before the word completed (empty)
        const char* offers;
    } cases[] = {
        {"sonavis-cli", "convert devices import info library new play plot render"},
        {"sonavis-cli info", "a.snv folder"},
        {"sonavis-cli plot a.snv -o", "d.png folder"},
        {"sonavis-cli render --background", "0 10 11 12 13 2 3 4 5 6 7 8 9 c.flac folder"},
        {"sonavis-cli render -o", "c.flac folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Rebuilds by hand what bash sets up before it calls a completion function. "sonavis-cli
        // info" becomes COMP_WORDS=(sonavis-cli info '') with COMP_CWORD=2, the empty last word
        // being the one to complete. Options are filtered out of the replies and the rest sorted
        // as text, which is why 10 to 13 stand before 2 in the expected list.
        const QString script =
            QStringLiteral("source '%1' && read -ra COMP_WORDS <<< '%2' && COMP_WORDS+=('') && "
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _sonavis_cli; "
                           "printf '%s\\n' \"${COMPREPLY[@]}\" | grep -v -- '^--' | sort | tr '\\n' ' '")
                .arg(QStringLiteral(SONAVIS_COMPLETION), QString::fromUtf8(c.line));
        QProcess bash;
        // The completion offers names relative to the current folder, so bash has to run where the
        // sample files are.
        bash.setWorkingDirectory(dir_.path());
        // Keeps the user's own startup files out, since they could load the helper functions that
        // the completion must do without.
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"), script});
        ASSERT_TRUE(bash.waitForFinished(30000));
        // A call to a function that is not defined makes bash write "command not found" here, even
        // if some words are still offered.
        EXPECT_EQ(bash.readAllStandardError().toStdString(), "");
        EXPECT_EQ(bash.readAllStandardOutput().trimmed().toStdString(), c.offers);
    }
}

// The manual page follows the commands: each command and each option its help lists.
TEST_F(CliConventions, TheManualPageNamesEveryCommandAndOption) {
    QFile page(QStringLiteral(SONAVIS_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(page.readAll());
    // Takes the long name where a help line has both: "  -x, --example" gives "--example", while a
    // line with only "  -o" gives "-o". Exactly two leading spaces are needed, so usage text and
    // wrapped descriptions are passed over.
    const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--?[a-z][a-z-]*)"));
    for (const char* command : {"info", "new", "convert", "render", "play", "devices", "plot", "library", "import"}) {
        // Finds a line that begins with .B or .BI and then the command, with or without an opening
        // quote. The word boundary keeps a longer word that merely starts with the name from
        // counting, and the multiline option lets ^ match at each line of the page.
        const QRegularExpression heading(QStringLiteral("^\\.BI? \"?%1\\b").arg(QString::fromLatin1(command)),
                                         QRegularExpression::MultilineOption);
        EXPECT_TRUE(man.contains(heading)) << command;
        const CliResult help = RunCli({QString::fromLatin1(command), QStringLiteral("--help")});
        for (const QString& line : QString::fromStdString(help.out).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = option.match(line);
            if (!match.hasMatch() || match.captured(1) == QLatin1String("--help")) continue;
            // Manual pages write an option's hyphen as \-, so "--bg-volume" has to be looked up as
            // "\-\-bg\-volume".
            const QString written = QString(match.captured(1)).replace(QLatin1Char('-'), QStringLiteral("\\-"));
            EXPECT_TRUE(man.contains(written)) << command << " " << match.captured(1).toStdString();
        }
    }
}

} // namespace
