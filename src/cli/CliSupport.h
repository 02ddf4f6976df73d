#pragma once
// What every sonavis-cli command shares: failing with a message, options, whole-file
// output that never leaves a partial file behind.
#include <QCommandLineParser>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonavis::cli {

// A command failed; main prints what() on standard error and exits with status 1.
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses `arguments` (the command's own, the command name first) with --help added.
// Gives false when help was printed and the command has nothing more to do. An unknown
// option is refused with the nearest known one suggested.
bool ParseCommand(QCommandLineParser& parser, const QStringList& arguments, const char* summary);

// "render -o OUT.wav|... (--seconds S | --buffers N) [options]": how a command is
// called, after "sonavis-cli ".
std::string CommandSynopsis(const std::string& command);

// Of `names`, the one `typed` most likely meant (a slip of a letter or two, or the
// start of one name alone), or empty.
std::string NearestName(const std::string& typed, const std::vector<std::string>& names);

// "5:00" for 300000 ms, "61:01.250" for 3661250: minutes, seconds and any milliseconds.
std::string MinutesSeconds(int64_t ms);

// The one positional argument or option value a command needs, or a CliError.
std::string RequireOption(const QCommandLineParser& parser, const char* option, const char* what);
std::string RequirePositional(const QCommandLineParser& parser, int index, const char* what);

// Writes `bytes` to `path` through a temporary file in the same folder, synced before it
// takes the name; a failure leaves the old file whole.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// A regular file of at most 64 MB; anything else is refused at once.
std::string ReadWholeFile(const std::string& path);

bool EndsWith(const std::string& text, const std::string& suffix);

} // namespace sonavis::cli
