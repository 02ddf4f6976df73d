#pragma once
// A WaveOutput without a sound server: it takes buffers at the pace they would play, or
// at full speed, and writes them to a WAV file or keeps them in memory when asked. Used
// by exports and by tests that need no server.
#include <memory>
#include <string>
#include <vector>

#include "audio/WaveOutput.h"

namespace sonavis {

struct FileOutputOptions {
    std::string wavPath; // empty: no file
    bool paced = false;  // take buffers as fast as they would play
    // When set, every byte written is appended here (tests read it after the thread ends).
    std::shared_ptr<std::vector<uint8_t>> capture;
    bool refuseOpen = false; // behave like a missing device
};

std::unique_ptr<WaveOutput> MakeFileOutput(FileOutputOptions options);

} // namespace sonavis
