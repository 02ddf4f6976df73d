/*
 * Checks the sounds played behind a session, from the stored WAV images to the bytes a
 * BackgroundSource puts into its buffers. A source is made from a number and a path: 2 to 13 pick
 * a built-in sound, 1 plays the file at the path, and 0 or 14 give silence. Fill then copies the
 * data round and round, going on where the last call ended, with the volume in percent applied by
 * the scaling that ScaleSamples does. The user files are written by the tests, several with
 * headers that contradict themselves, to see which ones play and which turn into silence.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <vector>

#include "audio/BackgroundSounds.h"
#include "audio/BackgroundSource.h"
#include "audio/WavFormat.h"
#include "audio/WavWriter.h"

using namespace sonavis;

namespace {

TEST(BuiltInSounds, HaveTheFormatsAndSizesOfTheTable) {
    const struct {
        int number;
        uint16_t channels;
        uint32_t dataBytes;
    } table[] = {{2, 1, 20000}, {3, 1, 20000}, {4, 1, 60000},  {5, 1, 68293},  {6, 1, 66602},   {7, 1, 89559},
                 {8, 2, 55766}, {9, 1, 52766}, {10, 1, 92550}, {11, 1, 26646}, {12, 1, 177298}, {13, 2, 50292}};
    for (const auto& row : table) {
        const auto image = BuiltInSound(row.number);
        // The size is exact, so an odd length such as 68293 has no padding byte after it. It is an
        // ASSERT because the loops below index the image by the table's sizes.
        ASSERT_EQ(image.size(), 44u + row.dataBytes) << row.number;
        WavFileReader file(image);
        EXPECT_TRUE(IsPCMWave(file));
        WavFormat pcm(image);
        EXPECT_EQ(pcm.NumChannels, row.channels) << row.number;
        EXPECT_EQ(pcm.SampleRate, 20000u);
        EXPECT_EQ(pcm.BitsPerSample, 8);
        EXPECT_EQ(pcm.DataStart, 44u);
        EXPECT_EQ(pcm.DataSize, row.dataBytes);
        // The loop joins without a click: the step across the wrap is no larger than
        // the sound's usual steps between neighbouring samples.
        const uint8_t* data = image.data() + 44;
        // One byte a sample, so sound 8 with 55766 bytes in two channels has 27883 frames.
        const std::size_t frames = row.dataBytes / row.channels;
        // Channels are interleaved, so each is compared with itself, `channels` bytes apart.
        for (int c = 0; c < row.channels; ++c) {
            double sumSteps = 0;
            for (std::size_t i = 1; i < frames; ++i)
                sumSteps += std::abs(data[i * row.channels + c] - data[(i - 1) * row.channels + c]);
            const double usual = sumSteps / (frames - 1);
            const int wrapStep = std::abs(data[c] - data[(frames - 1) * row.channels + c]);
            // The floor of 4 is for quiet sounds: a usual step of 0.5 would otherwise allow just
            // 2, while a usual step of 3 allows 12.
            EXPECT_LE(wrapStep, std::max(4.0, 4 * usual)) << "sound " << row.number << " channel " << c;
        }
    }
    // Number 1 is the user's file and has no built-in image; the table ends at 13.
    EXPECT_TRUE(BuiltInSound(1).empty());
    EXPECT_TRUE(BuiltInSound(14).empty());
    EXPECT_STREQ(BackSoundTitle(12), "12. Раскаты грома");
}

TEST(BackgroundSource, WrapsInsideABufferAtTheEndOfTheData) {
    std::atomic<uint8_t> full{100};
    BackgroundSource source(2, "");
    ASSERT_FALSE(source.Silent());
    EXPECT_EQ(source.Format(), (PcmFormat{1, 20000, 8}));
    const uint8_t* data = BuiltInSound(2).data() + 44;
    std::vector<uint8_t> first(BackBufferSize), second(BackBufferSize), third(BackBufferSize);
    source.Fill(first.data(), full);
    source.Fill(second.data(), full);
    source.Fill(third.data(), full);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), data));
    // The sound has 20000 bytes and a buffer takes 12288. The second one gets the remaining 7712,
    // then starts over with 4576 bytes, which is where the third goes on.
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 7712, data + 12288));
    EXPECT_TRUE(std::equal(second.begin() + 7712, second.end(), data));
    EXPECT_TRUE(std::equal(third.begin(), third.end(), data + 4576));
}

TEST(BackgroundSource, VolumeScalesWithHalvesToEven) {
    std::atomic<uint8_t> half{50};
    std::vector<uint8_t> eight = {255, 0, 128, 129};
    // Unsigned 8-bit samples swing around 128, so that is taken off before scaling and put back
    // after: 255 is 127 above, half is 63.5, rounded to 64, giving 192.
    ScaleSamples(eight.data(), 4, 1, true, half);
    EXPECT_EQ(eight, (std::vector<uint8_t>{192, 64, 128, 128})); // 63.5 -> 64; 0.5 -> 0
    // Little-endian signed samples -3, 3 and -32768. The halves -1.5 and 1.5 go to the even -2 and
    // 2.
    std::vector<uint8_t> sixteen = {0xFD, 0xFF, 0x03, 0x00, 0x00, 0x80};
    ScaleSamples(sixteen.data(), 6, 2, false, half);
    EXPECT_EQ(sixteen, (std::vector<uint8_t>{0xFE, 0xFF, 0x02, 0x00, 0x00, 0xC0})); // -2, 2, -16384
    // The samples are 8388607 and -8388607; their halves, 4194303.5 either way, round to the even
    // 4194304, which is 0x400000, and its negative, 0xC00000.
    std::vector<uint8_t> twentyFour = {0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x80};
    ScaleSamples(twentyFour.data(), 6, 3, false, half);
    EXPECT_EQ(twentyFour, (std::vector<uint8_t>{0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}));
}

class UserFiles : public ::testing::Test {
protected:
    std::string Wav(const char* name, uint16_t channels, uint16_t bits, uint16_t blockAlign, uint32_t dataBytes) {
        const std::string path = dir_.filePath(QString::fromLatin1(name)).toStdString();
        std::string header = WavHeader(PcmFormat{channels, 44100, bits}, dataBytes);
        // Bytes 32 and 33 hold the block size. Overwriting them lets a test give a frame size that
        // disagrees with the channels and bits.
        std::memcpy(header.data() + 32, &blockAlign, 2);
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned. The filler is not zero, so the data itself is not silence.
        std::ofstream(path, std::ios::binary) << header << std::string(dataBytes, '\x10');
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(UserFiles, PlayInTheirOwnFormatOrAsSilence) {
    // A consistent header: 2 channels of 3 bytes make the block of 6, and 600 bytes are 100
    // frames.
    const std::string stereo24 = Wav("s24.wav", 2, 24, 6, 600);
    BackgroundSource source(1, stereo24);
    ASSERT_FALSE(source.Silent());
    EXPECT_EQ(source.Format(), (PcmFormat{2, 44100, 24}));

    EXPECT_TRUE(BackgroundSource(1, Wav("wide.wav", 1, 32, 5, 100)).Silent());   // 5 bytes a sample
    EXPECT_TRUE(BackgroundSource(1, Wav("zero.wav", 2, 16, 0, 100)).Silent());   // 0 bytes a sample
    EXPECT_TRUE(BackgroundSource(1, Wav("nochan.wav", 0, 16, 4, 100)).Silent()); // no channels
    EXPECT_TRUE(BackgroundSource(1, Wav("empty.wav", 1, 16, 2, 0)).Silent());
    EXPECT_TRUE(BackgroundSource(1, dir_.filePath(QStringLiteral("missing.wav")).toStdString()).Silent());
    std::ofstream(dir_.filePath(QStringLiteral("text.wav")).toStdString()) << "not a sound";
    EXPECT_TRUE(BackgroundSource(1, dir_.filePath(QStringLiteral("text.wav")).toStdString()).Silent());
    // The file is a good one, but number 0 means no sound whatever the path.
    EXPECT_TRUE(BackgroundSource(0, stereo24).Silent());
    EXPECT_TRUE(BackgroundSource(14, "").Silent());

    BackgroundSource silence(0, "");
    EXPECT_EQ(silence.Format(), (PcmFormat{2, 44100, 16}));
    // Filled with something other than zero first, so the count below shows that Fill wrote every
    // byte.
    std::vector<uint8_t> buffer(BackBufferSize, 0xAA);
    std::atomic<uint8_t> volume{60};
    silence.Fill(buffer.data(), volume);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), static_cast<long>(BackBufferSize));
}

} // namespace

namespace {

// Found by the fuzz target: a header whose frame (295 channels of 8192-bit samples) is
// larger than a buffer gave buffers of no whole frame at all. It plays as silence.
TEST(BackgroundSource, AFrameLargerThanABufferIsSilence) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("huge-frames.wav")).toStdString();
    // The length 44 is given because the header contains zero bytes, at which a plain C string
    // would end. The literal is split before "data" because d and a are hex digits and would be
    // read as part of \x20.
    std::string bytes("RIFF\x64\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x27\x01\x44\xac\0\0\0\x1f\0\0\0\x04\0\x20"
                      "data\x10\0\0\0",
                      44);
    bytes += std::string(16, '\x55');
    std::ofstream(path, std::ios::binary) << bytes;
    // The header passes as PCM, so the silence below comes from the frame size: 295 channels of
    // 1024 bytes are 302080 bytes, against a buffer of 12288.
    ASSERT_TRUE(IsPCMWaveFile(path));
    BackgroundSource source(1, path);
    EXPECT_TRUE(source.Silent());
    // With no frame to fit, a silent source keeps the full buffer size.
    EXPECT_EQ(source.WholeFramesBufferSize(), BackBufferSize);
}

} // namespace

// Found by the fuzz target: 8-bit samples stored three bytes apiece (a block of 3 for one
// channel) were pushed into the range of a 3-byte signed sample when the volume's
// saturation came in, so the file no longer played as it is at full volume.
TEST(BackgroundSource, WideUnsignedSamplesPlayAsTheyAreAtFullVolume) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("wide-bytes.wav")).toStdString();
    std::string bytes("RIFF\x74\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x03\0\x08\0"
                      "data\x0c\0\0\0",
                      44);
    // Twelve bytes are four blocks of three; the length is given as for the header.
    const std::string data("\x80\x9e\xba\xd2\xe7\xf5\xfd\xff\xf9\xda\xec\xf9", 12);
    bytes += data;
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_TRUE(IsPCMWaveFile(path));
    BackgroundSource source(1, path);
    ASSERT_FALSE(source.Silent());
    const std::atomic<uint8_t> full{100};
    // Sized by the source, so the buffer ends on a whole frame.
    std::vector<uint8_t> buffer(source.WholeFramesBufferSize());
    source.Fill(buffer.data(), full, static_cast<uint32_t>(buffer.size()));
    // The data repeats every 12 bytes, so buffer byte 12 is data byte 0 again. The cast is needed
    // where char is signed: 0x80 would compare as -128.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], static_cast<uint8_t>(data[i % data.size()])) << i;
}
