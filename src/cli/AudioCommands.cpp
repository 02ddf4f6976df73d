#include "cli/AudioCommands.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <vector>

#include "audio/BackgroundSource.h"
#include "audio/SessionExport.h"
#include "audio/SoundFileWriter.h"
#include "audio/SoundThreads.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/WavWriter.h"
#include "audio/synthesis/AudioEffects.h"
#include "cli/CliSupport.h"
#include "cli/OutputFiles.h"
#include "cli/PlayRunView.h"
#include "cli/Progress.h"
#include "cli/SoundOptions.h"
#include "core/AppState.h"
#include "core/ProgramApplication.h"
#include "core/RunController.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis::cli {
namespace {

std::string NoFrameMessage(double seconds, uint32_t rate) {
    char text[160];
    std::snprintf(text, sizeof text, "--seconds %g is shorter than one frame at %u Hz (the shortest is %g s)", seconds,
                  rate, 0.5 / rate);
    return text;
}

uint64_t FramesToRender(const SoundOptions& options, const PcmFormat& format, uint32_t framesPerBuffer) {
    if (options.buffers) return uint64_t{*options.buffers} * framesPerBuffer;
    if (options.seconds) {
        const auto frames = static_cast<uint64_t>(std::llround(*options.seconds * format.SamplesPerSec));
        if (frames == 0) throw CliError(NoFrameMessage(*options.seconds, format.SamplesPerSec));
        return frames;
    }
    throw CliError("say how long: --seconds S or --buffers N");
}

// Writes `frames` frames produced buffer by buffer by `fill` into the output file.
template <typename Fill>
void RenderFrames(const OutputFile& file, const PcmFormat& format, uint32_t bufferBytes, uint64_t frames, Fill fill) {
    CheckWritable(file, format);
    const std::unique_ptr<SoundFileWriter> output = MakeSoundFileWriter(file.type, file.quality);
    SoundFileWriter& writer = *output;
    if (!writer.Begin(file.path, format)) throw CliError(writer.Error());
    std::vector<uint8_t> buffer(bufferBytes);
    const uint64_t total = frames * format.BlockAlign();
    ProgressBar progress("Rendering", total);
    uint64_t written = 0;
    while (written < total) {
        fill(buffer.data());
        const uint64_t take = std::min<uint64_t>(bufferBytes, total - written);
        if (!writer.Append(buffer.data(), take)) throw CliError(writer.Error());
        written += take;
        progress.Update(written);
    }
    if (!writer.Finish()) throw CliError(writer.Error());
}

// SIGINT and SIGTERM during a render: the named temporary file goes (an unnamed one goes
// by itself), then the signal ends the program as it would have.
extern "C" void RemoveTemporaryAndEnd(int signal) {
    WavWriter::RemovePendingTemporaryFile();
    ::raise(signal); // the handler was reset: the default action now
}

std::string Clock(double seconds) {
    const auto s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

} // namespace

int RenderCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    AddOutputOptions(parser);
    AddSoundOptions(parser);
    if (!ParseCommand(parser, arguments,
                      "Renders the stimulation sound to a sound file; with --program or sound options and "
                      "--background, the session as it is heard (the two mixed); with --background alone, the "
                      "background sound."))
        return 0;
    const OutputFile out = ChooseOutputFile(parser);
    AppState state;
    const SoundOptions options = ApplySoundOptions(state, parser);
    PreferOutputRate(state.Settings, out, parser);
    struct sigaction removal {};
    removal.sa_handler = RemoveTemporaryAndEnd;
    removal.sa_flags = SA_RESETHAND;
    sigemptyset(&removal.sa_mask);
    sigaction(SIGINT, &removal, nullptr);
    sigaction(SIGTERM, &removal, nullptr);

    if (options.background && !options.stimulationGiven) {
        BackgroundSource source(*options.background, options.backgroundFile);
        const PcmFormat format = source.Format();
        if (!format.Playable() || format.BlockAlign() == 0)
            throw CliError("the background sound's format cannot be played");
        const uint64_t frames = FramesToRender(options, format, BackBufferSize / format.BlockAlign());
        RenderFrames(out, format, BackBufferSize, frames,
                     [&source, &state](uint8_t* buffer) { source.Fill(buffer, state.Settings.BackSoundVolume); });
        return 0;
    }

