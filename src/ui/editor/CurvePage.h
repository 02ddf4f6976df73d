#pragma once
// The editor's page "Динамические параметры": the choice of parameter, the readout of
// the value and time under the mouse, the curve view between its value axis and time
// axis, the play and stop buttons and the position's track bar. Main thread only.
#include <QCoreApplication>
#include <QWidget>

#include "programs/CurveGeometry.h"

class QComboBox;
class QLabel;
class QSlider;

namespace sonavis {

class CurveView;
class ProgramSession;

// A box that shows an image drawn elsewhere.
class PictureBox final : public QWidget {
public:
    explicit PictureBox(QWidget* parent);
    void Show(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

class CurvePage final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(sonavis::CurvePage)

public:
    CurvePage(ProgramSession& session, QWidget* parent);

    // A program shown anew: the parameter list, the first parameter, position 0.
    void ShowNewProgram();
    // The same program changed as a whole (undo, redo): everything drawn again.
    void ShowChangedProgram();
    // ProgramPosition has moved (the run, the length field): the track bar and the
    // position line follow.
    void SetPosition();
    // The page control's size, on which the boxes' sizes depend.
    void SetPageControlSize(int width, int height);
    // Removes the selected parameter's break points at or beyond the program's end.
    void TrimSelected();
    void ClearReadout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ChooseParameter(int index);
    void MoveToTrackBar();
    void LayOut();
    void RedrawAxes();

    ProgramSession& session_;
    CurvePageLayout layout_;
    QWidget* topPanel_;
    QWidget* curveArea_;
    QWidget* bottomPanel_;
    QComboBox* parameterBox_;
    QLabel* readout_;
    PictureBox* valueAxis_;
    PictureBox* timeAxis_;
    CurveView* curve_;
    QSlider* trackBar_;
};

} // namespace sonavis
