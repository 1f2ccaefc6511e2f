// Saving and opening documents as SVG: exact round trips of our own files, other programs' SVG
// as art, and the bad files that must leave the document as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "doc_dump.h"
#include "document/fonts.h"
#include "document/gradient.h"
#include "document/kinds/path_body.h"
#include "io/band_render.h"
#include "io/export.h"
#include "io/renderer.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "svg_test_files.h"

using namespace rvhost;

namespace {

// The fixtures are found through ROVAVU_SOURCE_DIR, which must be a string literal because it is
// joined to the next one when compiled. So the tests may be run from whatever working directory
// they like, as long as the source tree is still in place.
QString fixture(const char* name) {
    return QStringLiteral(ROVAVU_SOURCE_DIR "/tests/hostapp/io/fixtures/") + QLatin1String(name);
}

// Turns off the printing of notes, not their collection: the notes still come back in IoResult,
// where many tests below check them.
SvgReadOptions quiet() {
    SvgReadOptions o;
    o.printNotes = false;
    return o;
}

// Each new path goes to the bottom of the group, so paths added one after another stack downwards
// and the first one added stays on top. An empty segment list is allowed, and the rich document
// uses that to make a path without anchors.
ArtHandle addPath(Document& d, ArtHandle group, std::vector<ai::PathSegment> segs, bool closed,
                  const ai::PathStyle& style) {
    ArtHandle p;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns something.
    EXPECT_EQ(d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, group, &p), ai::kNoErr);
    d.setSegments(p, segs);
    d.setPathClosed(p, closed);
    d.setPathStyle(p, style);
    return p;
}

// A document with everything the native format must keep.
void buildRichDocument(Document& d) {
    // A4 in points, with all the digits of a double: 210 mm * 72 / 25.4 = 595.2755905511812 and
    // 297 mm gives 841.8897637795277. A writer that rounded to a few decimals would fail the round
    // trip here.
    d.setPageSize(595.2755905511812, 841.8897637795277);
    LayerHandle labels, hidden, locked;
    // These three layers are added to the one that a new Document already has, so the saved file
    // also carries a layer that this function leaves untouched.
    d.insertLayer(LayerHandle{}, ai::PaintOrder::Above, &labels);
    d.insertLayer(LayerHandle{}, ai::PaintOrder::Below, &hidden);
    d.insertLayer(LayerHandle{}, ai::PaintOrder::Below, &locked);
    d.setLayerTitle(labels, "Rovavu");
    // Quotes, angle brackets and an ampersand must be escaped inside an XML attribute. The next
    // title adds a tab, which an XML parser turns into a space unless it is written as a character
    // reference, and a two-byte UTF-8 letter.
    d.setLayerTitle(hidden, "Hidden \"notes\" <&>");
    d.setLayerTitle(locked, "Locked\tlayer \xC3\xA9");
    d.setLayerVisible(hidden, false);
    // The channels have 16 bits. 12345 lies between 48 * 257 = 12336 and 49 * 257 = 12593, so a
    // colour kept just as two hex digits per channel would not come back the same.
    d.setLayerColour(labels, {65535, 0, 12345});
    d.setCurrentLayer(labels);

    // The nesting is layer group, then "Label", then "Poles" and "Arrows" beside each other. The
    // round trip must bring back names, depth and stacking order together.
    ArtHandle root;
    d.layerArtGroup(labels, &root);
    ArtHandle label;
    d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, root, &label);
    d.setArtName(label, "Label (round rectangle +)");
    ArtHandle poles, arrows;
    d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnBottom, label, &poles);
    d.setArtName(poles, "Poles");
    d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnBottom, label, &arrows);
    d.setArtName(arrows, "Arrows");

    ai::PathStyle pole;
    pole.fillPaint = false;
    pole.fill = {ai::ColourKind::Process, {0, 0.18f, 0.1f, 0.01f}}; // kept although unpainted
    pole.strokePaint = true;
    // 0.862745 * 255 is 220, which is dc in hex. FileShowsLayersAndColoursToOtherPrograms looks
    // for this stroke as #dc00ff.
    pole.stroke = {ai::ColourKind::RGB, {0.862745f, 0, 1, 0}};
    pole.width = 0.3;
    pole.cap = ai::LineCap::Round;
    pole.join = ai::LineJoin::Bevel;
    pole.miterLimit = 10;
    // One third has no finite decimal form, so the file must hold enough digits for the same
    // double to be parsed back. The dash offset and the width of 0.3 test the same thing with
    // values that binary cannot hold exactly.
    pole.dash = {1.0 / 3.0, 0.1};
    pole.dashOffset = 0.7;
    // A segment is the anchor, its two handle points and the corner flag. The second one mixes
    // 1e-7 with 9e5, so number formatting with a fixed count of decimals would lose the small
    // value or swell the large one.
    const ArtHandle p1 = addPath(d, poles,
                                 {{{100.1, 200.2}, {100.1, 200.2}, {100.1, 200.2}, true},
                                  {{1.0 / 3.0, 1e-7}, {0.25, 3.0e-5}, {-7.125, 9e5}, false}},
                                 false, pole);
    d.setTag(p1, "lab", "jj");
    // Both the key and the value hold characters that could serve as separators or escapes: equals
    // sign, semicolon, percent sign. The byte 01 is not allowed in XML 1.0 even as a character
    // reference, and FF does not occur in valid UTF-8, so neither can stand in the file as it is.
    d.setTag(p1, "odd = name; %", "value\nwith \x01 control; = and % \xFF bytes");
    // A tag with an empty value must come back as a tag that exists, not as one that is missing.
    d.setTag(p1, "empty", "");

    ai::PathStyle head;
    head.fillPaint = true;
    // Gray counts ink, not light: 0.4 is saved as 1 - 0.4 = 0.6 of full brightness, and 0.6 * 255
    // = 153 gives the #999999 that a later test looks for.
    head.fill = {ai::ColourKind::Gray, {0.4f, 0, 0, 0}};
    head.strokePaint = false;
    // The stroke is switched off but still has a colour, the mirror image of the pole style above,
    // whose fill is off.
    head.stroke = {ai::ColourKind::Gray, {1, 0, 0, 0}};
    head.width = 2.5;
    head.cap = ai::LineCap::Projecting;
    // The first anchor is smooth with handles on opposite sides, the other two are corners, and
    // the last one still has handles that differ from its anchor. The corner flag therefore cannot
    // be worked out from the handles and has to be saved.
    const ArtHandle a1 = addPath(d, arrows,
                                 {{{10, 10}, {8, 12}, {12, 8}, false},
                                  {{20, 10}, {20, 10}, {20, 10}, true},
                                  {{15, 20}, {16, 20}, {14, 20}, true}},
                                 true, head);
    d.setTag(a1, "FlPo", "jj");
    // C3 starts a two-byte UTF-8 sequence, but a space follows it, so the name is not valid text.
    // It must still come back byte for byte, and so must the control character 02.
    d.setArtName(a1, "name with \x02 control and \xC3 broken UTF-8");
    addPath(d, arrows, {}, false, head);                               // empty path
    addPath(d, arrows, {{{5, 5}, {5, 5}, {5, 5}, true}}, false, head); // one anchor
    // A closed path whose last anchor lies on the first one.
    addPath(d, arrows,
            {{{0, 0}, {0, 0}, {0, 0}, true},
             {{10, 0}, {10, 0}, {10, 0}, true},
             {{0, 0}, {0, 0}, {0, 0}, true}},
            true, head);

    ArtHandle text;
    d.newPointText(ai::PaintOrder::InsideOnTop, label, ai::TextOrientation::Horizontal,
                   {123.456789, 654.321}, &text);
    // The line break inside a text is a carriage return. An XML parser turns a bare one into a
    // line feed, so it must be written in a form that survives parsing.
    d.setTextContents(text, "Front wheel\rsecond line & <more>");
    CharStyle cs;
    cs.fill = {ai::ColourKind::Process, {0.1f, 0.2f, 0.3f, 0.4f}};
    cs.size = 11.5;
    cs.tracking = 25;
    // Another endless fraction, -3.8333..., this time below zero.
    cs.baselineShift = -11.5 / 3;
    // find gives an index, negative when the font is not there. The bold font is named just where
    // the catalogue has it, so the document asks for nothing that the machine running the test
    // lacks.
    cs.font = FontCatalog::instance().find("DejaVu Sans Bold") >= 0 ? "DejaVu Sans Bold" : "";
    d.setCharStyle(text, cs);
    ParaStyle ps;
    ps.justification = ai::Justification::Centre;
    ps.startIndent = 1.5;
    d.setParaStyle(text, ps);

    ArtHandle hiddenRoot, lockedRoot;
    d.layerArtGroup(hidden, &hiddenRoot);
    d.layerArtGroup(locked, &lockedRoot);
    ArtHandle note;
    d.newPointText(ai::PaintOrder::InsideOnTop, hiddenRoot, ai::TextOrientation::Vertical, {1, 2},
                   &note);
    d.setTextContents(note, "v");
    // This path has its own locked and hidden flags and also sits in a layer that is locked below.
    // The two kinds of state must be saved apart, or opening the file would merge them.
    const ArtHandle lockedArt =
        addPath(d, lockedRoot, {{{0, 0}, {0, 0}, {0, 0}, true}, {{1, 1}, {1, 1}, {1, 1}, true}},
                false, pole);
    d.setArtAttributes(lockedArt, ai::kArtLocked | ai::kArtHidden, ai::kArtLocked | ai::kArtHidden);
    d.setLayerEditable(locked, false);
}

} // namespace

