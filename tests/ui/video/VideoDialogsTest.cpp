// The video dialogs on their own: each loads the settings when shown and stores
// them on OK.
#include <gtest/gtest.h>

#include <QFrame>
#include <QSpinBox>

#include "FindChild.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "ui/video/VideoDialogs.h"

using namespace sonavis;

namespace {

// A colour panel's colour, as the settings keep it.
int PanelColour(const QObject& dialog, const char* panel) {
    return Child<QFrame>(dialog, panel)->property("colour").toInt();
}
void SetPanelColour(QObject& dialog, const char* panel, int colour) {
    Child<QFrame>(dialog, panel)->setProperty("colour", colour);
}

class VideoDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
    }
    void TearDown() override {
        ResetSettings();
        ResetStatus();
    }
};

TEST_F(VideoDialogs, VideoDialogsLoadAndStore) {
    VideoSettingsDialog video;
    Settings.TimeInterval = 7;
    video.LoadFromSettings();
    EXPECT_EQ(Child<QSpinBox>(video, "timeIntervalEdit")->value(), 7);
    Child<QSpinBox>(video, "timeIntervalEdit")->setValue(25); // beyond the range
    video.StoreToSettings();
    EXPECT_EQ(Settings.TimeInterval, 20);

    VisualEffectDialog effects;
    effects.LoadFromSettings();
    EXPECT_EQ(PanelColour(effects, "colour1"), 0xFFFFFF);
    SetPanelColour(effects, "colour1", 0x0000FF);
    effects.LoadFromSettings(); // a cancel, then the next opening: the old colour
                                // again
    EXPECT_EQ(PanelColour(effects, "colour1"), 0xFFFFFF);
    SetPanelColour(effects, "colour2", 0x00FF00);
    Child<QSpinBox>(effects, "circleWidth")->setValue(30);
    effects.StoreToSettings();
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color2, 0x00FF00);
    EXPECT_EQ(Settings.MovingCirclesSettings.Width, 30);
}

} // namespace
