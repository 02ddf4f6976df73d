#pragma once
// The twelve built-in background sounds (BackSound 2..13): complete 8-bit 20000 Hz PCM
// WAV images made by tools/make_background_sounds.cpp at build time and played from
// memory, so nothing is ever written to a shared temporary folder.
#include <cstdint>
#include <span>

namespace sonavis {

inline constexpr int kFirstBuiltInSound = 2;
inline constexpr int kLastBuiltInSound = 13;

// The WAV image of a built-in sound, or an empty span for any other number.
std::span<const uint8_t> BuiltInSound(int backSound);

// The entries of the background list: "0. Отсутствует", "1. WAV (PCM) - файл",
// "2. Белый шум" ... "13. Ночной шум" (UTF-8), as written; the windows and sonavis-cli
// show them in their language through ShownKindTitle (programs/EffectKinds.h).
const char* BackSoundTitle(int backSound);

} // namespace sonavis
