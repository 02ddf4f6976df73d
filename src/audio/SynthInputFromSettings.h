#pragma once
// What a run's sound is made from, read afresh for each buffer: the settings record
// (its atomics, written by the main thread while the run plays) and, while a program
// drives the run, the program's current snapshot.
#include "audio/PcmFormat.h"
#include "audio/synthesis/AudioEffects.h"

namespace sonavis {

// The sound's values in the settings record as they stand.
SoundSettingsValues SoundValuesFromSettings();
// The effect and values in the settings, with the program's snapshot while ProgramInUse.
SynthInput SynthInputFromSettings();
// The sample format the settings ask for.
PcmFormat PcmFormatFromSettings();

} // namespace sonavis
