#pragma once
// A file written in full before it takes its name: the bytes go to a temporary file in
// the target's folder, which replaces the target only on Commit(), so a failed, abandoned
// or killed write leaves the old file as it was. The temporary file has no name at all
// where the filesystem allows (O_TMPFILE: even a killed process leaves nothing);
// elsewhere it is made safely (O_EXCL, owner-only) under a short hidden name, which
// RemovePending() removes from a signal handler. A target that is a symbolic link keeps
// the link: its target is written. A name the folder cannot hold is refused by Open(),
// before any work, and no temporary name is longer than the folder takes.
//
// Every file the programs write goes through it: program files, JSON, settings, pictures
// and sound files of every kind.
#include <string>

namespace sonavis {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False, with `error` naming the file and the cause, when no temporary file can be
    // made for `path` or its name is longer than its folder takes.
    bool Open(const std::string& path, std::string& error);
    // Open for reading and writing, positioned at 0; -1 when not open.
    int Descriptor() const { return fd_; }
    // The file that Commit() replaces: `path` with its symbolic links followed.
    const std::string& Target() const { return target_; }
    // Gives the file the old file's permissions (a new one the usual ones), syncs it to
    // the disk when `sync`, and puts it in place; closes the descriptor. False, with
    // `error`, when any of it fails: the old file is then as it was.
    bool Commit(bool sync, std::string& error);
    // Closes and removes the temporary file, if any.
    void Abandon();

    // Removes the named temporary file of the file opened last, if it has one and is not
    // committed. Async-signal-safe: for SIGINT and SIGTERM handlers.
    static void RemovePending();

private:
    bool LinkUnnamed();
    void Register();
    void Forget();

    int fd_ = -1;
    bool unnamed_ = false;
    std::string target_, temporary_, pattern_;
};

// The target a path names for writing: the final file of a chain of symbolic links (a
// link to a file that does not exist yet names that file).
std::string WriteTarget(const std::string& path);

} // namespace sonavis
