/*
 * Checks reading WAV files at three depths: raw bytes through the two windows of WavFileReader,
 * header fields through WavFormat, and the quick test IsPCMWaveFile. The fixture writes small
 * files into a temporary directory, and the tests compare what comes back with the bytes they put
 * in. One test makes its file with WavWriter instead, so that writer and reader must agree on the
 * layout. Reads outside the data must give zeros and must return, even when the file shrinks while
 * it is open.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "audio/WavFileReader.h"
#include "audio/WavFormat.h"
#include "audio/WavWriter.h"

using namespace sonavis;

namespace {

// GoogleTest builds a new fixture for each test, so each one has an empty directory of its own and
// the file names need to differ only within a test.
class WavReading : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = dir_.filePath(QString::fromLatin1(name)).toStdString();
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Numbered(std::size_t size) {
        std::string bytes(size, '\0');
        // Bytes 0, 1, 2 are 0, 7, 14, and 7 i alone would repeat every 256 bytes. The term i / 256
        // adds one for each such stretch: byte 256 is 1 where byte 0 is 0, so a read displaced by
        // 256 bytes shows.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        return bytes;
    }
    // The bytes go out in memory order, which gives the little-endian fields of RIFF on a
    // little-endian host.
    static std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

    QTemporaryDir dir_;
};

TEST_F(WavReading, WindowsFollowTheReader) {
    const std::string bytes = Numbered(200000);
    WavFileReader file(Write("big.bin", bytes));
    uint8_t b = 0;
    for (uint64_t pos = 0; pos < 200000; pos += 997) {
        file.ReadBytes(&b, pos, 1);
        ASSERT_EQ(b, static_cast<uint8_t>(bytes[pos])) << pos;
    }
    // Forward from the start, the two windows take turns.
    WavFileReader fresh(Write("big2.bin", bytes));
    // Each step is a position to read and then the starts of window 0 and window 1 after that
    // read. The order matters, since every row depends on the windows the rows before it left. In
    // the last row 100000 lies below both windows; window 0 served the read before, so window 1
    // moves, to 100000 - 32768 = 67232.
    const std::pair<uint64_t, std::pair<uint64_t, uint64_t>> steps[] = {
        {0, {0, 0}},
        {65536, {0, 65536}},
        {131072, {131072, 65536}},
        {196608, {131072, 196608}},
        {150000, {131072, 196608}}, // served from the window at 131072
        {100000, {131072, 67232}},  // backwards: the other window keeps half a window behind
    };
    for (const auto& [pos, starts] : steps) {
        fresh.ReadBytes(&b, pos, 1);
        EXPECT_EQ(b, static_cast<uint8_t>(bytes[pos])) << pos;
        EXPECT_EQ(fresh.WindowStart(0), starts.first) << pos;
        EXPECT_EQ(fresh.WindowStart(1), starts.second) << pos;
    }

    std::string run(150000, '\0');
    // 150000 bytes are more than the two windows of 65536 hold together, so one call has to load
    // windows several times. The result is the position after the read, 40000 + 150000, not the
    // number of bytes.
    EXPECT_EQ(file.ReadBytes(run.data(), 40000, 150000), 190000u);
    EXPECT_EQ(run, bytes.substr(40000, 150000));
}

TEST_F(WavReading, PastTheEndReadsZeros) {
    const std::string bytes = Numbered(60000);
    const std::string path = Write("short.bin", bytes);
    WavFileReader file(path);
    uint8_t tail[8];
    // Filled with 0xEE so that the zeros checked below must have been written by the reader. The
    // read covers 59996 to 60003 of a file of 60000 bytes: four bytes of data, then four zeros.
    std::memset(tail, 0xEE, sizeof tail);
    file.ReadBytes(tail, 59996, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tail), 4), bytes.substr(59996));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tail) + 4, 4), std::string(4, '\0'));
    uint8_t b = 0xEE;
    file.ReadBytes(&b, 70000, 1);
    EXPECT_EQ(b, 0);

    const std::span<const uint8_t> memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    WavFileReader fromMemory(memory);
    fromMemory.ReadBytes(tail, 59996, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tail) + 4, 4), std::string(4, '\0'));
    // A file that can't be opened is reported by the constructor, before any read.
    EXPECT_THROW(WavFileReader(dir_.filePath(QStringLiteral("missing")).toStdString()), WavFileError);
}

// Builds the start of a WAV file up to the end of its format chunk: 12 + 8 + formatSize bytes, so
// 36 for a size of 16 and 38 for 18. The RIFF size stays zero. formatSize must be at least 16,
// because the unsigned formatSize - 16 below would wrap to a huge padding length.
std::string Header(uint32_t formatSize, uint16_t audioFormat = 1) {
    std::string h = "RIFF" + std::string(4, '\0') + "WAVEfmt ";
    uint32_t n = formatSize;
    h += std::string(reinterpret_cast<const char*>(&n), 4);
    h += std::string(reinterpret_cast<const char*>(&audioFormat), 2);
    // The fields agree with each other: 2 channels of 16 bits make blocks of 4 bytes, and 22050 x
    // 4 = 88200 bytes a second.
    const uint16_t channels = 2, block = 4, bits = 16;
    const uint32_t rate = 22050, byteRate = 88200;
    h += std::string(reinterpret_cast<const char*>(&channels), 2) +
         std::string(reinterpret_cast<const char*>(&rate), 4) +
         std::string(reinterpret_cast<const char*>(&byteRate), 4) +
         std::string(reinterpret_cast<const char*>(&block), 2) + std::string(reinterpret_cast<const char*>(&bits), 2);
    h += std::string(formatSize - 16, '\0');
    return h;
}

TEST_F(WavReading, HeaderWithAListChunkAndAnEighteenByteFormat) {
    // The chunk has an odd size and no pad byte after it. The parser steps over exactly 5 bytes,
    // so "data" is found at 38 + 8 + 5 = 51 and the samples begin at 59.
    const std::string list = "LIST" + U32(5) + "abcde";
    const std::string path = Write("list.wav", Header(18) + list + "data" + U32(8) + "12345678");
    ASSERT_TRUE(IsPCMWaveFile(path));
    WavFormat pcm(path);
    EXPECT_EQ(pcm.Subchunk1Size, 18u);
    EXPECT_EQ(pcm.NumChannels, 2);
    EXPECT_EQ(pcm.SampleRate, 22050u);
    EXPECT_EQ(pcm.BlockAlign, 4);
    EXPECT_EQ(pcm.ExtraChunkID, "LIST");
    EXPECT_EQ(pcm.ExtraChunkSize, 5u);
    EXPECT_EQ(pcm.Subchunk2ID, "data");
    EXPECT_EQ(pcm.DataSize, 8u);
    EXPECT_EQ(pcm.DataStart, 38u + 8 + 5 + 8); // 38: the chunk after an 18-byte format
    char first;
    pcm.File->ReadBytes(&first, pcm.DataStart, 1);
    EXPECT_EQ(first, '1');
}

TEST_F(WavReading, TheCheckLooksAtFourThingsOnly) {
    // This file ends after the format chunk and has a RIFF size of zero, and still passes: the
    // check needs neither a data chunk nor a correct size.
    EXPECT_TRUE(IsPCMWaveFile(Write("ok.wav", Header(16))));
    // Format tag 3 is IEEE float in WAV files; only tag 1 is integer PCM.
    EXPECT_FALSE(IsPCMWaveFile(Write("float.wav", Header(16, 3))));
    std::string lower = Header(16);
    // The comparison of "RIFF" is case sensitive.
    lower[0] = 'r';
    EXPECT_FALSE(IsPCMWaveFile(Write("lower.wav", lower)));
    EXPECT_FALSE(IsPCMWaveFile(Write("text.wav", "just some text, not a sound")));
    EXPECT_FALSE(IsPCMWaveFile(Write("empty.wav", "")));
}

TEST_F(WavReading, WrittenFilesReadBack) {
    const std::string path = dir_.filePath(QStringLiteral("out.wav")).toStdString();
    WavWriter writer;
    ASSERT_TRUE(writer.Begin(path, PcmFormat{1, 8000, 24}));
    // Two mono frames of 24 bits, 3 bytes each. That gives the numbers below: 8000 x 3 = 24000
    // bytes a second, and a RIFF size of 36 + 6 = 42.
    const uint8_t samples[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(writer.Append(samples, 6));
    ASSERT_TRUE(writer.Finish());
    ASSERT_TRUE(IsPCMWaveFile(path));
    WavFormat pcm(path);
    EXPECT_EQ(pcm.DataStart, 44u);
    EXPECT_EQ(pcm.DataSize, 6u);
    EXPECT_EQ(pcm.BitsPerSample, 24);
    EXPECT_EQ(pcm.ByteRate, 24000u);
    EXPECT_EQ(pcm.ChunkSize, 42u);
    WavWriter failing;
    // The directory doesn't exist, so Begin fails at once and the error text must name the file.
    EXPECT_FALSE(failing.Begin(dir_.filePath(QStringLiteral("no/dir/x.wav")).toStdString(), PcmFormat{}));
    EXPECT_NE(failing.Error().find("x.wav"), std::string::npos);
}

} // namespace

namespace {

// A file that shrinks under the reader (an editor re-saving it, a stick pulled out):
// what is gone reads as zeros, and the read returns. The reader once loaded the empty
// window again and again, for ever.
TEST_F(WavReading, AFileThatShrinksReadsZerosPastItsNewEnd) {
    const std::string bytes = Numbered(200000);
    const std::string path = Write("shrinking.bin", bytes);
    WavFileReader file(path);
    // The file is cut after the reader has opened it and before the first read, so the reader
    // still goes by the old length of 200000 when it is asked for byte 100000.
    std::filesystem::resize_file(path, 1000);
    // A future taken from a promise doesn't wait in its destructor, as one from std::async would.
    // Together with the detached thread this lets the test go on after the 20 seconds even if the
    // read hangs.
    std::promise<std::string> read;
    std::future<std::string> result = read.get_future();
    // A thread of its own, so that a hang fails the test instead of stopping the suite.
    std::thread([&file, promise = std::move(read)]() mutable {
        // Filled with 0x55, so a read that returned without writing would not pass for zeros.
        std::string got(5000, '\x55');
        file.ReadBytes(got.data(), 100000, got.size());
        promise.set_value(got);
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the read never returned";
    EXPECT_EQ(result.get(), std::string(5000, '\0'));
    EXPECT_EQ(file.TotalSize(), 1000u) << "the reader knows the file's new end";
    uint8_t b = 0xFF;
    // Byte 999 is the last one left, and it must still come from the file after the reader has
    // adjusted its end.
    file.ReadBytes(&b, 999, 1);
    EXPECT_EQ(b, static_cast<uint8_t>(bytes[999]));
}

} // namespace
