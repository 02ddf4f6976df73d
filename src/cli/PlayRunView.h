#pragma once
// The run controller's view for `play`: no windows, nothing to show or ask. It makes the
// run's two sound workers and keeps them to the end, so that `play` can see a failed
// sound end the session and say why after the controller has let the workers go.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundThreads.h"
#include "core/RunController.h"

namespace sonavis::cli {

class PlayRunView final : public RunControllerView {
public:
    // The workers read `state`, which outlives the view.
    explicit PlayRunView(const AppState& state) : state_(state) {}

    void SetStartCaption(const char*) override {}
    void SetFullScreenVisible(bool) override {}
    void SetProgramName(const std::string&) override {}
    void ShowAppliedProgram(const AppliedProgramStep&) override {}
    std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) override;
    // A failure is printed when the session ends (Failure below), in the tool's words.
    void TellTrouble(const std::string&) override {}
    // No light is shown without a window, so there is nothing to warn of.
    bool ConfirmFlashingLight() override { return true; }

    // Whether the stimulation sound has ended for a failure of either sound: a session
    // without sound ends.
    bool SoundFailed() const;
    // Waits for both sound workers to end.
    void Join();
    // What ended the sound, said once (empty if nothing did).
    std::string Failure() const;

private:
    const AppState& state_;
    std::shared_ptr<StimulationSoundThread> stimulation_;
    std::shared_ptr<BackgroundSoundThread> background_;
};

} // namespace sonavis::cli
