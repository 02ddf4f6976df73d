#pragma once
// The persisted numbers of the settings record, by their stored names, in the order in
// which they are loaded and saved. Each is read and written as a 32-bit number; a
// narrower field keeps the low bits.
#include <cstdint>
#include <vector>

#include "core/Settings.h"

namespace sonavis {

struct PersistedNumber {
    const char* name;
    uint32_t (*get)(const SettingsRecord&);
    void (*set)(SettingsRecord&, uint32_t);
};

const std::vector<PersistedNumber>& PersistedNumbers();

inline constexpr const char* kFileNameValue = "BS_WAV_FileName";

} // namespace sonavis
