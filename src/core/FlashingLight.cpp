/*
 * Tells, by reading alone, whether light could appear in a run and whether the user has accepted
 * the warning. A program that carries the visual-effect parameter decides by itself, because its
 * curve overwrites the setting during the run. Otherwise the setting decides.
 */
#include "core/FlashingLight.h"

#include <cstdint>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

// The settings field keeps the low byte of a program's value (ProgramApplication.cpp).
bool ShowsLight(int32_t stored) {
    return static_cast<uint8_t>(stored) != 0;
}

} // namespace

bool RunMayShowLight(const AppState& state) {
    if (state.Run.ProgramInUse) {
        const Cp1251Text& name = DefaultParameters()[kParamVideoEffect].Name;
        bool driven = false, shows = false;
        for (const ProgramParameter& parameter : state.Program.Parameters) {
            if (parameter.Name != name) continue;
            driven = true;
            shows = shows || ShowsLight(parameter.StartValue) || ShowsLight(parameter.EndValue);
            for (const BreakPoint& point : parameter.BreakPoints)
                shows = shows || ShowsLight(point.Value);
        }
        // A program whose visual-effect values are all zero ends here with false, even when the
        // setting names an effect.
        if (driven) return shows;
    }
    return state.Settings.VideoEffect.load(std::memory_order_relaxed) != 0;
}

bool FlashingLightWarningRead(const SettingsRecord& settings) {
    return settings.FlashingLightWarningRead.load(std::memory_order_relaxed) != 0;
}

} // namespace sonavis
