/*
 * Shows one parameter's curve from a cached image and turns mouse input into changes of the
 * session's program. Redraw is the one place that fills the image, and hit tests read its colours,
 * so a changed model must be redrawn before clicks can match it. A left press on a marker starts a
 * drag, which moves carry on and the release ends. A right press records what was hit in menu_,
 * and the menu's actions later work from that record through session_.Edit; editing and deleting
 * first check that the point is still in the list.
 */
#include "ui/editor/CurveView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "core/ProgramSession.h"
#include "core/Status.h"
#include "paint/CurvePainter.h"
#include "ui/editor/ChoiceValueDialog.h"
#include "ui/editor/ModelTexts.h"
#include "ui/editor/NumericValueDialog.h"

namespace sonavis {

CurveView::CurveView(ProgramSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("curveView"));
    // Without tracking, Qt reports moves only while a button is held, and the cursor and readout
    // would not follow a free pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Only the items a click allows are shown; the menu closes by a click elsewhere or
    // by Escape, so it needs no item of its own for that.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popupMenu"));
    editItem_ = popup_->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                  PopupCaption(kEditPointItem), this, [this] { EditPointValue(); });
    addItem_ = popup_->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), PopupCaption(kAddPointItem),
                                 this, [this] { AddPoint(); });
    deleteItem_ = popup_->addAction(style()->standardIcon(QStyle::SP_TrashIcon), PopupCaption(kDeletePointItem), this,
                                    [this] { DeletePoint(); });
    editItem_->setObjectName(QStringLiteral("editNodeItem"));
    addItem_->setObjectName(QStringLiteral("addNodeItem"));
    deleteItem_->setObjectName(QStringLiteral("deleteNodeItem"));
}

// Only stores the span; the caller redraws, as CurvePage does at the end of its layout.
void CurveView::SetSpan(int graphLeft, int graphRight) {
    graphLeft_ = graphLeft;
    graphRight_ = graphRight;
}

// Computed afresh on each call, because the program's length, the parameter and the view's height
// can all change between calls.
CurveScale CurveView::Scale() const {
    return ScaleWithMarkerRoom(session_.Program().Parameters[parameter_], session_.Program().Header.Long, graphLeft_,
                               graphRight_, height());
}

void CurveView::Redraw() {
    image_ =
        PaintCurve(session_.Program().Parameters[parameter_], Scale(), width(), session_.State().Run.ProgramPosition);
    update();
}

void CurveView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void CurveView::resizeEvent(QResizeEvent*) {
    Redraw();
}

bool CurveView::ShowsMarker(int x, int y) const {
    // The bounds are checked first because MarkerNear probes up to 5 pixels past the view's edges,
    // where pixel() has no valid answer. The comparison is exact, alpha included.
    return image_.valid(x, y) && image_.pixel(x, y) == kMarkerColour;
}

bool CurveView::ShowsBackground(int x, int y) const {
    return image_.valid(x, y) && image_.pixel(x, y) == kBackgroundColour;
}

// Looks through a square of 11 x 11 pixels around the pointer. This decides only the cursor's
// shape; a press tests the single pixel under it.
bool CurveView::MarkerNear(int x, int y) const {
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (ShowsMarker(x + dx, y + dy)) return true;
    return false;
}

void CurveView::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    const CurveScale scale = Scale();
    if (event->button() == Qt::LeftButton) {
        if (!ShowsMarker(x, y)) return;
        session_.BeginDrag();
        // The time is computed in 64 bits and capped before it is narrowed, so a large value
        // becomes INT32_MAX instead of wrapping to a negative one.
        draggedPoint_ = NearestBreakPoint(session_.Program(), parameter_,
                                          static_cast<int32_t>(std::min<int64_t>(XToTime(scale, x), INT32_MAX)));
    } else if (event->button() == Qt::RightButton) {
        // Kept in a member because popup() returns at once: the actions run later, when the
        // pointer has left the clicked spot.
        menu_ =
            MenuForRightClick(session_.Program(), parameter_, scale, x, y, ShowsMarker(x, y), ShowsBackground(x, y));
        editItem_->setVisible(menu_.edit);
        addItem_->setVisible(menu_.add);
        deleteItem_->setVisible(menu_.remove);
        if (menu_.Any()) popup_->popup(event->globalPosition().toPoint());
    }
}

