#include "audio/SessionExport.h"

#include <algorithm>
#include <atomic>

#include "audio/BackgroundSource.h"
#include "audio/SessionMixer.h"
#include "core/MixLevels.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

int32_t ProgramMs(const SynthState& state) {
    const uint64_t ms = uint64_t{state.SamplePosition} * 1000 / state.Format.SamplesPerSec;
    return static_cast<int32_t>(ms & 0x7FFFFFFF);
}

} // namespace

SessionExport::SessionExport() = default;

SessionExport::~SessionExport() {
    writer_.reset(); // abandons an unfinished file
    RestoreSettings();
}

PcmFormat SessionExport::FormatFor(const SessionExportOptions& options) {
    return PcmFormat{Settings.nChannels, options.rate.value_or(Settings.nSamplesPerSec), Settings.BitsPerSample};
}

bool SessionExport::Begin(const SessionExportOptions& options) {
    options_ = options;
    state_ = SynthState{};
    state_.Format = FormatFor(options);
    if (const std::string why = WhyNotWritable(options.type, state_.Format); !why.empty()) {
        error_ = options.path + ": " + why;
        return false;
    }
    // The noise starts as in a fresh process, whatever ran before: an export is the
    // same file from the editor as from the command line, and leaves the runs' noise be.
    state_.NoiseSeed = 0;
    ResetSampleClock(state_, options.startMs);
    if (options.background) {
        background_ = std::make_unique<BackgroundSource>(*options.background, options.backgroundFile);
        mixer_ = std::make_unique<SessionMixer>(*background_, state_.Format);
    }
    if (options.followProgramEffect) savedEffect_ = Settings.AudioEffect;
    if (options.followProgramBackgroundVolume) savedBackgroundVolume_ = Settings.BackSoundVolume;
    writer_ = MakeSoundFileWriter(options.type, options.quality);
    if (!writer_->Begin(options.path, state_.Format)) {
        error_ = writer_->Error();
        return false;
    }
    buffer_.assign(AudioBufferSize, 0);
    done_ = 0;
    return true;
}

bool SessionExport::Step() {
    if (!writer_ || done_ >= options_.frames) return false;
    if (options_.followProgramEffect)
        Settings.AudioEffect = static_cast<uint8_t>(ParameterValueAt(kParamAudioEffect, ProgramMs(state_)));
    if (options_.followProgramBackgroundVolume)
        Settings.BackSoundVolume = static_cast<uint8_t>(ParameterValueAt(kParamBackSoundVolume, ProgramMs(state_)));
    // Both sounds lowered alike where their volumes add up to more than 100 %, as in a run
    // (core/MixLevels.h); the stimulation's volume is the program's at this buffer.
    const uint32_t stimulationVolume =
        ProgramInUse ? static_cast<uint32_t>(std::max(0, ParameterValueAt(kParamVolume, ProgramMs(state_))))
                     : Settings.Volume.load();
    const MixLevels levels = LevelsFor(stimulationVolume, Settings.BackSoundVolume, Settings.AudioEffect != 0,
                                       mixer_ != nullptr && options_.background.value_or(0) != 0);
    state_.MixGain = levels.stimulationGain;
    RenderBuffer(state_, buffer_.data());
    const uint32_t frames = BufferFrames(state_.Format);
    const std::atomic<uint8_t> backgroundVolume{levels.backgroundVolume};
    if (mixer_) mixer_->MixInto(buffer_.data(), frames, backgroundVolume);
    const uint64_t take = std::min<uint64_t>(frames, options_.frames - done_);
    if (!writer_->Append(buffer_.data(), take * state_.Format.BlockAlign())) {
        error_ = writer_->Error();
        writer_.reset();
        return false;
    }
    done_ += take;
    return true;
}

bool SessionExport::Finish() {
    if (!writer_) return false;
    const bool ok = writer_->Finish();
    if (!ok) error_ = writer_->Error();
    writer_.reset();
    RestoreSettings();
    return ok;
}

void SessionExport::RestoreSettings() {
    if (savedEffect_) Settings.AudioEffect = *savedEffect_;
    if (savedBackgroundVolume_) Settings.BackSoundVolume = *savedBackgroundVolume_;
    savedEffect_.reset();
    savedBackgroundVolume_.reset();
}

} // namespace sonavis
