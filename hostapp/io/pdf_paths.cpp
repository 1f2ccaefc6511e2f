/*
 * Turns paths in plain colours into the text of PDF drawing operators. plainPathOnPdf decides
 * whether a piece of art qualifies, and plainPathsContent relies on that answer when it casts and
 * writes the paths. It splits them into pieces of a fixed size and has runInParallel fill one slot
 * of the result for each. Within a piece, putPath writes colours and stroke settings first, then
 * the outlines, then one painting operator. The PieceState that skips repeated settings belongs to
 * one piece, so the threads share no changing state.
 */
#include "pdf_paths.h"

#include <QColor>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "document/kinds/path_body.h"
#include "parallel.h"

namespace rvhost {

namespace {

// The size does not depend on the number of threads, so the same paths are cut at the same places
// on every machine.
constexpr int kPathsPerPiece = 4000;

// The cast is unchecked: the body must be set and the art must be a path or compound path, which
// plainPathOnPdf tests before it calls this.
const PathBody& pathOf(const DrawnArt& art) {
    return static_cast<const PathBody&>(*art.body);
}

bool fills(const PathBody& body) {
    return body.style.fillPaint && body.fillOpacity() > 0;
}

// A width of 0 counts as no stroke, whereas PDF would draw it as the thinnest line the device can
// make.
bool strokes(const PathBody& body) {
    return body.style.strokePaint && body.style.width > 0 && body.strokeOpacity() > 0;
}

// Numbers with at most `decimals` decimals and no trailing zeros: a thousandth of a point is far
// below what any device shows.
void put(QByteArray& out, double v, int decimals = 3) {
    char buffer[64];
    const double scale = std::pow(10.0, decimals);
    // Rounding first turns -0.0004 into -0, which the test below catches because -0 compares equal
    // to 0.
    v = std::round(v * scale) / scale;
    if (v == 0)
        v = 0; // no "-0"
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer - 1, v, std::chars_format::fixed, decimals);
    char* end = r.ptr;
    // 12.500 becomes 12.5 and 3.000 becomes 3. Without decimals there is no point to stop the
    // loop, and 100 would lose its zeros.
    if (decimals > 0) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    out.append(buffer, end - buffer);
    out.append(' ');
}

void putPoint(QByteArray& out, const ai::RealPoint& p) {
    put(out, p.h);
    put(out, p.v);
}

// The state a piece has set, so that each path writes only what changes.
struct PieceState {
    // An empty value means not yet written in this piece, so the first path to need a setting
    // writes it even when it equals PDF's default.
    std::optional<QRgb> fill, stroke;
    std::optional<double> width, miterLimit;
    std::optional<int> cap, join;
    std::optional<std::vector<double>> dash;
    std::optional<double> dashOffset;
};

void putColour(QByteArray& out, const ai::Colour& colour, std::optional<QRgb>& set,
               const char* op) {
    const QColor c = screenColour(colour);
    if (set == c.rgb())
        return;
    set = c.rgb();
    put(out, c.redF());
    put(out, c.greenF());
    put(out, c.blueF());
    out.append(op);
}

int capCode(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return 1;
    case ai::LineCap::Projecting:
        return 2;
    case ai::LineCap::Butt:
        break;
    }
    return 0;
}

int joinCode(ai::LineJoin join) {
    switch (join) {
    case ai::LineJoin::Round:
        return 1;
    case ai::LineJoin::Bevel:
        return 2;
    case ai::LineJoin::Miter:
        break;
    }
    return 0;
}

// Records the value as well as comparing it: a caller that gets true must write the setting, or
// later paths will skip it wrongly.
template <typename T> bool changes(std::optional<T>& set, const T& value) {
    if (set == value)
        return false;
    set = value;
    return true;
}

// Width, caps, joins and dashes as the window draws them: a pattern without any length is a
// solid line.
void putStrokeStyle(QByteArray& out, const ai::PathStyle& style, PieceState& state) {
    if (changes(state.width, double(style.width))) {
        put(out, style.width);
        out.append("w\n");
    }
    if (changes(state.cap, capCode(style.cap)))
        out.append(QByteArray::number(*state.cap) + " J\n");
    if (changes(state.join, joinCode(style.join)))
        out.append(QByteArray::number(*state.join) + " j\n");
    // PDF allows no miter limit below 1. The clamped value is the one compared, so 0.5 followed by
    // 1 writes nothing new.
    if (changes(state.miterLimit, std::max(1.0, double(style.miterLimit)))) {
        put(out, *state.miterLimit);
        out.append("M\n");
    }
    std::vector<double> dash;
    if (std::any_of(style.dash.begin(), style.dash.end(), [](double d) { return d > 0; }))
        dash.assign(style.dash.begin(), style.dash.end());
    const double offset = dash.empty() ? 0 : style.dashOffset;
    // The single | makes both calls run. With || a changed dash would leave the new offset
    // unrecorded, and a later path could skip an offset it needs.
    if (changes(state.dash, dash) | changes(state.dashOffset, offset)) {
        out.append('[');
        for (double d : dash)
            put(out, std::max(d, 0.0));
        out.append("] ");
        put(out, offset);
        out.append("d\n");
    }
}

