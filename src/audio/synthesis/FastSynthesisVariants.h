#pragma once
// The copies of the fast synthesis, one per family of processors: each fills a buffer
// as FillEffectFast does, once the caller has checked the processor and the buffer.
#include <cstdint>

#include "audio/synthesis/AudioEffects.h"

namespace sonavis {
namespace avx2 {
bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer);
bool FillMovingFast(SynthState& state, int kind, uint8_t* buffer);
bool SumSweepFast(SynthState& state);
} // namespace avx2
namespace avx512 {
bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer);
bool FillMovingFast(SynthState& state, int kind, uint8_t* buffer);
bool SumSweepFast(SynthState& state);
} // namespace avx512
} // namespace sonavis
