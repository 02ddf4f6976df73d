#pragma once
// render's output file: its kind from the extension, --quality, and the checks made
// before anything is written.
#include <QCommandLineParser>

#include <optional>
#include <string>

#include "audio/PcmFormat.h"
#include "audio/SoundFileWriter.h"
#include "core/Settings.h"

namespace sonavis::cli {

struct OutputFile {
    std::string path;
    SoundFileType type = SoundFileType::Wav;
    std::optional<int> quality;
};

void AddOutputOptions(QCommandLineParser& parser);
// The file named by -o with its kind and quality; a CliError for an extension no kind
// has, or a --quality the kind does not take.
OutputFile ChooseOutputFile(const QCommandLineParser& parser);
// Opus holds 48 kHz but not 44.1: unless --rate is given, an Opus render is made at
// 48000 Hz.
void PreferOutputRate(SettingsRecord& settings, const OutputFile& file, const QCommandLineParser& parser);
// A CliError when this build cannot write the file in `format`.
void CheckWritable(const OutputFile& file, const PcmFormat& format);

} // namespace sonavis::cli
