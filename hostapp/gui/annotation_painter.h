// Painting the annotators' recorded drawer calls over the canvas, in view pixels.
#pragma once

#include <vector>

#include <QRect>

#include "suites/annotations.h"

class QPainter;

namespace rvhost {

// Replays the operations of a drawing pass: colour and line width stay in force until changed,
// as with the drawer.
void paintDrawOps(QPainter& painter, const std::vector<DrawOp>& ops);

// The view-pixel rectangle the operations may touch (lines widened by their width); empty when
// they draw nothing.
QRect drawOpsBounds(const std::vector<DrawOp>& ops);

} // namespace rvhost
