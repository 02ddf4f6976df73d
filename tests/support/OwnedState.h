#pragma once
// What the application owns (core/AppState.h), owned by a test instead: a fixture
// derives from OwnedState and reaches the settings, the program and the run by the names
// of their fields, as the windows and workers it hands `app` to do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/AppState.h"

namespace sonavis {

// The run stopped, no program in use, at its start; the program unchanged.
inline void ResetStatus(AppState& app) {
    app.Run.RunStatus = RunState::Stopped;
    app.Program.Modified = false;
    app.Run.ProgramInUse = false;
    app.Run.ProgramPosition = 0;
    app.Run.RunStart = 0.0;
}

class OwnedState {
protected:
    AppState app;
    SettingsRecord& Settings = app.Settings;
    ProgramHeader& CurrentProgram = app.Program.Header;
    std::vector<ProgramParameter>& Parameters = app.Program.Parameters;
    std::atomic<bool>& ProgramModified = app.Program.Modified;
    RunValue<RunState>& RunStatus = app.Run.RunStatus;
    RunValue<uint64_t>& RunNumber = app.Run.RunNumber;
    std::atomic<bool>& ProgramInUse = app.Run.ProgramInUse;
    std::atomic<uint32_t>& ProgramPosition = app.Run.ProgramPosition;
    std::atomic<double>& RunStart = app.Run.RunStart;

    void PublishProgram() { app.Program.Publish(); }
    std::shared_ptr<const ProgramSnapshot> TakeProgramSnapshot() const { return app.Program.Snapshot(); }
    void ResetSettings() { sonavis::ResetSettings(app.Settings); }
    void ResetStatus() { sonavis::ResetStatus(app); }
};

// The fixture of tests that need nothing else.
class OwnedStateTest : public ::testing::Test, protected OwnedState {};

} // namespace sonavis