// Opening replaces what the document held. Several tests open one file after another into the same
// Document and must therefore look up their handles again after each call.
IoResult openInto(const QString& path, Document& d) {
    return openSvg(path, d, quiet());
}

// Finds art by name anywhere in the document.
ArtHandle findNamed(const Document& d, ArtHandle group, const std::string& name) {
    // Searches depth first in sibling order: a piece of art is compared before its children, and
    // the first match ends the search. When a name occurs twice, the later one is not found this
    // way.
    ArtHandle c;
    d.firstChild(group, &c);
    while (c) {
        std::string n;
        d.artName(c, &n);
        if (n == name)
            return c;
        ai::ArtType t;
        d.artType(c, &t);
        // The search goes down into groups but not into compound paths, so looking for "ring" or
        // "donut" gives the compound path itself and its subpaths are not visited.
        if (t == ai::ArtType::Group)
            if (ArtHandle found = findNamed(d, c, name))
                return found;
        ArtHandle next;
        d.nextSibling(c, &next);
        c = next;
    }
    // A null handle stands for "not found" and converts to false. Tests use that directly to check
    // that art was left out.
    return {};
}

// Goes through the layers by index from 0, so a match in an earlier layer wins over one with the
// same name in a later layer.
ArtHandle findNamed(const Document& d, const std::string& name) {
    for (int32_t i = 0; i < d.layerCount(); ++i) {
        ArtHandle g;
        d.layerArtGroup(d.layerAt(i), &g);
        if (ArtHandle a = findNamed(d, g, name))
            return a;
    }
    return {};
}

// Returns its own copy, which stays valid when the document is changed or another file is opened
// into it. The status of the query is dropped, so a test that indexes the result relies on the art
// being a path with enough anchors.
std::vector<ai::PathSegment> segmentsOf(const Document& d, ArtHandle a) {
    std::vector<ai::PathSegment> s;
    d.segments(a, &s);
    return s;
}

