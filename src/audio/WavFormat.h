#pragma once
// The header of a WAV (PCM) file, read the way background sounds have always been
// read: the format chunk at offset 12, then one "data" chunk, or one other chunk that
// is skipped before it. Chunk sizes are taken as they stand.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "audio/WavFileReader.h"

namespace sonavis {

// True when the file starts "RIFF" .... "WAVE" "fmt " .... and its audio format is 1
// (PCM). Throws WavFileError when the file cannot be opened.
bool IsPCMWaveFile(const std::string& path);
bool IsPCMWave(WavFileReader& file);

struct WavFormat {
    // Reads the header; the file stays open for the sample data. Nothing is checked
    // here: callers vet the file with IsPCMWaveFile first. Throws WavFileError when the
    // file cannot be opened.
    explicit WavFormat(const std::string& path);
    explicit WavFormat(std::span<const uint8_t> memory);

    std::string ChunkID;
    uint32_t ChunkSize = 0;
    std::string Format;
    std::string Subchunk1ID;
    uint32_t Subchunk1Size = 0;
    uint16_t AudioFormat = 0;
    uint16_t NumChannels = 0;
    uint32_t SampleRate = 0;
    uint32_t ByteRate = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    std::string Subchunk2ID;
    std::string ExtraChunkID;
    uint32_t ExtraChunkSize = 0;
    uint32_t DataSize = 0;
    uint64_t DataStart = 0;
    std::unique_ptr<WavFileReader> File;

private:
    void ReadHeader();
};

} // namespace sonavis