    // The stimulation, and with a background the session as heard.
    SessionExportOptions session;
    session.path = out.path;
    session.type = out.type;
    session.quality = out.quality;
    session.startMs = options.startMs;
    session.format = PcmFormatFromSettings(state.Settings);
    session.frames = FramesToRender(options, session.format, BufferFrames(session.format));
    session.sound = SynthInputFromSettings(state);
    session.followProgramEffect = session.sound.Program && !options.effectGiven;
    if (options.background) {
        session.background = *options.background;
        session.backgroundFile = options.backgroundFile;
        session.backgroundVolume = state.Settings.BackSoundVolume;
        session.followProgramBackgroundVolume = session.sound.Program && !parser.isSet(QStringLiteral("bg-volume"));
    }
    SessionExport render;
    if (!render.Begin(session)) throw CliError(render.Error());
    ProgressBar progress("Rendering", session.frames);
    while (render.Step())
        progress.Update(render.FramesDone());
    if (!render.Error().empty() || !render.Finish()) throw CliError(render.Error());
    return 0;
}

int PlayCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("device"),
                                        QStringLiteral("Output device number (see 'sonavis-cli devices')."),
                                        QStringLiteral("N")));
    AddSoundOptions(parser);
    if (!ParseCommand(parser, arguments, "Plays a session through the sound server until --seconds pass or Ctrl-C."))
        return 0;
    AppState state;
    const SoundOptions options = ApplySoundOptions(state, parser);
    if (parser.isSet(QStringLiteral("device"))) {
        bool ok = false;
        const int device = parser.value(QStringLiteral("device")).toInt(&ok);
        if (!ok || device < 0 || device > 255) throw CliError("--device takes a device number from 'devices'");
        state.Settings.AudioDevice = static_cast<uint8_t>(device);
    }
    if (options.buffers) throw CliError("play takes --seconds, not --buffers");
    if (options.seconds && std::llround(*options.seconds * state.Settings.nSamplesPerSec) == 0)
        throw CliError(NoFrameMessage(*options.seconds, state.Settings.nSamplesPerSec));

    // SIGINT and SIGTERM are taken by this thread alone, as events it sleeps for: the
    // threads made from here on inherit the blocked mask.
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &interrupts, &previousMask);

    // The run as the main window runs it, through the same controller: asked for by
    // writing the status, carried out by the control tick.
    PlayRunView view(state);
    RunController controller(state, view);
    // As render does: an effect or a background given beside --program plays, and
    // --bg-volume holds its volume, whatever the program's curves say.
    KeptSettings kept;
    kept.audioEffect = options.effectGiven;
    kept.backSound = options.background.has_value();
    kept.backSoundVolume = parser.isSet(QStringLiteral("bg-volume"));
    controller.KeepSettings(kept);
    state.Run.ProgramPosition = options.startMs;
    state.Run.RunStart = RunStartForPosition(NowDateTime(), options.startMs);
    state.Run.RunStatus = RunState::Starting;
    controller.Tick();

    const bool terminal = StderrIsTerminal();
    const double limit = options.seconds.value_or(0);
    const auto started = std::chrono::steady_clock::now();
    const auto end = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(limit > 0 ? limit : 1e9));
    // The control tick where a program or a terminal needs it; otherwise a slow look at
    // whether the sound still plays.
    const auto tick =
        state.Run.ProgramInUse || terminal ? std::chrono::milliseconds(200) : std::chrono::milliseconds(1000);
    int interruption = 0;
    while (state.Run.RunStatus == RunState::Started) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        // A failed stimulation sound ends the session; so does having no sound at all.
        if (view.SoundFailed()) break;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        controller.Tick();
        if (terminal)
            std::fprintf(stderr, "\rPlaying %s%s%s   ", Clock(elapsed).c_str(), limit > 0 ? ", remaining " : "",
                         limit > 0 ? Clock(limit - elapsed + 0.999).c_str() : "");
        const auto wait = std::min<std::chrono::steady_clock::duration>(tick, end - now);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        interruption = sigtimedwait(&interrupts, nullptr, &timeout);
        if (interruption > 0) break;
    }
    // The stop: a second Ctrl-C while the sound fades and the server answers ends the
    // program at once, as the user expects.
    controller.Stop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    view.Join();
    if (terminal) std::fputs("\n", stderr);

    const std::string failure = view.Failure();
    // As a shell reports a program ended by the signal (130 for Ctrl-C).
    if (interruption > 0) {
        if (!failure.empty()) std::fprintf(stderr, "sonavis-cli play: %s\n", failure.c_str());
        return 128 + interruption;
    }
    if (!failure.empty()) throw CliError(failure);
    return 0;
}

int DevicesCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (!ParseCommand(parser, arguments, "Lists the sound server's output devices by number.")) return 0;
    std::string error;
    const std::vector<std::string> devices = ListOutputDevices(&error);
    if (!error.empty()) throw CliError(error);
    for (std::size_t i = 0; i < devices.size(); ++i)
        std::printf("%zu  %s\n", i, devices[i].c_str());
    return 0;
}

} // namespace sonavis::cli
