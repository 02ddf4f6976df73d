/*
 * Declares the sound options on a command's parser and carries the given ones into the application
 * state. AddSoundOptions must run before the command line is parsed, and ApplySoundOptions after
 * it. Most values are checked against a range and stored directly in state.Settings; the start
 * position, the length, the chosen background and the program's path are returned in SoundOptions.
 * An option left out leaves its setting alone. A bad value throws CliError, and settings stored
 * before it stay changed.
 */
#include "cli/SoundOptions.h"

#include <QFileInfo>

#include <cmath>

#include "audio/BackgroundSounds.h"
#include "audio/DecodedBackground.h"
#include "audio/WavFormat.h"
#include "cli/CliSupport.h"
#include "cli/Hertz.h"
#include "cli/ProgramCommands.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/EffectKinds.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

namespace sonavis::cli {
namespace {

// The longest --seconds taken: a million seconds.
constexpr int kLongestSeconds = 1000000;

// The help is read as UTF-8 because the background list in it comes from toStdString; names and
// value labels are plain ASCII.
QCommandLineOption Option(const char* name, const char* help, const char* value) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help), QString::fromLatin1(value));
}

// The option's value as a whole number within [low, high], if given.
std::optional<int64_t> Number(const QCommandLineParser& parser, const char* name, int64_t low, int64_t high) {
    const QString option = QString::fromLatin1(name);
    // An empty result keeps "not given" apart from a given 0, which is a valid volume or effect.
    if (!parser.isSet(option)) return std::nullopt;
    bool ok = false;
    // Parsed as 64 bits because --start-ms goes up to 4294967295, more than an int holds.
    const qlonglong value = parser.value(option).toLongLong(&ok);
    if (!ok || value < low || value > high)
        throw CliError("--" + std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + " (got '" + parser.value(option).toStdString() + "')");
    return value;
}

// Stores a given number in a settings field and leaves the field alone otherwise. The type for the
// cast is what the field's load() returns. The cast checks nothing, so the caller's low and high
// must fit that type.
template <typename Field>
void Store(const QCommandLineParser& parser, const char* name, int64_t low, int64_t high, Field& field) {
    if (auto value = Number(parser, name, low, high)) field = static_cast<decltype(field.load())>(*value);
}

} // namespace

// The defaults named in these help texts are words only: no default value is handed to the parser,
// and an option left out keeps what the state already holds. When a default changes in the
// settings, its text here has to change as well.
void AddSoundOptions(QCommandLineParser& parser) {
    parser.addOption(
        Option("effect",
               "Sound effect: 0 none, 1 binaural beats, 2 amplitude modulation, 3 frequency "
               "modulation, 4 white-noise beats, 5 white-noise modulation, 6 isochronic tones (default 1).",
               "0..6"));
    parser.addOption(
        Option("freq", "Stimulation frequency in hertz, two decimals at most (default 7.8).", "0.01..99.99"));
    parser.addOption(Option("volume", "Volume in percent (default 100).", "0..100"));
    parser.addOption(Option("rate", "Sample rate in Hz (default 44100).", "HZ"));
    parser.addOption(Option("bits", "Bits per sample (default 16).", "8|16|24|32"));
    parser.addOption(Option("channels", "Channels (default 2).", "1|2"));
    parser.addOption(Option("carrier", "Carrier of binaural beats in Hz (default 300).", "HZ"));
    parser.addOption(Option("am-carrier", "Carrier of amplitude modulation in Hz (default 333).", "HZ"));
    parser.addOption(Option("iso-carrier", "Carrier of isochronic tones in Hz (default 400).", "HZ"));
    parser.addOption(
        Option("iso-duty", "Share of each period the isochronic tone sounds, in percent (default 50).", "10..90"));
    parser.addOption(
        Option("iso-edge", "Length of each isochronic pulse edge, in percent of a period (default 10).", "0..25"));
    parser.addOption(Option("fm-base", "Lower bound of the frequency sweep in Hz (default 400).", "HZ"));
    parser.addOption(Option("fm-offset", "Width of the frequency sweep in Hz (default 8).", "HZ"));
    parser.addOption(Option("program", "Follow a stimulation program's curves.", "FILE.snv"));
    parser.addOption(Option("start-ms", "Start the program at this position (default 0).", "MS"));
    // The list as the main window shows it, a line each.
    std::string background = "Background sound: a sound file (WAV, FLAC, Ogg, Opus, MP3, ...), or one of the main "
                             "window's list by its number:";
    // The list is built from the same names the window uses, so a sound added up to
    // kLastBuiltInSound appears in the help without an edit here.
    for (int sound = 0; sound <= kLastBuiltInSound; ++sound)
        if (sound != 1)
            background +=
                "\n" + ShownKindTitle(BackgroundSoundNames(), sound).toStdString(); // 1 is the file: FILE here
    parser.addOption(Option("background", background.c_str(), "N|FILE"));
    parser.addOption(Option("bg-volume", "Background volume in percent (default 60).", "0..100"));
    parser.addOption(Option("seconds", "Length in seconds.", "S"));
    parser.addOption(Option("buffers", "Length in whole buffers.", "N"));
}

