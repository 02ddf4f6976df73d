// Generates the twelve built-in background sounds as 8-bit 20000 Hz PCM WAV images and
// writes them as a C++ source file to embed. Deterministic: the same bytes on every
// build. Each sound is made a little longer than it plays and its tail is cross-faded
// into its head, so the loop has no click at the wrap.
//
// Usage: make_background_sounds OUT.cpp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 20000;
constexpr double kPi = 3.14159265358979323846;

// xorshift64*: small, fast and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() { // [0, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    }
    double Signed() { return Uniform() * 2 - 1; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

using Signal = std::vector<double>;

// RBJ biquad.
class Biquad {
public:
    static Biquad BandPass(double centre, double q) {
        const double w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        return Biquad(alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0);
    }
    static Biquad LowPass(double cutoff, double q = 0.707) {
        const double w = 2 * kPi * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        return Biquad((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
    }
    static Biquad HighPass(double cutoff, double q = 0.707) {
        const double w = 2 * kPi * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
    }
    // New coefficients, same state: a filter that glides without clicks.
    void Retune(const Biquad& other) {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Signal White(std::size_t n, Random& r) {
    Signal s(n);
    for (double& x : s)
        x = r.Signed();
    return s;
}

// Paul Kellett's economy pink filter.
Signal Pink(std::size_t n, Random& r) {
    Signal s(n);
    double b0 = 0, b1 = 0, b2 = 0;
    for (double& x : s) {
        const double w = r.Signed();
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        x = b0 + b1 + b2 + w * 0.1848;
    }
    return s;
}

Signal Brown(std::size_t n, Random& r) {
    Signal s(n);
    double y = 0;
    Biquad dc = Biquad::HighPass(20);
    for (double& x : s) {
        y = 0.995 * y + r.Signed() * 0.1;
        x = dc(y);
    }
    return s;
}

Signal Filtered(Signal s, Biquad filter) {
    for (double& x : s)
        x = filter(x);
    return s;
}

void Normalise(Signal& s, double peak) {
    double m = 1e-12;
    for (double x : s)
        m = std::max(m, std::fabs(x));
    for (double& x : s)
        x *= peak / m;
}

void Mix(Signal& into, const Signal& from, double gain) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i)
        into[i] += from[i] * gain;
}

// A tone whose frequency and loudness follow functions of the time within it.
void AddTone(Signal& s, double at, double length, const std::function<double(double)>& frequency,
             const std::function<double(double)>& envelope, double gain, std::vector<double> harmonics = {1}) {
    double phase = 0;
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
        const double u = k / static_cast<double>(count);
        phase += 2 * kPi * frequency(u) / kRate;
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * (h + 1));
        s[first + k] += v * envelope(u) * gain;
    }
}

double Bell(double u) {
    return std::pow(std::sin(kPi * u), 2);
}

// Cross-fades the last `fade` samples (beyond `n`) into the first ones.
Signal Loop(const Signal& s, std::size_t n, std::size_t fade) {
    Signal out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = std::sin(0.5 * kPi * i / fade);
        out[i] = s[i] * w + s[n + i] * std::sqrt(1 - w * w);
    }
    return out;
}

struct Sound {
    int number;
    int channels;
    std::size_t dataBytes;
    std::function<Signal(std::size_t frames, int channel, Random&)> make; // frames include the fade
};

constexpr std::size_t kFade = 1500;

Signal Birds(std::size_t n, Random& r, bool tropical) {
    Signal s = Filtered(Pink(n, r), Biquad::HighPass(tropical ? 1500 : 800));
    Normalise(s, tropical ? 0.06 : 0.04);
    double t = r.Range(0, 0.2);
    const double end = n / kRate - 0.3;
    while (t < end) {
        if (!tropical) { // short chirps in twos to fives, up or down
            const int chirps = 2 + static_cast<int>(r.Uniform() * 4);
            const double base = r.Range(2500, 4500), span = r.Range(-1500, 1500);
            for (int c = 0; c < chirps && t < end; ++c) {
                const double length = r.Range(0.04, 0.11);
                AddTone(
                    s, t, length, [=](double u) { return base + span * u + 200 * std::sin(40 * u); }, Bell,
                    r.Range(0.3, 0.6));
                t += length + r.Range(0.03, 0.08);
            }
            t += r.Range(0.15, 0.6);
        } else { // trills and whoops
            if (r.Uniform() < 0.6) {
                const double base = r.Range(1500, 3000), rate = r.Range(18, 35), length = r.Range(0.3, 0.7);
                AddTone(
                    s, t, length, [=](double u) { return base + 400 * std::sin(2 * kPi * rate * u * length); }, Bell,
                    r.Range(0.3, 0.5));
                t += length + r.Range(0.05, 0.3);
            } else {
                const double base = r.Range(700, 1100), length = r.Range(0.2, 0.35);
                AddTone(s, t, length, [=](double u) { return base * (1 + 0.6 * u); }, Bell, r.Range(0.4, 0.7),
                        {1, 0.3, 0.1});
                t += length + r.Range(0.1, 0.4);
            }
        }
    }
    return s;
}

