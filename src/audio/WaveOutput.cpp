#include "audio/WaveOutput.h"

#include <vector>

namespace sonavis {

bool WaveOutput::Stream(const SoundSource& source, uint32_t largestBytes, const std::function<bool()>& keepGoing,
                        SessionClock*) {
    // Rendered just before each write, one buffer queued behind the one playing.
    std::vector<uint8_t> sound(largestBytes);
    source(sound.data(), largestBytes);
    if (!Write(sound.data(), largestBytes)) return false;
    while (keepGoing()) {
        source(sound.data(), largestBytes);
        if (!Write(sound.data(), largestBytes)) return false;
        WaitUntilQueued(1, largestBytes, keepGoing);
    }
    return true;
}

} // namespace sonavis
