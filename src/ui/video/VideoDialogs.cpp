/*
 * Builds two fixed-size dialogs that edit the video part of Settings, and the colour panel that
 * one of them uses. Both follow the same path: showEvent copies the settings into the fields, the
 * user edits the fields, and OK runs StoreToSettings before the dialog closes. Cancelling stores
 * nothing, and the next showing loads the settings afresh. A ColourPanel reports each new colour
 * through its `changed` callback, which the effects dialog uses to keep its red warning up to
 * date.
 */
#include "ui/video/VideoDialogs.h"

#include <QColorDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabWidget>

#include <functional>

#include "core/AppState.h"
#include "core/Settings.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/widgets/EffectPages.h"
#include "video/LightSafety.h"
#include "video/VideoEffects.h"

namespace sonavis {
namespace {

QColor ToQColor(int32_t stored) {
    const Colour c = ResolveColour(stored);
    return QColor(Red(c), Green(c), Blue(c));
}

} // namespace

// Stays outside the unnamed namespace because the header declares sonavis::ColourPanel for the
// dialog's panels_. Having Q_OBJECT in a .cpp file is also why VideoDialogs.moc is included at the
// end.
class ColourPanel final : public QFrame {
    Q_OBJECT
    // As the settings keep it: 0x00BBGGRR, or a system colour.
    Q_PROPERTY(int colour READ Colour WRITE SetColour)

public:
    ColourPanel(QWidget* parent, bool borderLine) : QFrame(parent) {
        setFrameStyle((borderLine ? QFrame::Box : QFrame::Panel) | QFrame::Raised);
        setLineWidth(4);
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus); // reachable with Tab; Enter or Space opens the dialog
    }
    int32_t Colour() const { return colour_; }
    // The colour shows through the palette's Window role, which autoFillBackground paints.
    // `changed` runs on each call, even for an equal colour and also while settings are being
    // loaded, so a handler must not call SetColour unconditionally.
    void SetColour(int32_t colour) {
        colour_ = colour;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, ToQColor(colour));
        setPalette(palette);
        if (changed) changed();
    }
    std::function<void()> changed;

protected:
    void mousePressEvent(QMouseEvent*) override { ChooseColour(); }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            ChooseColour();
        else
            QFrame::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        // Nothing else marks the focus on a plain frame, so keyboard users depend on this
        // rectangle.
        if (!hasFocus()) return;
        QPainter painter(this); // where the keyboard is, as a button shows it
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(6, 6, -6, -6);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }

private:
    void ChooseColour() {
        // The dialog opens with the colour last confirmed in it, as the system dialog does.
        static QColor lastConfirmed = Qt::black;
        const QColor chosen = QColorDialog::getColor(lastConfirmed, this);
        // A cancelled dialog returns an invalid colour; the panel and lastConfirmed then keep
        // their values.
        if (!chosen.isValid()) return;
        lastConfirmed = chosen;
        SetColour(static_cast<int32_t>(Rgb(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                                           static_cast<uint8_t>(chosen.blue()))));
    }

    int32_t colour_ = 0;
};

VideoSettingsDialog::VideoSettingsDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    MakeFixedDialog(this, tr("Настройки видео"), 330, 100);
    PlaceLabel(this, tr("Интервал между обновлениями экрана:"), 10, 18);
    timeIntervalEdit_ = new QSpinBox(this);
    timeIntervalEdit_->setGeometry(240, 14, 50, 23);
    // The upper limit of 20 keeps the cast to uint8_t in StoreToSettings lossless.
    timeIntervalEdit_->setRange(1, 20);
    PlaceLabel(this, tr("мс"), 296, 18);
    timeIntervalEdit_->setObjectName(QStringLiteral("timeIntervalEdit"));
    AddOkCancel(this, 62, [this] { StoreToSettings(); });
}

void VideoSettingsDialog::showEvent(QShowEvent* event) {
    // Loaded at each showing rather than in the constructor, so edits dropped by a cancel do not
    // reappear when the dialog is reused.
    LoadFromSettings();
    QDialog::showEvent(event);
}

void VideoSettingsDialog::LoadFromSettings() {
    // The spin box clamps to its range: a stored 0 appears as 1, and OK then writes 1 back.
    timeIntervalEdit_->setValue(state_.Settings.TimeInterval);
}

void VideoSettingsDialog::StoreToSettings() {
    state_.Settings.TimeInterval = static_cast<uint8_t>(timeIntervalEdit_->value());
}