Signal Seagulls(std::size_t n, Random& r) {
    Signal waves = Filtered(Brown(n, r), Biquad::LowPass(900));
    for (std::size_t i = 0; i < n; ++i)
        waves[i] *= 0.55 + 0.45 * std::sin(2 * kPi * 0.22 * i / kRate);
    Normalise(waves, 0.35);
    double t = r.Range(0.1, 0.4);
    while (t < n / kRate - 0.5) {
        const int calls = 1 + static_cast<int>(r.Uniform() * 3);
        const double high = r.Range(1700, 2200);
        for (int c = 0; c < calls; ++c) {
            const double length = r.Range(0.22, 0.35);
            AddTone(
                waves, t, length, [=](double u) { return high * (1 - 0.4 * u * u); },
                [](double u) { return std::pow(std::sin(kPi * std::sqrt(u)), 2); }, r.Range(0.25, 0.4),
                {1, 0.5, 0.3, 0.15});
            t += length + r.Range(0.05, 0.12);
        }
        t += r.Range(0.6, 1.4);
    }
    return waves;
}

Signal Brook(std::size_t n, Random& r) {
    Signal s = Filtered(White(n, r), Biquad::BandPass(2200, 0.8));
    Normalise(s, 0.12);
    for (double t = 0; t < n / kRate - 0.05; t += r.Range(0.005, 0.04)) {
        const double f0 = r.Range(350, 900), length = r.Range(0.01, 0.035);
        AddTone(
            s, t, length, [=](double u) { return f0 * (1 + 1.2 * u); },
            [](double u) { return std::exp(-4 * u) * std::sin(kPi * std::min(1.0, u * 8)); }, r.Range(0.2, 0.5));
    }
    return s;
}

Signal River(std::size_t n, Random& r) {
    Signal low = Filtered(White(n, r), Biquad::LowPass(700));
    Signal mid = Filtered(White(n, r), Biquad::BandPass(1400, 0.6));
    for (std::size_t i = 0; i < n; ++i) {
        const double surge = 0.8 + 0.2 * std::sin(2 * kPi * 0.6 * i / kRate) * std::sin(2 * kPi * 1.3 * i / kRate);
        low[i] = (low[i] + 0.5 * mid[i]) * surge;
    }
    return low;
}

Signal Wind(std::size_t n, Random& r) {
    Signal noise = White(n, r), s(n);
    Biquad body = Biquad::LowPass(400);
    Biquad whistle = Biquad::BandPass(550, 6);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = i / kRate;
        const double centre = 550 + 250 * std::sin(2 * kPi * 0.21 * u) + 100 * std::sin(2 * kPi * 0.53 * u);
        // The narrow band-pass follows the wandering whistle.
        if (i % 64 == 0) whistle.Retune(Biquad::BandPass(centre, 6));
        const double gust = 0.45 + 0.55 * std::pow(std::sin(kPi * std::fmod(u * 0.27, 1.0)), 2);
        s[i] = (whistle(noise[i]) * 3 + body(noise[i]) * 0.6) * gust;
    }
    return s;
}

Signal Rain(std::size_t n, Random& r) {
    Signal s = Filtered(White(n, r), Biquad::HighPass(1200));
    Mix(s, Filtered(White(n, r), Biquad::LowPass(500)), 0.8);
    Normalise(s, 0.35);
    for (std::size_t i = 0; i < n; ++i) {
        if (r.Uniform() < 0.004) { // a drop: a short decaying burst
            const double gain = r.Range(0.2, 0.6);
            for (std::size_t k = 0; k < 120 && i + k < n; ++k)
                s[i + k] += r.Signed() * gain * std::exp(-k / 25.0);
        }
    }
    return s;
}

