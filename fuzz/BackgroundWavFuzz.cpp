// The WAV reader with the background source: any file opens or is refused, and at full
// volume the source plays the file's data bytes exactly (looping at the end of the data,
// zeros past the end of the file), in buffers of whole frames.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "audio/BackgroundSource.h"
#include "audio/WavFileReader.h"
#include "audio/WavFormat.h"

using namespace sonavis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch("input.wav", data, size);

    // The file and the same bytes in memory read alike, anywhere.
    {
        WavFileReader file(path);
        WavFileReader memory(std::span<const uint8_t>(data, size));
        for (uint64_t pos : {uint64_t{0}, uint64_t{size / 2}, uint64_t{size}, uint64_t{size} + 70000}) {
            std::vector<uint8_t> a(300), b(300);
            file.ReadBytes(a.data(), pos, a.size());
            memory.ReadBytes(b.data(), pos, b.size());
            fuzz::Require(a == b, "a file and its bytes in memory read alike");
        }
    }

    try {
        if (!IsPCMWaveFile(path)) return 0;
        const std::atomic<uint8_t> full{100};
        BackgroundSource source(1, path);
        const uint32_t bytes = source.WholeFramesBufferSize();
        fuzz::Require(bytes > 0 && bytes <= BackBufferSize, "a buffer fits");
        fuzz::Require(bytes % std::max<uint32_t>(1, source.Format().BlockAlign()) == 0, "buffers hold whole frames");
        std::vector<uint8_t> buffer(bytes);
        source.Fill(buffer.data(), full, bytes);
        if (source.Silent()) {
            fuzz::Require(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0; }),
                          "a sound that cannot play is silence");
            return 0;
        }
        const WavFormat format(path);
        for (uint32_t i = 0; i < bytes; ++i) {
            const uint64_t at = format.DataStart + i % format.DataSize;
            const uint8_t expected = at < size ? data[at] : 0;
            fuzz::Require(buffer[i] == expected, "at full volume the data plays as it is");
        }
    } catch (const WavFileError&) {
    }
    return 0;
}