SoundOptions ApplySoundOptions(AppState& state, const QCommandLineParser& parser) {
    SoundOptions options;
    options.effectGiven = parser.isSet(QStringLiteral("effect"));
    // Records that the user asked for something about the stimulation, whatever the value:
    // --volume 0 counts too. The background options and the two lengths are left out of the list
    // on purpose of this flag, so giving just those keeps it false.
    for (const char* name : {"effect", "freq", "volume", "rate", "bits", "channels", "carrier", "am-carrier",
                             "iso-carrier", "iso-duty", "iso-edge", "fm-base", "fm-offset", "program", "start-ms"})
        options.stimulationGiven = options.stimulationGiven || parser.isSet(QString::fromLatin1(name));
    Store(parser, "effect", 0, 6, state.Settings.AudioEffect);
    if (parser.isSet(QStringLiteral("freq"))) {
        const std::string text = parser.value(QStringLiteral("freq")).toStdString();
        // The setting is in hundredths of a hertz, so 7.8 becomes 780. The highest value, 99.99,
        // is 9999 and fits 16 bits.
        const std::optional<int> hundredths = ParseHertz(text);
        if (!hundredths)
            throw CliError("--freq takes hertz from 0.01 to 99.99 with two decimals at most, as 7.8 or 12 (got '" +
                           text + "')");
        state.Settings.Freq = static_cast<uint16_t>(*hundredths);
    }
    Store(parser, "volume", 0, 100, state.Settings.Volume);
    Store(parser, "rate", 1000, 384000, state.Settings.nSamplesPerSec);
    if (auto bits = Number(parser, "bits", 8, 32)) {
        // The range check alone would let 12 or 20 through; being a multiple of 8 leaves just 8,
        // 16, 24 and 32.
        if (*bits % 8 != 0) throw CliError("--bits takes 8, 16, 24 or 32");
        state.Settings.BitsPerSample = static_cast<uint8_t>(*bits);
    }
    Store(parser, "channels", 1, 2, state.Settings.nChannels);
    Store(parser, "carrier", 1, 65535, state.Settings.BinauralBeatsSettings.CarriedFrequency);
    Store(parser, "am-carrier", 1, 65535, state.Settings.AmplitudeModulationSettings.CarriedFrequency);
    Store(parser, "iso-carrier", 1, 65535, state.Settings.IsochronicTonesSettings.CarriedFrequency);
    Store(parser, "iso-duty", 10, 90, state.Settings.IsochronicTonesSettings.Duty);
    Store(parser, "iso-edge", 0, 25, state.Settings.IsochronicTonesSettings.Edge);
    Store(parser, "fm-base", 1, 65535, state.Settings.FreqModulationSettings.BaseFrequency);
    Store(parser, "fm-offset", 1, 65535, state.Settings.FreqModulationSettings.FrequencyOffset);
    Store(parser, "bg-volume", 0, 100, state.Settings.BackSoundVolume);
    // The upper bound is the largest 32-bit value, so the cast loses nothing.
    if (auto start = Number(parser, "start-ms", 0, UINT32_MAX)) options.startMs = static_cast<uint32_t>(*start);
    if (auto buffers = Number(parser, "buffers", 1, 1000000)) options.buffers = static_cast<uint32_t>(*buffers);

    if (parser.isSet(QStringLiteral("seconds"))) {
        bool ok = false;
        const double seconds = parser.value(QStringLiteral("seconds")).toDouble(&ok);
        // Written as !(seconds > 0) to refuse NaN as well, since a comparison with NaN is false
        // and seconds <= 0 would let it pass. Infinity is caught by the upper bound.
        if (!ok || !(seconds > 0) || seconds > kLongestSeconds)
            throw CliError("--seconds takes a length above 0 and at most " + std::to_string(kLongestSeconds) +
                           " seconds (about 11.5 days) (got '" + parser.value(QStringLiteral("seconds")).toStdString() +
                           "')");
        options.seconds = seconds;
    }
    // This tests whether each was given, not its value, and comes after both were checked, so a
    // malformed number is reported before the conflict.
    if (options.seconds && options.buffers) throw CliError("give --seconds or --buffers, not both");

    if (parser.isSet(QStringLiteral("background"))) {
        const QString value = parser.value(QStringLiteral("background"));
        bool isNumber = false;
        // Text that reads as a whole number is taken as a list entry, even if a file has that
        // name; a file called 5 has to be given as ./5.
        const int number = value.toInt(&isNumber);
        if (isNumber) {
            // The last number is written out here and in the message, while the help takes it from
            // kLastBuiltInSound, so a longer list needs all of them changed together. Entry 1 is
            // accepted too and leaves the file name in the settings as it is.
            if (number < 0 || number > 13) throw CliError("--background takes 0 to 13 or a sound file");
            options.background = number;
        } else {
            const QFileInfo info(value);
            if (!info.exists()) throw CliError(value.toStdString() + ": no such file");
            // Anything but a regular file would be waited on (a FIFO) or read for ever.
            if (!info.isFile())
                throw CliError(value.toStdString() + ": not a regular file (a pipe, a device or a folder)");
            const std::string path = value.toStdString();
            try {
                // Either test is enough. The decoder is asked only when the file is not a PCM WAV
                // file, and an error raised while looking into the file becomes a CliError.
                if (!IsPCMWaveFile(path) && !CanDecodeSoundFile(path))
                    throw CliError(path + ": not a sound file that can be played (wrong file format)");
            } catch (const WavFileError& error) {
                throw CliError(error.what());
            }
            // Entry 1 of the list stands for a file of the user's own, so a path ends up as a
            // number like the other sounds.
            options.background = 1;
            // Made absolute so that the name still points to the same file if the working
            // directory changes later.
            options.backgroundFile = QFileInfo(value).absoluteFilePath().toStdString();
            state.Settings.BS_WAV_FileName.Set(options.backgroundFile);
        }
        // Both branches above have set the number, and 0 to 13 fits the 8-bit setting.
        state.Settings.BackSound = static_cast<uint8_t>(*options.background);
    }

    // Comes last, so the program is loaded only when the other options have been accepted.
    // LoadProgramFile throws on failure, so ProgramInUse is set only for a program that was really
    // loaded.
    if (parser.isSet(QStringLiteral("program"))) {
        const std::string path = parser.value(QStringLiteral("program")).toStdString();
        LoadProgramFile(state.Program, path);
        options.programPath = path;
        state.Run.ProgramInUse = true;
    }
    return options;
}

} // namespace sonavis::cli
