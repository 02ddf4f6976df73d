#pragma once
// The options that describe a session's sound, shared by render and play.
#include <QCommandLineParser>

#include <optional>
#include <string>

#include "core/AppState.h"

namespace sonavis::cli {

struct SoundOptions {
    std::optional<std::string> programPath;
    uint32_t startMs = 0;
    std::optional<int> background; // BackSound 0..13 (1 with backgroundFile)
    std::string backgroundFile;
    std::optional<double> seconds;
    std::optional<uint32_t> buffers;
    bool effectGiven = false;
    // --program or any option of the stimulation sound: with --background, render mixes
    // the two as they are heard rather than writing the background alone.
    bool stimulationGiven = false;
};

void AddSoundOptions(QCommandLineParser& parser);
// Checks the options and writes them into Settings (and loads the program, setting
// ProgramInUse). Throws CliError naming the option that is wrong.
SoundOptions ApplySoundOptions(AppState& state, const QCommandLineParser& parser);

} // namespace sonavis::cli
