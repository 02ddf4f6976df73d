#include "audio/synthesis/FastEffects.h"

#include <algorithm>
#include <atomic>

#include "audio/synthesis/FastSynthesisVariants.h"

namespace sonavis {
namespace {

std::atomic<FastSynthesisLevel> gLevelLimit{FastSynthesisLevel::Avx512};

} // namespace

FastSynthesisLevel BestFastSynthesisLevel() {
    static const FastSynthesisLevel best = [] {
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return FastSynthesisLevel::Plain;
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl"))
            return FastSynthesisLevel::Avx512;
        return FastSynthesisLevel::Avx2;
    }();
    return best;
}

void LimitFastSynthesis(FastSynthesisLevel level) {
    gLevelLimit.store(level, std::memory_order_relaxed);
}

FastSynthesisLevel CurrentFastSynthesisLevel() {
    return std::min(BestFastSynthesisLevel(), gLevelLimit.load(std::memory_order_relaxed));
}

bool FastSynthesisAvailable() {
    return BestFastSynthesisLevel() != FastSynthesisLevel::Plain;
}

namespace {

// Runs the copy of a fast road for this processor's widest instructions; false where
// there is none, or where the buffer passes the 32-bit wrap of the sample clock (once a
// day), which the roads leave to the plain formulas.
template <typename Avx512, typename Avx2> bool OnBestLevel(const SynthState& state, Avx512 avx512Road, Avx2 avx2Road) {
    if (uint64_t{state.SamplePosition} + state.BufferSamples > (uint64_t{1} << 32)) return false;
    switch (CurrentFastSynthesisLevel()) {
    case FastSynthesisLevel::Avx512:
        return avx512Road();
    case FastSynthesisLevel::Avx2:
        return avx2Road();
    case FastSynthesisLevel::Plain:
        break;
    }
    return false;
}

} // namespace

bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer) {
    // Isochronic tones have no absolute formula: they always take the summed phases.
    if (!IsSoundEffect(kind) || EffectKind(kind) == SoundEffect::IsochronicTones) return false;
    return OnBestLevel(
        state, [&] { return avx512::FillEffectFast(state, kind, buffer); },
        [&] { return avx2::FillEffectFast(state, kind, buffer); });
}

bool FillMovingFast(SynthState& state, int kind, uint8_t* buffer) {
    if (!IsSoundEffect(kind)) return false;
    return OnBestLevel(
        state, [&] { return avx512::FillMovingFast(state, kind, buffer); },
        [&] { return avx2::FillMovingFast(state, kind, buffer); });
}

bool SumSweepFast(SynthState& state) {
    return OnBestLevel(
        state, [&] { return avx512::SumSweepFast(state); }, [&] { return avx2::SumSweepFast(state); });
}

} // namespace sonavis