void CurveView::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    setCursor(MarkerNear(x, y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Taken before the drag step and used for both the drag and the readout, so the two agree on
    // what the pointer's position means.
    const CurveScale scale = Scale();
    // An undo while the button is held may take the dragged point away.
    if (draggedPoint_ >= static_cast<int>(session_.Program().Parameters[parameter_].BreakPoints.size()))
        draggedPoint_ = kNoPoint;
    if (draggedPoint_ != kNoPoint) {
        // Captures what a drag step can visibly change: the dragged point and the parameter's
        // start and end values. A negative draggedPoint_ other than kNoPoint is no index into
        // BreakPoints, so its value is fetched through PointValue and its time is given as 0.
        const auto shape = [this] {
            const ProgramParameter& parameter = session_.Program().Parameters[parameter_];
            const BreakPoint point = draggedPoint_ >= 0
                                         ? parameter.BreakPoints[draggedPoint_]
                                         : BreakPoint{0, PointValue(session_.Program(), parameter_, draggedPoint_)};
            return std::pair{point, std::pair{parameter.StartValue, parameter.EndValue}};
        };
        const auto before = shape();
        // A drag changes the program directly between BeginDrag and EndDrag instead of through
        // session_.Edit, so the modified flag is set here.
        if (DragPoint(session_.Program(), parameter_, draggedPoint_, scale, x, y)) session_.Program().Modified = true;
        if (shape() != before) Redraw(); // a move within the same pixel changes nothing
    }
    // Calling an empty std::function throws, and the view may be used without a listener.
    if (readoutChanged)
        readoutChanged(
            PointerReadout(session_.Program().Parameters[parameter_], session_.Program().Header.Long, scale, x, y));
}

void CurveView::mouseReleaseEvent(QMouseEvent*) {
    // A release with no drag under way, as after a plain right click, must not reach EndDrag.
    if (draggedPoint_ == kNoPoint) return;
    draggedPoint_ = kNoPoint;
    session_.EndDrag();
}

void CurveView::EditPointValue() {
    const ProgramParameter& parameter = session_.Program().Parameters[parameter_];
    const int point = menu_.point;
    // The cast keeps the comparison signed. A negative point, which stands for a value outside the
    // list, would turn into a huge number in an unsigned comparison and be refused.
    if (!menu_.edit || point >= static_cast<int>(parameter.BreakPoints.size())) return; // gone since the click
    int32_t value = PointValue(session_.Program(), parameter_, point);
    bool accepted;
    if (parameter.Discrete)
        accepted = ChoiceValueDialog::Ask(window(), parameter, &value);
    else
        accepted = NumericValueDialog::Ask(window(), parameter, &value);
    // The mouse has been over the dialog since: what the label said is gone.
    if (readoutChanged) readoutChanged(kNoReadout);
    if (!accepted) return;
    // The edit runs only after acceptance, so a cancelled dialog leaves the program as it was and
    // records no step.
    session_.Edit([this, point, value] { SetPointValue(session_.Program(), parameter_, point, value); },
                  edit_step::kPointValue);
    Redraw();
}

void CurveView::AddPoint() {
    if (!menu_.add) return;
    // Time and value are those of the right click, not of the place where the menu item was
    // chosen.
    session_.Edit([this] { AddNode(session_.Program(), parameter_, menu_.timeMs, menu_.value); }, edit_step::kAddPoint);
    Redraw();
}

void CurveView::DeletePoint() {
    // The point is checked again because the list may have become shorter while the menu was open.
    if (!menu_.remove || menu_.point >= static_cast<int>(session_.Program().Parameters[parameter_].BreakPoints.size()))
        return;
    session_.Edit([this] { DeleteNode(session_.Program(), parameter_, menu_.point); }, edit_step::kDeletePoint);
    Redraw();
}

} // namespace sonavis
