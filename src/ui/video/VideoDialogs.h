#pragma once
// The two video dialogs: the pause between frames, and the visual effects' colours and
// circle sizes. They edit Settings on OK; the video thread reads them every frame.
#include <QDialog>

#include <cstdint>

class QFrame;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace sonavis {

struct AppState;

class VideoSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // `state` outlives the dialog: its settings are the ones shown and stored.
    VideoSettingsDialog(AppState& state, QWidget* parent = nullptr);
    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    QSpinBox* timeIntervalEdit_;
};

// A square panel filled with a colour; a click opens the colour dialog.
class ColourPanel;

class VisualEffectDialog final : public QDialog {
    Q_OBJECT

public:
    // `state` outlives the dialog: its settings are the ones shown and stored.
    VisualEffectDialog(AppState& state, QWidget* parent = nullptr);
    // Shows only the page of `effect` (1..3).
    void ShowOnlyPage(int effect);
    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    // Shows the red-flash warning while either colour is a saturated red.
    void WarnOfRed();

    QTabWidget* pages_;
    QSpinBox* circleInterval_;
    QSpinBox* circleWidth_;
    ColourPanel* panels_[2];
    QLabel* redWarning_;
};

} // namespace sonavis
