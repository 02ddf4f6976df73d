#include "audio/SynthInputFromSettings.h"

#include <atomic>

#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramSnapshot.h"

namespace sonavis {

SoundSettingsValues SoundValuesFromSettings() {
    constexpr auto relaxed = std::memory_order_relaxed;
    SoundSettingsValues values;
    values.Freq = Settings.Freq.load(relaxed);
    values.Volume = Settings.Volume.load(relaxed);
    values.BinauralCarrier = Settings.BinauralBeatsSettings.CarriedFrequency.load(relaxed);
    values.AMCarrier = Settings.AmplitudeModulationSettings.CarriedFrequency.load(relaxed);
    values.FMBase = Settings.FreqModulationSettings.BaseFrequency.load(relaxed);
    values.FMOffset = Settings.FreqModulationSettings.FrequencyOffset.load(relaxed);
    values.IsoCarrier = Settings.IsochronicTonesSettings.CarriedFrequency.load(relaxed);
    values.IsoDuty = Settings.IsochronicTonesSettings.Duty.load(relaxed);
    values.IsoEdge = Settings.IsochronicTonesSettings.Edge.load(relaxed);
    return values;
}

SynthInput SynthInputFromSettings() {
    SynthInput input;
    input.AudioEffect = Settings.AudioEffect.load(std::memory_order_relaxed);
    input.Values = SoundValuesFromSettings();
    if (ProgramInUse.load(std::memory_order_relaxed)) input.Program = TakeProgramSnapshot();
    return input;
}

PcmFormat PcmFormatFromSettings() {
    return PcmFormat{Settings.nChannels, Settings.nSamplesPerSec, Settings.BitsPerSample};
}

} // namespace sonavis
