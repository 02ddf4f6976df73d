#pragma once
// What the application owns for as long as it runs: the settings record, the program
// and the run's shared values. main() makes one and hands it by reference to the main
// window, which passes it (or the part each needs) to the run controller, the program
// session, the dialogs and a run's workers; a command of sonavis-cli and each test make
// their own. Nothing else holds these values: there is no instance for the process.
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {

struct AppState {
    SettingsRecord Settings;
    ProgramModel Program;
    RunRecord Run;
};

} // namespace sonavis
