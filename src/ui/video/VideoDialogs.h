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

class VideoSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit VideoSettingsDialog(QWidget* parent = nullptr);
    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSpinBox* timeIntervalEdit_;
};

// A square panel filled with a colour; a click opens the colour dialog.
class ColourPanel;

class VisualEffectDialog final : public QDialog {
    Q_OBJECT

public:
    explicit VisualEffectDialog(QWidget* parent = nullptr);
    // Shows only the page of `effect` (1..3).
    void ShowOnlyPage(int effect);
    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the red-flash warning while either colour is a saturated red.
    void WarnOfRed();

    QTabWidget* pages_;
    QSpinBox* circleInterval_;
    QSpinBox* circleWidth_;
    ColourPanel* panels_[2];
    QLabel* redWarning_;
};

} // namespace sonavis
