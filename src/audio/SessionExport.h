#pragma once
// A session rendered to a sound file block by block, as a run plays it: the
// stimulation from Settings (and, while ProgramInUse is set, from the program, whose
// kind of effect it follows as the run's control tick does), with the background mixed
// in when one is asked for (SessionMixer.h). The caller drives it a block at a time,
// so a command line can draw a progress bar and a window can offer to cancel.
//
// In program mode the render sets Settings.AudioEffect (and, when asked,
// Settings.BackSoundVolume) from the program as it goes, as a run would; the export
// puts both back as they were when it ends. One thread uses an export.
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
    std::optional<uint32_t> rate; // instead of Settings.nSamplesPerSec
    uint64_t frames = 0;          // the file's length
    uint32_t startMs = 0;         // the program position the session starts from
    bool followProgramEffect = false;
    bool followProgramBackgroundVolume = false;
    std::optional<int> background; // BackSound 0..13; unset: the stimulation alone
    std::string backgroundFile;
};

class SessionExport {
public:
    SessionExport();
    // An export not finished leaves nothing behind: its temporary file goes with it.
    ~SessionExport();
    SessionExport(const SessionExport&) = delete;
    SessionExport& operator=(const SessionExport&) = delete;

    // The format the session will have with these options.
    static PcmFormat FormatFor(const SessionExportOptions& options);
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
    void RestoreSettings();

    SessionExportOptions options_;
    SynthState state_;
    std::unique_ptr<BackgroundSource> background_;
    std::unique_ptr<SessionMixer> mixer_;
    std::unique_ptr<SoundFileWriter> writer_;
    std::vector<uint8_t> buffer_;
    uint64_t done_ = 0;
    std::string error_;
    std::optional<uint8_t> savedEffect_, savedBackgroundVolume_;
};

} // namespace sonavis
