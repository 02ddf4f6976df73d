// What sonavis-cli does to files when things go wrong: a full disk, an interrupted
// render, a device given as input, an output that is a symbolic link.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "../support/FullDisk.h"
#include "CliRunner.h"

namespace {

// An unreadable or missing file reads as empty, so comparing the result with the old contents also
// fails when the file has vanished.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves only this one: the test is marked as
// failed, but its body goes on. The bytes are flushed when the QFile is destroyed on return.
void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FileFaults : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

// Five ways of writing a file meet a disk without room. Each must exit with 1, name the target,
// give the system's reason and leave the earlier file byte for byte as it was.
TEST_F(FileFaults, AFullDiskKeepsTheOldFileAndSaysSo) {
    FullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    // Inputs from elsewhere; the old outputs on the disk that is about to fill up.
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), Path("in.snv")}).exitCode, 0);
    // The inputs are made in the fixture's own folder, so reading them does not depend on the full
    // disk.
    ASSERT_EQ(RunCli({QStringLiteral("convert"), Path("in.snv"), Path("in.json")}).exitCode, 0);
    const QByteArray old("the old contents, which must survive");
    // Has to come before Fill(), after which there is no room left for these contents.
    for (const char* name : {"old.snv", "old.json", "old.wav", "old.flac"})
        Put(disk.File(name), old);
    disk.Fill();

    const struct {
        const char* what;
        QStringList arguments;
        const char* target;
    } cases[] = {
        {"new", {QStringLiteral("new"), QStringLiteral("-o"), disk.File("old.snv")}, "old.snv"},
        {"JSON to a program", {QStringLiteral("convert"), Path("in.json"), disk.File("old.snv")}, "old.snv"},
        {"a program to JSON", {QStringLiteral("convert"), Path("in.snv"), disk.File("old.json")}, "old.json"},
        {"render",
         {QStringLiteral("render"), QStringLiteral("-o"), disk.File("old.wav"), QStringLiteral("--seconds"),
          QStringLiteral("1")},
         "old.wav"},
        // FLAC once said "problem with initialization of the flac decoder".
        {"render to FLAC",
         {QStringLiteral("render"), QStringLiteral("-o"), disk.File("old.flac"), QStringLiteral("--seconds"),
          QStringLiteral("1")},
         "old.flac"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find(c.target), std::string::npos) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(Bytes(disk.File(c.target)), old) << c.what;
    }
    // Four of the five files are the old outputs put there above. QDir::Hidden makes names with a
    // leading dot count too, so a temporary file left by a failed write would raise the number.
    EXPECT_EQ(QDir(QString::fromStdString(disk.Path())).entryList(QDir::Files | QDir::Hidden).size(), 5)
        << "no temporary file left behind";
}

// Whether the process `pid` has a file of `folder` open: the render is under way.
bool WritesInto(qint64 pid, const QString& folder) {
    // The links under /proc show resolved paths, so the folder has to be resolved as well or a
    // symbolic link in it would defeat the comparison. The slash at the end keeps /tmp/ab from
    // matching /tmp/abc.
    const std::string inside = QFileInfo(folder).canonicalFilePath().toStdString() + "/";
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor may be closed between the listing and this read; the error is then set and
        // the entry is passed over. A file without a name still shows its folder in the link, so
        // it is found too.
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && target.starts_with(inside)) return true;
    }
    return false;
}

// Tries it out, since O_TMPFILE depends on the file system of the folder. Such a file has no
// directory entry, so the kernel frees it when its last descriptor closes, however the process
// ended.
bool SupportsUnnamedFiles(const QString& folder) {
    const int fd = ::open(folder.toUtf8().constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Five formats times three signals. After each one the folder must hold the earlier file alone,
// with its contents unchanged, so a render may put its result in place only once it is complete.
TEST_F(FileFaults, AnInterruptedRenderLeavesNothingBehind) {
    const QByteArray old("an earlier render");
    // Encoded kinds once left a hidden ".out.flac.XXXXXX" of 17 MB behind.
    for (const char* name : {"out.wav", "out.flac", "out.mp3", "out.ogg", "out.opus"})
        for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
            SCOPED_TRACE(name);
            // SIGKILL cannot be caught, so the process gets no chance to delete a named temporary
            // file. Without unnamed files this one signal is passed over; SIGINT and SIGTERM are
            // still tried.
            if (signal == SIGKILL && !SupportsUnnamedFiles(dir_.path())) {
                std::printf("no O_TMPFILE here: a killed render may leave its temporary file\n");
                continue;
            }
            Put(Path(name), old);
            QProcess render;
            // Two hours of sound: long enough to be interrupted, never finished.
            render.start(QString::fromUtf8(SONAVIS_CLI), {QStringLiteral("render"), QStringLiteral("-o"), Path(name),
                                                          QStringLiteral("--seconds"), QStringLiteral("7200")});
            ASSERT_TRUE(render.waitForStarted(5000));
            bool writing = false;
            // Looks up to 2000 times with 5 ms between, about 10 s, and goes on as soon as an open
            // file shows. A signal sent sooner might strike before there is anything to clean up.
            for (int attempt = 0; attempt < 2000 && !writing; ++attempt) {
                writing = WritesInto(render.processId(), dir_.path());
                if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(writing) << "the render did not begin";
            ::kill(static_cast<pid_t>(render.processId()), signal);
            ASSERT_TRUE(render.waitForFinished(20000));
            // QProcess reports CrashExit when a signal ended the process. A render that caught the
            // signal and then exited with a code of its own would fail here.
            EXPECT_EQ(render.exitStatus(), QProcess::CrashExit) << "signal " << signal;
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)})
                << "signal " << signal;
            EXPECT_EQ(Bytes(Path(name)), old) << "signal " << signal;
            // The next round may use another name, and the listing above allows only one file in
            // the folder.
            QFile::remove(Path(name));
        }
}

