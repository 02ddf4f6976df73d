#include "core/Settings.h"

#include "core/SettingsValues.h"

namespace sonavis {

TSettings Settings;

void ResetSettings() {
    const TSettings initial;
    for (const PersistedNumber& value : PersistedNumbers())
        value.set(Settings, value.get(initial));
    Settings.BS_WAV_FileName.Set({});
}

} // namespace sonavis