TEST(SvgRoundTrip, SavedAndOpenedDocumentIsIdentical) {
    // QTemporaryDir removes the folder and the files in it when the test ends, on a failed ASSERT
    // as well, since that returns from the test body.
    QTemporaryDir dir;
    Document original;
    buildRichDocument(original);
    const QString path = dir.filePath("rich.svg");
    const IoResult saved = saveSvg(original, path);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();

    Document reopened;
    const IoResult opened = openInto(path, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    // Notes report what the reader ignored or left out. One of our own files must give none, even
    // with the awkward bytes in its names and tags.
    EXPECT_TRUE(opened.notes.isEmpty()) << opened.notes.join("; ").toStdString();
    EXPECT_EQ(dumpDocument(reopened), dumpDocument(original));

    // And again: the second save writes the same bytes.
    const QString again = dir.filePath("again.svg");
    // The reopened document is saved here, not the original. Equal bytes therefore show that the
    // writer gives the same output for the same content, and can reveal a difference that the dump
    // does not print.
    ASSERT_TRUE(saveSvg(reopened, again).ok());
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// A file of these bytes in dir, for the reader to open; its path.
QString writeFixture(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    // Truncating lets a test write the same name again and again, as the switch test does. The
    // file is closed when f goes out of scope, so the bytes are on disk before the caller opens
    // the path.
    QFile f(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    f.write(bytes);
    return f.fileName();
}

QImage renderToImage(const Document& d, double scale) {
    // The scale is in pixels per point, and fractions of a pixel are cut off. A page of 200 by 50
    // at scale 1 gives a 200 by 50 image, so the tests can use page points as pixel positions.
    QImage image(int(d.pageWidth() * scale), int(d.pageHeight() * scale), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the tests take white to mean that nothing was
    // drawn, so the fill must come before the painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The transform also turns the page over: in the document y runs up from the foot, in the
    // image rows run down from the top. A document point (x, y) is therefore found at row height -
    // y.
    painter.setTransform(pageTransform(d, scale));
    renderDocument(painter, d, pageArea(d));
    return image;
}

// Fill rules and compound paths: hit, drawn and saved as the file says.
TEST(SvgOpen, FillRulesAndCompoundPathsAreHitDrawnAndSaved) {
    QTemporaryDir dir;
    Document first;
    // The file is opened, saved and opened again. Both documents then go through the same probes,
    // so a fill rule lost in saving shows as a wrong hit or pixel and not just as a different
    // dump.
    ASSERT_TRUE(openInto(fixture("fill_rules.svg"), first).ok());
    const QString saved = dir.filePath("saved.svg");
    ASSERT_TRUE(saveSvg(first, saved).ok());
    Document second;
    const IoResult reopened = openInto(saved, second);
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ(dumpDocument(second), dumpDocument(first));
    // Page 100 high: SVG's y = 50 is the document's 50; the ring's hole is at (250, 50).
    struct Case {
        const char* name;
        ai::RealPoint at;
        bool filled;
    };
    // The star's middle is filled under the nonzero rule and empty under even-odd. The probe at
    // (150, 80) makes sure that the even-odd star is there at all, because an empty middle alone
    // would also fit a star that was not drawn.
    const Case cases[] = {{"star-nz", {50, 52}, true},
                          {"star-eo", {150, 52}, false},
                          {"star-eo", {150, 80}, true},
                          {"ring", {250, 50}, false},
                          {"ring", {220, 50}, true}};
    for (Document* d : {&first, &second}) {
        const QImage image = renderToImage(*d, 1);
        for (const Case& c : cases) {
            ai::HitData hit;
            // Hitting nothing is not an error: the call returns kNoErr for the empty places too,
            // and hit.hit tells the two apart.
            ASSERT_EQ(d->hitTest(c.at, ai::kAllHitRequest, 0.5, &hit), ai::kNoErr);
            // Both halves are needed: a miss must not count as a match, and neither must a hit on
            // other art that lies at the same point.
            EXPECT_EQ(hit.hit && hit.art == findNamed(*d, c.name), c.filled)
                << c.name << " " << c.at.h << "," << c.at.v;
            // Turns the document's y into an image row on a page 100 high: (150, 80) is read at
            // row 20, and (50, 52) at row 48.
            const QColor pixel = image.pixelColor(int(c.at.h), int(100 - c.at.v));
            EXPECT_EQ(pixel != QColor(Qt::white), c.filled) << c.name << " drawn";
        }
    }
    ai::ArtType type;
    second.artType(findNamed(second, "ring"), &type);
    EXPECT_EQ(type, ai::ArtType::CompoundPath);
}

// A group with an opacity is drawn once, then composited: where its children overlap it is no
// darker than where they do not; on one painter and in bands alike, and through a save.
TEST(Opacity, GroupIsCompositedOnceAndPathOpacitiesTintTheirPaint) {
    Document d;
    d.setPageSize(100, 100);
    ArtHandle layerGroup, group;
    d.layerArtGroup(d.layerAt(0), &layerGroup);
    ASSERT_EQ(d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, layerGroup, &group),
              ai::kNoErr);
    ArtProps props;
    props.opacity = 0.5;
    ASSERT_EQ(d.setArtProps(group, props), ai::kNoErr);
    ai::PathStyle red;
    red.fillPaint = true;
    red.fill = {ai::ColourKind::RGB, {1, 0, 0, 0}};
    red.strokePaint = false;
    auto square = [&](ArtHandle parent, double x, double y) {
        return addPath(d, parent,
                       {{{x, y}, {x, y}, {x, y}, true},
                        {{x + 40, y}, {x + 40, y}, {x + 40, y}, true},
                        {{x + 40, y + 40}, {x + 40, y + 40}, {x + 40, y + 40}, true},
                        {{x, y + 40}, {x, y + 40}, {x, y + 40}, true}},
                       true, red);
    };
    square(group, 10, 10);
    square(group, 30, 30);
    const ArtHandle tinted = square(layerGroup, 55, 55);
    ASSERT_EQ(d.editArtBody(tinted,
                            [](ArtBody& b) {
                                static_cast<PathBody&>(b).setOpacities(0.5, 1);
                                return ai::kNoErr;
                            }),
              ai::kNoErr);
    QTemporaryDir dir;
    ASSERT_TRUE(saveSvg(d, dir.filePath("o.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("o.svg"), reopened).ok());
    for (const Document* doc : {&d, &reopened}) {
        QImage banded(100, 100, QImage::Format_RGB32);
        banded.fill(Qt::white);
        renderPageInBands(banded, *doc, 1, RenderOptions(), 4);
        QImage painted = renderToImage(*doc, 1);
        for (const QImage* image : {&painted, &banded}) {
            SCOPED_TRACE(image == &banded ? "in bands" : "on one painter");
            const QColor alone = image->pixelColor(15, 85), overlap = image->pixelColor(35, 65);
            EXPECT_NEAR(alone.green(), 128, 2);
            EXPECT_EQ(overlap, alone);
            EXPECT_NEAR(image->pixelColor(80, 20).green(), 128, 2);
        }
    }
}

// Gradients: stops inherited through href (a cycle stops the chain), bounding-box units on each
// shape's own box, one resource shared by the shapes that use it, a missing one falling back to
// its colour; all drawn alike after a save and a reopen.
TEST(Gradients, AreSharedDrawnAndSurviveASave) {
    Document d;
    const IoResult opened = openInto(fixture("gradients.svg"), d);
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened.notes.isEmpty()) << opened.notes.join("; ").toStdString();
    // Shapes that use the same gradient share one resource, so this count would grow if each shape
    // were given a copy of its own.
    EXPECT_EQ(d.resources().size(), 2u);
    QTemporaryDir dir;
    ASSERT_TRUE(saveSvg(d, dir.filePath("g.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("g.svg"), reopened).ok());
    const QImage before = renderToImage(d, 1), after = renderToImage(reopened, 1);
    struct Probe {
        int x, y;
        QColor colour;
    };
    // Image rows run down: red at each box's top, blue at its bottom.
    const Probe probes[] = {{20, 1, QColor(254, 0, 1)},   {20, 98, QColor(1, 0, 254)},
                            {70, 51, QColor(254, 0, 1)},  {70, 98, QColor(1, 0, 254)},
                            {150, 50, QColor(0, 255, 0)}, {197, 2, QColor(0, 255, 0)}};
    for (const QImage* image : {&before, &after})
        for (const Probe& p : probes) {
            const QColor c = image->pixelColor(p.x, p.y);
            // The tolerance of 12 leaves room for the probes lying a row or two inside the box,
            // where the colour has already moved a little away from its end stop.
            EXPECT_NEAR(c.red(), p.colour.red(), 12) << p.x << "," << p.y;
            EXPECT_NEAR(c.green(), p.colour.green(), 12) << p.x << "," << p.y;
            EXPECT_NEAR(c.blue(), p.colour.blue(), 12) << p.x << "," << p.y;
        }
    // Compares the two drawings on a grid of 15 rows by 29 columns, 435 points, with a much
    // tighter limit than the probes. This catches a small shift of the gradient that each drawing
    // alone would be allowed.
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 200; x += 7)
            EXPECT_LE(std::abs(before.pixelColor(x, y).blue() - after.pixelColor(x, y).blue()), 2)
                << x << "," << y;
}

// Between stops of different opacities each colour keeps its own hue: red fading out towards a
// transparent white is pink halfway (white over the page), as other SVG programs draw it, not a
// paler red; on one painter and in bands, and through a save.
TEST(Gradients, AColourFadingOutKeepsItsHue) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="10pt" viewBox="0 0 100 10"><linearGradient id="g">
        <stop offset="0" stop-color="#ff0000"/>
        <stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>
      <rect width="100" height="10" fill="#ff0000"/>
      <rect width="100" height="10" fill="url(#g)"/></svg>)svg";
    Document d;
    const IoResult r = readSvg(svg, d);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join("; ").toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(saveSvg(d, dir.filePath("g.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("g.svg"), reopened).ok());
    for (const Document* doc : {&d, &reopened}) {
        // Halfway: white at half its opacity over the red beneath.
        const QColor c = renderToImage(*doc, 1).pixelColor(50, 5);
        EXPECT_NEAR(c.red(), 255, 3);
        EXPECT_NEAR(c.green(), 64, 8);
        EXPECT_NEAR(c.blue(), 64, 8);
    }
}

// Stops at one offset change the colour sharply there, from the first of them to the last (those
// between take no room), the last offset too: the colours run up to the end and only what lies
// beyond it takes the last stop (Inkscape and Illustrator end gradients so).
TEST(Gradients, StopsAtOneOffsetChangeSharply) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="10pt" viewBox="0 0 100 10"><linearGradient id="g" gradientUnits="userSpaceOnUse"
        x1="0" x2="80"><stop offset="0" stop-color="#ff0000"/>
        <stop offset="0.5" stop-color="#ff0000"/><stop offset="0.5" stop-color="#00ff00"/>
        <stop offset="0.5" stop-color="#0000ff"/><stop offset="1" stop-color="#0000ff"/>
        <stop offset="1" stop-color="#00ff00"/><stop offset="1" stop-color="#00ff00"/>
        <stop offset="1" stop-color="#fff" stop-opacity="0"/>
      </linearGradient><rect width="100" height="10" fill="url(#g)"/></svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(svg, d).ok());
    // Drawn over white.
    const QImage image = renderToImage(d, 1);
    const struct {
        int x;
        QRgb colour;
    } probes[] = {{38, qRgb(255, 0, 0)},
                  {42, qRgb(0, 0, 255)},
                  {78, qRgb(0, 0, 255)},
                  {90, qRgb(255, 255, 255)}};
    for (const auto& p : probes) {
        const QColor c = image.pixelColor(p.x, 5);
        EXPECT_NEAR(c.red(), qRed(p.colour), 3) << p.x;
        EXPECT_NEAR(c.green(), qGreen(p.colour), 3) << p.x;
        EXPECT_NEAR(c.blue(), qBlue(p.colour), 3) << p.x;
    }
}

// Stop colours and opacities go through the style cascade like any property: inherit takes the
// gradient's own (set on it or on the elements around it), currentColor the stop's colour, a
// sheet's rule counts, and a stop that sets nothing is opaque black.
TEST(Gradients, StopColoursFollowInheritCurrentColourAndStyleSheets) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
  <style>.sheet { stop-color: #00f }</style>
  <g stop-color="#f48" stop-opacity="0.5" color="yellow">
    <linearGradient id="g" stop-color="inherit" stop-opacity="inherit">
      <stop offset="0" stop-color="inherit" stop-opacity="inherit"/>
      <stop offset="0.25" stop-color="currentColor"/>
      <stop offset="0.5" class="sheet"/>
      <stop offset="1"/>
    </linearGradient>
  </g>
  <rect width="40" height="10" fill="url(#g)"/>
</svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(svg, d).ok());
    ASSERT_EQ(d.resources().size(), 1u);
    const auto g = std::dynamic_pointer_cast<const Gradient>(d.resource(d.resources()[0]));
    ASSERT_TRUE(g);
    struct Expected {
        float r, g, b;
        double opacity;
    } expected[] = {
        {1, float(0x44) / 255, float(0x88) / 255, 0.5}, {1, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
    ASSERT_EQ(g->stops.size(), std::size(expected));
    for (size_t i = 0; i < g->stops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g->stops[i].colour.c[0], expected[i].r, 1e-3);
        EXPECT_NEAR(g->stops[i].colour.c[1], expected[i].g, 1e-3);
        EXPECT_NEAR(g->stops[i].colour.c[2], expected[i].b, 1e-3);
        EXPECT_NEAR(g->stops[i].opacity, expected[i].opacity, 1e-9);
    }
}

// A text painted with a gradient is drawn with it, on one painter and in bands, and keeps it
// through a save: the gradient runs over the text's own box from red to blue.
TEST(Gradients, PaintTextsAndSurviveASave) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60">
  <linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>
  </linearGradient>
  <text x="0" y="50" font-size="60" font-weight="bold" fill="url(#g)">IIIIIIII</text>
</svg>)svg";
    QTemporaryDir dir;
    Document d, reopened;
    const IoResult r = openInto(writeFixture(dir, "t.svg", svg), d);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("gradient")))
        << r.notes.join(' ').toStdString();
    ASSERT_TRUE(saveSvg(d, dir.filePath("saved.svg")).ok());
    ASSERT_TRUE(openInto(dir.filePath("saved.svg"), reopened).ok());
    for (const Document* doc : {&d, &reopened}) {
        QImage banded(200, 60, QImage::Format_RGB32);
        banded.fill(Qt::white);
        // One pixel a CSS pixel of the file (its points are 3/4 of one).
        renderPageInBands(banded, *doc, 4.0 / 3, RenderOptions(), 4);
        const QImage painted = renderToImage(*doc, 4.0 / 3);
        for (const QImage* image : {&painted, const_cast<const QImage*>(&banded)}) {
            SCOPED_TRACE(doc == &d ? "opened" : "reopened");
            // The darkest pixel of the first and the last letter's column.
            auto ink = [&](int x0) {
                QColor darkest(Qt::white);
                for (int x = x0; x < x0 + 12; ++x)
                    for (int y = 15; y < 50; ++y)
                        if (image->pixelColor(x, y).lightness() < darkest.lightness())
                            darkest = image->pixelColor(x, y);
                return darkest;
            };
            const QColor first = ink(0), last = ink(150);
            EXPECT_LT(last.lightness(), 200) << "no letter at the end";
            EXPECT_GT(first.red(), 150);
            EXPECT_LT(first.blue(), 100);
            EXPECT_GT(last.blue(), 150);
            EXPECT_LT(last.red(), 100);
        }
    }
}

// Moving art moves the gradients and patterns placed in its user space with it: the colours
// stay where they were on the art, for a path and for a text.
TEST(Gradients, FollowTheArtWhenItMoves) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" x2="100">
    <stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient>
  <pattern id="p" patternUnits="userSpaceOnUse" width="20" height="20">
    <rect width="10" height="20" fill="#0f0"/><rect x="10" width="10" height="20" fill="#000"/>
  </pattern>
  <rect id="r" width="100" height="40" fill="url(#g)"/>
  <rect id="q" y="50" width="100" height="40" fill="url(#p)"/>
</svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(svg, d).ok());
    const QImage before = renderToImage(d, 4.0 / 3);
    // 100 px to the right: 75 points.
    for (const char* name : {"r", "q"})
        ASSERT_EQ(d.transformArt(findNamed(d, name), {1, 0, 0, 1, 75, 0}, 1, ai::kTransformObjects),
                  ai::kNoErr);
    const QImage after = renderToImage(d, 4.0 / 3);
    for (const int y : {20, 70})
        for (const int x : {5, 25, 50, 95}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(after.pixelColor(x + 100, y), before.pixelColor(x, y));
        }
}

