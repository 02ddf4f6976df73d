#pragma once
// Rules that keep the flashing light within what is safe to show. Any thread.
#include <cstdint>

#include "video/VideoEffects.h"

namespace sonavis {

// The refresh rate taken where the system does not tell.
inline constexpr double kDefaultRefreshRate = 60;

// Whether a light of `freq` (hundredths of a hertz) flickers faster than a screen of
// `refreshHz` can show: above half the refresh rate. A screen shows one picture per
// refresh, so the light and dark halves of a cycle take two refreshes at least; a faster
// light would reach the eye as a slower, false flicker (45 Hz on a 60 Hz screen flickers
// at 15 Hz, where seizures are likeliest), so such a light holds steady instead.
bool BeyondScreenLimit(int32_t freq, double refreshHz);

// A saturated red, whose flashes carry a higher risk of seizures than other colours:
// red is at least 80 % of R + G + B, and R at least 128.
bool SaturatedRed(Colour colour);

} // namespace sonavis
