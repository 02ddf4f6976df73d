/*
 * Gives the tests one blocking call that starts the program named by the SONAVIS_CLI macro and
 * returns its exit code and both output streams as a CliResult.
 */
#pragma once
// Runs sonavis-cli as a user would and captures what it says.
#include <QProcess>
#include <QStringList>

#include <string>

struct CliResult {
    // Stays -1 when there was no normal exit: a crash, a timeout or a program that did not start.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline CliResult RunCli(const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    process.start(QString::fromUtf8(SONAVIS_CLI), arguments);
    process.closeWriteChannel();
    CliResult result;
    // Also false when the program could not be started, which then reads as "timed out" as well.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before its QProcess is destroyed.
        process.waitForFinished();
        result.err = "timed out";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}
