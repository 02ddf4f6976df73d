#include "programs/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavis {
namespace {

// The named temporary file a signal handler removes: a copy of its name that stays valid
// while registered.
std::atomic<char*> gPending{nullptr};

// Short enough for any folder that takes the target's name (at least 14 bytes, POSIX).
constexpr const char* kTemporaryPattern = ".sonavis-XXXXXX";

std::string Folder(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

long NameLimit(const std::string& folder) {
    errno = 0;
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

std::string Reason(const std::string& path, const char* what, int error) {
    return path + ": " + what + (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

} // namespace

std::string WriteTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) break;
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at.string();
}

ReplacingFile::~ReplacingFile() {
    Abandon();
}

void ReplacingFile::RemovePending() {
    if (const char* name = gPending.load()) ::unlink(name);
}

void ReplacingFile::Register() {
    gPending.store(temporary_.data());
}

void ReplacingFile::Forget() {
    for (char* registered = gPending.load(); registered && registered == temporary_.data();) {
        if (gPending.compare_exchange_weak(registered, nullptr)) break;
    }
}

void ReplacingFile::Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (!unnamed_) {
        Forget();
        ::unlink(temporary_.c_str());
    }
}

bool ReplacingFile::Open(const std::string& path, std::string& error) {
    Abandon();
    target_ = WriteTarget(path);
    const std::filesystem::path target(target_);
    const std::string folder = Folder(target);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = Reason(path, "cannot create the file", EISDIR);
        return false;
    }
    // Checked before anything is made: a name the folder cannot hold would otherwise
    // fail only when the finished file takes it.
    if (const long limit = NameLimit(folder); static_cast<long>(name.size()) > limit) {
        error = path + ": cannot create the file: the name is too long (" + std::to_string(name.size()) +
                " bytes; the folder takes " + std::to_string(limit) + " at most)";
        return false;
    }
    pattern_ = (std::filesystem::path(folder) / kTemporaryPattern).string();
    // An unnamed file is linked into place through /proc; without /proc, or where the
    // filesystem has no O_TMPFILE, a named one.
    fd_ = ::access("/proc/self/fd", X_OK) == 0 ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666) : -1;
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        temporary_ = pattern_;
        fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC); // O_EXCL, mode 0600
        if (fd_ < 0) {
            error = Reason(path, "cannot create the file", errno);
            return false;
        }
        Register();
    }
    return true;
}

bool ReplacingFile::LinkUnnamed() {
    // linkat cannot replace a file: the unnamed file gets a fresh hidden name, which the
    // rename then puts over the target at once.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = pattern_;
        const int probe = ::mkstemp(temporary_.data()); // a name nobody has
        if (probe < 0) return false;
        ::close(probe);
        ::unlink(temporary_.c_str());
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            unnamed_ = false;
            Register();
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Commit(bool sync, std::string& error) {
    if (fd_ < 0) {
        error = target_ + ": the file is not open";
        return false;
    }
    // The old file's permissions stay; a new file gets the usual ones (the temporary
    // file may be owner-only).
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    if (sync && ::fsync(fd_) != 0) {
        error = Reason(target_, "cannot write the file", errno);
        Abandon();
        return false;
    }
    if (unnamed_ && !LinkUnnamed()) {
        error = Reason(target_, "cannot save the file", errno);
        Abandon();
        return false;
    }
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    const int renamed = closed == 0 ? ::rename(temporary_.c_str(), target_.c_str()) : -1;
    const int renameError = errno;
    Forget();
    if (closed != 0 || renamed != 0) {
        ::unlink(temporary_.c_str());
        error = closed != 0 ? Reason(target_, "cannot write the file", closeError)
                            : Reason(target_, "cannot save the file", renameError);
        return false;
    }
    return true;
}

} // namespace sonavis
