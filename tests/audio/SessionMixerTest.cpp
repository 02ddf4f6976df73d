#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/BackgroundSource.h"
#include "audio/SessionMixer.h"
#include "audio/WavWriter.h"

using namespace sonavis;

namespace {

// A PCM WAV file of 16-bit frames, each channel its own list of values repeated.
std::string WriteWav(const QTemporaryDir& dir, const char* name, uint32_t rate, const std::vector<int16_t>& frames,
                     uint16_t channels) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    WavWriter writer;
    EXPECT_TRUE(writer.Begin(path, PcmFormat{channels, rate, 16}));
    EXPECT_TRUE(writer.Append(reinterpret_cast<const uint8_t*>(frames.data()), frames.size() * 2));
    EXPECT_TRUE(writer.Finish());
    return path;
}

int64_t SampleOf(const std::vector<uint8_t>& buffer, std::size_t i, uint16_t bits) {
    const uint32_t bytes = bits / 8;
    int64_t v = 0;
    for (uint32_t k = 0; k < bytes; ++k)
        v |= int64_t{buffer[i * bytes + k]} << (8 * k);
    if (bits == 8) return v - 128;
    return v >= (int64_t{1} << (bits - 1)) ? v - (int64_t{1} << bits) : v;
}

void PutSample(std::vector<uint8_t>& buffer, std::size_t i, uint16_t bits, int64_t value) {
    const uint32_t bytes = bits / 8;
    if (bits == 8) value += 128;
    for (uint32_t k = 0; k < bytes; ++k)
        buffer[i * bytes + k] = static_cast<uint8_t>(value >> (8 * k));
}

// Both streams at full scale and volume 100: every sum beyond full scale is held there,
// never wrapped round to the other sign.
TEST(SessionMixer, SumsSaturateAtFullScaleAtBothVolumes100) {
    QTemporaryDir dir;
    // The background swings between its extremes, four frames at a time.
    std::vector<int16_t> square;
    for (int i = 0; i < 4096; ++i)
        for (int c = 0; c < 2; ++c)
            square.push_back((i / 4) % 2 ? int16_t{-32768} : int16_t{32767});
    const std::string path = WriteWav(dir, "square.wav", 44100, square, 2);
    for (uint16_t bits : {8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        BackgroundSource background(1, path);
        const PcmFormat output{2, 44100, bits};
        SessionMixer mixer(background, output);
        const int64_t high = output.FullScale(), low = -high - 1;
        const uint32_t frames = 6000;
        std::vector<uint8_t> buffer(frames * output.BlockAlign());
        // The stimulation at its extremes and at zero, in a cycle of three frames.
        const int64_t stimulation[] = {high, low, 0};
        for (std::size_t i = 0; i < frames * 2; ++i)
            PutSample(buffer, i, bits, stimulation[(i / 2) % 3]);
        const std::atomic<uint8_t> full{100};
        mixer.MixInto(buffer.data(), frames, full);
        for (std::size_t i = 0; i < frames * 2; ++i) {
            // The background's sample in the output's scale: 32767 is a hair under full scale.
            const int64_t added = std::llround(std::ldexp(square[i % square.size()] / 32768.0, bits - 1));
            const int64_t expected = std::clamp(stimulation[(i / 2) % 3] + added, low, high);
            ASSERT_EQ(SampleOf(buffer, i, bits), expected) << "sample " << i;
        }
    }
}

TEST(SessionMixer, MapsTheBackgroundsChannelsToTheOutputs) {
    QTemporaryDir dir;
    const std::string mono = WriteWav(dir, "mono.wav", 44100, std::vector<int16_t>(300, 1000), 1);
    std::vector<int16_t> three;
    for (int i = 0; i < 300; ++i)
        three.insert(three.end(), {1000, 2000, 6000});
    const std::string wide = WriteWav(dir, "three.wav", 44100, three, 3);
    const struct {
        std::string path;
        uint16_t outputChannels;
        std::vector<int64_t> expected; // one frame
    } cases[] = {
        {mono, 2, {1000, 1000}}, // both ears
        {mono, 1, {1000}},
        {wide, 2, {1000, 2000}}, // front left and right
        {wide, 1, {3000}},       // the mean of all three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " to " + std::to_string(c.outputChannels));
        BackgroundSource background(1, c.path);
        const PcmFormat output{c.outputChannels, 44100, 16};
        SessionMixer mixer(background, output);
        std::vector<uint8_t> buffer(100 * output.BlockAlign());
        const std::atomic<uint8_t> full{100};
        mixer.MixInto(buffer.data(), 100, full);
        for (std::size_t f = 0; f < 100; ++f)
            for (uint16_t ch = 0; ch < c.outputChannels; ++ch)
                ASSERT_EQ(SampleOf(buffer, f * c.outputChannels + ch, 16), c.expected[ch]) << f;
    }
}

TEST(SessionMixer, ResamplesTheBackgroundToTheOutputRate) {
    // A built-in sound is 20000 Hz; the session 44100. A 1000 Hz tone made at 20000 Hz
    // must come out a 1000 Hz tone at the same level, without images.
    QTemporaryDir dir;
    std::vector<int16_t> tone;
    for (int i = 0; i < 20000; ++i)
        tone.push_back(static_cast<int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * 1000 * i / 20000.0))));
    BackgroundSource background(1, WriteWav(dir, "tone.wav", 20000, tone, 1));
    const PcmFormat output{1, 44100, 16};
    SessionMixer mixer(background, output);
    const std::atomic<uint8_t> half{50};
    std::vector<uint8_t> buffer(44100 * 2);
    mixer.MixInto(buffer.data(), 44100, half);
    // Past the resampler's delay, the level is half the tone's: 8000.
    double peak = 0, sumSquares = 0;
    for (std::size_t i = 4410; i < 44100; ++i) {
        const double v = static_cast<double>(SampleOf(buffer, i, 16));
        peak = std::max(peak, std::abs(v));
        sumSquares += v * v;
    }
    EXPECT_NEAR(peak, 8000, 40);
    EXPECT_NEAR(std::sqrt(sumSquares / (44100 - 4410)), 8000 / std::sqrt(2.0), 20);
}

} // namespace
