#pragma once
// The kinds of sound effect, visual effect and background sound: their stored numbers
// (settings files and programs keep these) and the names the lists show: Russian in the
// tables, in the windows' language where shown.
#include <cstdint>
#include <span>

class QString;

namespace sonavis {

enum class SoundEffect : uint8_t {
    None = 0,
    BinauralBeats = 1,
    AmplitudeModulation = 2,
    FrequencyModulation = 3,
    NoiseBeats = 4,
    NoiseModulation = 5,
    IsochronicTones = 6,
};

enum class VisualEffect : uint8_t {
    None = 0,
    SmoothStrobe = 1,
    TwoColourStrobe = 2,
    MovingCircles = 3,
};

// 0 none, 1 the user's WAV file, 2..13 the built-in sounds (audio/BackgroundSounds.h).
enum class BackgroundSound : uint8_t {
    None = 0,
    UserFile = 1,
    WhiteNoise = 2,
    PinkNoise = 3,
    BrownNoise = 4,
    Birds = 5,
    TropicalBirds = 6,
    Gulls = 7,
    Stream = 8,
    StormyRiver = 9,
    Wind = 10,
    HeavyRain = 11,
    Thunder = 12,
    NightNoise = 13,
};

// One row of a kind's table; names are UTF-8. The program editor names the user's file
// more briefly than the main window, so a row may carry a second name for it.
struct KindName {
    int stored;
    const char* name;
    const char* editorName = nullptr; // null: the same as `name`
};

std::span<const KindName> SoundEffectNames();
std::span<const KindName> VisualEffectNames();
std::span<const KindName> BackgroundSoundNames();

// The row's name for a stored number, or "" for a number the table lacks.
const char* KindTitle(std::span<const KindName> table, int stored);
const char* EditorKindTitle(std::span<const KindName> table, int stored);

// The same names as the windows show them, in their language (the tables keep the
// Russian originals, which sonavis-cli prints).
QString ShownKindName(const char* name);
QString ShownKindTitle(std::span<const KindName> table, int stored);
QString ShownEditorKindTitle(std::span<const KindName> table, int stored);

// Whether the synthesis or the video thread plays this stored number.
bool IsSoundEffect(int stored);

constexpr int Stored(SoundEffect kind) {
    return static_cast<int>(kind);
}
constexpr int Stored(VisualEffect kind) {
    return static_cast<int>(kind);
}
constexpr int Stored(BackgroundSound kind) {
    return static_cast<int>(kind);
}

} // namespace sonavis
