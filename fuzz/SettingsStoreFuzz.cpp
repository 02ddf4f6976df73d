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

std::vector<uint32_t> Values() {
    std::vector<uint32_t> values;
    for (const PersistedNumber& number : PersistedNumbers())
        values.push_back(number.get(Settings));
    return values;
}

// The round trip through the settings file itself: write, load, save, load.
void ThroughTheFile(const uint8_t* data, size_t size) {
    ::setenv("XDG_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1);
    std::system(("mkdir -p " + fuzz::ScratchFolder() + "/Lorvant").c_str());
    fuzz::WriteScratch("Lorvant/Sonavis.conf", data, size);
    ResetSettings();
    LoadSettings();
    std::string error;
    fuzz::Require(SaveSettings(&error), "the settings save");
    const std::vector<uint32_t> saved = Values();
    const std::string fileName = Settings.BS_WAV_FileName.Get();
    ResetSettings();
    fuzz::Require(LoadSettings(), "the saved settings are there");
    fuzz::Require(Values() == saved, "every number loads as it was saved");
    fuzz::Require(Settings.BS_WAV_FileName.Get() == fileName, "the file name loads as it was saved");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool first = true;
    if (first) {
        first = false;
        ThroughTheFile(data, size);
        return 0;
    }
    ResetSettings();
    ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
    const std::string composed = ComposeSettings();
    const std::vector<uint32_t> taken = Values();
    const std::string fileName = Settings.BS_WAV_FileName.Get();
    ResetSettings();
    ParseSettings(composed);
    fuzz::Require(Values() == taken, "every number is taken again as it was composed");
    fuzz::Require(Settings.BS_WAV_FileName.Get() == fileName, "the file name is taken again as it was composed");
    fuzz::Require(ComposeSettings() == composed, "composing again gives the same text");
    return 0;
}
