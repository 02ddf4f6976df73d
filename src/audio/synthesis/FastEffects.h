#pragma once
// A faster road to the same samples as the plain formulas. Each sample is computed in
// double precision from an exactly reduced phase; where the result lies so close to a
// rounding boundary that the plain extended-precision formula might round it the other
// way, that one sample is computed by the plain formula instead. The output is
// therefore identical to FillEffect's, bit for bit.
#include <cstdint>

#include "audio/synthesis/AudioEffects.h"

namespace sonavis {

// Fills the buffer as FillEffect would and gives true, or gives false (touching
// nothing) where it does not apply: without FMA in the processor, or with values it
// does not cover.
bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer);

// The same road for a buffer whose tones move (TonePhases.h, after PlanTones): each
// sample within one unit of FillMovingTones's. False, touching nothing, where it does
// not apply.
bool FillMovingFast(SynthState& state, int kind, uint8_t* buffer);
// The swept tone's phase over a program-mode buffer into Phases.nextSweep, as
// FinishTones would sum it; false where the fast road does not apply.
bool SumSweepFast(SynthState& state);

// Whether this processor can take the fast road at all (it needs FMA and AVX2).
bool FastSynthesisAvailable();

// The widest instructions the fast road uses. All give the same samples; tests and
// benchmarks may hold the road to a narrower level than the processor's best.
enum class FastSynthesisLevel { Plain, Avx2, Avx512 };
FastSynthesisLevel BestFastSynthesisLevel();
FastSynthesisLevel CurrentFastSynthesisLevel();
void LimitFastSynthesis(FastSynthesisLevel level);

} // namespace sonavis
