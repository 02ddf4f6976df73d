/*
 * Moves a whole file between disk and a string in one call. Saving pushes the string through a
 * ReplacingFile and commits it only after the last byte is accepted. Reading checks the type and
 * size of the opened descriptor first, then fills a local buffer that reaches the caller's string
 * only on success.
 */
#include "programs/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/ReplacingFile.h"

namespace sonavis {

bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    ReplacingFile file;
    if (!file.Open(path, error)) return false;
    // A write may accept only part of the bytes, so the loop resumes from what is done. An early
    // return leaves the file uncommitted, and its destructor removes the temporary one.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = path + ": cannot write the file: " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return file.Commit(true, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, ReadProblem* problem) {
    const auto fail = [&](ReadProblem why, std::string what) {
        if (problem) *problem = why;
        error = path + ": " + std::move(what);
        return false;
    };
    // Opened without blocking, so a FIFO given by mistake is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(ReadProblem::CannotOpen, std::string("cannot open the file: ") + std::strerror(errno));
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || static_cast<uint64_t>(info.st_size) > kLargestWholeFile) {
        ::close(fd);
        return regular ? fail(ReadProblem::TooLarge, "the file is too large (more than 64 MB)")
                       : fail(ReadProblem::NotRegularFile, "not a regular file (a pipe, a device or a folder)");
    }
    // A file that grows while it is read still stops at the bound.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            const int why = errno;
            ::close(fd);
            return fail(ReadProblem::CannotRead, std::string("cannot read the file: ") + std::strerror(why));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // A full buffer means the file outgrew its measured size. Measured at 100 bytes, it starts
        // with 101; if all fill, it doubles to 202. The ceiling is one byte past the bound, enough
        // to tell too large from exactly full.
        if (done == content.size() && done <= kLargestWholeFile)
            content.resize(std::min<std::size_t>(content.size() * 2, kLargestWholeFile + 1));
    }
    ::close(fd);
    if (done > kLargestWholeFile) return fail(ReadProblem::TooLarge, "the file is too large (more than 64 MB)");
    content.resize(done);
    bytes = std::move(content);
    if (problem) *problem = ReadProblem::None;
    return true;
}

} // namespace sonavis
