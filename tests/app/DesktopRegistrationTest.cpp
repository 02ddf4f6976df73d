// The per-user registration with the desktop: the files written, the Exec key read back
// by the Desktop Entry rules, the desktop's own tools and validators on the result.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "app/DesktopExec.h"
#include "app/DesktopRegistration.h"

using namespace sonavis;

namespace {

// SONAVIS_DATA_DIR has to be a string literal, since QStringLiteral takes nothing else. The tests
// compare the written files with the ones below this folder.
const QString kDataDir = QStringLiteral(SONAVIS_DATA_DIR);

// A file that cannot be opened gives the same empty result as an empty file, so a test that
// depends on the file being there has to check that separately.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Missing parent folders are made first, and an existing file is replaced. The function returns
// void because ASSERT_TRUE needs that; a failed open leaves this helper with the failure recorded,
// and the calling test goes on. The bytes are on disk on return, as the QFile closes when it goes
// out of scope.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Paths are relative to `root`, so they compare equal whatever the temporary folder is called.
// Hidden files count too, so a leftover dot file shows up; folders do not, and a missing or empty
// `root` gives an empty list.
QStringList FilesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so callers compare against sorted lists.
    files.sort();
    return files;
}

// An exitCode of -1 stands for a program that did not start, did not end in time or crashed, so a
// check for 0 fails in each of these cases.
struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program directly, without a shell, and waits up to two minutes for its end. An empty
// `env` means that the child inherits the test's own environment. On a failed start or a timeout
// the default result comes back, with both texts empty.
ProcessRun Execute(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(120000)) return run;
    // After a crash exitCode() holds no meaningful value, so the exit status is asked first.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The Exec key of a desktop entry turned into the command it starts, by freedesktop's
// desktop entry rules: the string escapes first, then the quoting rules, then the field
// codes (%f the file, %% a percent sign). Written apart from the code under test.
QStringList ExecCommand(const QByteArray& entry, const QString& file) {
    QString value;
    // The key has to start the line, so a TryExec line is not taken for it. If there were several
    // Exec lines the last would count.
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec=")) value = QString::fromUtf8(line.mid(5));
    // First pass, the string escapes. Four backslashes in the file become two here, and the
    // quoting pass below turns these two into one, so one backslash in a quoted path takes four in
    // the entry. A backslash at the very end has a null `next`, matches no escape and stays.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (value[i] != QLatin1Char('\\') || !QStringLiteral("sntr\\").contains(next)) {
            unescaped += value[i]; // not a string escape: left for the quoting rules
            continue;
        }
        // Steps over the escaped character as well, so that the second backslash of a pair does
        // not begin another escape.
        ++i;
        unescaped += next == QLatin1Char('s')   ? QChar(u' ')
                     : next == QLatin1Char('n') ? QChar(u'\n')
                     : next == QLatin1Char('t') ? QChar(u'\t')
                     : next == QLatin1Char('r') ? QChar(u'\r')
                                                : QChar(u'\\');
    }
    // Second pass, splitting at blanks outside quotes. `any` tells that an argument has begun,
    // which `current` alone cannot: a pair of quotes with nothing between them is an empty
    // argument, while two blanks in a row add none.
    QStringList arguments;
    QString current;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            // Inside quotes a backslash takes away the special meaning of a double quote,
            // backtick, dollar sign or backslash and disappears; before another character it
            // stands for itself.
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size() &&
                QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                current += unescaped[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (any) arguments << current;
            current.clear();
            any = false;
        } else if (c == QLatin1Char('"')) {
            // Opening a quote already counts as beginning an argument, even if the closing quote
            // follows at once.
            inQuotes = any = true;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (any) arguments << current;
    // Third pass, the field codes. It comes after the splitting so that blanks in `file` cannot
    // break it up: %f with "/tmp/a b.snv" stays one argument.
    for (QString& argument : arguments) {
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] == QLatin1Char('%') && i + 1 < argument.size()) {
                // A code other than %% and %f expands to nothing, so a single percent sign in a
                // path would swallow the character after it: "100% sure" comes back whole only
                // from "100%% sure".
                const QChar code = argument[++i];
                if (code == QLatin1Char('%')) expanded += QLatin1Char('%');
                if (code == QLatin1Char('f')) expanded += file;
            } else {
                expanded += argument[i];
            }
        }
        argument = expanded;
    }
    return arguments;
}

