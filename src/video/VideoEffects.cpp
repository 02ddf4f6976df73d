/*
 * Works out what a video frame shows, as plain data and without drawing. DescribeFrame turns
 * effect time and frequency into cycles and hands over to DescribeFrameAt, which picks the effect
 * and fills in colours or rings. Contrast below 1 draws the strobe and circle colours towards a
 * middle tone. No state is kept between calls, so a frame depends on its arguments alone.
 */
#include "video/VideoEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sonavis {
namespace {

// lrint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
inline long RoundHalfEven(double value) {
    return std::lrint(value);
}

// The default desktop scheme's colours, by system colour index.
constexpr Colour kSystemColours[] = {
    Rgb(200, 200, 200), // 0 scroll bar
    Rgb(0, 128, 128),   // 1 background (desktop)
    Rgb(0, 0, 128),     // 2 active caption
    Rgb(128, 128, 128), // 3 inactive caption
    Rgb(192, 192, 192), // 4 menu
    Rgb(255, 255, 255), // 5 window
    Rgb(0, 0, 0),       // 6 window frame
    Rgb(0, 0, 0),       // 7 menu text
    Rgb(0, 0, 0),       // 8 window text
    Rgb(255, 255, 255), // 9 caption text
    Rgb(192, 192, 192), // 10 active border
    Rgb(192, 192, 192), // 11 inactive border
    Rgb(128, 128, 128), // 12 application workspace
    Rgb(0, 0, 128),     // 13 highlight
    Rgb(255, 255, 255), // 14 highlighted text
    Rgb(192, 192, 192), // 15 button face
    Rgb(128, 128, 128), // 16 button shadow
    Rgb(128, 128, 128), // 17 grey text
    Rgb(0, 0, 0),       // 18 button text
    Rgb(192, 192, 192), // 19 inactive caption text
    Rgb(255, 255, 255), // 20 button highlight
    Rgb(0, 0, 0),       // 21 3D dark shadow
    Rgb(223, 223, 223), // 22 3D light
    Rgb(0, 0, 0),       // 23 tooltip text
    Rgb(255, 255, 225), // 24 tooltip background
    Rgb(0, 0, 0),       // 25 (unused)
    Rgb(0, 0, 255),     // 26 hot light
    Rgb(16, 132, 208),  // 27 gradient active caption
    Rgb(181, 181, 181), // 28 gradient inactive caption
    Rgb(51, 153, 255),  // 29 menu highlight
    Rgb(240, 240, 240), // 30 menu bar
};

} // namespace

// A set top bit marks a system colour, with the index in the low byte: 0x80000005 gives entry 5,
// white. An index past the table gives 0. Otherwise the low 24 bits are the colour itself.
Colour ResolveColour(int32_t stored) {
    const auto value = static_cast<uint32_t>(stored);
    if ((value & 0x80000000u) == 0) return value & 0xFFFFFF;
    const uint32_t index = value & 0xFF;
    return index < std::size(kSystemColours) ? kSystemColours[index] : 0;
}

// This is 2 pi x seconds x hertz, with `freq` in hundredths of a hertz: 1000 (10 Hz) at 50 ms
// gives pi, half a cycle. The product starts from a double, so large times don't overflow an
// integer.
double EffectPhase(uint32_t effectTimeMs, uint16_t freq) {
    return M_PI * effectTimeMs / 50000 * freq;
}

// Swings around 127, from 0 to 254 at contrast 1. The result isn't clamped, so contrast has to
// stay within 0 to 1.
uint8_t SmoothStrobeGrey(double phase, double contrast) {
    return static_cast<uint8_t>(RoundHalfEven(contrast * 127 * std::sin(phase) + 127));
}

// Rises in a straight line, 3 s into a 10 s fade giving 0.3. A fade of zero or less means full
// contrast at once and avoids the division.
double FadeInContrast(double seconds, double fadeInSeconds) {
    if (fadeInSeconds <= 0) return 1.0;
    return std::clamp(seconds / fadeInSeconds, 0.0, 1.0);
}

