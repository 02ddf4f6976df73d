// What `cmake --install` puts where, and the Debian package made from the same rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kBuildDir = QStringLiteral(SONAVIS_BINARY_DIR);

// The exit code stays -1 unless the process ended normally, so a check for 0 also catches a
// program that could not start, crashed or ran out of time.
struct InstallRun {
    int exitCode = -1;
    QString out;
};

// Blocks until the program ends, for five minutes at most. Error output is merged into the
// ordinary output, so the text shown with a failed assertion holds both.
InstallRun RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    // An empty environment here means "inherit ours"; handing it to QProcess would start the child
    // with no variables at all, not even PATH.
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    InstallRun run;
    if (!process.waitForFinished(300000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

// Paths come back relative to the root and sorted, since the iterator promises no order and the
// caller compares whole lists. Directories are walked but not listed.
QStringList InstalledFilesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Paths have no leading slash, so the same list fits a staging directory and, with "./" in front,
// a package listing.
QStringList ExpectedFiles() {
    QStringList files = {
        QStringLiteral("usr/bin/sonavis"),
        QStringLiteral("usr/bin/sonavis-cli"),
        QStringLiteral("usr/share/bash-completion/completions/sonavis-cli"),
        QStringLiteral("usr/share/applications/example.lorvant.Sonavis.desktop"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/example.lorvant.Sonavis.svg"),
        QStringLiteral("usr/share/icons/hicolor/scalable/mimetypes/application-x-sonavis-program.svg"),
        QStringLiteral("usr/share/metainfo/example.lorvant.Sonavis.metainfo.xml"),
        QStringLiteral("usr/share/mime/packages/example.lorvant.Sonavis.xml"),
        QStringLiteral("usr/share/man/man1/sonavis.1.gz"),
        QStringLiteral("usr/share/man/man1/sonavis-cli.1.gz"),
        QStringLiteral("usr/share/doc/sonavis/copyright"),
        QStringLiteral("usr/share/doc/sonavis/changelog.gz"),
    };
    for (const char* page : {"index.html", "purpose.html", "theory.html", "sound.html", "visual.html",
                             "background.html", "interface.html", "help.css"})
        files << QStringLiteral("usr/share/doc/sonavis/html/") + QString::fromLatin1(page);
    // The English help beside the Russian, sharing its style sheet.
    for (const char* page : {"index.html", "purpose.html", "theory.html", "sound.html", "visual.html",
                             "background.html", "interface.html"})
        files << QStringLiteral("usr/share/doc/sonavis/html/en/") + QString::fromLatin1(page);
    // The program library, one .snv for each of its JSON sources.
    const QStringList sources =
        QDir(QStringLiteral(SONAVIS_DATA_DIR "/programs")).entryList({QStringLiteral("*.json")}, QDir::Files);
    // Read from the source folder at run time, so a new program needs no change here: name.json is
    // expected as name.snv.
    for (const QString& source : sources)
        files << QStringLiteral("usr/share/sonavis/programs/") +
                     QString(source).replace(QStringLiteral(".json"), QStringLiteral(".snv"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg() call fills both places: size 48 gives ".../48x48/".
        const QString folder = QStringLiteral("usr/share/icons/hicolor/%1x%1/").arg(size);
        files << folder + QStringLiteral("apps/example.lorvant.Sonavis.png");
        // The file type has no 256-pixel icon, so the eight sizes give fifteen PNG files.
        if (size != 256) files << folder + QStringLiteral("mimetypes/application-x-sonavis-program.png");
    }
    files.sort();
    return files;
}

TEST(Install, PutsEveryFileInItsStandardPlace) {
    QTemporaryDir stage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix, so /usr/bin/sonavis lands in usr/bin below the
    // temporary folder and the real /usr is left alone.
    env.insert(QStringLiteral("DESTDIR"), stage.path());
    const InstallRun install =
        RunToEnd(QStringLiteral(CMAKE_COMMAND),
                 {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
    ASSERT_EQ(install.exitCode, 0) << install.out.toStdString();
    EXPECT_EQ(InstalledFilesBelow(stage.path()), ExpectedFiles());
    // The list comparison sees names only, so the execute permission needs its own check.
    EXPECT_TRUE(QFileInfo(stage.path() + QStringLiteral("/usr/bin/sonavis")).isExecutable());
}

// Takes a few seconds: the binaries are stripped and dpkg-shlibdeps reads them.
TEST(Install, MakesADebianPackageWithItsDependencies) {
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
        GTEST_SKIP() << "dpkg-dev is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir out;
    // With -B the package is written to the temporary folder, not the build directory, so an older
    // .deb cannot be picked up by the search below.
    const InstallRun pack = RunToEnd(QStringLiteral(CPACK_COMMAND),
                                     {QStringLiteral("--config"), kBuildDir + QStringLiteral("/CPackConfig.cmake"),
                                      QStringLiteral("-B"), out.path()});
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("sonavis_*.deb")}, QDir::Files);
    // Has to be an ASSERT: first() below must not be called on an empty list.
    ASSERT_EQ(debs.size(), 1) << pack.out.toStdString();
    const QString deb = out.path() + QLatin1Char('/') + debs.first();

    const InstallRun depends = RunToEnd(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    // A substring test, so version bounds and longer names such as libqt6core6t64 match too.
    for (const char* library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libpulse0", "libc6", "qt6-qpa-plugins",
                                "libsndfile1", "libsoxr0", "libqt6svg6"})
        EXPECT_TRUE(depends.out.contains(QString::fromLatin1(library)))
            << library << " in " << depends.out.toStdString();
    // A Wayland session runs it natively.
    const InstallRun recommends = RunToEnd(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Recommends")});
    EXPECT_TRUE(recommends.out.contains(QStringLiteral("qt6-wayland"))) << recommends.out.toStdString();

    const InstallRun contents = RunToEnd(dpkgDeb, {QStringLiteral("--contents"), deb});
    // The "./" and the newline pin both ends of the path, so usr/bin/sonavis is not satisfied by
    // the line for usr/bin/sonavis-cli. Files beyond the list go unnoticed here; the install test
    // compares both ways.
    for (const QString& file : ExpectedFiles())
        EXPECT_TRUE(contents.out.contains(QStringLiteral("./") + file + QLatin1Char('\n'))) << file.toStdString();

    // The description as apt shows it: each extended line within Debian's 80 columns.
    const InstallRun description = RunToEnd(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Description")});
    const QStringList lines = description.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the short synopsis, so this asks for at least two lines of extended text.
    EXPECT_GT(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 80) << line.toStdString();

    // Debian's own checker, where it is installed: what it still says is information
    // alone (no error, no warning).
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // Returns rather than skips, so the test still counts as passed on the strength of the checks
    // above.
    if (lintian.isEmpty()) {
        std::fprintf(stderr, "lintian is not installed: the package's check is skipped\n");
        return;
    }
    // Judged by the prefix of each line, not by the exit code; "I: " lines pass.
    const InstallRun check = RunToEnd(lintian, {deb});
    for (const QString& line : check.out.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")))
            << line.toStdString();
}

// The files a distribution asks of a package, as they stand in the source.
TEST(Install, TheLicenceChangelogAndCopyrightAgree) {
    const QString data = QStringLiteral(SONAVIS_DATA_DIR);
    QFile license(data + QStringLiteral("/../LICENSE"));
    ASSERT_TRUE(license.open(QIODevice::ReadOnly));
    const QByteArray licenseText = license.readAll();
    EXPECT_TRUE(licenseText.startsWith("                    GNU GENERAL PUBLIC LICENSE\n"
                                       "                       Version 3, 29 June 2007"));
    // Debian systems carry this copy of the licence; where it can be opened, ours must equal it
    // byte for byte, elsewhere the comparison is left out.
    QFile common(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    if (common.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(licenseText, common.readAll());
    }

    QFile changelog(data + QStringLiteral("/debian/changelog"));
    ASSERT_TRUE(changelog.open(QIODevice::ReadOnly));
    // The newest entry stands first in a Debian changelog, so raising SONAVIS_VERSION needs a new
    // entry at the top in the same change.
    EXPECT_TRUE(changelog.readLine().startsWith("sonavis (" SONAVIS_VERSION ") "));

    QFile copyright(data + QStringLiteral("/debian/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QByteArray copyrightText = copyright.readAll();
    EXPECT_TRUE(
        copyrightText.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    // The newlines on both sides make this match a whole line, not a longer licence name that
    // begins the same way.
    EXPECT_TRUE(copyrightText.contains("\nLicense: GPL-3+\n"));
    for (const char* library : {"libqt6core6", "libpulse0", "libsndfile1", "libsoxr0", "libc6", "libstdc++6"})
        EXPECT_TRUE(copyrightText.contains(library)) << library;

    QFile metainfo(data + QStringLiteral("/metainfo/example.lorvant.Sonavis.metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(metainfo.readAll().contains("<project_license>GPL-3.0-or-later</project_license>"));
}

} // namespace
