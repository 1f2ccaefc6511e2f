// A kind of art that only this file knows: a square marker given by its centre and size. Adding
// it takes one row per layer (the document's kinds, the drawers, the SVG writers, the dumps),
// all made here; the host's own files know nothing of it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "document/document.h"
#include "document/hit_probe.h"
#include "io/renderer.h"
#include "io/svg_art_writer.h"
#include "io/svg_writer.h"
#include "script/dump.h"

using namespace rvhost;

namespace {

// Defines a square art kind and takes it through the host from creation to dump. ToyBody holds the
// geometry, and registerToy ties the type value to a factory, a drawer, an SVG writer and a
// dumper. The test registers first, because the document needs the factory to make the art. It
// then reads the same centre and size back through bounds, hit tests, a transform with restore, a
// rendered image, SVG text and JSON. Document coordinates grow upwards, so a rectangle's top is
// the larger v, while the SVG writer flips to y growing downwards.
constexpr auto kToyType = ai::ArtType(42);

class ToyBody : public ArtBody {
  public:
    ai::RealPoint centre{100, 100};
    double size = 20;

    ai::ArtType type() const override { return kToyType; }
    // Copies centre and size by value, so moving one body leaves the other as it was.
    std::unique_ptr<ArtBody> clone() const override { return std::make_unique<ToyBody>(*this); }
    // Fills the rectangle in the order left, top, right, bottom, with top above bottom. The
    // default centre (100, 100) and size 20 give {90, 110, 110, 90}. Returning true tells the
    // caller that the art has bounds.
    bool bounds(ai::RealRect* r) const override {
        *r = {centre.h - size / 2, centre.v + size / 2, centre.h + size / 2, centre.v - size / 2};
        return true;
    }
    // The square has no parts to find separately, so one entry covers the whole of the given
    // bounds.
    void indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const override {
        sink(bounds, kWholeIndexPart);
    }
    // Works from the bounds it is given, and the edges count as inside: with the default square, h
    // = 90 is a hit and h = 89.9 is not. A miss returns without offering anything to the probe.
    // The point reported is the centre, not the point probed.
    void hit(HitProbe& probe, uint32_t, const ai::RealRect& b) const override {
        const ai::RealPoint& p = probe.point();
        if (p.h < b.left || p.h > b.right || p.v < b.bottom || p.v > b.top)
            return;
        ai::HitData h;
        h.type = ai::kFillHitType;
        h.point = centre;
        probe.offer(HitProbe::kInside, 0, h);
    }
    // Maps the centre as a column vector through the matrix and leaves the size alone. With {1, 0,
    // 0, 1, 50, 50} the centre goes from (100, 100) to (150, 150).
    void transform(const TransformRequest& r) override {
        const ai::RealMatrix& m = r.matrix;
        // Both new coordinates are worked out from the old centre before the assignment, so the v
        // formula does not see the new h.
        centre = {m.a * centre.h + m.c * centre.v + m.tx, m.b * centre.h + m.d * centre.v + m.ty};
    }
};

void registerToy() {
    registerArtKind(kToyType, [] { return std::unique_ptr<ArtBody>(new ToyBody); });
    registerArtDrawer(kToyType,
                      {[](const Document&, DrawnArt&) { return true; }, [](const ArtBody&) { return 0.0; },
                       [](QPainter& painter, const DrawnArt& art, const QRawFont&) {
                           // The cast is unchecked. It holds because the drawer is registered for
                           // kToyType, whose factory makes a ToyBody.
                           const auto& toy = static_cast<const ToyBody&>(*art.body);
                           painter.fillRect(QRectF(toy.centre.h - toy.size / 2,
                                                   toy.centre.v - toy.size / 2, toy.size, toy.size),
                                            Qt::red);
                       }});
    // Flips the centre first and then takes half the size off both coordinates, which gives the
    // corner with the smallest x and y, as an SVG rect wants. Flipping the lower left corner
    // instead would put the square one size too low.
    svg::registerSvgArtWriter(kToyType, [](svg::ArtWriter& w, ai::ArtHandle art) {
        const auto toy = std::static_pointer_cast<const ToyBody>(w.doc().artBody(art));
        const ai::RealPoint c = w.flip(toy->centre);
        w.xml().writeStartElement(QStringLiteral("rect"));
        w.writeCommon(art);
        // The cast to int keeps the attribute short: std::to_string of a double would write
        // 90.000000 where the test expects 90.
        w.attr("x", std::to_string(int(c.h - toy->size / 2)));
        w.attr("y", std::to_string(int(c.v - toy->size / 2)));
        w.attr("width", std::to_string(int(toy->size)));
        w.attr("height", std::to_string(int(toy->size)));
        w.xml().writeEndElement();
    });
    // The name given here becomes the "type" of the dumped object. The function adds just the
    // size, and the bounds the test reads come from the dump's common part.
    registerArtDumper(
        kToyType, {"toy", [](const Document& doc, ai::ArtHandle art, QJsonObject& out) {
                       const auto toy = std::static_pointer_cast<const ToyBody>(doc.artBody(art));
                       out["size"] = toy->size;
                   }});
}

TEST(ToyKind, IsBoundedHitTransformedUndoneDrawnWrittenAndDumped) {
    registerToy();
    Document doc;
    doc.setPageSize(200, 200);
    ai::ArtHandle toy;
    // The empty handle names no parent, and the art lands directly in the first layer, where the
    // dump finds it below.
    ASSERT_EQ(doc.newArt(kToyType, ai::PaintOrder::InsideOnTop, {}, &toy), ai::kNoErr);

    ai::RealRect b;
    bool has = false;
    ASSERT_EQ(doc.artBounds(toy, &b, &has), ai::kNoErr);
    EXPECT_TRUE(has);
    EXPECT_EQ(b.left, 90);
    EXPECT_EQ(b.top, 110);

    ai::HitData hit;
    ASSERT_EQ(doc.hitTest({95, 105}, ai::kAllHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.art, toy);
    // A miss is not an error: the call still returns kNoErr, and the hit flag tells the two apart.
    ASSERT_EQ(doc.hitTest({150, 150}, ai::kAllHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_FALSE(hit.hit);

    // Moved, then undone: the snapshot kept the body as it was.
    const auto before = doc.snapshot();
    ASSERT_EQ(doc.transformArt(toy, {1, 0, 0, 1, 50, 50}, 1, ai::kTransformObjects), ai::kNoErr);
    // The moved square spans 140 to 160 both ways, so (145, 155) is inside it now and outside it
    // once the snapshot is restored.
    ASSERT_EQ(doc.hitTest({145, 155}, ai::kAllHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_TRUE(hit.hit);
    doc.restore(*before);
    ASSERT_EQ(doc.hitTest({145, 155}, ai::kAllHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_FALSE(hit.hit);
    ASSERT_EQ(doc.hitTest({100, 100}, ai::kAllHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_EQ(hit.art, toy);

    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read from the image.
        QPainter painter(&image);
        painter.setTransform(pageTransform(doc, 1));
        renderDocument(painter, doc, pageArea(doc));
    }
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeSvg(doc, buffer, SvgFlavour::Plain).ok());
    // The match is exact, so it also shows that writeCommon puts no attribute before x for this
    // plain, unnamed art.
    EXPECT_TRUE(buffer.data().contains(R"(<rect x="90" y="90" width="20" height="20"/>)"))
        << buffer.data().constData();

    const QJsonObject dumped = dumpDocument(doc)["layers"][0]["art"][0].toObject();
    EXPECT_EQ(dumped["type"], "toy");
    EXPECT_EQ(dumped["size"], 20);
    EXPECT_EQ(dumped["bounds"], QJsonArray({90, 110, 110, 90}));
}

} // namespace
