// The settings store: any settings text is taken (values it cannot take are left
// alone), and the settings composed from it are taken again to the same values. The
// text is read from memory, as the store reads a file's bytes; the first input also
// goes the whole way through a file on the disk (scripts/fuzz.sh keeps that file as a
// seed).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SettingsText.h"
#include "core/SettingsValues.h"

using namespace sonavis;

namespace {

std::vector<uint32_t> Values(const SettingsRecord& settings) {
    std::vector<uint32_t> values;
    for (const PersistedNumber& number : PersistedNumbers())
        values.push_back(number.get(settings));
    return values;
}

// The round trip through the settings file itself: write, load, save, load.
void ThroughTheFile(const uint8_t* data, size_t size) {
    SettingsRecord settings;
    ::setenv("XDG_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1);
    std::system(("mkdir -p " + fuzz::ScratchFolder() + "/Lorvant").c_str());
    fuzz::WriteScratch("Lorvant/Sonavis.conf", data, size);
    ResetSettings(settings);
    LoadSettings(settings);
    std::string error;
    fuzz::Require(SaveSettings(settings, &error), "the settings save");
    const std::vector<uint32_t> saved = Values(settings);
    const std::string fileName = settings.BS_WAV_FileName.Get();
    ResetSettings(settings);
    fuzz::Require(LoadSettings(settings), "the saved settings are there");
    fuzz::Require(Values(settings) == saved, "every number loads as it was saved");
    fuzz::Require(settings.BS_WAV_FileName.Get() == fileName, "the file name loads as it was saved");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsRecord settings;
    static bool first = true;
    if (first) {
        first = false;
        ThroughTheFile(data, size);
        return 0;
    }
    ResetSettings(settings);
    ParseSettings(settings, std::string(reinterpret_cast<const char*>(data), size));
    const std::string composed = ComposeSettings(settings);
    const std::vector<uint32_t> taken = Values(settings);
    const std::string fileName = settings.BS_WAV_FileName.Get();
    ResetSettings(settings);
    ParseSettings(settings, composed);
    fuzz::Require(Values(settings) == taken, "every number is taken again as it was composed");
    fuzz::Require(settings.BS_WAV_FileName.Get() == fileName, "the file name is taken again as it was composed");
    fuzz::Require(ComposeSettings(settings) == composed, "composing again gives the same text");
    return 0;
}
