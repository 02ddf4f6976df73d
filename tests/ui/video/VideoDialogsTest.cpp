// The video dialogs on their own: each loads the settings when shown and stores
// them on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "FindChild.h"
#include "OwnedState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "ui/video/VideoDialogs.h"
#include "video/VideoEffects.h"

using namespace sonavis;

namespace {

// A colour panel's colour, as the settings keep it.
int PanelColour(const QObject& dialog, const char* panel) {
    // A property that is missing or not a number reads as 0, the same value as black.
    return Child<QFrame>(dialog, panel)->property("colour").toInt();
}
// Sets the colour without opening the colour dialog. The panel's dialog still reacts to it, as the
// red warning's cases below need.
void SetPanelColour(QObject& dialog, const char* panel, int colour) {
    Child<QFrame>(dialog, panel)->setProperty("colour", colour);
}

class VideoDialogs : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
    }
    // Resetting after as well as before keeps a test's changed settings from reaching whatever
    // runs next.
    void TearDown() override {
        ResetSettings();
        ResetStatus();
    }
};

TEST_F(VideoDialogs, VideoDialogsLoadAndStore) {
    // Built before the setting changes, so the 7 can only show up if LoadFromSettings reads the
    // settings at the time of the call.
    VideoSettingsDialog video{app};
    Settings.TimeInterval = 7;
    video.LoadFromSettings();
    EXPECT_EQ(Child<QSpinBox>(video, "timeIntervalEdit")->value(), 7);
    Child<QSpinBox>(video, "timeIntervalEdit")->setValue(25); // beyond the range
    video.StoreToSettings();
    // 25 is brought down to the upper limit of 20, neither stored as typed nor dropped in favour
    // of the earlier 7.
    EXPECT_EQ(Settings.TimeInterval, 20);

    VisualEffectDialog effects{app};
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

// The colour panels can be reached with Tab and chosen with Space or Enter, as buttons can.
TEST_F(VideoDialogs, ColourPanelsWorkFromTheKeyboard) {
    VisualEffectDialog effects{app};
    effects.LoadFromSettings();
    for (const char* name : {"colour1", "colour2"}) {
        QFrame* panel = Child<QFrame>(effects, name);
        // Testing the bit also accepts Qt::StrongFocus, which includes TabFocus; a panel that
        // takes focus by click alone fails.
        EXPECT_TRUE(panel->focusPolicy() & Qt::TabFocus) << name;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            bool picked = false;
            // Must be queued before the key press: keyClick does not return while the modal colour
            // dialog is open, so the choice has to be made from within that dialog's event loop.
            QTimer::singleShot(0, [&picked] {
                if (auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                    picker->setCurrentColor(QColor(10, 20, 30));
                    picker->accept();
                    picked = true;
                }
            });
            // Back to black before each key, so the colour picked with Space cannot make the check
            // for Return pass.
            SetPanelColour(effects, name, 0);
            QTest::keyClick(panel, key);
            EXPECT_TRUE(picked) << name << " did not open the colour dialog";
            // Red is the lowest byte, so 10, 20, 30 is kept as 0x1E140A.
            EXPECT_EQ(PanelColour(effects, name), static_cast<int>(Rgb(10, 20, 30))) << name;
        }
    }
}

// A saturated red chosen for either colour is warned of, never refused.
TEST_F(VideoDialogs, ASaturatedRedIsWarnedOfAndKept) {
    VisualEffectDialog effects{app};
    effects.LoadFromSettings();
    const QWidget* warning = Child<QWidget>(effects, "redWarning");
    // The dialog is never shown here, so isVisible() would be false in any case; isHidden() tells
    // whether the label itself was hidden.
    EXPECT_TRUE(warning->isHidden()); // white and black
    // As the colour dialog gives it: red 220 of 240 in all.
    QTimer::singleShot(0, [] {
        if (auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            picker->setCurrentColor(QColor(220, 10, 10));
            picker->accept();
        }
    });
    QTest::keyClick(Child<QFrame>(effects, "colour2"), Qt::Key_Space);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(Child<QLabel>(effects, "redWarning")->text().contains(QStringLiteral("красные вспышки")));
    effects.StoreToSettings();
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color2, static_cast<int32_t>(Rgb(220, 10, 10)));

    // The pairs sit on either side of two limits. Red must be at least 128: 0x80 warns, 0x7F does
    // not. It must also make up at least four fifths of the three parts' sum: 0x1919C8 is 200 of
    // 250, exactly 0.8, and warns, while one more step of green makes 200 of 251 and does not.
    const struct {
        int32_t colour; // as the settings keep it, 0x00BBGGRR
        bool warned;
    } cases[] = {{0x0000FF, true},  {0x000080, true}, {0x00007F, false},
                 {0xFF0000, false}, {0x1919C8, true}, {0x191AC8, false}};
    for (const auto& c : cases) {
        // The second colour still holds the red picked above, which would keep the warning up by
        // itself; black leaves the decision to the first colour.
        SetPanelColour(effects, "colour2", 0);
        SetPanelColour(effects, "colour1", c.colour);
        EXPECT_EQ(!warning->isHidden(), c.warned) << std::hex << c.colour;
    }
}

// OK stores every field of the dialog, each to its own setting.
TEST_F(VideoDialogs, OkStoresEveryField) {
    // Goes through the real button, where the other tests call StoreToSettings directly. If no
    // button reads OK nothing is clicked, and the expectations on the settings fail.
    const auto clickOk = [](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) QTest::mouseClick(button, Qt::LeftButton);
    };
    VideoSettingsDialog video{app};
    video.LoadFromSettings();
    Child<QSpinBox>(video, "timeIntervalEdit")->setValue(13);
    clickOk(video);
    EXPECT_EQ(Settings.TimeInterval, 13);

    VisualEffectDialog effects{app};
    effects.LoadFromSettings();
    // Four different values, so two fields stored into each other's setting would be noticed.
    SetPanelColour(effects, "colour1", 0x123456);
    SetPanelColour(effects, "colour2", 0xABCDEF);
    Child<QSpinBox>(effects, "circleInterval")->setValue(77);
    Child<QSpinBox>(effects, "circleWidth")->setValue(9);
    clickOk(effects);
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color1, 0x123456);
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color2, 0xABCDEF);
    EXPECT_EQ(Settings.MovingCirclesSettings.Interval, 77);
    EXPECT_EQ(Settings.MovingCirclesSettings.Width, 9);
}

} // namespace
