/*
 * Works out how loud the stimulation and the background are when they share one output.
 * CurrentLevels reads the settings and passes them to LevelsFor, which is plain arithmetic and
 * keeps no state.
 */
#include "core/MixLevels.h"

#include <algorithm>

#include "core/Settings.h"

namespace sonavis {

MixLevels LevelsFor(uint32_t stimulationVolume, uint32_t backgroundVolume, bool stimulationPlays,
                    bool backgroundPlays) {
    // Capping first bounds the sum at 200 and lets the background fit its byte.
    const uint32_t stimulation = std::min<uint32_t>(stimulationVolume, 100);
    const uint32_t background = std::min<uint32_t>(backgroundVolume, 100);
    MixLevels levels;
    levels.backgroundVolume = static_cast<uint8_t>(background);
    if (!stimulationPlays || !backgroundPlays || stimulation + background <= 100) return levels;
    levels.scaled = true;
    levels.stimulationGain = 100.0 / (stimulation + background);
    // Volumes 80 and 60 give a gain of 100 / 140, about 0.714, and a background of 6000 / 140 =
    // 42.
    levels.backgroundVolume = static_cast<uint8_t>(background * 100 / (stimulation + background));
    return levels;
}

MixLevels CurrentLevels(const SettingsRecord& settings) {
    constexpr auto relaxed = std::memory_order_relaxed;
    return LevelsFor(settings.Volume.load(relaxed), settings.BackSoundVolume.load(relaxed),
                     settings.AudioEffect.load(relaxed) != 0, settings.BackSound.load(relaxed) != 0);
}

} // namespace sonavis