VisualEffectDialog::VisualEffectDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    MakeFixedDialog(this, tr("Параметры зрительного воздействия"), 320, 240);
    pages_ = new QTabWidget(this);
    pages_->setGeometry(8, 8, 304, 185);
    // Made without a parent, since addTab hands the page to the tab widget, which then owns it.
    // The order of the addTab calls fixes the effect numbers: 1 smooth, 2 discrete, 3 circles.
    auto* smooth = new QWidget;
    pages_->addTab(smooth, tr("Плавный стробоскоп"));
    PlaceLabel(smooth, tr("Дополнительных настроек не требуется"), 10, 20, true);
    auto* discrete = new QWidget;
    pages_->addTab(discrete, tr("Дискретный стробоскоп"));
    for (int k = 0; k < 2; ++k) {
        panels_[k] = new ColourPanel(discrete, k == 0);
        // The second panel sits 60 pixels below the first, at y = 75, and its label moves down by
        // the same step.
        panels_[k]->setGeometry(20, 15 + 60 * k, 45, 45);
        panels_[k]->setObjectName(k == 0 ? QStringLiteral("colour1") : QStringLiteral("colour2"));
        PlaceLabel(discrete, k == 0 ? tr("Цвет 1") : tr("Цвет 2"), 80, 30 + 60 * k);
    }
    // A warning, no refusal: the user may still choose a red.
    redWarning_ = new QLabel(tr("Внимание: красные вспышки опаснее других цветов — чаще вызывают эпилептический "
                                "припадок. Лучше выберите другой цвет."),
                             discrete);
    redWarning_->setGeometry(130, 15, 160, 105); // beside the panels
    redWarning_->setWordWrap(true);
    redWarning_->setObjectName(QStringLiteral("redWarning"));
    redWarning_->hide();
    // Connected only now because WarnOfRed reads both panels and the label; a call before they all
    // exist would use an unset pointer.
    for (ColourPanel* panel : panels_)
        panel->changed = [this] { WarnOfRed(); };
    auto* circles = new QWidget;
    pages_->addTab(circles, tr("Движущиеся окружности"));
    PlaceLabel(circles, tr("Расстояние между окружностями:"), 10, 10);
    circleInterval_ = new QSpinBox(circles);
    circleInterval_->setGeometry(10, 30, 60, 23);
    circleInterval_->setRange(2, 100);
    PlaceLabel(circles, tr("точек"), 76, 34);
    PlaceLabel(circles, tr("Толщина окружностей:"), 10, 70);
    circleWidth_ = new QSpinBox(circles);
    circleWidth_->setGeometry(10, 90, 60, 23);
    circleWidth_->setRange(1, 30);
    PlaceLabel(circles, tr("точек"), 76, 94);
    pages_->setObjectName(QStringLiteral("pages"));
    circleInterval_->setObjectName(QStringLiteral("circleInterval"));
    circleWidth_->setObjectName(QStringLiteral("circleWidth"));
    AddOkCancel(this, 203, [this] { StoreToSettings(); });
}

void VisualEffectDialog::ShowOnlyPage(int effect) {
    // Hidden pages keep their fields, and OK still stores them along with the visible one.
    ShowOnlyEffectPage(*pages_, effect);
}

void VisualEffectDialog::showEvent(QShowEvent* event) {
    LoadFromSettings();
    QDialog::showEvent(event);
}

void VisualEffectDialog::WarnOfRed() {
    redWarning_->setVisible(SaturatedRed(ResolveColour(panels_[0]->Colour())) ||
                            SaturatedRed(ResolveColour(panels_[1]->Colour())));
}

void VisualEffectDialog::LoadFromSettings() {
    panels_[0]->SetColour(state_.Settings.DiscretStroboscopeSettings.Color1);
    // Each SetColour runs WarnOfRed. During the first call the second panel still holds its
    // earlier colour, so it is this second call that settles the warning.
    panels_[1]->SetColour(state_.Settings.DiscretStroboscopeSettings.Color2);
    circleInterval_->setValue(state_.Settings.MovingCirclesSettings.Interval);
    circleWidth_->setValue(state_.Settings.MovingCirclesSettings.Width);
}

void VisualEffectDialog::StoreToSettings() {
    state_.Settings.DiscretStroboscopeSettings.Color1 = panels_[0]->Colour();
    state_.Settings.DiscretStroboscopeSettings.Color2 = panels_[1]->Colour();
    // The spin boxes end at 100 and 30, so both casts to uint16_t are lossless. An interval stored
    // as 1 was raised to 2 on loading and is written back as 2, even if its page was hidden.
    state_.Settings.MovingCirclesSettings.Interval = static_cast<uint16_t>(circleInterval_->value());
    state_.Settings.MovingCirclesSettings.Width = static_cast<uint16_t>(circleWidth_->value());
}

} // namespace sonavis

#include "VideoDialogs.moc"
