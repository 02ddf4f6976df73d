#pragma once
// The Linux form of registering the program file type with the shell: at every start
// the per-user desktop entry, MIME package and icons are written under the user's data
// folder ($XDG_DATA_HOME, or ~/.local/share), the entry's Exec naming the executable
// that runs now; then the desktop's MIME and application databases are refreshed.
// Main thread only; nothing here waits for another process.
#include <QString>
#include <QStringList>

#include <vector>

namespace sonavis {

inline constexpr const char* kDesktopAppId = "example.lorvant.Sonavis";
inline constexpr const char* kProgramMimeType = "application/x-sonavis-program";

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (freedesktop's
// base directories: a relative value is ignored).
QString UserDataHome();

// One argument of a desktop entry's Exec key, quoted by the Desktop Entry rules: in
// double quotes, with '"', '`', '$' and '\' escaped by a backslash and '%' doubled.
// The result still needs EscapeDesktopString before it is written to a file.
QString QuoteExecArgument(const QString& argument);

// A value of type string as a desktop entry file holds it: '\' doubled, line breaks,
// tabs and carriage returns as \n, \t, \r.
QString EscapeDesktopString(const QString& value);

// The embedded desktop entry with its Exec key naming `executable`, then "%f".
QByteArray DesktopEntryFor(const QString& executable);

// The files below `dataHome` that registration writes, relative to it.
QStringList RegisteredFiles();

struct RegistrationResult {
    bool changed = false; // some file was new or different
    QString error;        // empty on success: the first failure, naming the file
};

// Writes every file of RegisteredFiles() that is missing or differs, each replaced
// whole. Stops at the first failure.
RegistrationResult WriteDesktopFiles(const QString& dataHome, const QString& executable);

struct Command {
    QString program; // full path
    QStringList arguments;
};

// The database refreshes for `dataHome` whose tools are installed
// (update-mime-database, update-desktop-database).
std::vector<Command> DatabaseRefreshCommands(const QString& dataHome);

// The start-up step: writes the files for the running executable and, when something
// changed or a database is missing, starts the refreshes detached. A failure is said
// once on standard error; the program goes on without the registration.
void RegisterWithDesktop();

} // namespace sonavis