// Patterns: tiles repeat from the pattern's origin, href inherits the content, a pattern that
// paints its own content with itself stops at its fallback; all drawn alike after a save.
TEST(Patterns, TileDrawAndSurviveASave) {
    Document d;
    ASSERT_TRUE(openInto(fixture("patterns.svg"), d).ok());
    QTemporaryDir dir;
    ASSERT_TRUE(saveSvg(d, dir.filePath("p.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("p.svg"), reopened).ok());
    struct Probe {
        int x, y;
        QColor colour;
    };
    // (12, 12) is (2, 2) moved by ten both ways, and it is red again with white between them at
    // (7, 7), so the tile has been repeated. The colours must match exactly, which works as long
    // as the probes stay inside flat areas and away from edges.
    const Probe probes[] = {{2, 2, Qt::red},    {7, 7, Qt::white},  {12, 12, Qt::red},
                            {57, 7, Qt::red},   {52, 2, Qt::white}, {5, 55, Qt::blue},
                            {55, 55, Qt::green}};
    for (const Document* doc : {&d, &reopened}) {
        const QImage image = renderToImage(*doc, 1);
        for (const Probe& p : probes)
            EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

// A pattern's tile, drawn finer than the page's pixels, is sampled smoothly: an edge of its
// content that passes through a pixel gives the pixel some of its colour, not all or nothing.
TEST(Patterns, EdgesOfTheirContentStaySmooth) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="100pt" viewBox="0 0 100 100"><pattern id="p" width="10" height="10"
        patternUnits="userSpaceOnUse"><rect width="10" height="2.25"/></pattern>
        <rect width="100" height="100" fill="url(#p)"/></svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(svg, d).ok());
    // At 1.5 pixels a point, row 3 spans 2 to 2.67: three eighths of it are black.
    const QImage image = renderToImage(d, 1.5);
    for (const int x : {10, 40, 77})
        EXPECT_NEAR(image.pixelColor(x, 3).red(), 159, 25) << x;
}

// A tile whose content is mapped by a view box, on a page in pixels (the saved file is in
// points): the saved pattern keeps its view box, so that the tiles draw the same pixels.
TEST(Patterns, ViewBoxTileDrawsTheSamePixelsAfterASave) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160"
        viewBox="0 0 240 160"><defs><pattern id="dots" width="0.25" height="0.25"
        viewBox="0 0 10 10"><circle cx="5" cy="5" r="3" fill="darkblue"/></pattern></defs>
        <rect x="90" y="45" width="60" height="60" fill="url(#dots)" stroke="black"/></svg>)svg";
    QTemporaryDir dir;
    Document d, reopened;
    ASSERT_TRUE(openInto(writeFixture(dir, "dots.svg", svg), d).ok());
    ASSERT_TRUE(saveSvg(d, dir.filePath("s.svg")).ok());
    ASSERT_TRUE(openInto(dir.filePath("s.svg"), reopened).ok());
    EXPECT_TRUE(renderToImage(d, 2) == renderToImage(reopened, 2));
}

// A text's outline stroke is kept, drawn around its glyphs and saved; its font comes from the
// first installed family of its list, in the weight asked for.
TEST(Texts, StrokeAndFamilyListSurviveASave) {
    // The size in points equals the size of the viewBox, so one unit in the file is one point and,
    // at scale 1, one pixel. The baseline at y = 40 is then row 40 of the image.
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="50pt"
        viewBox="0 0 200 50"><text id="t" x="10" y="40" font-size="40" font-weight="bold"
        font-family="NoSuchFont, sans-serif" fill="white" stroke="black" stroke-width="2">HH</text>
        </svg>)";
    QTemporaryDir dir;
    const QString file = writeFixture(dir, "t.svg", svg);
    Document d;
    const IoResult r = openInto(file, d);
    ASSERT_TRUE(r.ok());
    // The first family does not exist but the second can be met, so the missing one must not be
    // reported. The generic family has to resolve to a font with "Bold" in its name for the check
    // below to pass.
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("fonts that are not installed")));
    ASSERT_TRUE(saveSvg(d, dir.filePath("s.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("s.svg"), reopened).ok());
    for (const Document* doc : {&d, &reopened}) {
        CharStyle cs;
        ASSERT_EQ(doc->charStyle(findNamed(*doc, "t"), &cs), ai::kNoErr);
        EXPECT_TRUE(cs.strokePaint);
        EXPECT_DOUBLE_EQ(cs.strokeWidth, 2);
        EXPECT_NE(cs.font.find("Bold"), std::string::npos) << cs.font;
        // White glyphs with a black outline: some dark pixels where the text stands.
        const QImage image = renderToImage(*doc, 1);
        int dark = 0;
        for (int y = 5; y < 45; ++y)
            for (int x = 10; x < 80; ++x)
                dark += image.pixelColor(x, y).lightness() < 64;
        EXPECT_GT(dark, 50);
    }
}

// A <switch> draws its first child whose conditions hold, and only that one.
TEST(SvgOpen, SwitchDrawsTheFirstChildWhoseConditionsHold) {
    struct Case {
        const char* first; // attributes of the first child
        bool firstChosen;
    };
    // An attribute that is missing sets no condition, so the first child is chosen. One that is
    // present but empty fails, as the requiredFeatures="" row shows, so the reader must tell the
    // two apart.
    const Case cases[] = {
        {"", true},
        {R"(requiredFeatures="http://www.w3.org/TR/SVG11/feature#BasicText")", true},
        {R"(requiredFeatures="http://www.w3.org/TR/SVG11/feature#SVGDOM")", false},
        {R"(requiredFeatures="")", false},
        {R"(requiredExtensions="http://example.org/ext")", false},
        {R"(systemLanguage="en-GB, fr")", true},
        {R"(systemLanguage="xx")", false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"><switch>
            <rect id="first" %1 width="1" height="1"/><rect id="second" width="1" height="1"/>
            </switch></svg>)")
                                .arg(QLatin1String(c.first));
        const QString file = writeFixture(dir, "s.svg", svg.toUtf8());
        Document d;
        ASSERT_TRUE(openInto(file, d).ok()) << c.first;
        // Both children are checked in each round: exactly one of them must become art. A reader
        // that took both, or neither, would fail.
        EXPECT_EQ(bool(findNamed(d, "first")), c.firstChosen) << c.first;
        EXPECT_EQ(bool(findNamed(d, "second")), !c.firstChosen) << c.first;
    }
}

// What is drawn differently from other programs says so: the root's own opacity, a switch
// child chosen for English alone.
TEST(SvgOpen, WhatIsDrawnDifferentlyIsNoted) {
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' %1>%2</svg>");
    const struct {
        QString root, body;
        const char* note;
    } cases[] = {
        {"opacity='0.5'", "<rect width='1' height='1'/>", "on the root element"},
        {"", "<switch><rect systemLanguage='en' width='1' height='1'/></switch>",
         "chosen for English"},
        {"", "<rect width='1' height='1' stroke='black' transform='scale(2 1)'/>",
         "strokes of stretched or skewed art"},
    };
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a user who is not English
    for (const auto& c : cases) {
        Document d;
        const IoResult r = readSvg(svg.arg(c.root, c.body).toUtf8(), d);
        ASSERT_TRUE(r.ok()) << c.note;
        EXPECT_TRUE(r.notes.join(' ').contains(QLatin1String(c.note)))
            << c.note << ": " << r.notes.join("; ").toStdString();
    }
    QLocale::setDefault(before);
    // A stroke turned, mirrored or scaled evenly keeps its width: no note.
    Document d;
    const IoResult even = readSvg(
        svg.arg("",
                "<rect width='1' height='1' stroke='black' transform='rotate(30) scale(-2 2)'/>")
            .toUtf8(),
        d);
    ASSERT_TRUE(even.ok());
    EXPECT_TRUE(even.notes.isEmpty()) << even.notes.join("; ").toStdString();
}

// A rotated text keeps its turn as the text's frame: bounded turned, drawn turned, and saved.
TEST(Texts, RotatedTextKeepsItsFrameThroughASave) {
    // The raw string needs its own delimiter here: the transform ends in a closing bracket
    // followed by a quote, which would end a string opened with plain R"( too early.
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="200pt"
        viewBox="0 0 200 200"><text id="t" x="100" y="100" font-size="20"
        transform="rotate(90 100 100)">HHHH</text></svg>)svg";
    QTemporaryDir dir;
    const QString file = writeFixture(dir, "r.svg", svg);
    Document d;
    const IoResult r = openInto(file, d);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join("; ").toStdString();
    ASSERT_TRUE(saveSvg(d, dir.filePath("s.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("s.svg"), reopened).ok());
    for (const Document* doc : {&d, &reopened}) {
        // Turned a quarter clockwise on the page: the text runs down from its anchor (100, 100).
        ai::RealRect b;
        ASSERT_EQ(doc->artBounds(findNamed(*doc, "t"), &b), ai::kNoErr);
        // Four letters side by side are much wider than they are high. When turned they must be
        // more than twice as high as wide; a box taken before the turn would fail this.
        EXPECT_GT(b.top - b.bottom, 2 * (b.right - b.left));
        // The anchor is at y = 100 on a page 200 high, so it is at 100 counted from the foot as
        // well. The text runs down from there, which makes the anchor the top of the box.
        EXPECT_NEAR(b.top, 100, 1e-6);
        const QImage image = renderToImage(*doc, 1);
        int inked = 0;
        // Follows column 105, five pixels right of the anchor, through the first 60 rows of the
        // text. After a clockwise quarter turn the top of a letter points right, so its strokes
        // cross this column.
        for (int y = 100; y < 160; ++y)
            inked += image.pixelColor(105, y).lightness() < 128; // glyphs stand to the right
        EXPECT_GT(inked, 10);
    }
}

TEST(SvgRoundTrip, FileShowsLayersAndColoursToOtherPrograms) {
    QTemporaryDir dir;
    Document d;
    buildRichDocument(d);
    const QString path = dir.filePath("rich.svg");
    ASSERT_TRUE(saveSvg(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    // These strings are what other programs read: the layers with their names, lock and
    // visibility, and ordinary colours and alignment. Each one comes from a setting in
    // buildRichDocument, so a change there may need one here too.
    for (const char* expected :
         {"inkscape:groupmode=\"layer\"", "inkscape:label=\"Rovavu\"",
          "sodipodi:insensitive=\"true\"", "style=\"display:none\"", "rv:current=\"true\"",
          "stroke=\"#dc00ff\"", "fill=\"#999999\"", "text-anchor=\"middle\"",
          "width=\"595.2755905511812pt\"", "xmlns:rv="})
        EXPECT_TRUE(svg.contains(QLatin1String(expected))) << expected;
    // The plain export has none of our own attributes.
    const QString plain = dir.filePath("plain.svg");
    ASSERT_TRUE(exportPlainSvg(d, plain).ok());
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QString plainSvg = QString::fromUtf8(p.readAll());
    // The plain export drops the rv: attributes and their namespace but keeps the layer names,
    // because those belong to a notation that other programs know.
    EXPECT_FALSE(plainSvg.contains(QLatin1String("rv:")));
    EXPECT_TRUE(plainSvg.contains(QLatin1String("inkscape:label=\"Rovavu\"")));
}

TEST(SvgRoundTrip, EditsByOtherProgramsWinOverOurExactCopies) {
    QTemporaryDir dir;
    Document d;
    ArtHandle root;
    d.layerArtGroup(d.layerAt(0), &root);
    ai::PathStyle st;
    st.stroke = {ai::ColourKind::RGB, {0, 0, 0, 0}};
    addPath(d, root, {{{10, 10}, {10, 10}, {10, 10}, true}, {{20, 10}, {20, 10}, {20, 10}, true}},
            false, st);
    const QString path = dir.filePath("edit.svg");
    ASSERT_TRUE(saveSvg(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString svg = QString::fromUtf8(f.readAll());
    // The same QFile is opened again for writing below, and an open QFile cannot be opened a
    // second time.
    f.close();
    // Another program moves the path's end and repaints it red.
    svg.replace(QLatin1String("L20 782"), QLatin1String("L30 782"));
    svg.replace(QLatin1String("stroke=\"#000000\""), QLatin1String("stroke=\"#ff0000\""));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(svg.toUtf8());
    f.close();
    Document back;
    ASSERT_TRUE(openInto(path, back).ok());
    ArtHandle backRoot, p;
    back.layerArtGroup(back.layerAt(0), &backRoot);
    back.firstChild(backRoot, &p);
    const auto segs = segmentsOf(back, p);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_DOUBLE_EQ(segs[1].p.h, 30);
    ai::PathStyle backStyle;
    back.pathStyle(p, &backStyle);
    // Had a kept copy of the old stroke won, red would still be 0 here. The value is compared
    // exactly because ff is 255 / 255 = 1.
    EXPECT_EQ(backStyle.stroke.kind, ai::ColourKind::RGB);
    EXPECT_EQ(backStyle.stroke.c[0], 1.0f);
}

TEST(SvgSave, FailingSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    Document d;
    const QString path = dir.filePath("keep.svg");
    // A good save comes first, so there is a file whose bytes can be compared after the failure.
    ASSERT_TRUE(saveSvg(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // A folder whose parent is a file cannot be written, even by root.
    const QString blocked = path + "/inside.svg";
    const IoResult r = saveSvg(d, blocked);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.code, ai::kIOErr);
    // The message must name the path that failed, so that a user can see which file is meant.
    EXPECT_TRUE(r.message.contains(blocked)) << r.message.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The image and PDF exports get a path below the same plain file and must report failure as
    // well, not return as if they had written something.
    EXPECT_FALSE(exportPng(d, blocked + ".png").ok());
    EXPECT_FALSE(exportPdf(d, blocked + ".pdf").ok());
}

TEST(SvgOpen, ForeignShapesBecomePaths) {
    Document d;
    ASSERT_TRUE(openInto(fixture("rect.svg"), d).ok());
    EXPECT_DOUBLE_EQ(d.pageWidth(), 200);
    EXPECT_DOUBLE_EQ(d.pageHeight(), 100);
    const ArtHandle plain = findNamed(d, "plain");
    ASSERT_TRUE(plain);
    const auto s = segmentsOf(d, plain);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].p, (ai::RealPoint{10, 80})); // y up: 100 - 20
    // The third anchor lies opposite the first. Its y of 40 is 60 from the top, so with the first
    // corner at (10, 20) the rectangle is 30 wide and 40 high.
    EXPECT_EQ(s[2].p, (ai::RealPoint{40, 40}));
    bool closed = false;
    d.pathClosed(plain, &closed);
    EXPECT_TRUE(closed);
    ai::PathStyle st;
    d.pathStyle(plain, &st);
    EXPECT_TRUE(st.fillPaint);
    EXPECT_EQ(st.fill, (ai::Colour{ai::ColourKind::RGB, {1, 0, 0, 0}}));
    EXPECT_TRUE(st.strokePaint);
    EXPECT_DOUBLE_EQ(st.width, 2);
    // A rounded corner needs two anchors, one where the curve begins and one where it ends, so
    // four corners make eight.
    EXPECT_EQ(segmentsOf(d, findNamed(d, "rounded")).size(), 8u);
    EXPECT_FALSE(findNamed(d, "empty"));

    struct Case {
        const char* file;
        const char* name;
        size_t anchors;
        bool closed;
    };
    // A closed shape does not repeat its first anchor: the circle has four anchors and the closed
    // flag, not five. A line and a polyline stay open, while a polygon is closed.
    const Case cases[] = {{"circle.svg", "c", 4, true},   {"ellipse.svg", "e", 4, true},
                          {"line.svg", "l", 2, false},    {"polyline.svg", "pl", 3, false},
                          {"polygon.svg", "pg", 3, true}, {"path.svg", "curve", 3, false},
                          {"path.svg", "arc", 3, true}};
    for (const auto& c : cases) {
        // Each case gets a fresh document, so nothing from the previous file can satisfy the
        // search by name.
        Document doc;
        const IoResult r = openInto(fixture(c.file), doc);
        ASSERT_TRUE(r.ok()) << c.file << ": " << r.message.toStdString();
        const ArtHandle a = findNamed(doc, c.name);
        ASSERT_TRUE(a) << c.file;
        EXPECT_EQ(segmentsOf(doc, a).size(), c.anchors) << c.file;
        bool cl = false;
        doc.pathClosed(a, &cl);
        EXPECT_EQ(cl, c.closed) << c.file;
    }
}

TEST(SvgOpen, ForeignDetailsSurvive) {
    // One document takes four files in turn. Each opening replaces the content, so every check
    // looks its art up by name again.
    Document d;
    // Circle: smooth anchors on the radius.
    ASSERT_TRUE(openInto(fixture("circle.svg"), d).ok());
    auto s = segmentsOf(d, findNamed(d, "c"));
    EXPECT_EQ(s[0].p, (ai::RealPoint{60, 50}));
    EXPECT_FALSE(s[0].corner);
    // Line: dashes and caps.
    ASSERT_TRUE(openInto(fixture("line.svg"), d).ok());
    ai::PathStyle st;
    d.pathStyle(findNamed(d, "l"), &st);
    EXPECT_EQ(st.cap, ai::LineCap::Round);
    EXPECT_EQ(st.dash, (std::vector<double>{4, 2}));
    EXPECT_FALSE(st.fillPaint);
    // Path: a path of two subpaths is one compound path, with nothing left out.
    const IoResult r = openInto(fixture("path.svg"), d);
    ASSERT_TRUE(r.ok());
    ai::ArtType t;
    d.artType(findNamed(d, "donut"), &t);
    EXPECT_EQ(t, ai::ArtType::CompoundPath);
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join("; ").toStdString();
    // Polyline: the odd last number is dropped.
    ASSERT_TRUE(openInto(fixture("polyline.svg"), d).ok());
    EXPECT_EQ(segmentsOf(d, findNamed(d, "pl")).back().p, (ai::RealPoint{30, 90}));
}

TEST(SvgOpen, TransformsApplyToGeometryAndStrokes) {
    Document d;
    ASSERT_TRUE(openInto(fixture("group_transform.svg"), d).ok());
    auto p = segmentsOf(d, findNamed(d, "p"));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].p, (ai::RealPoint{120, 80})); // (10,10) scaled 2, moved 100, flipped
    ai::PathStyle st;
    d.pathStyle(findNamed(d, "p"), &st);
    // A stroke has one width for all directions, so it is multiplied by a single factor taken from
    // the transform: 2 * 2 = 4.
    EXPECT_DOUBLE_EQ(st.width, 4); // the mean scale of scale(2)
    EXPECT_EQ(st.stroke, (ai::Colour{ai::ColourKind::RGB, {1, 0, 0, 0}}));
    auto q = segmentsOf(d, findNamed(d, "q"));
    EXPECT_NEAR(q[1].p.h, 100, 1e-9);
    EXPECT_NEAR(q[1].p.v, 90, 1e-9);
    // Groups keep their nesting and names.
    ArtHandle parent;
    // The parent is read through the art and not by searching for "inner", which shows that the
    // path really lies inside that group.
    d.parent(findNamed(d, "p"), &parent);
    std::string name;
    d.artName(parent, &name);
    EXPECT_EQ(name, "inner");
}

TEST(SvgOpen, UnitsAndPageSize) {
    Document d;
    ASSERT_TRUE(openInto(fixture("units_mm.svg"), d).ok());
    EXPECT_NEAR(d.pageWidth(), 210 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(d.pageHeight(), 297 * 72 / 25.4, 1e-9);
    ai::PathStyle st;
    d.pathStyle(findNamed(d, "l"), &st);
    EXPECT_NEAR(st.width, 72 / 25.4, 1e-9); // one millimetre
    const IoResult r = openInto(fixture("no_size.svg"), d);
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(d.pageWidth(), 612);
    EXPECT_DOUBLE_EQ(d.pageHeight(), 792);
    EXPECT_EQ(segmentsOf(d, findNamed(d, "r"))[2].p, (ai::RealPoint{75, 792 - 75})); // px
    EXPECT_EQ(r.notes, QStringList{QStringLiteral("linked pictures that are missing or cannot be "
                                                  "read (a placeholder is drawn)")}); // once
    // Ids name art, except those an editor numbered by itself.
    ASSERT_TRUE(openInto(fixture("ids.svg"), d).ok());
    EXPECT_TRUE(findNamed(d, "front-wheel"));
    EXPECT_FALSE(findNamed(d, "rect1234"));
    // Without xmlns the elements are still read as SVG.
    ASSERT_TRUE(openInto(fixture("no_namespace.svg"), d).ok());
    EXPECT_TRUE(findNamed(d, "r"));
}

TEST(SvgOpen, TextsWithTheirFeatures) {
    Document d;
    ASSERT_TRUE(openInto(fixture("text.svg"), d).ok());
    const ArtHandle t = findNamed(d, "t");
    ASSERT_TRUE(t);
    std::string contents;
    d.textContents(t, &contents);
    EXPECT_EQ(contents, "Front wheel hub");
    ai::RealPoint anchor;
    d.textAnchor(t, &anchor);
    EXPECT_EQ(anchor, (ai::RealPoint{20, 20}));
    CharStyle cs;
    ParaStyle ps;
    d.charStyle(t, &cs);
    d.paraStyle(t, &ps);
    EXPECT_DOUBLE_EQ(cs.size, 12);
    // Tracking is counted in thousandths of the font size: 1.2 / 12 * 1000 = 100.
    EXPECT_NEAR(cs.tracking, 100, 1e-9); // 1.2 of 12 points
    EXPECT_DOUBLE_EQ(cs.baselineShift, -4);
    EXPECT_EQ(cs.fill, (ai::Colour{ai::ColourKind::RGB, {0, 0, 1, 0}}));
    EXPECT_EQ(ps.justification, ai::Justification::Centre);
    // The font name can be checked just where this font is installed; on other machines the text
    // gets some other font and the rest of the test still counts.
    if (FontCatalog::instance().find("DejaVu Sans Bold") >= 0) {
        EXPECT_EQ(cs.font, "DejaVu Sans Bold");
    }
}

TEST(SvgOpen, SizesOutOfRangeAreLimited) {
    Document d;
    const IoResult r = openInto(fixture("out_of_range_styles.svg"), d);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.notes.size(), 2);
    ArtHandle root, art;
    d.layerArtGroup(d.layerAt(0), &root);
    // Walks the art directly inside the first layer, writing the next sibling back into the same
    // handle until it is null. Whatever is not a text is treated as a path.
    for (d.firstChild(root, &art); art; d.nextSibling(art, &art)) {
        ai::ArtType t;
        d.artType(art, &t);
        if (t == ai::ArtType::Text) {
            CharStyle cs;
            d.charStyle(art, &cs);
            // isfinite is needed beside the limits because a huge spacing or a tiny size can drive
            // the tracking to infinity, and that must not reach the layout of the text.
            EXPECT_TRUE(std::isfinite(cs.tracking) && cs.size > 0 && cs.size <= 1e5);
        } else {
            ai::PathStyle st;
            d.pathStyle(art, &st);
            EXPECT_LE(st.width, 1e6);
            EXPECT_LE(st.miterLimit, 1e4);
        }
    }
}

TEST(SvgOpen, UseLayersAndNotes) {
    Document d;
    ASSERT_TRUE(openInto(fixture("use.svg"), d).ok());
    const ArtHandle u2 = findNamed(d, "u2");
    ASSERT_TRUE(u2);
    const ArtHandle dot = findNamed(d, u2, "dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(segmentsOf(d, dot)[0].p, (ai::RealPoint{35, 90}));
    ai::PathStyle st;
    d.pathStyle(dot, &st);
    EXPECT_EQ(st.fill.c[1], 0.0f); // the circle's own black wins over the use's red

    const IoResult r = openInto(fixture("layers.svg"), d);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(d.layerCount(), 4); // three layers and one for the art outside them
    std::string title;
    d.layerTitle(d.layerAt(1), &title);
    EXPECT_EQ(title, "Notes");
    bool visible = true, editable = true;
    d.layerVisible(d.layerAt(1), &visible);
    EXPECT_FALSE(visible);
    d.layerEditable(d.layerAt(3), &editable);
    EXPECT_FALSE(editable);
    d.layerTitle(d.currentLayer(), &title);
    EXPECT_EQ(title, "Drawing");
    EXPECT_TRUE(findNamed(d, "Wheel"));
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("opacity")));
    EXPECT_TRUE(r.notes.contains(
        QStringLiteral("filter references to missing elements (drawn unfiltered)")));
}

// Of two elements with the same id, the first in the file is the one a reference names.
TEST(SvgOpen, TheFirstOfTwoElementsWithOneIdIsTheOneUsed) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
  xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10">
  <defs>
    <rect fill="#00ff00" id="a" width="10" height="10"/>
    <rect fill="#ff0000" id="a" width="10" height="10"/>
  </defs>
  <use xlink:href="#a"/>
</svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(svg, d).ok());
    const QImage image = renderToImage(d, 1);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 255, 0));
}

TEST(SvgOpen, BadFilesLeaveTheDocumentAsItWas) {
    struct Case {
        const char* file;
        const char* message;
    };
    // Each case pairs a file with a piece of the reason that must appear in its message. They
    // cover failures of the XML itself, limits on nesting and entities, numbers that cannot be
    // used, a wrong root element and a file that is not there.
    const Case cases[] = {
        {"not_xml.svg", "not a readable SVG file"},
        {"truncated.svg", "Premature end of document"},
        {"deep_nesting.svg", "nested more than 256 deep"},
        {"nan.svg", "not finite"},
        {"huge.svg", "out of range"},
        {"entity_bomb.svg", "entity expansion limit"},
        {"not_svg.svg", "not an SVG document"},
        {"no_such_file.svg", "Cannot open"},
    };
    // The document starts out full, so a reader that cleared it or filled in a part before failing
    // would change the dump. The same document goes through all the cases, each of which must
    // leave it untouched.
    Document d;
    buildRichDocument(d);
    const std::string before = dumpDocument(d);
    for (const auto& c : cases) {
        const IoResult r = openInto(fixture(c.file), d);
        EXPECT_FALSE(r.ok()) << c.file;
        EXPECT_EQ(r.code, ai::kIOErr) << c.file;
        EXPECT_TRUE(r.message.contains(QLatin1String(c.message)))
            << c.file << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QLatin1String(c.file))) << r.message.toStdString();
        EXPECT_EQ(dumpDocument(d), before) << c.file;
    }
}

// A <use> that leads back to itself is left out with a note; the rest of the file is drawn.
TEST(SvgOpen, RecursiveUseIsLeftOutAndTheRestDrawn) {
    Document d;
    const IoResult r = openInto(fixture("recursive_use.svg"), d);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // On a list of strings contains compares whole entries, so this text must match the note
    // exactly. On a message, as in the test above, it looks for a part of the text.
    EXPECT_TRUE(r.notes.contains(QStringLiteral("recursive <use> (left out)")));
    const std::string dump = dumpDocument(d);
    EXPECT_NE(dump.find("art type=2"), std::string::npos) << dump; // the rectangle
}

// Nested viewports and symbols fit their viewBox as preserveAspectRatio says.
TEST(SvgOpen, ViewportsFitTheirViewBox) {
    const char* svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="100pt" height="100pt" viewBox="0 0 100 100">
      <svg x="10" y="10" width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet">
        <rect id="meet" width="10" height="10"/></svg>
      <svg x="50" y="50" width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xMinYMin slice">
        <rect id="slice" width="10" height="10"/></svg>
      <symbol id="s" viewBox="0 0 1 1" preserveAspectRatio="none"><rect id="sym" width="1" height="1"/></symbol>
      <use xlink:href="#s" x="0" y="80" width="30" height="10"/>
    </svg>)";
    QTemporaryDir dir;
    const QString file = writeFixture(dir, "v.svg", svg);
    Document d;
    ASSERT_TRUE(openInto(file, d).ok());
    struct Case {
        const char* name;
        ai::RealRect bounds; // left, top, right, bottom; y up from the page's foot
    };
    // For "meet" the scale is the smaller of 40 / 10 and 20 / 10, so the square is 20 wide and
    // xMax pushes it right, to 30 through 50. For "slice" it is the larger, 4, giving 40 by 40
    // from (50, 50); the bounds are not cut to the viewport's height of 20. With "none" each axis
    // has its own scale, so the symbol becomes 30 by 10.
    const Case cases[] = {
        {"meet", {30, 90, 50, 70}}, {"slice", {50, 50, 90, 10}}, {"sym", {0, 20, 30, 10}}};
    for (const Case& c : cases) {
        ai::RealRect b;
        ASSERT_EQ(d.artBounds(findNamed(d, c.name), &b), ai::kNoErr) << c.name;
        EXPECT_NEAR(b.left, c.bounds.left, 1e-9) << c.name;
        EXPECT_NEAR(b.top, c.bounds.top, 1e-9) << c.name;
        EXPECT_NEAR(b.right, c.bounds.right, 1e-9) << c.name;
        EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-9) << c.name;
    }
}

