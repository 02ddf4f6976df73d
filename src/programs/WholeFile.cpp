#include "programs/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavis {

bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    // QSaveFile follows a symbolic link to its target, and its commit() syncs the data to
    // the disk before the rename. Its writes are buffered: a full disk shows only when
    // the buffer goes out, and commit() does not report that, so flush() is asked first.
    QSaveFile file(QString::fromStdString(path));
    const auto fail = [&](const char* what) {
        error = path + ": " + what + ": " + file.errorString().toStdString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail("cannot create the file");
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.flush())
        return fail("cannot write the file");
    if (!file.commit()) {
        error = path + ": cannot save the file: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    // Opened without blocking, so a FIFO given by mistake is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": cannot open the file: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || static_cast<uint64_t>(info.st_size) > kLargestWholeFile) {
        ::close(fd);
        error = path + (regular ? ": the file is too large (more than 64 MB)" : ": not a regular file");
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = path + ": cannot open the file: " + file.errorString().toStdString();
        return false;
    }
    // A file that grows while it is read still stops at the bound.
    const QByteArray content = file.read(static_cast<qint64>(kLargestWholeFile) + 1);
    if (file.error() != QFileDevice::NoError) {
        error = path + ": cannot read the file: " + file.errorString().toStdString();
        return false;
    }
    if (static_cast<uint64_t>(content.size()) > kLargestWholeFile) {
        error = path + ": the file is too large (more than 64 MB)";
        return false;
    }
    bytes = content.toStdString();
    return true;
}

} // namespace sonavis
