#pragma once
// Sound files for tests, written and read with libsndfile: encoded fixtures are made
// at test time from generated sound, never kept in the repository.
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

struct DecodedSound {
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<double> samples; // interleaved, full scale 1
    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
    double At(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// Writes `frames` frames of a cosine of `cycles` whole periods over the file (so its
// loop joins smoothly) at `amplitude`, every channel alike but for a small offset.
inline bool WriteLoopingCosine(const std::string& path, int format, int rate, int channels, std::size_t frames,
                               int cycles, double amplitude = 0.5) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<double> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] =
                amplitude * (1.0 - 0.1 * c) * std::cos(2 * std::numbers::pi * cycles * double(i) / double(frames));
    const bool ok =
        sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames)) == static_cast<sf_count_t>(frames);
    return sf_close(file) == 0 && ok;
}

inline DecodedSound ReadSound(const std::string& path) {
    DecodedSound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.format = info.format;
    std::vector<double> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t got;
    while ((got = sf_readf_double(file, block.data(), 4096)) > 0)
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    return sound;
}

// The power of `frequency` in one channel, Hann-windowed (Goertzel).
inline double PowerAt(const DecodedSound& sound, int channel, double frequency, std::size_t from = 0) {
    const std::size_t n = sound.Frames() - from;
    const double w = 2 * std::numbers::pi * frequency / sound.rate;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n));
        const double x = sound.At(from + i, channel) * hann;
        re += x * std::cos(w * double(i));
        im -= x * std::sin(w * double(i));
    }
    return (re * re + im * im) / (double(n) * double(n));
}
