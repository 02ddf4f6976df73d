/*
 * Registers the program and its file type with the user's desktop by writing an entry, a MIME
 * description and icons below the user's data folder. RegisterWithDesktop drives it at run time:
 * if a system data folder already holds an entry that starts the running executable, the per-user
 * files are cleared away, otherwise they are written. Files are touched only where something
 * differs, and that outcome, carried in RegistrationResult, decides whether the desktop databases
 * are rebuilt. The list from Files ties writing and removal together, with the desktop entry as
 * its first element.
 */
#include "app/DesktopRegistration.h"

#include "app/DesktopExec.h"

#include "programs/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace sonavis {
namespace {

QString AppId() {
    return QString::fromLatin1(kDesktopAppId);
}

// Icons for a MIME type are looked up by its name with a dash for the slash, which would otherwise
// split the file name into a folder and a file.
QString MimeIconName() {
    return QString::fromLatin1(kProgramMimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Each registered file and the embedded original it is made from (data/ in the source).
struct RegisteredFile {
    QString path;     // relative to the data folder
    QString resource; // embedded copy
};

// The desktop entry must stay first: DesktopEntryFor and RemoveStaleDesktopFiles take it with
// front(), and the latter treats all that follow as its companions.
std::vector<RegisteredFile> Files() {
    const QString id = AppId();
    return {
        {QStringLiteral("applications/%1.desktop").arg(id), QStringLiteral(":/desktop/desktop/%1.desktop").arg(id)},
        {QStringLiteral("mime/packages/%1.xml").arg(id), QStringLiteral(":/desktop/mime/%1.xml").arg(id)},
        {QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id),
         QStringLiteral(":/desktop/icons/%1.svg").arg(id)},
        {QStringLiteral("icons/hicolor/scalable/mimetypes/%1.svg").arg(MimeIconName()),
         QStringLiteral(":/desktop/icons/%1.svg").arg(MimeIconName())},
    };
}

QByteArray ReadResource(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Gives an empty text on success, else what failed.
QString WriteIfDifferent(const QString& path, const QByteArray& contents, bool& changed) {
    QFile existing(path);
    // A missing or unreadable file falls through to the write, which creates the folder first if
    // need be.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) return {};
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());
    std::string error;
    if (!SaveWholeFile(path.toStdString(), contents.toStdString(), error)) return QString::fromStdString(error);
    // Only ever set, never cleared, so one flag passed along a series of files tells whether at
    // least one was written.
    changed = true;
    return {};
}

// A missing file reads as empty, which ExecProgram in turn reports as no program, so callers can
// probe folders without checking first.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The entry's lines but Exec: what tells an entry this program wrote from one the user
// or another program put there.
QList<QByteArray> LinesButExec(const QByteArray& entry) {
    // The lines are compared in order and byte for byte, so even an added comment or blank line
    // makes an entry count as someone else's.
    QList<QByteArray> lines = entry.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("Exec="); });
    return lines;
}

// A bare name is searched for on PATH, and links are resolved so that two routes to one binary
// compare equal. The result is empty when the program does not exist.
QString CanonicalExecutable(const QString& program) {
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

// An unset or relative XDG_DATA_HOME is ignored, as the base directory rules ask, in favour of the
// default below the home folder.
QString UserDataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QByteArray DesktopEntryFor(const QString& executable) {
    // The field code is added after the escaping, because ExecArgument would double its percent
    // sign and the opened file would no longer be passed.
    const QByteArray exec = "Exec=" + EscapeDesktopString(ExecArgument(executable)).toUtf8() + " %f";
    QList<QByteArray> lines = ReadResource(Files().front().resource).split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith("Exec=")) line = exec;
    return lines.join('\n');
}

QStringList RegisteredFiles() {
    QStringList paths;
    for (const RegisteredFile& file : Files())
        paths << file.path;
    return paths;
}

RegistrationResult WriteDesktopFiles(const QString& dataHome, const QString& executable) {
    RegistrationResult result;
    for (const RegisteredFile& file : Files()) {
        const bool entry = file.path.endsWith(QStringLiteral(".desktop"));
        const QByteArray contents = entry ? DesktopEntryFor(executable) : ReadResource(file.resource);
        // The first failure ends the loop. Files written before it stay, and result.changed still
        // records them.
        result.error = WriteIfDifferent(dataHome + QLatin1Char('/') + file.path, contents, result.changed);
        if (!result.error.isEmpty()) break;
    }
    return result;
}

QStringList SystemDataDirs() {
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) dirs << QDir::cleanPath(dir);
    // The defaults apply only when no absolute folder is left: "data:/opt/share/" gives just
    // /opt/share, while "data" alone gives both defaults.
    if (dirs.isEmpty()) dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

