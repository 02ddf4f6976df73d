#pragma once
// What every sonavis-cli command shares: failing with a message, options, whole-file
// output that never leaves a partial file behind.
#include <QCommandLineParser>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace sonavis::cli {

// A command failed; main prints what() on standard error and exits with status 1.
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses `arguments` (the command's own, the command name first) with --help added.
// Gives false when help was printed and the command has nothing more to do.
bool ParseCommand(QCommandLineParser& parser, const QStringList& arguments, const char* summary);

// The one positional argument or option value a command needs, or a CliError.
std::string RequireOption(const QCommandLineParser& parser, const char* option, const char* what);
std::string RequirePositional(const QCommandLineParser& parser, int index, const char* what);

// Writes `bytes` to `path` through a temporary file in the same folder.
void WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);

bool EndsWith(const std::string& text, const std::string& suffix);

} // namespace sonavis::cli
