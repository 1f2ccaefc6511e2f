// Markers: where they sit on paths of every kind of vertex and which way they turn, their units,
// view box and clipping, and their survival as markers through a save.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "document/kinds/path_body.h"
#include "document/marker_vertices.h"
#include "io/band_render.h"
#include "io/renderer.h"
#include "io/svg_path_data.h"
#include "io/svg_writer.h"
#include "svg_test_files.h"

using namespace rvhost;

namespace {

struct Probe {
    double x, y; // user units of the file, which are points of the page
    QColor colour;
};

void expectProbes(const QImage& image, double scale, const std::vector<Probe>& probes,
                  const char* what) {
    for (const Probe& p : probes) {
        const QColor c = image.pixelColor(int(p.x * scale), int(p.y * scale));
        EXPECT_TRUE(std::abs(c.red() - p.colour.red()) <= 24 &&
                    std::abs(c.green() - p.colour.green()) <= 24 &&
                    std::abs(c.blue() - p.colour.blue()) <= 24)
            << what << ": at " << p.x << "," << p.y << " " << c.name().toStdString()
            << " instead of " << p.colour.name().toStdString();
    }
}

// Opens the file, saves it and opens the saved file; the saved file's path.
QString openSaveAndReopen(const QTemporaryDir& dir, const char* svg, Document& opened,
                          Document& reopened) {
    const QString saved = dir.filePath("saved.svg");
    EXPECT_TRUE(openInto(writeFixture(dir, "opened.svg", svg), opened).ok());
    EXPECT_TRUE(saveSvg(opened, saved).ok());
    EXPECT_TRUE(openInto(saved, reopened).ok());
    return saved;
}

QImage bandImage(const Document& d, double scale) {
    QImage image(int(d.pageWidth() * scale), int(d.pageHeight() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    renderPageInBands(image, d, scale, {}, 4);
    return image;
}

// Bars pointing ahead of the vertex along the marker's x axis: red at the start, green in the
// middle, blue at the end, magenta reversed at the start, cyan at a fixed angle.
const char* kVertices = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="200pt"
  viewBox="0 0 200 200" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <defs>
    <marker id="s" markerUnits="userSpaceOnUse" orient="auto" overflow="visible"
      inkscape:stockid="Bar">
      <rect x="3" y="-1" width="12" height="2" fill="#ff0000"/></marker>
    <marker id="m" markerUnits="userSpaceOnUse" orient="auto" overflow="visible">
      <rect x="3" y="-1" width="12" height="2" fill="#00ff00"/></marker>
    <marker id="e" markerUnits="userSpaceOnUse" orient="auto" overflow="visible">
      <rect x="3" y="-1" width="12" height="2" fill="#0000ff"/></marker>
    <marker id="r" markerUnits="userSpaceOnUse" orient="auto-start-reverse" overflow="visible">
      <rect x="3" y="-1" width="12" height="2" fill="#ff00ff"/></marker>
    <marker id="f" markerUnits="userSpaceOnUse" orient="90" overflow="visible">
      <rect x="3" y="-1" width="12" height="2" fill="#00ffff"/></marker>
  </defs>
  <style>path, line, polyline, polygon { marker-start: url(#s); marker-end: url(#e) }</style>
  <g marker-mid="url(#m)" fill="none" stroke="none">
    <line x1="20" y1="20" x2="60" y2="20"/>
    <polyline points="20,40 60,40 60,80"/>
    <path d="M 100 40 A 20 20 0 0 1 140 40"/>
    <path d="M 100 100 L 160 100 L 160 160 Z"/>
    <path d="M 20 170 C 30 170 40 180 40 190 M 60 170 L 80 170"/>
    <line x1="20" y1="120" x2="60" y2="120" style="marker-start: url(#r); marker-end: url(#r)"/>
    <line x1="20" y1="150" x2="60" y2="150" style="marker-start: url(#f); marker-end: none"/>
    <line x1="100" y1="190" x2="130" y2="190" style="marker: url(#r)"/>
    <line x1="150" y1="190" x2="180" y2="190" marker="url(#r)"/>
  </g>
</svg>)svg";

// Where the bars' middles are: 9 units ahead of each vertex along its direction.
std::vector<Probe> vertexProbes() {
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), magenta(255, 0, 255),
        cyan(0, 255, 255), white(255, 255, 255);
    auto ahead = [](double x, double y, double degrees, const QColor& c) {
        const double a = degrees * std::numbers::pi / 180;
        return Probe{x + 9 * std::cos(a), y + 9 * std::sin(a), c};
    };
    return {// A line: its two ends, no middle.
            ahead(20, 20, 0, red), ahead(60, 20, 0, blue), ahead(40, 20, 0, white),
            // A polyline's corner takes the bisector.
            ahead(20, 40, 0, red), ahead(60, 40, 45, green), ahead(60, 80, 90, blue),
            // An arc leaves upwards and ends downwards; the join inside it is no vertex.
            ahead(100, 40, -90, red), ahead(140, 40, 90, blue), ahead(120, 20, 0, white),
            // A closed path: the start leaves along the first side, the corners bisect, the end
            // (back on the start) bisects the closing side and the first one.
            ahead(100, 100, 0, red), ahead(160, 100, 45, green), ahead(160, 160, 157.5, green),
            ahead(100, 100, -67.5, blue),
            // A curve ends along its last handle; the next subpath starts a middle vertex.
            ahead(20, 170, 0, red), ahead(40, 190, 90, green), ahead(60, 170, 0, green),
            ahead(80, 170, 0, blue),
            // Reversed at the start, at a fixed angle, the shorthand from a style, and as an
            // attribute (not one: the sheet's markers stay).
            ahead(20, 120, 180, magenta), ahead(60, 120, 0, magenta), ahead(20, 150, 90, cyan),
            ahead(60, 150, 0, white), ahead(100, 190, 180, magenta), ahead(130, 190, 0, magenta),
            ahead(150, 190, 0, red), ahead(180, 190, 0, blue)};
}

} // namespace

TEST(Markers, SitAtEveryVertexTurnedAlongThePathAndSurviveASave) {
    QTemporaryDir dir;
    Document d, reopened;
    const QString saved = openSaveAndReopen(dir, kVertices, d, reopened);
    const QImage before = renderToImage(d, 2);
    expectProbes(before, 2, vertexProbes(), "opened");
    EXPECT_EQ(renderToImage(reopened, 2), before);
    // The bands of an export draw the markers from what was read before they started.
    EXPECT_EQ(bandImage(d, 2), before);

    // Kept as markers: definitions referred to by the paths, not art in their place.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.count(QStringLiteral("<marker ")), 5);
    // (In style attributes: the file carries a style sheet.)
    EXPECT_EQ(text.count(QStringLiteral("marker-start=\"url(#")) +
                  text.count(QStringLiteral("marker-start:url(#")),
              9);
    EXPECT_EQ(text.count(QStringLiteral("<rect")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("inkscape:stockid=\"Bar\"")));
    // The arc stays an arc, so that other programs find the same vertices.
    EXPECT_TRUE(text.contains(QStringLiteral(" A20 20 0 0 1 140 40"))) << text.toStdString();
}

TEST(Markers, VerticesOfPathData) {
    struct Case {
        const char* d;
        std::vector<double> degrees; // of each vertex's orientation, in order
    };
    const Case cases[] = {
        {"M 0 0 L 10 0 L 10 10", {0, 45, 90}},
        // Zero-length pieces take their neighbours' directions.
        {"M 0 0 L 10 0 L 10 0 L 10 10", {0, 45, 45, 90}},
        {"M 0 0 L 0 0 L 10 0", {0, 0, 0}},
        // A closing point repeated before Z is a vertex of its own.
        {"M 0 0 L 10 0 L 10 10 L 0 0 Z", {0, 45, 157.5, -67.5, -67.5}},
        {"M 0 0 L 10 0 L 10 10 Z", {0, 45, 157.5, -67.5}},
        // An arc of three quarter turns is one piece between its two vertices.
        {"M 10 0 A 10 10 0 1 1 0 -10", {90, 0}},
        {"M 0 0 Q 10 0 10 10 T 20 20", {0, 90, 0}},
        {"M 0 0 L 10 0 M 20 0 L 20 10", {0, 0, 90, 90}},
    };
    // The vertices as read, and as read again from the path data written for them.
    auto check = [](const std::string& d, const Case& c, std::string* written) {
        const svg::PathData data = svg::parsePathData(d);
        ASSERT_FALSE(data.subpaths.empty()) << d;
        PathBody body;
        body.closed = data.subpaths.front().closed;
        body.segments = data.subpaths.front().segments;
        body.setSubpaths({data.subpaths.begin() + 1, data.subpaths.end()});
        PathMarkers markers;
        markers.outlines = data.vertices;
        body.setMarkers(markers);
        const std::vector<MarkerVertex> vertices = markerVertices(body);
        ASSERT_EQ(vertices.size(), c.degrees.size()) << d;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const MarkerVertex& v = vertices[i];
            const double angle =
                markerAngle(v.hasIn, v.in, v.hasOut, v.out) * 180 / std::numbers::pi;
            EXPECT_NEAR(std::remainder(angle - c.degrees[i], 360), 0, 1e-6)
                << d << " vertex " << i << ": " << angle;
        }
        for (size_t k = 0; k < data.subpaths.size(); ++k)
            *written +=
                (k > 0 ? " " : "") + svg::writePathData(data.subpaths[k].segments.toVector(),
                                                        data.subpaths[k].closed, data.vertices[k]);
    };
    for (const Case& c : cases) {
        std::string written, again;
        ASSERT_NO_FATAL_FAILURE(check(c.d, c, &written));
        ASSERT_NO_FATAL_FAILURE(check(written, c, &again)) << "written as " << written;
        EXPECT_EQ(again, written);
    }
}

// Sizes in stroke widths or in user units, a view box with its reference point, and the cut at
// the viewport unless the overflow is visible.
TEST(Markers, UnitsViewBoxAndClipping) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt"
      viewBox="0 0 100 100">
      <marker id="w" markerWidth="4" markerHeight="4" refX="2" refY="2">
        <rect width="4" height="4" fill="#ff0000"/></marker>
      <marker id="b" viewBox="0 0 10 10" markerWidth="8" markerHeight="8" refX="5" refY="5"
        markerUnits="userSpaceOnUse"><rect width="10" height="10" fill="#0000ff"/></marker>
      <marker id="c" markerWidth="4" markerHeight="4" markerUnits="userSpaceOnUse">
        <rect x="-10" y="-10" width="20" height="20" fill="#00ff00"/></marker>
      <marker id="o" markerWidth="4" markerHeight="4" markerUnits="userSpaceOnUse"
        style="overflow: visible"><rect x="-10" y="-10" width="20" height="20" fill="#00ff00"/>
      </marker>
      <g fill="none" stroke="none">
        <path d="M 20 20 L 20 0" stroke-width="3" marker-start="url(#w)"/>
        <path d="M 50 20 L 50 0" marker-start="url(#w)"/>
        <path d="M 20 50 L 20 30" stroke-width="3" marker-start="url(#b)"/>
        <path d="M 50 50 L 50 30" marker-start="url(#c)"/>
        <path d="M 80 50 L 80 30" marker-start="url(#o)"/>
      </g>
    </svg>)svg";
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), white(255, 255, 255);
    const std::vector<Probe> probes = {
        // Four stroke widths of 3 around the reference point, then of 1.
        {24.5, 24.5, red},
        {26.5, 20, white},
        {51.5, 21.5, red},
        {52.5, 20, white},
        // Eight units whatever the stroke, the view box's centre on the vertex.
        {23.5, 53.5, blue},
        {16.5, 46.5, blue},
        {25, 50, white},
        // Cut at the viewport below and right of the vertex, or not.
        {52, 52, green},
        {48, 48, white},
        {55, 52, white},
        {82, 52, green},
        {78, 48, green}};
    QTemporaryDir dir;
    Document d, reopened;
    openSaveAndReopen(dir, svg, d, reopened);
    expectProbes(renderToImage(d, 4), 4, probes, "opened");
    expectProbes(renderToImage(reopened, 4), 4, probes, "saved and opened");
}

