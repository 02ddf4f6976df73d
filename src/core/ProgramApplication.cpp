/*
 * Copies a program's curves into the live settings, one control tick at a time. ApplyProgramStep
 * finds the position, evaluates each parameter it recognises, holds the value to its range and
 * passes it to StoreParameter. That picks the settings field and raises the flag, if there is one,
 * that tells the caller what was applied.
 */
#include "core/ProgramApplication.h"

#include <algorithm>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

// Each store keeps the low bits of the value, as wide as its field.
template <typename Field> void Store(Field& field, int32_t value) {
    // The load sits inside decltype and is never run; it only names the field's value type, so one
    // template serves fields of different widths.
    field.store(static_cast<decltype(field.load())>(value), std::memory_order_relaxed);
}

void StoreParameter(SettingsRecord& settings, int index, int32_t v, AppliedProgramStep& step) {
    switch (index) {
    case kParamFreq:
        Store(settings.Freq, v), step.freq = true;
        break;
    case kParamVolume:
        Store(settings.Volume, v);
        break;
    case kParamAudioEffect:
        Store(settings.AudioEffect, v), step.audioEffect = true;
        break;
    case kParamVideoEffect:
        Store(settings.VideoEffect, v), step.videoEffect = true;
        break;
    case kParamBackSound:
        Store(settings.BackSound, v), step.backSound = true;
        break;
    case kParamBinauralCarrier:
        Store(settings.BinauralBeatsSettings.CarriedFrequency, v);
        break;
    case kParamAMCarrier:
        Store(settings.AmplitudeModulationSettings.CarriedFrequency, v);
        break;
    case kParamFMBase:
        Store(settings.FreqModulationSettings.BaseFrequency, v);
        break;
    case kParamFMOffset:
        Store(settings.FreqModulationSettings.FrequencyOffset, v);
        break;
    case kParamCirclesInterval:
        Store(settings.MovingCirclesSettings.Interval, v);
        break;
    case kParamCirclesWidth:
        Store(settings.MovingCirclesSettings.Width, v);
        break;
    case kParamBackSoundVolume:
        Store(settings.BackSoundVolume, v);
        break;
    default:
        break;
    }
}

} // namespace

AppliedProgramStep ApplyProgramStep(AppState& state, int64_t elapsedMs, KeptSettings kept) {
    AppliedProgramStep step;
    const uint32_t length = state.Program.Header.Long * 1000u;
    // A program of 60 s at 61500 ms elapsed is at position 1500. The zero test must come first,
    // since a modulo by zero is undefined.
    step.position = length == 0 ? 0 : static_cast<uint32_t>(elapsedMs % static_cast<int64_t>(length));
    state.Run.ProgramPosition = step.position;
    const auto& names = DefaultParameters();
    // The curves are evaluated at the elapsed time, not at the wrapped position above.
    const auto t = static_cast<int32_t>(static_cast<uint32_t>(elapsedMs)); // the low 32 bits
    for (std::size_t p = 0; p < state.Program.Parameters.size(); ++p) {
        for (int index = 0; index < kParameterCount; ++index) {
            const ProgramParameter& row = names[static_cast<std::size_t>(index)];
            // Matching goes by name, so the order of parameters in the program does not matter and
            // an unknown name is passed over. If a name occurs twice, the later one wins.
            if (state.Program.Parameters[p].Name != row.Name) continue;
            // Skipping here leaves both the field and its flag in the step untouched.
            if ((index == kParamAudioEffect && kept.audioEffect) || (index == kParamBackSound && kept.backSound) ||
                (index == kParamBackSoundVolume && kept.backSoundVolume))
                continue;
            // Held to the parameter's range: the program's reader does so already, and
            // no value of another origin may reach a field beyond what it means.
            const int32_t value = ParameterValueAt(state.Program.Parameters[p], state.Program.Header.Long, t);
            // The limits come from the default table, not from the program's own copy. Clamping
            // has to precede the narrowing store: unclamped, 300 would land in a byte-wide field
            // as 44.
            StoreParameter(state.Settings, index, std::clamp(value, row.MinValue, row.MaxValue), step);
        }
    }
    return step;
}

} // namespace sonavis
