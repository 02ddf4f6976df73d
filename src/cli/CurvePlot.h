#pragma once
// Draws a program's parameter curves with the program editor's painter, under a title
// line, on any QPainter: an image or an SVG file. Time reads minutes:seconds; a
// discrete parameter is a row of steps labelled with its items' names.
#include <QPainter>
#include <QRect>

#include <cstdint>

#include "programs/ProgramModel.h"

namespace sonavis::cli {

// Parameter `index` (0..11) of `parameter`, in `cell`.
void DrawParameter(QPainter& painter, const QRect& cell, int index, const ProgramParameter& parameter,
                   uint32_t programLongSec);

} // namespace sonavis::cli
