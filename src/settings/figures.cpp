/*
 * Builds the figures drawn at the end of a pole and the factory versions of the two editable ones.
 * PointesParDefaut is the way in for the current figure: FlechesPoints selects arrowheads or
 * points, the number selects the figure, and the result lands in the PtsFleche arrays of the
 * shared settings with its closed and hollow flags and the place where the pole starts. Arrowheads
 * have their tip at the origin and extend towards positive x, while points are centred on it. The
 * factory loaders fill only the editable default copies, so the current figure does not change
 * until it is loaded again.
 */
#include "settings/figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/suites_geometry.h"
#include "settings/settings.h"

namespace zor {
namespace {

// An anchor followed by its two control points, all in the figure's own coordinates; the control
// points are not offsets from the anchor.
struct FigurePoint {
    float x, y, inH, inV, outH, outV;
};

// An angle point: both control points on the anchor.
constexpr FigurePoint angle(float x, float y) {
    return {x, y, x, y, x, y};
}

// Zeroes the arrays over their full length, so a three-point figure loaded after a six-point one
// leaves no old coordinates behind its count.
void clearCurrentFigure() {
    Settings& s = settings;
    s.NbPtsFleche = 0;
    std::fill(std::begin(s.PtsFlecheX), std::end(s.PtsFlecheX), 0.0f);
    std::fill(std::begin(s.PtsFlecheY), std::end(s.PtsFlecheY), 0.0f);
    std::fill(std::begin(s.PtsFlecheInH), std::end(s.PtsFlecheInH), 0.0f);
    std::fill(std::begin(s.PtsFlecheInV), std::end(s.PtsFlecheInV), 0.0f);
    std::fill(std::begin(s.PtsFlecheOutH), std::end(s.PtsFlecheOutH), 0.0f);
    std::fill(std::begin(s.PtsFlecheOutV), std::end(s.PtsFlecheOutV), 0.0f);
}

template <std::size_t N>
void setCurrentFigure(const FigurePoint (&points)[N], bool closed, bool hollow, PointF poleStart) {
    // A built-in figure too large for the settings arrays stops the build instead of writing past
    // their end.
    static_assert(N <= kMaxFigurePoints);
    Settings& s = settings;
    // Must come before the count is set, because clearing resets it to 0.
    clearCurrentFigure();
    s.NbPtsFleche = static_cast<int32_t>(N);
    for (std::size_t k = 0; k < N; ++k) {
        s.PtsFlecheX[k] = points[k].x;
        s.PtsFlecheY[k] = points[k].y;
        s.PtsFlecheInH[k] = points[k].inH;
        s.PtsFlecheInV[k] = points[k].inV;
        s.PtsFlecheOutH[k] = points[k].outH;
        s.PtsFlecheOutV[k] = points[k].outV;
    }
    s.FlagFlecheFermee = closed;
    s.FlagFlecheCreuse = hollow;
    s.DebutTraitSegment = poleStart;
}

// Half-height 9 tan(a) of the vector and triangle arrowheads, a in degrees.
double halfHeight(double degrees, ai::RealMathSuite* math) {
    // The suite is optional: without it the standard library does the same calculation.
    const double radians =
        math != nullptr ? math->DegreeToRadian(degrees) : degrees * std::numbers::pi / 180.0;
    const double sine = math != nullptr ? math->Sin(radians) : std::sin(radians);
    const double cosine = math != nullptr ? math->Cos(radians) : std::cos(radians);
    // At 17 degrees this gives 9 × 0.3057 = 2.75. The cosine must not be zero, which is why
    // loadOpenedAngle handles 90 degrees itself.
    return 9.0 * sine / cosine;
}

// The vector (open, outlined) and triangle (closed) arrowheads. At exactly 90 degrees the
// figure shrinks to the tip and the pole starts there.
void loadOpenedAngle(double degrees, bool closed, bool hollow, float poleStartX,
                     ai::RealMathSuite* math) {
    if (degrees == 90.0) {
        // Three coinciding points keep the count the same as for any other angle.
        const FigurePoint tip[] = {angle(0, 0), angle(0, 0), angle(0, 0)};
        setCurrentFigure(tip, closed, hollow, {0, 0});
        return;
    }
    const auto h = static_cast<float>(halfHeight(degrees, math));
    // The tip sits between the two ends, so the open figure is two strokes meeting at the origin,
    // and closing it adds the base at x = 9. At 17 degrees the ends are (9, 2.75) and (9, -2.75).
    const FigurePoint points[] = {angle(9, h), angle(0, 0), angle(9, -h)};
    setCurrentFigure(points, closed, hollow, {poleStartX, 0});
}

void loadCustomArrowhead() {
    Settings& s = settings;
    clearCurrentFigure();
    // The count comes from settings and not from a table, so it is limited to the array size; a
    // negative one gives an empty figure. The arrays are copied whole, including entries beyond
    // the count.
    s.NbPtsFleche = std::clamp(s.NbPtsFlecheEditDefaut, 0, kMaxFigurePoints);
    std::copy(std::begin(s.PtsFlecheEditXDefaut), std::end(s.PtsFlecheEditXDefaut),
              std::begin(s.PtsFlecheX));
    std::copy(std::begin(s.PtsFlecheEditYDefaut), std::end(s.PtsFlecheEditYDefaut),
              std::begin(s.PtsFlecheY));
    std::copy(std::begin(s.PtsFlecheEditInHDefaut), std::end(s.PtsFlecheEditInHDefaut),
              std::begin(s.PtsFlecheInH));
    std::copy(std::begin(s.PtsFlecheEditInVDefaut), std::end(s.PtsFlecheEditInVDefaut),
              std::begin(s.PtsFlecheInV));
    std::copy(std::begin(s.PtsFlecheEditOutHDefaut), std::end(s.PtsFlecheEditOutHDefaut),
              std::begin(s.PtsFlecheOutH));
    std::copy(std::begin(s.PtsFlecheEditOutVDefaut), std::end(s.PtsFlecheEditOutVDefaut),
              std::begin(s.PtsFlecheOutV));
    s.FlagFlecheFermee = s.FlagFlecheEditableFermee;
    s.FlagFlecheCreuse = s.FlagFlecheEditableCreuse;
    s.DebutTraitSegment = s.DebutTraitEditableSegment;
}

void loadArrowhead(int32_t f, ai::RealMathSuite* math) {
    static constexpr FigurePoint kElegant[] = {
        angle(0, 0), angle(4.890738f, 1.039558f),  angle(8.572758f, 2.602483f),
        angle(7, 0), angle(8.572758f, -2.602483f), angle(4.890738f, -1.039558f),
    };
    const Settings& s = settings;
    switch (f) {
    case kFigureElegantOrDisc:
        // The pole starts at (7, 0), the notch between the two rear corners at x = 8.57.
        setCurrentFigure(kElegant, true, false, {7, 0});
        break;
    case kFigureVectorOrCircle:
        // The pole runs right up to the tip, since the open figure has no base to stop at.
        loadOpenedAngle(s.AnglePointe1, false, true, 0, math);
        break;
    case kFigureTriangleOrSquare:
        // The pole stops at the base, x = 9, and so does not cross the inside of a hollow
        // triangle.
        loadOpenedAngle(s.AnglePointe2, true, s.FlagFlechePleinCreuxCreuse, 9, math);
        break;
    default:
        loadCustomArrowhead();
        break;
    }
}

void loadPoint(int32_t f) {
    // A circle of radius 2.5 from four Bézier quarters; 1.380712 = 2.5 x 0.5522848.
    constexpr float r = 2.5f;
    constexpr float c = 1.380712f;
    static constexpr FigurePoint kRound[] = {
        {-r, 0, -r, c, -r, -c},
        {0, r, c, r, -c, r},
        {r, 0, r, -c, r, c},
        {0, -r, -c, -r, c, -r},
    };
    static constexpr FigurePoint kSquare[] = {angle(-r, -r), angle(r, -r), angle(r, r),
                                              angle(-r, r)};
    // The four numbers give, in the order of their names, a disc, a circle, a filled square and a
    // hollow square. The pole starts at x = 2.5, on the edge of the shape, which keeps a hollow
    // one empty.
    const bool hollow = f == kFigureVectorOrCircle || f == kFigureCustomOrHollowSquare;
    if (f == kFigureElegantOrDisc || f == kFigureVectorOrCircle)
        setCurrentFigure(kRound, true, hollow, {r, 0});
    else
        setCurrentFigure(kSquare, true, hollow, {r, 0});
}

// Works like setCurrentFigure but on the count and arrays it is handed, and leaves flags and pole
// start to the caller. N must not exceed the length of a FigureArray.
template <std::size_t N>
void fillFigure(const FigurePoint (&points)[N], int32_t& count, FigureArray& x, FigureArray& y,
                FigureArray& inH, FigureArray& inV, FigureArray& outH, FigureArray& outV) {
    count = static_cast<int32_t>(N);
    for (FigureArray* a : {&x, &y, &inH, &inV, &outH, &outV})
        std::fill(std::begin(*a), std::end(*a), 0.0f);
    for (std::size_t k = 0; k < N; ++k) {
        x[k] = points[k].x;
        y[k] = points[k].y;
        inH[k] = points[k].inH;
        inV[k] = points[k].inV;
        outH[k] = points[k].outH;
        outV[k] = points[k].outV;
    }
}

} // namespace

void PointesParDefaut(int32_t f, ai::RealMathSuite* math) {
    // An unknown number leaves both the loaded figure and the default number as they were.
    if (f < kFigureElegantOrDisc || f > kFigureCustomOrHollowSquare)
        return;
    if (settings.FlechesPoints)
        loadArrowhead(f, math);
    else
        loadPoint(f);
    // Loading a figure also makes it the default in memory; no preference is written here, and
    // NumeroFleche is left to the caller.
    settings.NumeroFlecheDefaut = f;
}

void loadFactoryCustomArrowhead() {
    // The outline mirrors itself about the x axis: points 1 and 5 match, as do 2 and 4, with their
    // control points exchanged.
    static constexpr FigurePoint kFactory[] = {
        {0, 0, 0, 0, 0, 0},
        {11, -4.5f, 14.6f, -5.8f, 11, -4.5f},
        {13, -2, 10.7f, -1.4f, 15.25f, -2.55f},
        {2, 0, 2, 0, 2, 0},
        {13, 2, 15.25f, 2.55f, 10.7f, 1.4f},
        {11, 4.5f, 11, 4.5f, 14.6f, 5.8f},
    };
    Settings& s = settings;
    fillFigure(kFactory, s.NbPtsFlecheEditDefaut, s.PtsFlecheEditXDefaut, s.PtsFlecheEditYDefaut,
               s.PtsFlecheEditInHDefaut, s.PtsFlecheEditInVDefaut, s.PtsFlecheEditOutHDefaut,
               s.PtsFlecheEditOutVDefaut);
    s.FlagFlecheEditableFermee = true;
    s.FlagFlecheEditableCreuse = false;
    s.SymetriEditeur = false;
    // The pole starts at the figure's fourth point, the notch at (2, 0).
    s.DebutTraitEditableSegment = {2, 0};
}

void loadFactoryCornerFigure() {
    // A straight 45-degree chamfer of 12 units on each edge.
    static constexpr FigurePoint kFactory[] = {angle(12, 0), angle(0, 12)};
    Settings& s = settings;
    fillFigure(kFactory, s.NbPtsArrondiDefaut, s.PtsArrondiXDefaut, s.PtsArrondiYDefaut,
               s.PtsArrondiInHDefaut, s.PtsArrondiInVDefaut, s.PtsArrondiOutHDefaut,
               s.PtsArrondiOutVDefaut);
    s.CoinHG = s.CoinHD = s.CoinBG = s.CoinBD = true;
    s.SymetriEditeurArrondi = false;
}

} // namespace zor
