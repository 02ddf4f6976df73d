#pragma once
// A session rendered to a sound file block by block, as a run plays it: the
// stimulation from the options' own copy of the sound's settings (and, when a program
// is given, from its curves, following its kind of effect as the run's control tick
// does), with the background mixed in when one is asked for (SessionMixer.h). The
// caller drives it a block at a time, so a command line can draw a progress bar and a
// window can offer to cancel. The export reads nothing shared: a run may play beside
// it. One thread uses an export.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundFileWriter.h"
#include "audio/synthesis/AudioEffects.h"

namespace sonavis {

class BackgroundSource;
class SessionMixer;

struct SessionExportOptions {
    std::string path;
    SoundFileType type = SoundFileType::Wav;
    std::optional<int> quality;
    PcmFormat format;     // the settings' (PcmFormatFromSettings), or another rate
    uint64_t frames = 0;  // the file's length
    uint32_t startMs = 0; // the program position the session starts from
    // The stimulation's effect and values, and in sound.Program the program that drives
    // the session (null: the settings alone).
    SynthInput sound;
    bool followProgramEffect = false; // the effect from the program's curve
    std::optional<int> background;    // BackSound 0..13; unset: the stimulation alone
    std::string backgroundFile;
    int backgroundVolume = 0; // percent
    bool followProgramBackgroundVolume = false;
};

class SessionExport {
public:
    SessionExport();
    // An export not finished leaves nothing behind: its temporary file goes with it.
    ~SessionExport();
    SessionExport(const SessionExport&) = delete;
    SessionExport& operator=(const SessionExport&) = delete;

    // False, with Error(), when the file cannot be written in that format or created.
    bool Begin(const SessionExportOptions& options);
    // Renders and writes the next block; false at the end or on a failed write (Error()).
    bool Step();
    uint64_t FramesDone() const { return done_; }
    uint64_t Frames() const { return options_.frames; }
    // Completes the file and puts it in place.
    bool Finish();
    const std::string& Error() const { return error_; }

private:
    SessionExportOptions options_;
    SynthState state_;
    std::unique_ptr<BackgroundSource> background_;
    std::unique_ptr<SessionMixer> mixer_;
    std::unique_ptr<SoundFileWriter> writer_;
    std::vector<uint8_t> buffer_;
    uint64_t done_ = 0;
    std::string error_;
};

} // namespace sonavis
