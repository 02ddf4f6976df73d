#pragma once
// What a listener would measure of rendered sound: decoded samples, the spectrum's
// energy in a band, the frequency of a tone by its zero crossings.
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "audio/PcmFormat.h"

namespace sonavis::measures {

// One channel's samples of interleaved PCM, as signed values.
inline std::vector<int32_t> Channel(const std::vector<uint8_t>& pcm, const PcmFormat& format, int channel) {
    const uint32_t bytes = format.BytesPerSample(), block = format.BlockAlign();
    std::vector<int32_t> out;
    out.reserve(pcm.size() / block);
    for (std::size_t at = channel * bytes; at + bytes <= pcm.size(); at += block) {
        uint32_t raw = 0;
        for (uint32_t k = 0; k < bytes; ++k)
            raw |= uint32_t{pcm[at + k]} << (8 * k);
        if (bytes == 1) {
            out.push_back(static_cast<int32_t>(raw) - 128);
        } else {
            const uint32_t shift = 32 - 8 * bytes;
            out.push_back(static_cast<int32_t>(raw << shift) >> shift);
        }
    }
    return out;
}

// Energy per bin of a Hann-windowed power-of-two stretch (iterative radix-2 FFT).
inline std::vector<double> PowerSpectrum(const std::vector<double>& samples) {
    std::size_t n = 1;
    while (n < samples.size())
        n <<= 1;
    std::vector<std::complex<double>> x(n);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(samples.size()));
        x[i] = samples[i] * w;
    }
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> root = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= root) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    std::vector<double> power(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k)
        power[k] = std::norm(x[k]);
    return power;
}

// The share of a stretch's energy between two frequencies.
inline double EnergyShare(const std::vector<double>& samples, double rate, double low, double high) {
    const std::vector<double> power = PowerSpectrum(samples);
    const double binWidth = rate / (2.0 * static_cast<double>(power.size()));
    double inside = 0, total = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * binWidth;
        total += power[k];
        if (f >= low && f <= high) inside += power[k];
    }
    return total > 0 ? inside / total : 0;
}

// The mean frequency of a tone over a stretch, from its upward zero crossings (placed
// between samples by straight lines).
inline double ZeroCrossingFrequency(const std::vector<double>& samples, double rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) / ((last - first) / rate);
}

} // namespace sonavis::measures
