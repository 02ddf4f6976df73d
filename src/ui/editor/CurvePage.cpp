/*
 * Lays out and drives a page that shows one parameter's curve between two painted axes, with a
 * parameter list and a readout above and play, stop and a position slider below. The session holds
 * the program and the position; the page reads them again at each refresh and keeps only its
 * widgets, the layout and the axis images. User input arrives through widget signals, while
 * outside changes come in through the public Show and Set methods, which block the slider's
 * signals while they write to it. LayOut sizes the boxes and then redraws axes and curve, so
 * choosing a parameter, whose axis may need another width, ends there.
 */
#include "ui/editor/CurvePage.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "core/ProgramSession.h"
#include "core/Status.h"
#include "paint/CurvePainter.h"
#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"
#include "ui/editor/CurveView.h"
#include "ui/editor/ModelTexts.h"
#include "ui/widgets/ReadableColours.h"
#include "ui/widgets/ToolIcons.h"

namespace sonavis {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Qt does not clear an opaque widget before painting, so the image has to cover the whole box;
    // RedrawAxes therefore paints at the box's current size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::Show(QImage image) {
    image_ = std::move(image);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

namespace {

constexpr int kPanelHeight = 35;

QToolButton* PreviewButton(QWidget* parent, int x, const QString& hint, const char* themeName,
                           QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setGeometry(x, 6, 23, 22);
    button->setToolTip(hint);
    KeepSymbolIcon(button, themeName, picture);
    button->setAutoRaise(true);
    ShowKeyboardFocus(button);
    return button;
}

} // namespace

CurvePage::CurvePage(ProgramSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("curvePage"));
    topPanel_ = new QWidget(this);
    auto* caption = new QLabel(tr("Параметр:"), topPanel_);
    caption->move(5, 8);
    parameterBox_ = new QComboBox(topPanel_);
    parameterBox_->setObjectName(QStringLiteral("parameterBox"));
    parameterBox_->setGeometry(72, 5, 390, 22);
    parameterBox_->setMaxVisibleItems(16);
    // Maroon and navy, lighter on a dark palette.
    KeepReadable(parameterBox_, QColor(128, 0, 0), QPalette::ButtonText, QPalette::Button);
    KeepReadable(parameterBox_, QColor(128, 0, 0), QPalette::Text, QPalette::Base);
    // activated comes only from the user's choice, so filling the list in ShowNewProgram does not
    // run ChooseParameter.
    connect(parameterBox_, &QComboBox::activated, this, [this](int index) { ChooseParameter(index); });
    readout_ = new QLabel(QString::fromUtf8(kNoReadout), topPanel_);
    readout_->setObjectName(QStringLiteral("valueLabel"));
    readout_->setGeometry(480, 8, 300, 16);
    KeepReadable(readout_, QColor(0, 0, 128), QPalette::WindowText, QPalette::Window);

    curveArea_ = new QWidget(this);
    valueAxis_ = new PictureBox(curveArea_);
    valueAxis_->setObjectName(QStringLiteral("valueAxis"));
    timeAxis_ = new PictureBox(curveArea_);
    timeAxis_->setObjectName(QStringLiteral("timeAxis"));
    curve_ = new CurveView(session_, curveArea_);
    curve_->readoutChanged = [this](const std::string& text) { readout_->setText(QString::fromStdString(text)); };

    bottomPanel_ = new QWidget(this);
    auto* play =
        PreviewButton(bottomPanel_, 5, tr("Запустить с текущей позиции"), "media-playback-start", QStyle::SP_MediaPlay);
    play->setObjectName(QStringLiteral("playButton"));
    connect(play, &QToolButton::clicked, this, [this] { session_.Play(); });
    auto* stop = PreviewButton(bottomPanel_, 32, tr("Остановить"), "media-playback-stop", QStyle::SP_MediaStop);
    stop->setObjectName(QStringLiteral("stopButton"));
    connect(stop, &QToolButton::clicked, this, [this] { session_.Stop(); });
    trackBar_ = new QSlider(Qt::Horizontal, bottomPanel_);
    trackBar_->setObjectName(QStringLiteral("trackBar"));
    trackBar_->setGeometry(kTrackBarLeft, 8, 100, 19);
    trackBar_->setTickPosition(QSlider::NoTicks);
    // valueChanged also fires when code moves the slider. Without the blockers in the methods
    // below, a position taken from the session would be written back to it.
    connect(trackBar_, &QSlider::valueChanged, this, [this] { MoveToTrackBar(); });
}

void CurvePage::ShowNewProgram() {
    parameterBox_->clear();
    for (const ProgramParameter& parameter : session_.Program().Parameters)
        parameterBox_->addItem(ParameterCaption(parameter));
    parameterBox_->setCurrentIndex(0);
    // This only stores the index. It has to come before SetPosition, whose redraw reads the
    // parameter at that index, because the old index may lie beyond the new program's list.
    curve_->SetParameter(0);
    session_.State().Run.ProgramPosition = 0;
    {
        const QSignalBlocker quiet(trackBar_);
        // The slider counts milliseconds and the length is in seconds: a length of 90 gives a
        // range of 0 to 90000.
        trackBar_->setRange(0, static_cast<int>(session_.Program().Header.Long * 1000u));
        trackBar_->setValue(0);
    }
    SetPosition();
    ClearReadout();
    LayOut(); // the first parameter's axis may be narrower than the one shown before
}