QString InstalledEntryFor(const QString& executable, const QStringList& dataDirs) {
    const QString running = QFileInfo(executable).canonicalFilePath();
    // Without this return, an empty path would equal the empty result CanonicalExecutable gives
    // for a program that is gone.
    if (running.isEmpty()) return {};
    for (const QString& dir : dataDirs) {
        const QString entry = dir + QStringLiteral("/applications/") + AppId() + QStringLiteral(".desktop");
        const QString program = ExecProgram(ReadFile(entry));
        if (!program.isEmpty() && CanonicalExecutable(program) == running) return entry;
    }
    return {};
}

RegistrationResult RemoveStaleDesktopFiles(const QString& dataHome, const QString& executable) {
    RegistrationResult result;
    const std::vector<RegisteredFile> files = Files();
    const QString entryPath = dataHome + QLatin1Char('/') + files.front().path;
    if (QFileInfo::exists(entryPath)) {
        const QByteArray entry = ReadFile(entryPath);
        const bool ours = LinesButExec(entry) == LinesButExec(ReadResource(files.front().resource));
        const QString program = CanonicalExecutable(ExecProgram(entry));
        // An entry is stale when its program no longer exists or is this very executable. One that
        // starts another existing copy is still in use.
        const bool stale = program.isEmpty() || program == QFileInfo(executable).canonicalFilePath();
        // Leaving here also keeps the MIME description and the icons, which the surviving entry
        // relies on.
        if (!ours || !stale) return result;
        if (!QFile::remove(entryPath)) {
            result.error = QStringLiteral("cannot remove %1").arg(entryPath);
            return result;
        }
        result.changed = true;
    }
    // Named for this program alone, and of no use without an entry that opens the files.
    for (auto file = files.begin() + 1; file != files.end(); ++file) {
        // This is reached without an entry too, so a removal that stopped halfway is completed by
        // the next call.
        const QString path = dataHome + QLatin1Char('/') + file->path;
        if (!QFileInfo::exists(path)) continue;
        if (!QFile::remove(path)) {
            result.error = QStringLiteral("cannot remove %1").arg(path);
            return result;
        }
        result.changed = true;
    }
    return result;
}

RegistrationResult RegisterDesktopFiles(const QString& dataHome, const QString& executable,
                                        const QStringList& dataDirs) {
    // The same choice as in RegisterWithDesktop, but for folders the caller names and without
    // refreshing the databases.
    if (!InstalledEntryFor(executable, dataDirs).isEmpty()) return RemoveStaleDesktopFiles(dataHome, executable);
    return WriteDesktopFiles(dataHome, executable);
}

// A tool that is not on PATH is left out, so the list may be empty.
std::vector<Command> DatabaseRefreshCommands(const QString& dataHome) {
    std::vector<Command> commands;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mime.isEmpty()) commands.push_back({mime, {dataHome + QStringLiteral("/mime")}});
    const QString desktop = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktop.isEmpty()) commands.push_back({desktop, {dataHome + QStringLiteral("/applications")}});
    return commands;
}

void RegisterWithDesktop() {
    const QString dataHome = UserDataHome();
    const QString executable = QCoreApplication::applicationFilePath();
    // Kept in a variable because the error message and the database check below depend on it as
    // well.
    const bool installed = !InstalledEntryFor(executable, SystemDataDirs()).isEmpty();
    const RegistrationResult result =
        installed ? RemoveStaleDesktopFiles(dataHome, executable) : WriteDesktopFiles(dataHome, executable);
    if (!result.error.isEmpty()) {
        if (installed)
            std::fprintf(stderr, "sonavis: an earlier per-user desktop file stays: %s\n", qUtf8Printable(result.error));
        else
            std::fprintf(stderr, "sonavis: the program file type is not registered with the desktop: %s\n",
                         qUtf8Printable(result.error));
        return;
    }
    // Unchanged files do not prove that the databases were ever built, as the tools may have been
    // absent at the time. A missing cache therefore triggers another try. With an installed entry
    // the per-user caches are not needed, so only a removal leads to a refresh.
    const bool databasesMissing =
        !installed && (!QFile::exists(dataHome + QStringLiteral("/mime/mime.cache")) ||
                       !QFile::exists(dataHome + QStringLiteral("/applications/mimeinfo.cache")));
    if (!result.changed && !databasesMissing) return;
    // Detached, so the main window never waits for them; their chatter is not ours.
    for (const Command& command : DatabaseRefreshCommands(dataHome)) {
        QProcess process;
        process.setProgram(command.program);
        process.setArguments(command.arguments);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // The result is not looked at: a tool that fails to start leaves the registered files in
        // place and is not reported.
        process.startDetached();
    }
}

} // namespace sonavis