void putOutline(QByteArray& out, const AnchorList& segments, bool closed) {
    if (segments.size() < 2)
        return;
    putPoint(out, segments.front().p);
    out.append("m\n");
    forEachCurve(segments, closed, [&out](int32_t, const ai::Bezier& b) {
        // Both handles lie on their anchors, so the curve is straight and one point replaces
        // three.
        if (b.p1 == b.p0 && b.p2 == b.p3) {
            putPoint(out, b.p3);
            out.append("l\n");
            return;
        }
        putPoint(out, b.p1);
        putPoint(out, b.p2);
        putPoint(out, b.p3);
        out.append("c\n");
    });
    if (closed)
        out.append("h\n");
}

void putPath(QByteArray& out, const PathBody& body, PieceState& state) {
    const bool fill = fills(body), stroke = strokes(body);
    if (!fill && !stroke)
        return;
    // PDF allows no change of colour or line style between building a path and painting it, so
    // these come before the outlines.
    if (fill)
        putColour(out, body.style.fill, state.fill, "rg\n");
    if (stroke) {
        putColour(out, body.style.stroke, state.stroke, "RG\n");
        putStrokeStyle(out, body.style, state);
    }
    const qsizetype before = out.size();
    body.forEachOutline(
        [&out](const AnchorList& segments, bool closed) { putOutline(out, segments, closed); });
    if (out.size() == before)
        return; // no outline of two points: nothing to paint
    // All outlines of a body share one painting operator, so the fill rule works across them and
    // the inner outlines of a compound path can cut holes.
    const bool evenOdd = body.fillRule == FillRule::EvenOdd;
    out.append(!fill ? "S\n" : !stroke ? (evenOdd ? "f*\n" : "f\n") : (evenOdd ? "B*\n" : "B\n"));
}

QByteArray piece(const std::vector<DrawnArt>& paths, size_t begin, size_t end,
                 const QTransform& toPage) {
    QByteArray out;
    out.reserve(qsizetype(end - begin) * 160);
    out.append("q\n");
    // The matrix needs more decimals than the points because its error grows with the coordinate:
    // at 10000, three decimals could shift a point by 5 units, six by only 0.005.
    for (double v :
         {toPage.m11(), toPage.m12(), toPage.m21(), toPage.m22(), toPage.dx(), toPage.dy()})
        put(out, v, 6);
    out.append("cm\n");
    PieceState state;
    for (size_t i = begin; i < end; ++i)
        putPath(out, pathOf(paths[i]), state);
    out.append("Q\n");
    return out;
}

} // namespace

bool plainPathOnPdf(const DrawnArt& art) {
    if (art.step != DrawnArt::Step::Draw || !art.body ||
        (art.type != ai::ArtType::Path && art.type != ai::ArtType::CompoundPath))
        return false;
    const PathBody& body = pathOf(art);
    if (body.fillServer() || body.strokeServer() || art.fillServer || art.strokeServer ||
        art.markers || art.content || art.paintOrder.before(PaintLayer::Stroke, PaintLayer::Fill))
        return false; // one fill-and-stroke operator paints the fill first
    // The content written here sets no opacity, so each part that paints must be fully opaque. A
    // fill of opacity 0 does not count as painting and passes, while 0.5 is refused.
    return (!fills(body) || body.fillOpacity() >= 1) &&
           (!strokes(body) || body.strokeOpacity() >= 1);
}

std::vector<QByteArray> plainPathsContent(const std::vector<DrawnArt>& paths,
                                          const QTransform& toPage, int threads) {
    // Rounds up: 9000 paths give 12999 / 4000 = 3 pieces, the last with 1000 paths. No paths give
    // no pieces.
    const size_t count = (paths.size() + kPathsPerPiece - 1) / kPathsPerPiece;
    std::vector<QByteArray> pieces(count);
    // Each call writes only its own element of a vector that is already full size, so no lock is
    // needed and paint order holds whichever piece finishes first.
    runInParallel(int(count), parallelThreads(threads), [&](int i) {
        const size_t begin = size_t(i) * kPathsPerPiece;
        pieces[size_t(i)] =
            piece(paths, begin, std::min(paths.size(), begin + kPathsPerPiece), toPage);
    });
    return pieces;
}

} // namespace rvhost