// A path's space turned, mirrored and scaled against the page: the saved file places copies of
// its markers so that they draw as before.
TEST(Markers, PlacedForTheSpaceOfTheirPath) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120pt" height="120pt"
      viewBox="0 0 120 120">
      <marker id="a" markerWidth="6" markerHeight="4" refX="0" refY="0" orient="30"
        markerUnits="userSpaceOnUse" viewBox="0 0 3 2">
        <rect width="2" height="1" fill="#ff0000"/><rect y="1" width="3" height="1" fill="#0000ff"/>
      </marker>
      <g fill="none" stroke="none">
        <path d="M 0 0 L 10 0" marker-start="url(#a)" transform="translate(20 20)"/>
        <path d="M 0 0 L 10 0" marker-start="url(#a)" transform="translate(60 20) rotate(40)"/>
        <path d="M 0 0 L 10 0" marker-start="url(#a)" transform="translate(20 90) scale(1 -1)"/>
        <path d="M 0 0 L 10 0" marker-start="url(#a)" transform="translate(60 60) scale(2)"/>
      </g>
    </svg>)svg";
    QTemporaryDir dir;
    Document d, reopened;
    openSaveAndReopen(dir, svg, d, reopened);
    const QImage before = renderToImage(d, 4), after = renderToImage(reopened, 4);
    int differing = 0, coloured = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
            coloured += a != QColor(Qt::white);
            differing += std::abs(a.red() - b.red()) > 40 || std::abs(a.blue() - b.blue()) > 40;
        }
    EXPECT_GT(coloured, 1000);
    EXPECT_EQ(differing, 0);
}

