#pragma once
// Working space of the fast synthesis: one per SynthState, made on first use.
#include <array>
#include <cstdint>
#include <vector>

#include "audio/synthesis/AudioEffects.h"
#include "audio/synthesis/CurveSampler.h"

namespace sonavis {

// The six program values by slot, for the stretches recorded in program mode.
enum ValueSlot { kSlotFreq, kSlotVolume, kSlotBinaural, kSlotAM, kSlotFMBase, kSlotFMOffset, kSlotCount };

struct FastScratch {
    template <typename T> using Frames = std::array<T, AudioBufferSize>;
    alignas(64) Frames<double> left, right, margin, noise;
    // Program mode: per-frame values and their error bounds.
    alignas(64) Frames<double> f, fLow, fError, x1, x1Low, x1Error, x2, x2Low, x2Error, gain, gainError;
    alignas(64) Frames<int32_t> leftInt, rightInt;
    // Frames too near a rounding boundary, one bit each.
    std::array<uint64_t, AudioBufferSize / 64 + 1> nearHalf;
    // Program mode: the stretches each sampled value followed in this buffer.
    std::array<std::vector<CurveSegment>, kSlotCount> segments;
    std::array<bool, kSlotCount> sampled{};
};

} // namespace sonavis
