#include "app/DesktopRegistration.h"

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

QString MimeIconName() {
    return QString::fromLatin1(kProgramMimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Each registered file and the embedded original it is made from (data/ in the source).
struct RegisteredFile {
    QString path;     // relative to the data folder
    QString resource; // embedded copy
};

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
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) return {};
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());
    std::string error;
    if (!SaveWholeFile(path.toStdString(), contents.toStdString(), error)) return QString::fromStdString(error);
    changed = true;
    return {};
}

} // namespace

QString UserDataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString QuoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // "%%" is the field code of a literal percent
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString EscapeDesktopString(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray DesktopEntryFor(const QString& executable) {
    const QByteArray exec = "Exec=" + EscapeDesktopString(QuoteExecArgument(executable)).toUtf8() + " %f";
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
        result.error = WriteIfDifferent(dataHome + QLatin1Char('/') + file.path, contents, result.changed);
        if (!result.error.isEmpty()) break;
    }
    return result;
}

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
    const RegistrationResult result = WriteDesktopFiles(dataHome, QCoreApplication::applicationFilePath());
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "sonavis: the program file type is not registered with the desktop: %s\n",
                     qUtf8Printable(result.error));
        return;
    }
    const bool databasesMissing = !QFile::exists(dataHome + QStringLiteral("/mime/mime.cache")) ||
                                  !QFile::exists(dataHome + QStringLiteral("/applications/mimeinfo.cache"));
    if (!result.changed && !databasesMissing) return;
    // Detached, so the main window never waits for them; their chatter is not ours.
    for (const Command& command : DatabaseRefreshCommands(dataHome)) {
        QProcess process;
        process.setProgram(command.program);
        process.setArguments(command.arguments);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.startDetached();
    }
}

} // namespace sonavis