Signal Thunder(std::size_t n, Random& r) {
    Signal rumble = Filtered(Brown(n, r), Biquad::LowPass(180));
    Normalise(rumble, 1);
    Signal crack = Filtered(White(n, r), Biquad::LowPass(2500));
    Signal rain = Filtered(White(n, r), Biquad::HighPass(1500));
    Normalise(rain, 0.05);
    Signal s(n);
    const double strikes[] = {0.6, 2.3, 4.1};
    for (std::size_t i = 0; i < n; ++i) {
        const double u = i / kRate;
        double level = 0.12, sharp = 0;
        for (double at : strikes) {
            if (u < at) continue;
            const double d = u - at;
            level += std::exp(-d / 1.6) * (1 - std::exp(-d / 0.08)) * (at == strikes[0] ? 1.0 : 0.6);
            sharp += std::exp(-d / 0.12) * (at == strikes[0] ? 1.0 : 0.4);
        }
        s[i] = rumble[i] * std::min(level, 1.2) + crack[i] * sharp * 0.5 + rain[i];
    }
    return s;
}

Signal Night(std::size_t n, Random& r, int channel) {
    Signal s = Filtered(Pink(n, r), Biquad::LowPass(1500));
    Normalise(s, 0.05);
    const double pitch = channel == 0 ? 4300 : 4700, rate = channel == 0 ? 2.4 : 1.9;
    for (double t = channel * 0.21; t < n / kRate - 0.2; t += 1 / rate) {
        for (int pulse = 0; pulse < 3; ++pulse)
            AddTone(
                s, t + pulse * 0.035, 0.022, [=](double) { return pitch; }, Bell, 0.35);
    }
    return s;
}

const Sound kSounds[] = {
    {2, 1, 20000, [](std::size_t n, int, Random& r) { return White(n, r); }},
    {3, 1, 20000, [](std::size_t n, int, Random& r) { return Pink(n, r); }},
    {4, 1, 60000, [](std::size_t n, int, Random& r) { return Brown(n, r); }},
    {5, 1, 68293, [](std::size_t n, int, Random& r) { return Birds(n, r, false); }},
    {6, 1, 66602, [](std::size_t n, int, Random& r) { return Birds(n, r, true); }},
    {7, 1, 89559, [](std::size_t n, int, Random& r) { return Seagulls(n, r); }},
    {8, 2, 55766, [](std::size_t n, int, Random& r) { return Brook(n, r); }},
    {9, 1, 52766, [](std::size_t n, int, Random& r) { return River(n, r); }},
    {10, 1, 92550, [](std::size_t n, int, Random& r) { return Wind(n, r); }},
    {11, 1, 26646, [](std::size_t n, int, Random& r) { return Rain(n, r); }},
    {12, 1, 177298, [](std::size_t n, int, Random& r) { return Thunder(n, r); }},
    {13, 2, 50292, [](std::size_t n, int channel, Random& r) { return Night(n, r, channel); }},
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}

std::vector<uint8_t> WaveImage(const Sound& sound) {
    const std::size_t frames = sound.dataBytes / sound.channels;
    std::vector<Signal> channels;
    for (int c = 0; c < sound.channels; ++c) {
        Random r(static_cast<uint64_t>(sound.number * 16 + c));
        Signal raw = sound.make(frames + kFade, c, r);
        Signal looped = Loop(raw, frames, kFade);
        Normalise(looped, sound.number == 2 ? 0.5 : 0.85);
        channels.push_back(std::move(looped));
    }
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(36 + sound.dataBytes));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(sound.channels));
    PutU32(out, 20000);
    PutU32(out, 20000 * sound.channels);
    PutU16(out, static_cast<uint16_t>(sound.channels));
    PutU16(out, 8);
    PutText(out, "data");
    PutU32(out, static_cast<uint32_t>(sound.dataBytes));
    for (std::size_t i = 0; i < frames; ++i)
        for (const Signal& channel : channels)
            out.push_back(static_cast<uint8_t>(std::clamp(std::lround(channel[i] * 127), -127L, 127L) + 128));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.cpp\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1], temporary = path + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) {
        std::perror(temporary.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/make_background_sounds.cpp. Do not edit.\n"
                      "#include \"audio/BackgroundSounds.h\"\n\nnamespace sonavis {\nnamespace {\n\n");
    for (const Sound& sound : kSounds) {
        const std::vector<uint8_t> image = WaveImage(sound);
        std::fprintf(out, "alignas(4) const unsigned char kBS%d[%zu] = {", sound.number, image.size());
        for (std::size_t i = 0; i < image.size(); ++i)
            std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", image[i]);
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(
        out, "} // namespace\n\nstd::span<const uint8_t> BuiltInSound(int backSound) {\n    switch (backSound) {\n");
    for (const Sound& sound : kSounds)
        std::fprintf(out, "    case %d: return {kBS%d, sizeof kBS%d};\n", sound.number, sound.number, sound.number);
    std::fprintf(out, "    default: return {};\n    }\n}\n\n} // namespace sonavis\n");
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