// Contrast 0 gives `mean` and 1 gives `colour`; a channel going from 127 to 255 at 0.25 lands on
// 159.
Colour TowardsColour(Colour mean, Colour colour, double contrast) {
    const auto channel = [contrast](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(std::clamp<long>(RoundHalfEven(from + contrast * (to - from)), 0, 255));
    };
    return Rgb(channel(Red(mean), Red(colour)), channel(Green(mean), Green(colour)), channel(Blue(mean), Blue(colour)));
}

// The sine is rounded before the test, so values just above zero still count as the second colour,
// as does phase 0 itself.
bool DiscreteStrobeFirstColour(double phase) {
    return RoundHalfEven(127 * std::sin(phase)) > 0;
}

// The first radius swings between 0 and one spacing. With interval 30 and width 10 the spacing is
// 40, and the radius is 20 at phase 0, 40 at a quarter cycle and 0 at three quarters. The count
// comes from the longer side: 1920 / 40 = 48 rings.
MovingCircles LayOutCircles(double phase, uint16_t interval, uint16_t width, int w, int h) {
    MovingCircles ring;
    ring.spacing = interval + width;
    ring.penWidth = width;
    // Leaves before the division by the spacing further down.
    if (ring.spacing == 0) return ring;
    const double half = ring.spacing / 2.0;
    ring.firstRadius = static_cast<int>(RoundHalfEven(std::sin(phase) * half + half));
    ring.count = static_cast<int>(RoundHalfEven(static_cast<double>(h < w ? w : h) / ring.spacing));
    ring.centreX = w / 2;
    ring.centreY = h / 2;
    return ring;
}

FramePicture DescribeFrame(int videoEffect, uint32_t effectTimeMs, uint16_t freq, int32_t colour1, int32_t colour2,
                           uint16_t interval, uint16_t width, int w, int h) {
    const double phase = EffectPhase(effectTimeMs, freq);
    return DescribeFrameAt(videoEffect, phase / (2 * M_PI), colour1, colour2, interval, width, w, h);
}

// Whole cycles make no difference to the sine, so a phase reduced to [0, 1) serves as well as a
// running sum. An effect number without a case returns the frame as it was constructed.
FramePicture DescribeFrameAt(int videoEffect, double cycles, int32_t colour1, int32_t colour2, uint16_t interval,
                             uint16_t width, int w, int h, double contrast) {
    FramePicture frame;
    const double phase = 2 * M_PI * cycles;
    switch (videoEffect) {
    case 0:
        frame.draw = true;
        break;
    case 1: {
        const uint8_t grey = SmoothStrobeGrey(phase, contrast);
        frame.draw = true;
        frame.background = Rgb(grey, grey, grey);
        break;
    }
    case 2: {
        frame.draw = true;
        const Colour first = ResolveColour(colour1), second = ResolveColour(colour2);
        const Colour shown = DiscreteStrobeFirstColour(phase) ? first : second;
        if (contrast >= 1.0) {
            frame.background = shown;
            break;
        }
        // Both colours from their mean, channel by channel (halves rounded down).
        const auto mid = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) / 2); };
        // The mean lies midway, so both colours close in on it evenly: channels 200 and 100 at
        // contrast 0.5 show as 175 and 125.
        const Colour mean =
            Rgb(mid(Red(first), Red(second)), mid(Green(first), Green(second)), mid(Blue(first), Blue(second)));
        frame.background = TowardsColour(mean, shown, contrast);
        break;
    }
    case 3:
        frame.draw = true;
        frame.circles = true;
        frame.ring = LayOutCircles(phase, interval, width, w, h);
        // White outlines on black, both from grey 127.
        if (contrast < 1.0) {
            // At contrast 0.5 the background is 64 and the outlines 191. At full contrast the
            // frame keeps the colours it was constructed with.
            const Colour grey = Rgb(127, 127, 127);
            frame.background = TowardsColour(grey, Rgb(0, 0, 0), contrast);
            frame.foreground = TowardsColour(grey, Rgb(255, 255, 255), contrast);
        }
        break;
    default:
        break;
    }
    return frame;
}

} // namespace sonavis
