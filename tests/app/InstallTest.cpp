// What `cmake --install` puts where, and the Debian package made from the same rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kBuildDir = QStringLiteral(SONAVIS_BINARY_DIR);

struct ProcessRun {
    int exitCode = -1;
    QString out;
};

ProcessRun Execute(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(300000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

QStringList FilesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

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
    };
    for (const char* page : {"index.html", "purpose.html", "theory.html", "sound.html", "visual.html",
                             "background.html", "interface.html", "help.css"})
        files << QStringLiteral("usr/share/doc/sonavis/html/") + QString::fromLatin1(page);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("usr/share/icons/hicolor/%1x%1/").arg(size);
        files << folder + QStringLiteral("apps/example.lorvant.Sonavis.png");
        if (size != 256) files << folder + QStringLiteral("mimetypes/application-x-sonavis-program.png");
    }
    files.sort();
    return files;
}

TEST(Install, PutsEveryFileInItsStandardPlace) {
    QTemporaryDir stage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage.path());
    const ProcessRun install =
        Execute(QStringLiteral(CMAKE_COMMAND),
                {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
    ASSERT_EQ(install.exitCode, 0) << install.out.toStdString();
    EXPECT_EQ(FilesBelow(stage.path()), ExpectedFiles());
    EXPECT_TRUE(QFileInfo(stage.path() + QStringLiteral("/usr/bin/sonavis")).isExecutable());
}

// Takes a few seconds: the binaries are stripped and dpkg-shlibdeps reads them.
TEST(Install, MakesADebianPackageWithItsDependencies) {
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
        GTEST_SKIP() << "dpkg-dev is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir out;
    const ProcessRun pack = Execute(QStringLiteral(CPACK_COMMAND),
                                    {QStringLiteral("--config"), kBuildDir + QStringLiteral("/CPackConfig.cmake"),
                                     QStringLiteral("-B"), out.path()});
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("sonavis_*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << pack.out.toStdString();
    const QString deb = out.path() + QLatin1Char('/') + debs.first();

    const ProcessRun depends = Execute(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    for (const char* library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libpulse0", "libc6", "qt6-qpa-plugins",
                                "libsndfile1", "libsoxr0", "libqt6svg6"})
        EXPECT_TRUE(depends.out.contains(QString::fromLatin1(library)))
            << library << " in " << depends.out.toStdString();
    // A Wayland session runs it natively.
    const ProcessRun recommends = Execute(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Recommends")});
    EXPECT_TRUE(recommends.out.contains(QStringLiteral("qt6-wayland"))) << recommends.out.toStdString();

    const ProcessRun contents = Execute(dpkgDeb, {QStringLiteral("--contents"), deb});
    for (const QString& file : ExpectedFiles())
        EXPECT_TRUE(contents.out.contains(QStringLiteral("./") + file + QLatin1Char('\n'))) << file.toStdString();
}

} // namespace