// Gives the full path found in $PATH, or an empty string when the tool is not installed; the tests
// skip their checks on that.
QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// GoogleTest makes a new fixture for each test, so each starts with an empty temporary folder,
// deleted with its contents when the fixture goes. It serves as the data folder itself or as a
// home folder with a data folder inside.
class DesktopRegistration : public ::testing::Test {
protected:
    QString Home() const { return home_.path(); }
    QTemporaryDir home_;
};

// Calls WriteDesktopFiles on one folder three times: into the empty folder, again with nothing
// different, and for another executable. `changed` has to be true, false and true.
TEST_F(DesktopRegistration, WritesExactlyItsFilesNamingTheRunningExecutable) {
    const QString executable = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(QFileInfo(executable).isAbsolute() && QFileInfo(executable).isExecutable());
    RegistrationResult result = WriteDesktopFiles(Home(), executable);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_TRUE(result.changed);

    // In sorted order, as FilesBelow returns them. A file that the registration comes to write has
    // to be added here at its sorted place.
    const QStringList expected = {
        QStringLiteral("applications/example.lorvant.Sonavis.desktop"),
        QStringLiteral("icons/hicolor/scalable/apps/example.lorvant.Sonavis.svg"),
        QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-sonavis-program.svg"),
        QStringLiteral("mime/packages/example.lorvant.Sonavis.xml"),
    };
    EXPECT_EQ(FilesBelow(Home()), expected);

    const QByteArray entry = Read(Home() + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"));
    // The file name holds a blank to show that the opened file arrives as one argument.
    EXPECT_EQ(ExecCommand(entry, QStringLiteral("/tmp/a b.snv")),
              QStringList({executable, QStringLiteral("/tmp/a b.snv")}));
    // Everything but Exec is the installed entry as it stands; a plain path needs no quotes.
    QByteArray installed = Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop"));
    // The path is put in unquoted and unescaped, so the comparison holds while the test program
    // itself lies in a folder whose name needs neither.
    installed.replace("Exec=sonavis %f", "Exec=" + executable.toUtf8() + " %f");
    EXPECT_EQ(entry, installed);
    EXPECT_EQ(Read(Home() + QStringLiteral("/mime/packages/example.lorvant.Sonavis.xml")),
              Read(kDataDir + QStringLiteral("/mime/example.lorvant.Sonavis.xml")));
    EXPECT_EQ(Read(Home() + QStringLiteral("/icons/hicolor/scalable/apps/example.lorvant.Sonavis.svg")),
              Read(kDataDir + QStringLiteral("/icons/example.lorvant.Sonavis.svg")));
    EXPECT_EQ(Read(Home() + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-sonavis-program.svg")),
              Read(kDataDir + QStringLiteral("/icons/application-x-sonavis-program.svg")));

    // The next start finds everything in place; a start from elsewhere rewrites the entry.
    result = WriteDesktopFiles(Home(), executable);
    EXPECT_FALSE(result.changed);
    result = WriteDesktopFiles(Home(), QStringLiteral("/opt/sonavis/bin/sonavis"));
    EXPECT_TRUE(result.changed);
    // With no file given, %f leaves an empty second argument; the first is the program.
    EXPECT_EQ(ExecCommand(Read(Home() + QStringLiteral("/applications/example.lorvant.Sonavis.desktop")), {}).first(),
              QStringLiteral("/opt/sonavis/bin/sonavis"));
}

// A program folder whose path holds characters the Exec rules treat specially: the
// written entry still starts that very program with the opened file.
TEST_F(DesktopRegistration, AnExecutablePathWithSpecialCharactersStillLaunches) {
    // Each name tries another part of the Exec rules: blanks, both kinds of quote, percent signs,
    // characters that need a backslash, reserved shell characters and letters outside ASCII. The
    // last name has a percent sign but no blank, so its path must come out unquoted with the
    // percent sign still escaped.
    const QString folders[] = {
        QStringLiteral("with blank"),
        QStringLiteral("O'Brien \"quoted\""),
        QStringLiteral("100% sure"),
        QStringLiteral("back\\slash $HOME `x`"),
        QStringLiteral("Сонавис; & | > < ~ * ? # ( )"),
        QStringLiteral("plain-100%-Сонавис"),
    };
    const QString file = Home() + QStringLiteral("/my program.snv");
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString executable = Home() + QLatin1Char('/') + folder + QStringLiteral("/sonavis");
        const QString record = Home() + QStringLiteral("/started-with");
        // Without this, a program that failed to start would leave the record of the round before,
        // which holds the same file name, and the check on it would pass.
        QFile::remove(record);
        // The script stores its first argument with no newline added, so the record can be
        // compared with the file name as it is.
        Write(executable, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.toUtf8() + "\"\n");
        // A newly written file is not executable, and the launch below would fail without the
        // owner's execute permission.
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A data folder for each name, so that the entry is written anew each time. The hash
        // stands in for the name to keep its special characters out of this path.
        const QString dataHome = Home() + QStringLiteral("/data-") + QString::number(qHash(folder));
        ASSERT_TRUE(WriteDesktopFiles(dataHome, executable).error.isEmpty());
        const QString entryPath = dataHome + QStringLiteral("/applications/example.lorvant.Sonavis.desktop");
        const QStringList command = ExecCommand(Read(entryPath), file);
        ASSERT_EQ(command, QStringList({executable, file}));
        // The program's own reading of the Exec key has to agree with the separate decoder above.
        EXPECT_EQ(ExecProgram(Read(entryPath)), executable);
        // Quoted only when the path needs it.
        EXPECT_EQ(Read(entryPath).contains("Exec=\""), folder.contains(QLatin1Char(' ')));
        // Starts the decoded command without a shell, so nothing expands or splits the arguments a
        // second time, and waits for its end, so the record is complete when it is read.
        EXPECT_EQ(QProcess::execute(command.first(), command.mid(1)), 0);
        EXPECT_EQ(QString::fromUtf8(Read(record)), file);

        if (Tool("desktop-file-validate").isEmpty()) continue;
        const ProcessRun validated = Execute(Tool("desktop-file-validate"), {entryPath});
        EXPECT_EQ(validated.exitCode, 0) << validated.out.toStdString() << validated.err.toStdString();
        // Silence is asked for besides exit code 0, so that a mere warning or hint fails the test
        // too.
        EXPECT_TRUE((validated.out + validated.err).isEmpty()) << (validated.out + validated.err).toStdString();
    }
}

// The data folder is placed below a regular file, where no folder can be made. This fails for root
// as well, which taking away write permission would not ensure.
TEST_F(DesktopRegistration, AnUnwritableFolderIsSaidOnceOnStandardError) {
    Write(Home() + QStringLiteral("/plain-file"), "not a folder");
    const QString dataHome = Home() + QStringLiteral("/plain-file/share");
    const RegistrationResult result = WriteDesktopFiles(dataHome, QStringLiteral("/usr/bin/sonavis"));
    EXPECT_TRUE(result.error.contains(dataHome)) << result.error.toStdString();

    // The environment belongs to the whole test process, so the old value is put back before the
    // checks. Use no ASSERT between the change and the restoring: it would return early and leave
    // later tests with the changed folder.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    testing::internal::CaptureStderr();
    RegisterWithDesktop();
    const std::string said = testing::internal::GetCapturedStderr();
    qputenv("XDG_DATA_HOME", saved);
    // One newline means one message for the whole registration, not one for each file that could
    // not be written.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sonavis:"), std::string::npos) << said;
}

// Covers an absolute value, whose trailing slash is dropped, a relative one and an unset one. The
// test does not create /srv/data, as the path is all it looks at.
TEST_F(DesktopRegistration, UserDataHomeFollowsTheBaseDirectoryRules) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/data/");
    EXPECT_EQ(UserDataHome(), QStringLiteral("/srv/data"));
    qputenv("XDG_DATA_HOME", "relative/data"); // a relative value is ignored
    EXPECT_EQ(UserDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    qputenv("XDG_DATA_HOME", saved);
}

// The desktop's tools, in a private data folder: program files are known by their name
// and by their signature, and Sonavis is the application that opens them.
TEST_F(DesktopRegistration, TheDesktopKnowsProgramFilesAndTheirApplication) {
    if (Tool("xdg-mime").isEmpty() || Tool("update-mime-database").isEmpty() ||
        Tool("update-desktop-database").isEmpty() || Tool("mimetype").isEmpty())
        GTEST_SKIP() << "xdg-utils, shared-mime-info, desktop-file-utils or libfile-mimeinfo-perl not installed "
                        "(scripts/install-deps.sh installs them)";
    ASSERT_TRUE(
        WriteDesktopFiles(Home() + QStringLiteral("/share"), QStringLiteral("/usr/bin/sonavis")).error.isEmpty());
    const std::vector<Command> refresh = DatabaseRefreshCommands(Home() + QStringLiteral("/share"));
    // Asserted before the loop, because an empty list would pass the loop without building the
    // databases that the queries below read.
    ASSERT_EQ(refresh.size(), 2u);
    for (const Command& command : refresh) {
        const ProcessRun run = Execute(command.program, command.arguments);
        EXPECT_EQ(run.exitCode, 0) << command.program.toStdString() << ": " << run.err.toStdString();
    }

    // Starts from the real environment so that the tools still find $PATH, then moves the data and
    // configuration folders into the temporary one, which keeps the user's own file associations
    // out of the answers.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), Home() + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic")); // the tools of no desktop
    // 31 characters long, which is the 0x1f at the start of the first two files; "short-signature"
    // drops the final slash and starts with 0x1e, 30. In the same way 0x04 stands before the four
    // letters of "Name". A change to this text has to change those bytes too.
    const QByteArray signature = "http://www.lorvant.example/snv/";
    // The first file can be known by name or by contents, "evening" and "short-signature" by
    // contents alone, and "empty.snv" by its name alone. "notes" guards against a rule that
    // matches too much. The byte arrays are given explicit lengths because the literals contain
    // zero bytes, at which a plain conversion would stop.
    const struct {
        const char* name;
        QByteArray contents;
        const char* type;
    } files[] = {
        {"evening.snv", QByteArray("\x1f\0\0\0", 4) + signature + QByteArray("\x04\0\0\0Name", 8),
         "application/x-sonavis-program"},
        {"evening", QByteArray("\x1f\0\0\0", 4) + signature + QByteArray("\x04\0\0\0Name", 8),
         "application/x-sonavis-program"},
        {"short-signature", QByteArray("\x1e\0\0\0", 4) + signature.chopped(1) + QByteArray("\x04\0\0\0Name", 8),
         "application/x-sonavis-program"},
        {"empty.snv", QByteArray(), "application/x-sonavis-program"},
        {"notes", QByteArray("a plain text\n"), "text/plain"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = Home() + QStringLiteral("/files/") + QString::fromLatin1(f.name);
        Write(path, f.contents);
        const ProcessRun query =
            Execute(Tool("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path}, env);
        EXPECT_EQ(query.out.trimmed(), QString::fromLatin1(f.type)) << query.err.toStdString();
    }
    // Asks which entry opens the type, whereas the loop above asked for the type of a file.
    const ProcessRun application =
        Execute(Tool("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kProgramMimeType)}, env);
    EXPECT_EQ(application.out.trimmed(), QStringLiteral("example.lorvant.Sonavis.desktop"));
}

TEST_F(DesktopRegistration, TheFreedesktopFilesPassTheirValidators) {
    // The arguments name the files of the source data folder, except for update-mime-database,
    // which takes a whole MIME folder and so works on a copy.
    const struct {
        const char* tool;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate", {kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop")}},
        {"appstreamcli",
         {QStringLiteral("validate"), QStringLiteral("--no-net"),
          kDataDir + QStringLiteral("/metainfo/example.lorvant.Sonavis.metainfo.xml")}},
        {"update-mime-database", {Home() + QStringLiteral("/mime")}},
    };
    // The copy has to be in place before the loop, as update-mime-database reads the packages
    // folder below the one it is given.
    Write(Home() + QStringLiteral("/mime/packages/example.lorvant.Sonavis.xml"),
          Read(kDataDir + QStringLiteral("/mime/example.lorvant.Sonavis.xml")));
    for (const auto& check : checks) {
        SCOPED_TRACE(check.tool);
        const QString tool = Tool(check.tool);
        // A missing tool leaves out its own check and no more; the other validators still run.
        if (tool.isEmpty()) {
            std::fprintf(stderr, "%s is not installed: skipped (scripts/install-deps.sh installs it)\n", check.tool);
            continue;
        }
        // A data folder in the search path, so that update-mime-database says nothing about it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), Home());
        const ProcessRun run = Execute(tool, check.arguments, env);
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        // appstreamcli reports its informational notes on standard output even on success.
        if (QLatin1String(check.tool) != QLatin1String("appstreamcli"))
            EXPECT_TRUE((run.out + run.err).isEmpty()) << (run.out + run.err).toStdString();
        else
            EXPECT_FALSE(run.out.contains(QStringLiteral("W: ")) || run.out.contains(QStringLiteral("E: ")))
                << run.out.toStdString();
    }
}

// The range takes in the Cyrillic and Cyrillic Supplement blocks of Unicode. One letter is enough,
// so a Russian text may hold the name Sonavis in Latin letters, while an English text fails on a
// single stray Cyrillic letter.
bool HasCyrillic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F) return true;
    return false;
}

// The texts of the XML elements named `element`, each with its xml:lang ("" untranslated).
std::vector<std::pair<QString, QString>> TextsByLanguage(const QByteArray& xml, const QString& element) {
    std::vector<std::pair<QString, QString>> texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) {
            const QString language = reader.attributes().value(QStringLiteral("xml:lang")).toString();
            // Reads up to the element's end tag. Markup nested inside the element is an error to
            // readElementText, which the check after the loop reports. simplified() takes out the
            // line breaks and indentation of the XML, so a text of blanks alone counts as empty.
            texts.emplace_back(language, reader.readElementText().simplified());
        }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// What a desktop shows of the program, in English untranslated and in Russian for Russian
// desktops: each text once in each, and in its own language's letters.
TEST_F(DesktopRegistration, TheFreedesktopFilesSpeakEnglishAndRussian) {
    const QByteArray entry = Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop"));
    ASSERT_FALSE(entry.isEmpty());
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
        SCOPED_TRACE(key);
        QStringList english;
        QStringList russian;
        for (const QByteArray& line : entry.split('\n')) {
            // The match is at the start of the line, so a GenericName line is not counted for
            // Name. The offset skips the key and "="; for Russian it skips the five characters of
            // "[ru]=", so "Name[ru]=" gives 4 + 5 = 9.
            if (line.startsWith(QByteArray(key) + '=')) english << QString::fromUtf8(line.mid(qstrlen(key) + 1));
            if (line.startsWith(QByteArray(key) + "[ru]=")) russian << QString::fromUtf8(line.mid(qstrlen(key) + 5));
        }
        // Exactly one line for each language: none would make the [0] below invalid, and two would
        // make the key ambiguous.
        ASSERT_EQ(english.size(), 1);
        ASSERT_EQ(russian.size(), 1);
        EXPECT_FALSE(english[0].isEmpty());
        EXPECT_FALSE(HasCyrillic(english[0])) << english[0].toStdString();
        EXPECT_TRUE(HasCyrillic(russian[0])) << russian[0].toStdString();
    }
    // The newlines on both sides pin the whole line, so neither GenericName nor a longer name can
    // satisfy it.
    EXPECT_TRUE(entry.contains("\nName=Sonavis\n"));

    const struct {
        const char* file;
        const char* element;
    } texts[] = {
        {"/mime/example.lorvant.Sonavis.xml", "comment"},
        {"/metainfo/example.lorvant.Sonavis.metainfo.xml", "name"},
        {"/metainfo/example.lorvant.Sonavis.metainfo.xml", "summary"},
        {"/metainfo/example.lorvant.Sonavis.metainfo.xml", "p"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(std::string(t.file) + " <" + t.element + ">");
        const auto found =
            TextsByLanguage(Read(kDataDir + QString::fromLatin1(t.file)), QString::fromLatin1(t.element));
        int english = 0;
        int russian = 0;
        // An element counts as English when it has no xml:lang of its own; any other has to be
        // "ru".
        for (const auto& [language, text] : found) {
            EXPECT_FALSE(text.isEmpty());
            if (language.isEmpty()) {
                ++english;
                EXPECT_FALSE(HasCyrillic(text)) << text.toStdString();
            } else {
                ++russian;
                EXPECT_EQ(language, QStringLiteral("ru"));
                EXPECT_TRUE(HasCyrillic(text)) << text.toStdString();
            }
        }
        // Needed besides the equal counts, since a file without the element would have 0 of each
        // and pass.
        EXPECT_GE(english, 1);
        EXPECT_EQ(russian, english);
    }
}

// A stand-in for the program at `path`: it writes the file it was asked to open to
// `record`.
void WriteStandIn(const QString& path, const QString& record) {
    // The argument is written without a newline, so that Read(record) equals the file name
    // exactly.
    Write(path, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.toUtf8() + "\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The desktop's tools answer from the built databases, so this has to follow each change to the
// files below `dataHome` before a query. A failing command is reported and the next one still
// runs.
void RefreshDatabases(const QString& dataHome) {
    for (const Command& command : DatabaseRefreshCommands(dataHome)) {
        const ProcessRun run = Execute(command.program, command.arguments);
        EXPECT_EQ(run.exitCode, 0) << command.program.toStdString() << ": " << run.err.toStdString();
    }
}

bool HasDesktopTools() {
    return !Tool("xdg-open").isEmpty() && !Tool("xdg-mime").isEmpty() && !Tool("update-mime-database").isEmpty() &&
           !Tool("update-desktop-database").isEmpty() && !Tool("mimetype").isEmpty();
}

// xdg-utils outside any desktop environment: nothing it reads names one, and no
// session bus or flatpak folder to find.
QProcessEnvironment NoDesktopEnvironment(const QString& home, const QString& dataHome, const QString& dataDirs) {
    // `dataHome` holds the per-user files and `dataDirs` the system's; a test passes a private
    // folder for the second to hide what the machine has installed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "DESKTOP", "DESKTOP_SESSION", "LXQT_SESSION_CONFIG", "BROWSER"})
        env.remove(QString::fromLatin1(name));
    // No socket is made at this path, so a tool that tries the session bus cannot reach the one of
    // the user running the tests.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // xdg-open looks for a program only where there is a display to show it on.
    if (env.value(QStringLiteral("DISPLAY")).isEmpty()) env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    // Makes xdg-open say on standard error which desktop it chose, the line that the xdg-open test
    // looks for.
    env.insert(QStringLiteral("XDG_UTILS_DEBUG_LEVEL"), QStringLiteral("2"));
    return env;
}

TEST_F(DesktopRegistration, XdgOpenOutsideADesktopEnvironmentStartsItWithTheFile) {
    if (!HasDesktopTools())
        GTEST_SKIP() << "xdg-utils, shared-mime-info, desktop-file-utils or libfile-mimeinfo-perl not installed "
                        "(scripts/install-deps.sh installs them)";
    const QString dataHome = Home() + QStringLiteral("/share");
    const QString record = Home() + QStringLiteral("/started-with");
    const QString executable = Home() + QStringLiteral("/build/sonavis");
    WriteStandIn(executable, record);
    ASSERT_TRUE(WriteDesktopFiles(dataHome, executable).error.isEmpty());
    RefreshDatabases(dataHome);

    const QByteArray signature = "http://www.lorvant.example/snv/";
    const QString file = Home() + QStringLiteral("/files/evening session.snv");
    // 0x0c is 12, the number of letters in "DynamicBlock", and the explicit length is 4 + 12 + 4 =
    // 20 bytes, zeros included.
    Write(file, QByteArray("\x1f\0\0\0", 4) + signature + QByteArray("\x0c\0\0\0DynamicBlock\0\0\0\0", 20));
    const ProcessRun open =
        Execute(Tool("xdg-open"), {file}, NoDesktopEnvironment(Home(), dataHome, QStringLiteral("/usr/share")));
    // Shows that the run took the path without a desktop environment; otherwise the file could
    // have been opened by the desktop's own opener and the test would say nothing about this case.
    EXPECT_TRUE(open.err.contains(QStringLiteral("Selected DE generic"))) << open.err.toStdString();
    EXPECT_EQ(open.exitCode, 0) << open.err.toStdString();
    // Read as soon as xdg-open returns, so the check relies on the program having ended by then.
    EXPECT_EQ(QString::fromUtf8(Read(record)), file);
}

// Per-user files that earlier starts left, and what a start of the installed program
// does with them.
TEST_F(DesktopRegistration, AnInstalledProgramWritesNoPerUserFilesAndTakesStaleOnesAway) {
    const QString system = Home() + QStringLiteral("/usr/share");
    const QString installed = Home() + QStringLiteral("/usr/bin/sonavis");
    const QString build = Home() + QStringLiteral("/build/sonavis");
    WriteStandIn(installed, Home() + QStringLiteral("/record"));
    WriteStandIn(build, Home() + QStringLiteral("/record"));
    // The package's entry names the program as a launcher finds it in $PATH.
    Write(system + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"),
          Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop")));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFileInfo(installed).path().toUtf8() + ':' + savedPath);

    // A folder without the entry is passed over and the search goes on to the next.
    EXPECT_EQ(InstalledEntryFor(installed, {Home() + QStringLiteral("/elsewhere"), system}),
              system + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"));
    // The build has the same file name, but the entry's command leads through $PATH to the
    // installed one, so the entry does not count as the build's.
    EXPECT_EQ(InstalledEntryFor(build, {system}), QString());

    const QString entry = QStringLiteral("applications/example.lorvant.Sonavis.desktop");
    const QStringList everything = RegisteredFiles();
    // `before` prepares a data folder as an earlier start left it, and `after` lists what may
    // remain. Copies go when their entry starts the installed program, starts one that no longer
    // exists, or is missing. They stay, all of them, when the entry starts another program that
    // still exists or when the user has edited it.
    const struct {
        const char* what;
        std::function<void(const QString&)> before;
        QStringList after;
    } cases[] = {
        {"nothing there before", [](const QString&) {}, {}},
        {"copies for the installed program",
         [&](const QString& dataHome) { WriteDesktopFiles(dataHome, installed); },
         {}},
        {"copies with the executable quoted, as an earlier release wrote them",
         [&](const QString& dataHome) {
             // Written in the present form first and then quoted, so that the entry differs in
             // nothing but the quotes; it still has to be recognised as a copy and removed.
             WriteDesktopFiles(dataHome, installed);
             QByteArray text = Read(dataHome + QLatin1Char('/') + entry);
             text.replace("Exec=" + installed.toUtf8(), "Exec=\"" + installed.toUtf8() + "\"");
             Write(dataHome + QLatin1Char('/') + entry, text);
         },
         {}},
        {"copies for a build folder since deleted",
         [&](const QString& dataHome) { WriteDesktopFiles(dataHome, Home() + QStringLiteral("/gone/sonavis")); },
         {}},
        {"the MIME package and icons alone",
         [&](const QString& dataHome) {
             WriteDesktopFiles(dataHome, installed);
             QFile::remove(dataHome + QLatin1Char('/') + entry);
         },
         {}},
        {"copies for a build folder still there", [&](const QString& dataHome) { WriteDesktopFiles(dataHome, build); },
         everything},
        {"the user's own entry for the installed program",
         [&](const QString& dataHome) {
             // One edited line makes the entry the user's own, and the MIME package and icons have
             // to stay with it although Exec names the installed program.
             WriteDesktopFiles(dataHome, installed);
             QByteArray text = Read(dataHome + QLatin1Char('/') + entry);
             text.replace("Name=Sonavis", "Name=My Sonavis");
             Write(dataHome + QLatin1Char('/') + entry, text);
         },
         everything},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case (home-1, home-2 and so on), so that no case sees the files of
        // another.
        const QString dataHome = Home() + QStringLiteral("/home-%1").arg(++n);
        c.before(dataHome);
        const RegistrationResult result = RegisterDesktopFiles(dataHome, installed, {system});
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        QStringList expected = c.after;
        expected.sort();
        // Compares files only, so empty folders left behind by the removal are accepted.
        EXPECT_EQ(FilesBelow(dataHome), expected);
    }
    // The checks since the change of $PATH are EXPECTs, which let the test run on to this line
    // even when one fails. An ASSERT among them would leave the changed path to later tests.
    qputenv("PATH", savedPath);
}

// The package's life as a user meets it: an earlier start left per-user copies; the
// installed program starts, then the package is purged. Nothing below the user's data
// folder names Sonavis any more, and no program opens its files.
TEST_F(DesktopRegistration, InstallStartAndPurgeLeaveNothingThatNamesIt) {
    if (!HasDesktopTools())
        GTEST_SKIP() << "xdg-utils, shared-mime-info, desktop-file-utils or libfile-mimeinfo-perl not installed "
                        "(scripts/install-deps.sh installs them)";
    const QString system = Home() + QStringLiteral("/usr/share");
    const QString installed = Home() + QStringLiteral("/usr/bin/sonavis");
    const QString dataHome = Home() + QStringLiteral("/share");
    WriteStandIn(installed, Home() + QStringLiteral("/record"));
    // What the package installs, as far as this test needs it: the entry and the MIME package,
    // without the icons.
    const QStringList packaged = {
        QStringLiteral("applications/example.lorvant.Sonavis.desktop"),
        QStringLiteral("mime/packages/example.lorvant.Sonavis.xml"),
    };
    Write(system + QLatin1Char('/') + packaged[0],
          Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop")));
    Write(system + QLatin1Char('/') + packaged[1],
          Read(kDataDir + QStringLiteral("/mime/example.lorvant.Sonavis.xml")));
    RefreshDatabases(system);
    ASSERT_TRUE(WriteDesktopFiles(dataHome, installed).error.isEmpty()); // as earlier releases did
    RefreshDatabases(dataHome);

    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFileInfo(installed).path().toUtf8() + ':' + savedPath);
    const RegistrationResult start = RegisterDesktopFiles(dataHome, installed, {system});
    qputenv("PATH", savedPath);
    EXPECT_TRUE(start.error.isEmpty()) << start.error.toStdString();
    // Taking files away counts as a change, just as writing them does.
    EXPECT_TRUE(start.changed);
    // The databases built from the old copies still name the program and its file type; building
    // them again clears that.
    RefreshDatabases(dataHome);

    // The purge: the package's files and its databases' entries go.
    QFile::remove(installed);
    for (const QString& file : packaged)
        QFile::remove(system + QLatin1Char('/') + file);
    RefreshDatabases(system);

    // Looks through whatever is left, the rebuilt databases included, and checks both paths and
    // contents. Letter case is ignored because the name occurs as "Sonavis" in the entry's name
    // and as "sonavis" in the MIME type.
    QDirIterator it(dataHome, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(path.contains(QStringLiteral("sonavis"), Qt::CaseInsensitive)) << path.toStdString();
        EXPECT_FALSE(Read(path).toLower().contains("sonavis")) << path.toStdString();
    }
    // The private system folder is the only one in XDG_DATA_DIRS, so a Sonavis installed on the
    // machine itself cannot answer the query.
    const ProcessRun application = Execute(
        Tool("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kProgramMimeType)},
        NoDesktopEnvironment(Home(), dataHome, system));
    EXPECT_EQ(application.out.trimmed(), QString()) << application.err.toStdString();
}

// The start-up step itself, run from a program that an installed entry starts.
TEST_F(DesktopRegistration, TheInstalledProgramsStartWritesNothing) {
    const QString system = Home() + QStringLiteral("/system");
    const QString dataHome = Home() + QStringLiteral("/share");
    QByteArray entry = Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop"));
    // The entry has to start the program that is running, which here is the test executable,
    // because RegisterWithDesktop takes no path from its caller.
    entry.replace("Exec=sonavis", "Exec=" + QCoreApplication::applicationFilePath().toUtf8());
    Write(system + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"), entry);
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME"), savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    qputenv("XDG_DATA_DIRS", system.toUtf8());
    RegisterWithDesktop();
    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);
    // Not even the data folder may have been created, which is stricter than finding no files in
    // it.
    EXPECT_FALSE(QFileInfo::exists(dataHome));
}

} // namespace
