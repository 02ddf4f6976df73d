// sonavis-cli: the program's files and sound without windows.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/AudioCommands.h"
#include "cli/CliSupport.h"
#include "cli/LibraryCommands.h"
#include "cli/PlotCommand.h"
#include "cli/ProgramCommands.h"
#include "core/Language.h"

namespace {

constexpr const char* kUsage =
    "Usage: sonavis-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info FILE.snv [--json]        show a stimulation program\n"
    "  new -o FILE.snv               write the default program\n"
    "  convert IN OUT                .snv to .json or .json to .snv\n"
    "  render -o OUT ...             the stimulation sound, the background, or both mixed, to\n"
    "                                a .wav, .flac, .ogg, .opus or .mp3 file\n"
    "  play ...                      a session through the sound server\n"
    "  devices                       the sound server's output devices\n"
    "  plot FILE.snv -o OUT.png      a program's curves as a picture (.png or .svg)\n"
    "  library [NAME -o FILE.snv]    list the programs that come with Sonavis, or write one\n"
    "  import FILE.sbg -o OUT.snv    an SBaGen sequence or a Gnaural schedule as a program\n"
    "\n"
    "'sonavis-cli COMMAND --help' tells more about each command; 'sonavis-cli --version'\n"
    "gives the version.\n";

using Command = int (*)(const QStringList&);

struct NamedCommand {
    const char* name;
    Command run;
};

constexpr NamedCommand kCommands[] = {
    {"info", sonavis::cli::InfoCommand},       {"new", sonavis::cli::NewCommand},
    {"convert", sonavis::cli::ConvertCommand}, {"render", sonavis::cli::RenderCommand},
    {"play", sonavis::cli::PlayCommand},       {"devices", sonavis::cli::DevicesCommand},
    {"plot", sonavis::cli::PlotCommand},       {"library", sonavis::cli::LibraryCommand},
    {"import", sonavis::cli::ImportCommand},
};

// Qt's start of a GUI application looks for a Wayland socket in the runtime folder and
// warns when $XDG_RUNTIME_DIR is unset, as it is on a plain terminal or over su; the
// offscreen platform needs no such folder, so that one warning is not passed on.
QtMessageHandler previousHandler = nullptr;

void DropRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("sonavis-cli " SONAVIS_VERSION);
        return 0;
    }
    // Pictures need fonts, hence a GUI application; the offscreen platform needs no
    // display, so plot works over SSH and in scripts alike.
    std::unique_ptr<QCoreApplication> app;
    if (std::strcmp(argv[1], "plot") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(DropRuntimeFolderWarning);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previousHandler);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("sonavis-cli"));
    // The tool speaks English whatever the desktop's language: the messages it passes on
    // from the program's libraries (an import's report, say) are Russian in the sources.
    sonavis::InstallTranslations(*app, sonavis::UiLanguage::English);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the command name stands where the parser expects the program's
    std::vector<std::string> names;
    for (const NamedCommand& command : kCommands) {
        names.push_back(command.name);
        if (std::strcmp(argv[1], command.name) != 0) continue;
        try {
            return command.run(arguments);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "sonavis-cli %s: %s\n", command.name, error.what());
            return 1;
        }
    }
    const std::string nearest = sonavis::cli::NearestName(argv[1], names);
    if (!nearest.empty())
        std::fprintf(stderr, "sonavis-cli: unknown command '%s'; did you mean '%s'?\n\n%s", argv[1], nearest.c_str(),
                     kUsage);
    else
        std::fprintf(stderr, "sonavis-cli: unknown command '%s'\n\n%s", argv[1], kUsage);
    return 1;
}
