#pragma once
// A small tmpfs mounted for a test and filled to the last byte, so that writes fail with
// ENOSPC as on a full disk. Mounting needs root (the test command runs as root in CI);
// elsewhere Reason() says why there is none and the test skips.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    FullDisk() {
        if (::geteuid() != 0) {
            reason_ = "mounting a small full filesystem needs root";
            return;
        }
        if (!dir_.isValid()) {
            reason_ = "no temporary folder";
            return;
        }
        if (::mount("sonavis-test", Path().c_str(), "tmpfs", 0, "size=256k") != 0) {
            reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(Path().c_str(), MNT_DETACH);
    }

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    std::string Path() const { return dir_.path().toStdString(); }
    QString File(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Takes every byte left, so the next write of any size fails.
    void Fill() {
        const int fd = ::open((Path() + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string reason_;
};
