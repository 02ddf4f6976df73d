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

#include <cstdlib>

#include "app/DesktopRegistration.h"

using namespace sonavis;

namespace {

const QString kDataDir = QStringLiteral(SONAVIS_DATA_DIR);

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList FilesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessRun Execute(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(120000)) return run;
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
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec=")) value = QString::fromUtf8(line.mid(5));
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (value[i] != QLatin1Char('\\') || !QStringLiteral("sntr\\").contains(next)) {
            unescaped += value[i]; // not a string escape: left for the quoting rules
            continue;
        }
        ++i;
        unescaped += next == QLatin1Char('s')   ? QChar(u' ')
                     : next == QLatin1Char('n') ? QChar(u'\n')
                     : next == QLatin1Char('t') ? QChar(u'\t')
                     : next == QLatin1Char('r') ? QChar(u'\r')
                                                : QChar(u'\\');
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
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
            inQuotes = any = true;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) arguments << current;
    for (QString& argument : arguments) {
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] == QLatin1Char('%') && i + 1 < argument.size()) {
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

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

class DesktopRegistration : public ::testing::Test {
protected:
    QString Home() const { return home_.path(); }
    QTemporaryDir home_;
};

TEST_F(DesktopRegistration, WritesExactlyItsFilesNamingTheRunningExecutable) {
    const QString executable = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(QFileInfo(executable).isAbsolute() && QFileInfo(executable).isExecutable());
    RegistrationResult result = WriteDesktopFiles(Home(), executable);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_TRUE(result.changed);

    const QStringList expected = {
        QStringLiteral("applications/example.lorvant.Sonavis.desktop"),
        QStringLiteral("icons/hicolor/scalable/apps/example.lorvant.Sonavis.svg"),
        QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-sonavis-program.svg"),
        QStringLiteral("mime/packages/example.lorvant.Sonavis.xml"),
    };
    EXPECT_EQ(FilesBelow(Home()), expected);

    const QByteArray entry = Read(Home() + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"));
    EXPECT_EQ(ExecCommand(entry, QStringLiteral("/tmp/a b.snv")),
              QStringList({executable, QStringLiteral("/tmp/a b.snv")}));
    // Everything but Exec is the installed entry as it stands.
    QByteArray installed = Read(kDataDir + QStringLiteral("/desktop/example.lorvant.Sonavis.desktop"));
    installed.replace("Exec=sonavis %f", "Exec=\"" + executable.toUtf8() + "\" %f");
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
    EXPECT_EQ(ExecCommand(Read(Home() + QStringLiteral("/applications/example.lorvant.Sonavis.desktop")), {}).first(),
              QStringLiteral("/opt/sonavis/bin/sonavis"));
}

// A program folder whose path holds characters the Exec rules treat specially: the
// written entry still starts that very program with the opened file.
TEST_F(DesktopRegistration, AnExecutablePathWithSpecialCharactersStillLaunches) {
    const QString folders[] = {
        QStringLiteral("with blank"),
        QStringLiteral("O'Brien \"quoted\""),
        QStringLiteral("100% sure"),
        QStringLiteral("back\\slash $HOME `x`"),
        QStringLiteral("Сонавис; & | > < ~ * ? # ( )"),
    };
    const QString file = Home() + QStringLiteral("/my program.snv");
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString executable = Home() + QLatin1Char('/') + folder + QStringLiteral("/sonavis");
        const QString record = Home() + QStringLiteral("/started-with");
        QFile::remove(record);
        Write(executable, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record.toUtf8() + "\"\n");
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString dataHome = Home() + QStringLiteral("/data-") + QString::number(qHash(folder));
        ASSERT_TRUE(WriteDesktopFiles(dataHome, executable).error.isEmpty());
        const QString entryPath = dataHome + QStringLiteral("/applications/example.lorvant.Sonavis.desktop");
        const QStringList command = ExecCommand(Read(entryPath), file);
        ASSERT_EQ(command, QStringList({executable, file}));
        EXPECT_EQ(QProcess::execute(command.first(), command.mid(1)), 0);
        EXPECT_EQ(QString::fromUtf8(Read(record)), file);

        if (Tool("desktop-file-validate").isEmpty()) continue;
        const ProcessRun validated = Execute(Tool("desktop-file-validate"), {entryPath});
        EXPECT_EQ(validated.exitCode, 0) << validated.out.toStdString() << validated.err.toStdString();
        EXPECT_TRUE((validated.out + validated.err).isEmpty()) << (validated.out + validated.err).toStdString();
    }
}

TEST_F(DesktopRegistration, AnUnwritableFolderIsSaidOnceOnStandardError) {
    Write(Home() + QStringLiteral("/plain-file"), "not a folder");
    const QString dataHome = Home() + QStringLiteral("/plain-file/share");
    const RegistrationResult result = WriteDesktopFiles(dataHome, QStringLiteral("/usr/bin/sonavis"));
    EXPECT_TRUE(result.error.contains(dataHome)) << result.error.toStdString();

    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    testing::internal::CaptureStderr();
    RegisterWithDesktop();
    const std::string said = testing::internal::GetCapturedStderr();
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sonavis:"), std::string::npos) << said;
}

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
    ASSERT_EQ(refresh.size(), 2u);
    for (const Command& command : refresh) {
        const ProcessRun run = Execute(command.program, command.arguments);
        EXPECT_EQ(run.exitCode, 0) << command.program.toStdString() << ": " << run.err.toStdString();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), Home() + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic")); // the tools of no desktop
    const QByteArray signature = "http://www.lorvant.example/snv/";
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
    const ProcessRun application =
        Execute(Tool("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kProgramMimeType)}, env);
    EXPECT_EQ(application.out.trimmed(), QStringLiteral("example.lorvant.Sonavis.desktop"));
}

TEST_F(DesktopRegistration, TheFreedesktopFilesPassTheirValidators) {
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
    Write(Home() + QStringLiteral("/mime/packages/example.lorvant.Sonavis.xml"),
          Read(kDataDir + QStringLiteral("/mime/example.lorvant.Sonavis.xml")));
    for (const auto& check : checks) {
        SCOPED_TRACE(check.tool);
        const QString tool = Tool(check.tool);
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

} // namespace
