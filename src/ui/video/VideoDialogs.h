#pragma once
// The two video dialogs: the pause between frames, and the visual effects' colours and
// circle sizes. They edit Settings on OK; the video thread reads them every frame.
#include <QDialog>

#include <cstdint>

class QFrame;
class QSpinBox;
class QTabWidget;

namespace sonavis {

class TVideoSettingsForm final : public QDialog {
public:
    explicit TVideoSettingsForm(QWidget* parent = nullptr);
    void FormShow();
    void OkBtnClick();

    QSpinBox* TimeIntervalEdit;

protected:
    void showEvent(QShowEvent* event) override;
};

// A square panel filled with a colour; a click opens the colour dialog.
class ColourPanel;

class TVideoEffectSettingsForm final : public QDialog {
public:
    explicit TVideoEffectSettingsForm(QWidget* parent = nullptr);
    // Shows only the page of `effect` (1..3).
    void ShowOnlyPage(int effect);
    void FormShow();
    void OkBtnClick();
    // The panel's colour as the settings keep it (0x00BBGGRR, or a system colour).
    int32_t PanelColour(int panel) const;
    void SetPanelColour(int panel, int32_t colour);

    QTabWidget* PageControl;
    QSpinBox* Effect3_Interval;
    QSpinBox* Effect3_Width;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ColourPanel* panels_[2];
};

} // namespace sonavis
