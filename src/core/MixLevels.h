#pragma once
// The stimulation and the background share one output: when both play and their
// volumes add up to more than 100 %, the sum would pass full scale and clip. Both are
// then lowered by the same factor, 100 / (stimulation + background), so that they add
// up to 100 %: the balance between them stays as set, and so do the volumes shown.
// A run and an export to a file follow the same rule.
#include <cstdint>

namespace sonavis {

struct SettingsRecord;

struct MixLevels {
    double stimulationGain = 1.0; // applied to the stimulation's samples
    uint8_t backgroundVolume = 0; // the background's volume in percent, as heard
    bool scaled = false;          // the factor applies
};

// For a stimulation at `stimulationVolume` % and a background at `backgroundVolume` %;
// a sound that does not play (`...Plays` false) leaves the other as it is. Volumes
// above 100 count as 100. The background's percent is rounded down, so the two never
// add up to more than 100.
MixLevels LevelsFor(uint32_t stimulationVolume, uint32_t backgroundVolume, bool stimulationPlays, bool backgroundPlays);

// The levels a run has now, from Settings: the stimulation plays unless its effect is
// "none", the background unless it is "none".
MixLevels CurrentLevels(const SettingsRecord& settings);

} // namespace sonavis
