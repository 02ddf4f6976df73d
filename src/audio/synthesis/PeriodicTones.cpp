#include "audio/synthesis/PeriodicTones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "audio/synthesis/RoundingMargins.h"

namespace sonavis {

// One period of samples for one set of values.
struct PeriodTable {
    // What the table was made for.
    int kind = 0;
    PcmFormat format;
    long double carrier = -1, freq = -1, volume = -1;

    uint32_t period = 0;              // frames
    std::vector<uint8_t> samples;     // period x block bytes, laid down as the stream wants them
    std::vector<double> distance;     // how far each frame's values lie from a half
    std::vector<uint32_t> byDistance; // frame indexes, nearest to a half first
    double marginPerFrame = 0;        // the margin grows by this much a frame of absolute time
    double marginBase = 0;
};

namespace {

constexpr uint32_t kLongestPeriod = 1u << 18;
using namespace margins;

struct Ratio {
    uint64_t num = 0, den = 1;
};

Ratio Reduced(uint64_t num, uint64_t den) {
    const uint64_t g = std::gcd(num, den);
    return g == 0 ? Ratio{0, 1} : Ratio{num / g, den / g};
}

// sin(2 pi u) for the phase num x k / den of a cycle, accurate to a few units of 2^-53.
double SineAt(const Ratio& r, uint64_t k) {
    const uint64_t step = (r.num % r.den) * k % r.den;
    double u = static_cast<double>(step) / static_cast<double>(r.den);
    if (u >= 0.5) u -= 1.0;
    return std::sin(kTwoPi * u);
}

double DistanceToHalf(double y) {
    return std::fabs(y - std::floor(y) - 0.5);
}

bool Build(PeriodTable& table, const SynthState& state, int kind) {
    const uint64_t sr = state.Format.SamplesPerSec;
    const auto carrier =
        static_cast<uint64_t>(EffectKind(kind) == SoundEffect::BinauralBeats ? state.BinauralCarrier : state.AMCarrier);
    const auto freq = static_cast<uint64_t>(state.Freq); // hundredths
    const Ratio first = Reduced(carrier, sr);
    // The right ear's carrier + F, or the envelope's F / 2, as a fraction of SR.
    const Ratio second = EffectKind(kind) == SoundEffect::BinauralBeats ? Reduced(100 * carrier + freq, 100 * sr)
                                                                        : Reduced(freq, 200 * sr);
    const uint64_t period = std::lcm(first.den, second.den);
    if (period == 0 || period > kLongestPeriod) return false;

    const long double aExt = static_cast<long double>(state.Format.FullScale());
    const double a = static_cast<double>(aExt);
    const double gain = static_cast<double>(aExt * (state.Volume / 100));
    table.period = static_cast<uint32_t>(period);
    const uint32_t block = state.Format.BlockAlign();
    table.samples.assign(period * block, 0);
    table.distance.resize(period);
    std::vector<int32_t> left(period), right(period);
    for (uint64_t k = 0; k < period; ++k) {
        double l = 0, r = 0;
        if (EffectKind(kind) == SoundEffect::BinauralBeats) {
            l = SineAt(first, k) * gain;
            r = SineAt(second, k) * gain;
        } else {
            l = r = SineAt(first, k) * SineAt(second, k) * gain;
        }
        left[k] = static_cast<int32_t>(std::nearbyint(l));
        right[k] = static_cast<int32_t>(std::nearbyint(r));
        table.distance[k] = std::min(DistanceToHalf(l), DistanceToHalf(r));
    }
    for (uint32_t k = 0; k < period; ++k) {
        PutSample(state.Format, table.samples.data() + k * block, 0, left[k], 0);
        PutSample(state.Format, table.samples.data() + k * block, 0, right[k], 1);
    }
    table.byDistance.resize(period);
    std::iota(table.byDistance.begin(), table.byDistance.end(), 0u);
    std::sort(table.byDistance.begin(), table.byDistance.end(),
              [&table](uint32_t x, uint32_t y) { return table.distance[x] < table.distance[y]; });
    // As in the fast path: the plain formula's argument error grows with time; the
    // second tone's frequency carries one more extended rounding, within the bound.
    const double x1 = static_cast<double>(first.num) / static_cast<double>(first.den) * sr;
    const double x2 = static_cast<double>(second.num) / static_cast<double>(second.den) * sr;
    table.marginPerFrame = (a + std::fabs(gain)) * kTwoPi / sr * (x1 + x2) * kArgumentError;
    table.marginBase = 2 * (a + std::fabs(gain)) * kFixedError;
    return true;
}

} // namespace

bool FillPeriodic(SynthState& state, int kind, uint8_t* buffer) {
    if (EffectKind(kind) != SoundEffect::BinauralBeats && EffectKind(kind) != SoundEffect::AmplitudeModulation)
        return false;
    const long double carrier =
        EffectKind(kind) == SoundEffect::BinauralBeats ? state.BinauralCarrier : state.AMCarrier;
    // Whole numbers only (settings), and a SR whose hundredths fit easily.
    if (carrier != std::floor(carrier) || state.Freq != std::floor(state.Freq) || carrier < 0 || state.Freq < 0 ||
        carrier > 1e6 || state.Freq > 1e7)
        return false;
    if (!state.Period) state.Period = std::make_shared<PeriodTable>();
    PeriodTable& table = *state.Period;
    if (table.kind != kind || !(table.format == state.Format) || table.carrier != carrier || table.freq != state.Freq ||
        table.volume != state.Volume) {
        table = PeriodTable{};
        table.kind = kind;
        table.format = state.Format;
        table.carrier = carrier;
        table.freq = state.Freq;
        table.volume = state.Volume;
        if (!Build(table, state, kind)) {
            table.period = 0;
            return false;
        }
    }
    if (table.period == 0) return false;

    const uint32_t first = state.SamplePosition, count = state.BufferSamples, block = state.Format.BlockAlign();
    const uint32_t start = first % table.period;
    for (uint32_t done = 0, k = start; done < count;) {
        const uint32_t n = std::min(count - done, table.period - k);
        std::memcpy(buffer + done * block, table.samples.data() + k * block, n * block);
        done += n;
        k = 0;
    }
    // Frames whose distance from a half the margin at the buffer's last frame reaches:
    // the plain formula decides those.
    const double margin = table.marginBase + (static_cast<double>(first) + count) * table.marginPerFrame;
    for (uint32_t index : table.byDistance) {
        if (table.distance[index] > margin) break;
        for (uint32_t i = (index + table.period - start) % table.period; i < count; i += table.period) {
            const FrameValues exact = ReferenceFrame(state, kind, first + i, 0.0);
            PutSample(state.Format, buffer, i, RoundToInt(exact.left), 0);
            PutSample(state.Format, buffer, i, RoundToInt(exact.right), 1);
        }
    }
    return true;
}

} // namespace sonavis
