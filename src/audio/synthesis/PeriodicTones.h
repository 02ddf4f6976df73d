#pragma once
// Binaural beats and amplitude modulation with fixed settings repeat exactly: the
// tones' frequencies are whole hertz or hundredths, so each sine's phase returns after
// a whole number of frames. One period of rounded samples is made once, together with
// how far each lies from a rounding boundary; buffers are then copied from it, and only
// the few frames whose margin the growing time could exceed are computed by the plain
// formula. The output is identical to FillEffect's.
#include <cstdint>

#include "audio/synthesis/AudioEffects.h"

namespace sonavis {

// Fills the buffer (settings mode, kinds 1 and 2, current values already in `state`)
// and gives true; false, touching nothing, when the period would be too long.
bool FillPeriodic(SynthState& state, int kind, uint8_t* buffer);

} // namespace sonavis
