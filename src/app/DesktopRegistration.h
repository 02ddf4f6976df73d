#pragma once
// The Linux form of registering the program file type with the shell: at every start
// the per-user desktop entry, MIME package and icons are written under the user's data
// folder ($XDG_DATA_HOME, or ~/.local/share), the entry's Exec naming the executable
// that runs now; then the desktop's MIME and application databases are refreshed.
// An installed program (one that an installed desktop entry starts) writes nothing
// there: the package's own files serve, and per-user copies that would outlive it or
// hide its entry are taken away.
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

// The folders of installed data: $XDG_DATA_DIRS's absolute entries, else
// /usr/local/share and /usr/share.
QStringList SystemDataDirs();

// The embedded desktop entry with its Exec key naming `executable`, then "%f".
QByteArray DesktopEntryFor(const QString& executable);

// The files below `dataHome` that registration writes, relative to it.
QStringList RegisteredFiles();

// The installed desktop entry (below one of `dataDirs`) whose Exec starts `executable`,
// a bare name being looked up in $PATH as a launcher would; empty when there is none.
QString InstalledEntryFor(const QString& executable, const QStringList& dataDirs);

struct RegistrationResult {
    bool changed = false; // some file was new or different
    QString error;        // empty on success: the first failure, naming the file
};

// Writes every file of RegisteredFiles() that is missing or differs, each replaced
// whole. Stops at the first failure.
RegistrationResult WriteDesktopFiles(const QString& dataHome, const QString& executable);

// For an installed `executable`: removes the per-user entry below `dataHome` when this
// program wrote it (it is the embedded entry but for Exec) and it starts `executable` or
// an executable that no longer exists; then, with no per-user entry of this name left,
// the per-user MIME package and icons. `changed` says whether anything went.
RegistrationResult RemoveStaleDesktopFiles(const QString& dataHome, const QString& executable);

// What a start does below `dataHome`: the removal above when an entry below `dataDirs`
// starts `executable`, else WriteDesktopFiles.
RegistrationResult RegisterDesktopFiles(const QString& dataHome, const QString& executable,
                                        const QStringList& dataDirs);

struct Command {
    QString program; // full path
    QStringList arguments;
};

// The database refreshes for `dataHome` whose tools are installed
// (update-mime-database, update-desktop-database).
std::vector<Command> DatabaseRefreshCommands(const QString& dataHome);

// The start-up step: RegisterDesktopFiles for the running executable and, when something
// changed (or a database is missing beside written files), starts the refreshes detached. A failure is said
// once on standard error; the program goes on without the registration.
void RegisterWithDesktop();

} // namespace sonavis
