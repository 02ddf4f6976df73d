/*
 * Parses a WAV header field by field through WavFileReader, each read handing on the position for
 * the next. ReadHeader leaves DataStart at the first sample byte, and the reader stays with the
 * WavFormat for the reads that follow.
 */
#include "audio/WavFormat.h"

namespace sonavis {

bool IsPCMWave(WavFileReader& file) {
    std::string riff, wave, fmt;
    // The offsets are fixed: the 4 size bytes after "RIFF" are skipped here, and those after "fmt
    // " below, which puts the audio format at offset 20.
    uint64_t pos = file.ReadText(riff, 0, 4);
    pos = file.ReadText(wave, pos + 4, 4);
    pos = file.ReadText(fmt, pos, 4);
    pos += 4;
    const uint16_t audioFormat = file.ReadUInt16(pos);
    return riff == "RIFF" && wave == "WAVE" && fmt == "fmt " && audioFormat == 1;
}

bool IsPCMWaveFile(const std::string& path) {
    WavFileReader file(path);
    return IsPCMWave(file);
}

WavFormat::WavFormat(const std::string& path) : File(std::make_unique<WavFileReader>(path)) {
    ReadHeader();
}

WavFormat::WavFormat(std::span<const uint8_t> memory) : File(std::make_unique<WavFileReader>(memory)) {
    ReadHeader();
}

void WavFormat::ReadHeader() {
    uint64_t pos = File->ReadText(ChunkID, 0, 4);
    ChunkSize = File->ReadUInt32(pos);
    pos = File->ReadText(Format, pos, 4);
    pos = File->ReadText(Subchunk1ID, pos, 4);
    Subchunk1Size = File->ReadUInt32(pos);
    AudioFormat = File->ReadUInt16(pos);
    NumChannels = File->ReadUInt16(pos);
    SampleRate = File->ReadUInt32(pos);
    ByteRate = File->ReadUInt32(pos);
    BlockAlign = File->ReadUInt16(pos);
    BitsPerSample = File->ReadUInt16(pos);
    // The format chunk's contents start at offset 20, so a size of 16 puts the next chunk at 36,
    // and a size of 18 at 38.
    pos = File->ReadText(Subchunk2ID, uint64_t{Subchunk1Size} + 20, 4);
    if (Subchunk2ID != "data") {
        ExtraChunkID = Subchunk2ID;
        ExtraChunkSize = File->ReadUInt32(pos);
        pos = File->ReadText(Subchunk2ID, pos + ExtraChunkSize, 4);
    }
    DataSize = File->ReadUInt32(pos);
    DataStart = pos;
}

} // namespace sonavis