void CurvePage::ShowChangedProgram() {
    {
        const QSignalBlocker quiet(trackBar_);
        trackBar_->setMaximum(static_cast<int>(session_.Program().Header.Long * 1000u));
    }
    SetPosition();
    RedrawAxes();
}

// The maximum is set before the value because a slider clamps its value to its range: with an old
// maximum of 60000, a position of 75000 in a program lengthened to 90 s would stop at 60000. The
// curve is redrawn too, since the position line is part of its image.
void CurvePage::SetPosition() {
    {
        const QSignalBlocker quiet(trackBar_);
        trackBar_->setMaximum(static_cast<int>(session_.Program().Header.Long * 1000u));
        trackBar_->setValue(static_cast<int>(session_.State().Run.ProgramPosition.load()));
    }
    curve_->Redraw();
}

// The session's position is written first because SetPosition reads it back from there; its
// blocker keeps the two from calling each other in a loop.
void CurvePage::MoveToTrackBar() {
    session_.State().Run.ProgramPosition = static_cast<uint32_t>(trackBar_->value());
    SetPosition();
}

void CurvePage::ChooseParameter(int index) {
    // A combo box uses -1 for no selection, which must not become a subscript into Parameters.
    if (index < 0) return;
    curve_->SetParameter(index);
    // Trimming works on the parameter the curve view holds, so it has to follow SetParameter, and
    // precede LayOut so that the drawing shows the trimmed points.
    TrimSelected();
    ClearReadout(); // it spoke of the parameter shown before
    LayOut();
}

void CurvePage::TrimSelected() {
    TrimBreakPoints(session_.Program(), curve_->Parameter());
}

void CurvePage::ClearReadout() {
    readout_->setText(QString::fromUtf8(kNoReadout));
}

void CurvePage::SetPageControlSize(int width, int height) {
    layout_.pageControlWidth = width;
    layout_.pageControlHeight = height;
    LayOut();
}

void CurvePage::resizeEvent(QResizeEvent*) {
    LayOut();
}

void CurvePage::showEvent(QShowEvent*) {
    // The length may have changed on the other page.
    RedrawAxes();
    SetPosition();
}

void CurvePage::LayOut() {
    // What is left between the two panels, at least one pixel: a page 500 high leaves 500 - 70 =
    // 430.
    const int areaHeight = std::max(height() - 2 * kPanelHeight, 1);
    // A discrete parameter's axis names its items: as wide as they need, up to a third.
    const int curveHeight = areaHeight - layout_.pageControlHeight / 20;
    const int axisWidth =
        DiscreteValueAxisWidth(session_.Program().Parameters[curve_->Parameter()], curveHeight, width() / 3);
    // The previous layout is an input as well as the target, because it carries the page control's
    // size stored by SetPageControlSize. The axis width is measured beforehand since the layout
    // needs it.
    layout_ = LayOutCurvePage(layout_, width(), areaHeight, axisWidth);
    topPanel_->setGeometry(0, 0, width(), kPanelHeight);
    curveArea_->setGeometry(0, kPanelHeight, width(), areaHeight);
    bottomPanel_->setGeometry(0, kPanelHeight + areaHeight, width(), kPanelHeight);
    trackBar_->resize(std::max(layout_.trackBarWidth, 10), trackBar_->height());
    valueAxis_->setGeometry(0, 0, layout_.valueAxisWidth, layout_.curveHeight);
    // The span goes in before the geometry: a change of size makes the view redraw itself, and
    // that drawing already uses the span.
    curve_->SetSpan(layout_.graphLeft, layout_.graphRight);
    curve_->setGeometry(layout_.valueAxisWidth, 0, layout_.curveWidth, layout_.curveHeight);
    timeAxis_->setGeometry(0, layout_.curveHeight, width(), layout_.timeAxisHeight);
    // Drawn explicitly, and after the boxes have their sizes: setGeometry with an unchanged size
    // sends no resize event, though the parameter or the span may be new.
    RedrawAxes();
    curve_->Redraw();
}

void CurvePage::RedrawAxes() {
    valueAxis_->Show(
        PaintValueAxis(session_.Program().Parameters[curve_->Parameter()], curve_->Scale(), valueAxis_->width()));
    // The time axis starts at the page's left edge, whereas graphLeft and graphRight count from
    // the curve view's edge; the value axis width is passed to bridge the two.
    timeAxis_->Show(PaintTimeAxis(session_.Program().Header.Long, timeAxis_->width(), timeAxis_->height(),
                                  layout_.valueAxisWidth, layout_.graphLeft, layout_.graphRight));
}

} // namespace sonavis
