#pragma once
// The copies of the fast synthesis, one per family of processors: each fills a buffer
// as FillEffectFast does, once the caller has checked the processor and the buffer.
#include <cstdint>

#include "audio/synthesis/AudioEffects.h"

namespace sonavis {
namespace avx2 {
bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer);
}
namespace avx512 {
bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer);
}
} // namespace sonavis
