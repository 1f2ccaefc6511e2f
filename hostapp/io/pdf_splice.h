// Joining the paths this program writes itself into the PDF the painter's writer made. While the
// page is painted, each run of such paths leaves a marker in the painter's content: a tiny square
// far off the page at a known place, drawn without any transform. Afterwards the page's content
// is cut at the markers and the page gets an array of content streams instead: the painter's
// pieces and the runs' pieces in turn, each compressed on its own thread. At a marker the painter
// has reset its transform to the page's own, so a run's pieces (which save and restore the state
// around them) draw in the same space as the painter.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <vector>

namespace rvhost {

// Draws the marker of run `run` (0, 1, ...) on a painter of the PDF writer.
void drawRunMarker(QPainter& painter, int run);

// The PDF `painted` with its page's markers replaced by the runs' content (runs[i] the pieces of
// run i). Empty when the file is not laid out as the writer lays it out or a marker is missing,
// with the reason in *why.
QByteArray spliceRuns(const QByteArray& painted, const std::vector<std::vector<QByteArray>>& runs,
                      QString* why);

} // namespace rvhost
