/*
 * Settles what render will write before any sound is made. AddOutputOptions declares -o and
 * --quality, and ChooseOutputFile reads them back from the parsed arguments, taking the kind of
 * file from the name. PreferOutputRate may then change the sample rate in the settings, so a
 * format meant for CheckWritable should be taken from them afterwards.
 */
#include "cli/OutputFiles.h"

#include "cli/CliSupport.h"
#include "core/Settings.h"

namespace sonavis::cli {

void AddOutputOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(QStringLiteral("o"),
                                        QStringLiteral("The file to write; its extension chooses the kind: .wav, "
                                                       ".flac, .ogg (Vorbis), .opus or .mp3."),
                                        QStringLiteral("OUT")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("quality"),
        QStringLiteral("Quality of .ogg, .opus and .mp3 files, 0 (smallest) to 10 (best); default %1: Vorbis q8, "
                       "Opus about 170 kbit/s for stereo (32 to 256 over the scale), MP3 VBR about V2 (V9 to V0).")
            .arg(kDefaultLossyQuality),
        QStringLiteral("0..10")));
}

OutputFile ChooseOutputFile(const QCommandLineParser& parser) {
    OutputFile file;
    file.path = RequireOption(parser, "o", "the output file");
    const std::optional<SoundFileType> type = SoundFileTypeFor(file.path);
    if (!type) throw CliError(file.path + ": the name must end in .wav, .flac, .ogg, .opus or .mp3 (the kind of file)");
    file.type = *type;
    if (parser.isSet(QStringLiteral("quality"))) {
        const QString text = parser.value(QStringLiteral("quality"));
        bool ok = false;
        const int quality = text.toInt(&ok);
        // Tested before the number itself, so any --quality with a lossless kind gets this
        // message, even one that is not a number.
        if (IsLossless(file.type))
            throw CliError(std::string("--quality is for .ogg, .opus and .mp3 files: ") + SoundFileTypeName(file.type) +
                           " keeps every sample as it is");
        // `ok` is false for text that is not a whole number, such as "5.5" or an empty value.
        if (!ok || quality < 0 || quality > 10)
            throw CliError("--quality takes a whole number from 0 to 10 (got '" + text.toStdString() + "')");
        file.quality = quality;
    }
    return file;
}

void PreferOutputRate(SettingsRecord& settings, const OutputFile& file, const QCommandLineParser& parser) {
    // AddOutputOptions does not declare "rate"; the command that calls this has to. A rate given
    // by the user is left alone, even for Opus.
    if (file.type == SoundFileType::Opus && !parser.isSet(QStringLiteral("rate"))) settings.nSamplesPerSec = 48000;
}

void CheckWritable(const OutputFile& file, const PcmFormat& format) {
    const std::string why = WhyNotWritable(file.type, format);
    if (!why.empty()) throw CliError(file.path + ": " + why);
}

} // namespace sonavis::cli
