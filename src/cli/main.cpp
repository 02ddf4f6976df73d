// sonavis-cli: the program's files and sound without windows.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/AudioCommands.h"
#include "cli/CliSupport.h"
#include "cli/ProgramCommands.h"

namespace {

constexpr const char* kUsage = "Usage: sonavis-cli COMMAND [OPTIONS]\n"
                               "\n"
                               "Commands:\n"
                               "  info FILE.snv [--json]   show a stimulation program\n"
                               "  new -o FILE.snv          write the default program\n"
                               "  convert IN OUT           .snv to .json or .json to .snv\n"
                               "  render -o OUT.wav ...    the stimulation or background sound to a WAV file\n"
                               "  play ...                 a session through the sound server\n"
                               "  devices                  the sound server's output devices\n"
                               "\n"
                               "'sonavis-cli COMMAND --help' tells more about each command.\n";

using Command = int (*)(const QStringList&);

struct NamedCommand {
    const char* name;
    Command run;
};

constexpr NamedCommand kCommands[] = {
    {"info", sonavis::cli::InfoCommand},       {"new", sonavis::cli::NewCommand},
    {"convert", sonavis::cli::ConvertCommand}, {"render", sonavis::cli::RenderCommand},
    {"play", sonavis::cli::PlayCommand},       {"devices", sonavis::cli::DevicesCommand},
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sonavis-cli"));
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the command name stands where the parser expects the program's
    for (const NamedCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        try {
            return command.run(arguments);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "sonavis-cli %s: %s\n", command.name, error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "sonavis-cli: unknown command '%s'\n\n%s", argv[1], kUsage);
    return 1;
}
