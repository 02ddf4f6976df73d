#include "audio/SessionExport.h"

#include <algorithm>
#include <atomic>

#include "audio/BackgroundSource.h"
#include "audio/SessionMixer.h"
#include "core/MixLevels.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

int32_t ProgramMs(const SynthState& state) {
    const uint64_t ms = uint64_t{state.SamplePosition} * 1000 / state.Format.SamplesPerSec;
    return static_cast<int32_t>(ms & 0x7FFFFFFF);
}

// The program's curve `index` at `ms`, or `otherwise` for a program without it.
int32_t ProgramValue(const ProgramSnapshot& program, int index, int32_t ms, int32_t otherwise) {
    if (index < 0 || static_cast<std::size_t>(index) >= program.Parameters.size()) return otherwise;
    return ParameterValueAt(program.Parameters[static_cast<std::size_t>(index)], program.Header.Long, ms);
}

} // namespace

SessionExport::SessionExport() = default;

SessionExport::~SessionExport() {
    writer_.reset(); // abandons an unfinished file
}

bool SessionExport::Begin(const SessionExportOptions& options) {
    options_ = options;
    state_ = SynthState{};
    state_.Format = options.format;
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
    const SynthInput& sound = options_.sound;
    const ProgramSnapshot* program = sound.Program.get();
    const int32_t ms = ProgramMs(state_);
    SynthInput input = sound;
    int backgroundVolume = options_.backgroundVolume;
    if (program && options_.followProgramEffect)
        input.AudioEffect = static_cast<uint8_t>(ProgramValue(*program, kParamAudioEffect, ms, sound.AudioEffect));
    if (program && options_.followProgramBackgroundVolume)
        backgroundVolume = static_cast<uint8_t>(ProgramValue(*program, kParamBackSoundVolume, ms, backgroundVolume));
    // Both sounds lowered alike where their volumes add up to more than 100 %, as in a run
    // (core/MixLevels.h); the stimulation's volume is the program's at this buffer.
    const int volume = program ? ProgramValue(*program, kParamVolume, ms, sound.Values.Volume) : sound.Values.Volume;
    const MixLevels levels =
        LevelsFor(static_cast<uint32_t>(std::max(0, volume)), static_cast<uint32_t>(std::max(0, backgroundVolume)),
                  input.AudioEffect != 0, mixer_ != nullptr && options_.background.value_or(0) != 0);
    state_.MixGain = levels.stimulationGain;
    RenderBuffer(state_, input, buffer_.data());
    const uint32_t frames = BufferFrames(state_.Format);
    const std::atomic<uint8_t> mixedVolume{levels.backgroundVolume};
    if (mixer_) mixer_->MixInto(buffer_.data(), frames, mixedVolume);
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
    return ok;
}

} // namespace sonavis
