/*
 * Builds the table that ties each stored key to a pair of functions, one loading its field as a
 * 32-bit number, the other casting such a number to the field's type and storing it.
 * ComposeSettings walks the table to write the text, ParseSettings looks up each name among the
 * values read, and ResetSettings copies through both functions. A number field without an entry
 * here is therefore neither saved, loaded nor reset.
 */
#include "core/SettingsValues.h"

namespace sonavis {
namespace {

// Builds the accessors of one field from a pointer-to-member path.
#define SONAVIS_NUMBER(name, field)                                                                                    \
    PersistedNumber {                                                                                                  \
        name, [](const SettingsRecord& s) { return static_cast<uint32_t>(s.field.load(std::memory_order_relaxed)); },  \
            [](SettingsRecord& s, uint32_t raw) {                                                                      \
                using Field = decltype(s.field.load());                                                                \
                s.field.store(static_cast<Field>(raw), std::memory_order_relaxed);                                     \
            }                                                                                                          \
    }

} // namespace

// Setters cast without a range check: 300 stored into an 8-bit field becomes 44. A negative colour
// survives the round trip, as -1 is read out as 4294967295 and cast back to -1.
const std::vector<PersistedNumber>& PersistedNumbers() {
    // The names are the keys in users' files, odd spellings included: after a renaming,
    // ParseSettings no longer finds the old value and the field stays as it was. Built once, at
    // the first call, even when several threads make it together.
    static const std::vector<PersistedNumber> values = {
        SONAVIS_NUMBER("Freq", Freq),
        SONAVIS_NUMBER("Long", Long),
        SONAVIS_NUMBER("AudioEffect", AudioEffect),
        SONAVIS_NUMBER("VideoEffect", VideoEffect),
        SONAVIS_NUMBER("BackSound", BackSound),
        SONAVIS_NUMBER("AudioDevice", AudioDevice),
        SONAVIS_NUMBER("nSamplesPerSec", nSamplesPerSec),
        SONAVIS_NUMBER("BitsPerSample", BitsPerSample),
        SONAVIS_NUMBER("nChannels", nChannels),
        SONAVIS_NUMBER("Volume", Volume),
        SONAVIS_NUMBER("BinauralBeatsSettings.CarriedFrequency", BinauralBeatsSettings.CarriedFrequency),
        SONAVIS_NUMBER("AmplitudeModulationSettings.CarriedFrequency", AmplitudeModulationSettings.CarriedFrequency),
        SONAVIS_NUMBER("TimeInterval", TimeInterval),
        SONAVIS_NUMBER("DiscretStroboscopeSettings.Color1", DiscretStroboscopeSettings.Color1),
        SONAVIS_NUMBER("DiscretStroboscopeSettings.Color2", DiscretStroboscopeSettings.Color2),
        SONAVIS_NUMBER("MovingCirclesSettings.Interval", MovingCirclesSettings.Interval),
        SONAVIS_NUMBER("MovingCirclesSettings.Width", MovingCirclesSettings.Width),
        SONAVIS_NUMBER("FreqModulationSettings.BaseFrequency", FreqModulationSettings.BaseFrequency),
        SONAVIS_NUMBER("FreqModulationSettings.FrequencyOffset", FreqModulationSettings.FrequencyOffset),
        SONAVIS_NUMBER("BackSoundVolume", BackSoundVolume),
        SONAVIS_NUMBER("IsochronicTonesSettings.CarriedFrequency", IsochronicTonesSettings.CarriedFrequency),
        SONAVIS_NUMBER("IsochronicTonesSettings.Duty", IsochronicTonesSettings.Duty),
        SONAVIS_NUMBER("IsochronicTonesSettings.Edge", IsochronicTonesSettings.Edge),
        SONAVIS_NUMBER("FlashingLightWarningRead", FlashingLightWarningRead),
        SONAVIS_NUMBER("FadeInSeconds", FadeInSeconds),
        SONAVIS_NUMBER("FadeOutSeconds", FadeOutSeconds),
        SONAVIS_NUMBER("Language", Language),
    };
    return values;
}

#undef SONAVIS_NUMBER

} // namespace sonavis
