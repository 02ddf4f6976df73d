#pragma once
// The curve view of the program editor: shows the selected parameter's curve as last
// drawn, turns mouse presses, moves and releases into edits of the program, and offers
// the popup menu of a right click. Main thread only.
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

#include "programs/CurveGeometry.h"
#include "programs/ProgramEdits.h"

class QAction;
class QMenu;

namespace sonavis {

class ProgramSession;

class CurveView final : public QWidget {
public:
    CurveView(ProgramSession& session, QWidget* parent);

    // Which parameter is shown, and where the program's span lies in the view.
    void SetParameter(int p) { parameter_ = p; }
    int Parameter() const { return parameter_; }
    void SetSpan(int graphLeft, int graphRight);
    CurveScale Scale() const;

    // Draws the curve anew from the model and shows it.
    void Redraw();
    // The value and time under the mouse (UTF-8) after each move over the view.
    std::function<void(const std::string&)> readoutChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Whether the view, as last drawn, shows a marker at (x, y).
    bool ShowsMarker(int x, int y) const;
    bool ShowsBackground(int x, int y) const;
    bool MarkerNear(int x, int y) const;
    void EditPointValue();
    void AddPoint();
    void DeletePoint();

    ProgramSession& session_;
    int parameter_ = 0;
    int graphLeft_ = 0;
    int graphRight_ = 0;
    int draggedPoint_ = kNoPoint;
    CurveMenu menu_;
    QImage image_;
    QMenu* popup_;
    QAction* editItem_;
    QAction* addItem_;
    QAction* deleteItem_;
};

} // namespace sonavis
