/*
 * Copies each persisted number from a freshly built record, then empties the file name, which
 * PersistedNumbers lacks.
 */
#include "core/Settings.h"

#include "core/SettingsValues.h"

namespace sonavis {

void ResetSettings(SettingsRecord& settings) {
    const SettingsRecord initial;
    for (const PersistedNumber& value : PersistedNumbers())
        value.set(settings, value.get(initial));
    settings.BS_WAV_FileName.Set({});
}

} // namespace sonavis