TEST_F(FileFaults, ConvertRefusesWhatIsNoSmallRegularFile) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero.json")));
    {
        QFile big(Path("big.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 65 << 20 is 68157440 bytes, 65 MiB. The block around it closes the file before convert
        // looks at it.
        ASSERT_TRUE(big.resize(65 << 20)); // sparse: takes no room
    }
    // Opening a FIFO for reading blocks until a writer comes, and here none does, so convert has
    // to see what kind of file it is before it opens it in the ordinary way.
    ASSERT_EQ(::mkfifo(Path("pipe.json").toUtf8().constData(), 0600), 0);
    const struct {
        const char* input;
        const char* says;
    } cases[] = {{"zero.json", "not a regular file"}, {"big.json", "too large"}, {"pipe.json", "not a regular file"}};
    for (const auto& c : cases) {
        // /dev/zero once took 28 s and 2.1 GB before failing; a pipe waited for ever.
        const CliResult result = RunCli({QStringLiteral("convert"), Path(c.input), Path("out.snv")}, 20000);
        // A run stopped by the 20 s limit returns -1, so a convert that hangs fails here as surely
        // as one that succeeds.
        EXPECT_EQ(result.exitCode, 1) << c.input;
        EXPECT_NE(result.err.find(c.input), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    EXPECT_FALSE(QFile::exists(Path("out.snv")));
}

// Six commands write through a symbolic link. The link must still be a link afterwards and the
// file it points to must hold the new output.
TEST_F(FileFaults, AnOutputThatIsALinkWritesItsTarget) {
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), Path("in.snv")}).exitCode, 0);
    ASSERT_EQ(RunCli({QStringLiteral("convert"), Path("in.snv"), Path("in.json")}).exitCode, 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
    const struct {
        const char* what;
        const char* link;
        QStringList arguments;
    } cases[] = {
        {"render",
         "link.wav",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("link.wav"), QStringLiteral("--buffers"),
          QStringLiteral("1")}},
        // Encoded kinds once replaced the link by a regular file.
        {"render to FLAC",
         "link.flac",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("link.flac"), QStringLiteral("--buffers"),
          QStringLiteral("1")}},
        {"render to Opus",
         "link.opus",
         {QStringLiteral("render"), QStringLiteral("-o"), Path("link.opus"), QStringLiteral("--buffers"),
          QStringLiteral("1")}},
        {"new", "link.snv", {QStringLiteral("new"), QStringLiteral("-o"), Path("link.snv")}},
        {"convert to JSON", "link.json", {QStringLiteral("convert"), Path("in.snv"), Path("link.json")}},
        {"convert to a program", "link2.snv", {QStringLiteral("convert"), Path("in.json"), Path("link2.snv")}},
    };
    for (const auto& c : cases) {
        const QString target = dir_.path() + QStringLiteral("/real/") + QString::fromUtf8(c.link);
        Put(target, "old");
        // A relative target counts from the folder of the link, not from the working directory of
        // the program, so a command that resolves the link itself has to join the two.
        ASSERT_TRUE(QFile::link(QStringLiteral("real/") + QString::fromUtf8(c.link), Path(c.link))); // relative
        const CliResult result = RunCli(c.arguments);
        ASSERT_EQ(result.exitCode, 0) << c.what << ": " << result.err;
        EXPECT_TRUE(QFileInfo(Path(c.link)).isSymLink()) << c.what << ": the link was replaced";
        // The target held the 3 bytes of "old"; more than that shows that the output arrived
        // there.
        EXPECT_GT(Bytes(target).size(), 3) << c.what << ": the target was not written";
    }
    // One target for each of the six cases; a temporary file left beside a target would make a
    // seventh.
    EXPECT_EQ(QDir(dir_.path() + QStringLiteral("/real")).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

} // namespace
