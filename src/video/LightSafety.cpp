#include "video/LightSafety.h"

namespace sonavis {

bool BeyondScreenLimit(int32_t freq, double refreshHz) {
    if (!(refreshHz >= 1)) refreshHz = kDefaultRefreshRate; // also NaN
    return freq * 2.0 > refreshHz * 100;
}

bool SaturatedRed(Colour colour) {
    const int r = Red(colour), g = Green(colour), b = Blue(colour);
    return r >= 128 && 5 * r >= 4 * (r + g + b); // r / (r + g + b) >= 0.8 in whole numbers
}

} // namespace sonavis