TEST(SvgOpen, ExpansionOfUseIsBounded) {
    // Each level uses the one below ten times: 10^7 circles if nothing stopped it.
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' "
                     "xmlns:xlink='http://www.w3.org/1999/xlink'><defs>"
                     "<circle id='l0' r='1'/>";
    // Each level is a group that refers ten times to the level below, so the file grows by ten
    // short lines a level while the art it stands for grows tenfold.
    for (int level = 1; level <= 7; ++level) {
        svg += "<g id='l" + QByteArray::number(level) + "'>";
        for (int k = 0; k < 10; ++k)
            svg += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
        svg += "</g>";
    }
    svg += "</defs><use xlink:href='#l7'/></svg>";
    Document d;
    SvgReadOptions o = quiet();
    // A low limit keeps the test quick. The reader has to stop while it is expanding, since
    // counting after the whole expansion would already have cost the time and memory the limit is
    // there to save.
    o.maxArt = 2000;
    const IoResult r = readSvg(svg, d, o);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QLatin1String("more than 2000 objects")))
        << r.message.toStdString();
}

TEST(NewDocument, EmptyPageOfTheGivenSize) {
    Document d;
    buildRichDocument(d);
    // The document is full when this is called, so the checks below also show that the old layers
    // and the old page size are gone.
    ASSERT_EQ(newDocument(d, 300, 400), ai::kNoErr);
    EXPECT_EQ(d.layerCount(), 1);
    std::string title;
    d.layerTitle(d.layerAt(0), &title);
    EXPECT_EQ(title, "Layer 1");
    EXPECT_DOUBLE_EQ(d.pageWidth(), 300);
    EXPECT_DOUBLE_EQ(d.pageHeight(), 400);
    EXPECT_EQ(newDocument(d, -1, 10), ai::kBadParameterErr);
    // NaN needs a check of its own: every ordered comparison with it is false, so a test such as
    // "width <= 0" would let it through. The height of 10 is valid, which leaves the width as the
    // reason for the refusal.
    EXPECT_EQ(newDocument(d, std::nan(""), 10), ai::kBadParameterErr);
    // A refused size must leave the page as it was, still 300 wide.
    EXPECT_DOUBLE_EQ(d.pageWidth(), 300);
}