// The area art paints takes in its markers: the canvas repaints them and exports keep them.
TEST(Markers, PaintedAreaTakesInTheMarkers) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt"
      viewBox="0 0 100 100">
      <marker id="big" markerWidth="30" markerHeight="30" markerUnits="userSpaceOnUse"
        overflow="visible"><rect width="30" height="30" fill="#ff0000"/></marker>
      <path id="p" d="M 10 10 L 20 10" stroke="none" marker-end="url(#big)"/>
    </svg>)svg";
    QTemporaryDir dir;
    Document d;
    ASSERT_TRUE(openInto(writeFixture(dir, "b.svg", svg), d).ok());
    // Bands below the path's own band draw the marker too.
    const QImage whole = renderToImage(d, 4);
    EXPECT_EQ(whole.pixelColor(4 * 45, 4 * 35), QColor(255, 0, 0));
    EXPECT_EQ(bandImage(d, 4), whole);
    struct Areas : DocumentObserver {
        std::vector<ai::RealRect> areas;
        void artChanged(const ai::RealRect& area) override { areas.push_back(area); }
    } observer;
    d.addObserver(&observer);
    ArtHandle path = findNamed(d, "p");
    ASSERT_TRUE(path);
    ASSERT_EQ(d.transformArt(path, {1, 0, 0, 1, 5, 0}, 1, ai::kTransformObjects), ai::kNoErr);
    d.removeObserver(&observer);
    ASSERT_EQ(observer.areas.size(), 2u);
    // After the move the marker's square runs from x 25 to 55 and down to y 40 of the file
    // (y 60 of the page).
    const ai::RealRect& after = observer.areas.back();
    EXPECT_GE(after.right, 55);
    EXPECT_LE(after.bottom, 60);
}

// Markers inside markers are drawn (as rsvg-convert draws them), but a file whose markers
// multiply at every level draws a bounded number of them instead of running on.
TEST(Markers, NestedMarkersStayBounded) {
    std::string points;
    for (int i = 0; i < 50; ++i)
        points += std::to_string(i % 10 * 2) + "," + std::to_string(i / 10 * 2) + " ";
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
    for (int level = 0; level < 4; ++level)
        svg += "<marker id=\"m" + std::to_string(level) +
               "\" markerUnits=\"userSpaceOnUse\" overflow=\"visible\"><polyline points=\"" +
               points + "\" fill=\"none\" stroke=\"red\" stroke-width=\"0.1\"" +
               (level < 3 ? " marker-mid=\"url(#m" + std::to_string(level + 1) + ")\"" : "") +
               "/></marker>";
    svg += "<polyline points=\"" + points + "\" fill=\"none\" marker-mid=\"url(#m0)\"/></svg>";
    QTemporaryDir dir;
    Document d;
    ASSERT_TRUE(openInto(writeFixture(dir, "n.svg", QByteArray::fromStdString(svg)), d).ok());
    const QImage image = renderToImage(d, 1);
    EXPECT_NE(image.pixelColor(10, 5), QColor(Qt::white));
}
