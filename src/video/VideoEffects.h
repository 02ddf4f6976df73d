#pragma once
// What one frame of a visual effect shows, as plain geometry and colours: the window
// that puts it on the screen draws exactly this. Called on the video thread.
#include <cstdint>

namespace sonavis {

// An RGB colour, 0x00BBGGRR as the settings keep colours.
using Colour = uint32_t;

inline constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return r | g << 8 | b << 16;
}
inline constexpr uint8_t Red(Colour c) {
    return c & 0xFF;
}
inline constexpr uint8_t Green(Colour c) {
    return (c >> 8) & 0xFF;
}
inline constexpr uint8_t Blue(Colour c) {
    return (c >> 16) & 0xFF;
}

// A stored colour with the high bit set names a system colour by the index in its low
// byte; the result is that colour's RGB value (the classic desktop scheme), else the
// colour itself.
Colour ResolveColour(int32_t stored);

// pi x effectTime x freq / 50000: 2 pi f t for f in Hz and t in seconds.
double EffectPhase(uint32_t effectTimeMs, uint16_t freq);

struct MovingCircles {
    int firstRadius = 0; // grows by `spacing` from circle to circle
    int spacing = 0;
    int count = 0;
    int centreX = 0, centreY = 0;
    int penWidth = 0;
};

struct FramePicture {
    bool draw = false; // false: nothing is drawn this frame
    Colour background = 0;
    bool circles = false; // outlines in `foreground` over the background
    Colour foreground = Rgb(255, 255, 255);
    MovingCircles ring;
};

// The frame of `videoEffect` (0 none: black; 1 smooth strobe; 2 two-colour strobe;
// 3 moving circles; others nothing) at `effectTimeMs` on a w x h area.
FramePicture DescribeFrame(int videoEffect, uint32_t effectTimeMs, uint16_t freq, int32_t colour1, int32_t colour2,
                           uint16_t interval, uint16_t width, int w, int h);
// The same at the phase 2 pi c_F, `cycles` being c_F (the run's video thread), with the
// light's contrast `contrast` (0..1): at 0 every effect shows grey 127, at 1 as it is set.
FramePicture DescribeFrameAt(int videoEffect, double cycles, int32_t colour1, int32_t colour2, uint16_t interval,
                             uint16_t width, int w, int h, double contrast = 1.0);

// The contrast `seconds` after the run (or its resumption) began, rising in straight line
// from 0 to 1 over `fadeInSeconds` (0: full at once).
double FadeInContrast(double seconds, double fadeInSeconds);

// The parts, for tests.
// 127 + contrast x 127 sin(phase), rounded half to even.
uint8_t SmoothStrobeGrey(double phase, double contrast = 1.0);
// `colour` moved from `mean` towards itself by `contrast`, each channel rounded half to even.
Colour TowardsColour(Colour mean, Colour colour, double contrast);
bool DiscreteStrobeFirstColour(double phase);
MovingCircles LayOutCircles(double phase, uint16_t interval, uint16_t width, int w, int h);

} // namespace sonavis