TEST(SvgOpen, StyleSheetInDefsStylesTheArt) {
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <defs><style><![CDATA[
          .wheel { fill: #00f; stroke: rgba(255, 0, 0, 0.5) }
          #hub { fill: hsl(120, 100%, 50%) !important }
          .hidden { display: none }
          .clear { fill: transparent; stroke: #000; stroke-opacity: 0 }
        ]]></style></defs>
        <circle id="tyre" class="wheel" cx="50" cy="50" r="40"/>
        <circle id="hub" class="wheel" cx="50" cy="50" r="5" style="fill: #000"/>
        <rect id="ghost" class="clear" width="10" height="10"/>
        <rect id="gone" class="hidden" width="10" height="10"/></svg>)";
    Document d;
    const IoResult r = readSvg(svg, d, quiet());
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const auto styleNamed = [&](const char* name) {
        const ArtHandle found = findNamed(d, name);
        EXPECT_TRUE(found) << name;
        ai::PathStyle ps;
        d.pathStyle(found, &ps);
        return ps;
    };
    const ai::PathStyle tyre = styleNamed("tyre");
    EXPECT_EQ(tyre.fill, (ai::Colour{ai::ColourKind::RGB, {0, 0, 1, 0}}));
    EXPECT_EQ(tyre.stroke, (ai::Colour{ai::ColourKind::RGB, {1, 0, 0, 0}}));
    EXPECT_EQ(styleNamed("hub").fill, (ai::Colour{ai::ColourKind::RGB, {0, 1, 0, 0}}));
    const ai::PathStyle ghost = styleNamed("ghost");
    EXPECT_FALSE(ghost.fillPaint);
    EXPECT_FALSE(ghost.strokePaint);
    // Colours with an alpha are drawn with it.
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("opaque")));
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("style sheets")));
    ASSERT_EQ(r.styling.sheets.size(), 1);
    EXPECT_TRUE(r.styling.sheets[0].text.contains(QStringLiteral(".wheel {")));
    EXPECT_EQ(r.styling.classes.size(), 4);
    // Through a save and a reopen the art keeps the styles the sheet gave it, alpha included.
    QTemporaryDir dir;
    ASSERT_TRUE(saveSvg(d, dir.filePath("styled.svg")).ok());
    Document reopened;
    ASSERT_TRUE(openInto(dir.filePath("styled.svg"), reopened).ok());
    EXPECT_EQ(dumpDocument(reopened), dumpDocument(d));
    // The saved file still carries the sheet and the classes.
    QFile styled(dir.filePath("styled.svg"));
    ASSERT_TRUE(styled.open(QIODevice::ReadOnly));
    const QByteArray text = styled.readAll();
    EXPECT_TRUE(text.contains(".wheel {") && text.contains("class=\"wheel\""));
    const auto tyreBody =
        std::static_pointer_cast<const PathBody>(reopened.artBody(findNamed(reopened, "tyre")));
    ASSERT_TRUE(tyreBody);
    EXPECT_DOUBLE_EQ(tyreBody->strokeOpacity(), 0.5);
}
