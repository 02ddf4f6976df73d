#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

#include "SoundFiles.h"
#include "audio/BackgroundSource.h"
#include "audio/DecodedBackground.h"

using namespace sonavis;

namespace {

// The samples of `bytes` of 16- or 32-bit little-endian sound as fractions of full scale.
std::vector<double> Fractions(const std::vector<uint8_t>& bytes, uint16_t bits) {
    std::vector<double> out;
    for (std::size_t at = 0; at + bits / 8 <= bytes.size(); at += bits / 8) {
        if (bits == 16)
            out.push_back(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8) / 32768.0);
        else
            out.push_back(static_cast<int32_t>(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                                               uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24) /
                          2147483648.0);
    }
    return out;
}

TEST(DecodedBackground, EveryFormatPlaysInItsOwnRateAndLoopsWithoutAClick) {
    const struct {
        const char* name;
        int format;
        int rate, channels;
        uint16_t bits; // what the background plays
        bool lossy;    // its loop is crossfaded over 50 ms
    } cases[] = {
        {"flac16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 16, false},
        {"flac24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 1, 32, false},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 16, true},
        {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 16, true},
        {"mp3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 16, true},
        {"extensible24.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 22050, 3, 32, false},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 2, 32, false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath(QString::fromLatin1(c.name)).toStdString();
        // Half a second, 50 whole periods: the end runs smoothly into the start.
        const std::size_t frames = static_cast<std::size_t>(c.rate / 2);
        ASSERT_TRUE(WriteLoopingCosine(path, c.format, c.rate, c.channels, frames, 50));
        const DecodedSound written = ReadSound(path); // the decoder's own length (codecs pad)
        ASSERT_GT(written.Frames(), 0u);

        ASSERT_TRUE(CanDecodeSoundFile(path));
        BackgroundSource source(1, path);
        ASSERT_FALSE(source.Silent());
        const PcmFormat format = source.Format();
        EXPECT_EQ(format, (PcmFormat{static_cast<uint16_t>(c.channels), static_cast<uint32_t>(c.rate), c.bits}));

        // Two and a half passes through the loop, at full volume.
        const std::size_t want = written.Frames() * 5 / 2 * format.BlockAlign();
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> buffer(BackBufferSize);
        const std::atomic<uint8_t> full{100};
        while (bytes.size() < want) {
            source.Fill(buffer.data(), full);
            bytes.insert(bytes.end(), buffer.begin(), buffer.end());
        }
        const std::vector<double> played = Fractions(bytes, format.BitsPerSample);
        const std::size_t n = written.Frames(), fade = c.lossy ? static_cast<std::size_t>(c.rate / 20) : 0;
        // One step of the played samples (libsndfile and this test round the codecs' floats apart).
        const double lsb = format.BitsPerSample == 16 ? 1.0 / 32768 : 1.0 / 2147483648.0;
        for (int ch = 0; ch < c.channels; ++ch) {
            // The sound's own largest step, away from the edges a lossy codec blurs.
            double ownStep = 0;
            for (std::size_t i = fade + 1; i < n - fade; ++i)
                ownStep = std::max(ownStep, std::abs(written.At(i, ch) - written.At(i - 1, ch)));
            // The first pass plays the file as it decodes, up to the crossfade.
            for (std::size_t i = 0; i < n - fade; ++i)
                ASSERT_NEAR(played[i * c.channels + ch], written.At(i, ch), 2 * lsb)
                    << "channel " << ch << " frame " << i;
            double worstStep = 0;
            std::size_t worstAt = 0;
            // Past the file's own start (which a lossy codec blurs too), every pass's end and
            // the next one's start.
            for (std::size_t i = fade + 1; i < played.size() / c.channels; ++i) {
                const double step = std::abs(played[i * c.channels + ch] - played[(i - 1) * c.channels + ch]);
                if (step > worstStep) worstStep = step, worstAt = i;
            }
            EXPECT_LE(worstStep, ownStep + 2 * lsb) << "channel " << ch << ": a click at frame " << worstAt;
            if (!c.lossy) { // lossless: every pass repeats the file exactly
                for (std::size_t i = n; i < played.size() / c.channels; ++i)
                    ASSERT_NEAR(played[i * c.channels + ch], written.At(i % n, ch), 2 * lsb) << "frame " << i;
            }
        }
    }
}

TEST(DecodedBackground, VolumeScalesTheDecodedSamples) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("v.flac")).toStdString();
    ASSERT_TRUE(WriteLoopingCosine(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 8000, 10));
    BackgroundSource loud(1, path), quiet(1, path);
    std::vector<uint8_t> a(BackBufferSize), b(BackBufferSize);
    const std::atomic<uint8_t> full{100}, half{50};
    loud.Fill(a.data(), full);
    quiet.Fill(b.data(), half);
    const std::vector<double> x = Fractions(a, 16), y = Fractions(b, 16);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y[i], x[i] / 2, 1.0 / 32768) << i;
}

TEST(DecodedBackground, WhatNothingDecodesStaysSilent) {
    QTemporaryDir dir;
    const std::string text = dir.filePath(QStringLiteral("notes.ogg")).toStdString();
    std::ofstream(text) << "not a sound at all, just some words that fill a file";
    EXPECT_FALSE(CanDecodeSoundFile(text));
    EXPECT_TRUE(BackgroundSource(1, text).Silent());
    EXPECT_FALSE(CanDecodeSoundFile(dir.filePath(QStringLiteral("none.flac")).toStdString()));
}

} // namespace
