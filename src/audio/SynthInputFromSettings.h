#pragma once
// What a run's sound is made from, read afresh for each buffer: the settings record
// (its atomics, written by the main thread while the run plays) and, while a program
// drives the run, the program's current snapshot.
#include "audio/PcmFormat.h"
#include "audio/synthesis/AudioEffects.h"

namespace sonavis {

struct SettingsRecord;

struct AppState;

// The sound's values in the settings record as they stand.
SoundSettingsValues SoundValuesFromSettings(const SettingsRecord& settings);
// The effect and values in the settings, with the program's snapshot while ProgramInUse.
SynthInput SynthInputFromSettings(const AppState& state);
// The sample format the settings ask for.
PcmFormat PcmFormatFromSettings(const SettingsRecord& settings);

} // namespace sonavis
