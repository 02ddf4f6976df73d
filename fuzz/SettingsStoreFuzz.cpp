// The settings store: any settings file loads (values it cannot take are left alone),
// and the settings saved from it load again to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SettingsValues.h"

using namespace sonavis;

namespace {

std::vector<uint32_t> Values() {
    std::vector<uint32_t> values;
    for (const PersistedNumber& number : PersistedNumbers())
        values.push_back(number.get(Settings));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool configured = [] {
        ::setenv("XDG_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1);
        std::system(("mkdir -p " + fuzz::ScratchFolder() + "/Lorvant").c_str());
        return true;
    }();
    (void)configured;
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
    return 0;
}
