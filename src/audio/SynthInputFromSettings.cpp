/*
 * Copies the shared settings into plain values that the synthesis can use without touching the
 * atomics again. SynthInputFromSettings builds on SoundValuesFromSettings and adds the effect and,
 * when one is in use, the program's snapshot.
 */
#include "audio/SynthInputFromSettings.h"

#include <atomic>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {

SoundSettingsValues SoundValuesFromSettings(const SettingsRecord& settings) {
    // Relaxed loads make each value whole on its own but give no order between them, so a set of
    // values changed together may be read partly old and partly new.
    constexpr auto relaxed = std::memory_order_relaxed;
    SoundSettingsValues values;
    values.Freq = settings.Freq.load(relaxed);
    values.Volume = settings.Volume.load(relaxed);
    values.BinauralCarrier = settings.BinauralBeatsSettings.CarriedFrequency.load(relaxed);
    values.AMCarrier = settings.AmplitudeModulationSettings.CarriedFrequency.load(relaxed);
    values.FMBase = settings.FreqModulationSettings.BaseFrequency.load(relaxed);
    values.FMOffset = settings.FreqModulationSettings.FrequencyOffset.load(relaxed);
    values.IsoCarrier = settings.IsochronicTonesSettings.CarriedFrequency.load(relaxed);
    values.IsoDuty = settings.IsochronicTonesSettings.Duty.load(relaxed);
    values.IsoEdge = settings.IsochronicTonesSettings.Edge.load(relaxed);
    return values;
}

SynthInput SynthInputFromSettings(const AppState& state) {
    SynthInput input;
    input.AudioEffect = state.Settings.AudioEffect.load(std::memory_order_relaxed);
    input.Values = SoundValuesFromSettings(state.Settings);
    // Otherwise Program stays as constructed, and RenderFrames, finding none, goes back to the
    // settings' values.
    if (state.Run.ProgramInUse.load(std::memory_order_relaxed)) input.Program = state.Program.Snapshot();
    return input;
}

PcmFormat PcmFormatFromSettings(const SettingsRecord& settings) {
    return PcmFormat{settings.nChannels, settings.nSamplesPerSec, settings.BitsPerSample};
}

} // namespace sonavis
