#include "core/Settings.h"

#include "core/SettingsValues.h"

namespace sonavis {

SettingsRecord Settings;

void ResetSettings() {
    const SettingsRecord initial;
    for (const PersistedNumber& value : PersistedNumbers())
        value.set(Settings, value.get(initial));
    Settings.BS_WAV_FileName.Set({});
}

} // namespace sonavis
