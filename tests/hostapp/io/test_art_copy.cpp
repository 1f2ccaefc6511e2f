// Copies of art for the clipboard, Duplicate and exports of an area: a copy holds everything the
// original does (compound paths with their fill rule, groups, names, tags, texts), and the
// clipboard's SVG brings all of it back.
#include <gtest/gtest.h>

#include <QFile>

#include "doc_dump.h"
#include "document/kinds/text_body.h"
#include "io/art_copy.h"
#include "io/svg_fragment.h"
#include "io/svg_reader.h"

namespace {

using rvhost::ArtHandle;
using rvhost::Document;

// The fixture's compound paths and, on top, a group like a label: a tagged path and a text.
void fill(Document& doc) {
    QFile file(QStringLiteral(ROVAVU_SOURCE_DIR "/tests/hostapp/io/fixtures/fill_rules.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(rvhost::readSvg(file.readAll(), doc).ok());
    ArtHandle group, pole, text;
    ASSERT_EQ(doc.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, {}, &group), 0);
    doc.setArtName(group, "Label (ellipse)");
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &pole), 0);
    doc.setSegments(pole,
                    {{{10, 10}, {10, 10}, {10, 10}, true}, {{60, 40}, {60, 40}, {60, 40}, true}});
    doc.setTag(pole, "lab", "jj");
    ASSERT_EQ(doc.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal,
                               {60, 40}, &text),
              0);
    doc.setTextContents(text, "12");
}

TEST(ArtCopy, CopiesAndTheClipboardKeepEveryObject) {
    Document original;
    fill(original);
    const std::vector<ArtHandle> objects = rvhost::allObjects(original, false);
    ASSERT_EQ(objects.size(), 4u);

    Document copied;
    const QRectF page(0, 0, original.pageWidth(), original.pageHeight());
    ASSERT_EQ(rvhost::copyIntoPage(original, objects, page, copied), 0);
    EXPECT_EQ(dumpDocument(copied), dumpDocument(original));

    const QByteArray svg = rvhost::writeSvgFragment(original, objects);
    ASSERT_FALSE(svg.isEmpty());
    Document pasted;
    pasted.setPageSize(original.pageWidth(), original.pageHeight());
    ArtHandle into;
    pasted.layerArtGroup(pasted.currentLayer(), &into);
    const rvhost::FragmentRead read = rvhost::readSvgFragment(svg, pasted, into);
    ASSERT_TRUE(read.result.ok()) << read.result.message.toStdString();
    EXPECT_EQ(read.made.size(), objects.size());
    EXPECT_EQ(read.page, QSizeF(original.pageWidth(), original.pageHeight()));
    EXPECT_EQ(dumpDocument(pasted), dumpDocument(original));

    // Within one document a copy goes right above its original.
    ArtHandle twin;
    ASSERT_EQ(
        rvhost::copyArt(original, objects[3], original, ai::PaintOrder::Above, objects[3], &twin),
        0);
    ArtHandle above;
    original.priorSibling(objects[3], &above);
    EXPECT_EQ(above, twin);
}

// A copy of a text keeps its spans' classes and links, but not their ids, which name one
// element only.
TEST(ArtCopy, ACopiedTextsSpansLeaveTheirIdsBehind) {
    Document doc;
    ASSERT_TRUE(rvhost::readSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="40pt" viewBox="0 0 100 40"><text x="5" y="20">A <a id="l" href="#x"><tspan
        id="s" class="c">b</tspan></a></text></svg>)svg",
                                doc)
                    .ok());
    const std::vector<ArtHandle> objects = rvhost::allObjects(doc, false);
    ASSERT_EQ(objects.size(), 1u);
    ArtHandle twin;
    ASSERT_EQ(rvhost::copyArt(doc, objects[0], doc, ai::PaintOrder::Above, objects[0], &twin), 0);
    const auto text = std::dynamic_pointer_cast<const rvhost::TextBody>(doc.artBody(twin));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->runs.size(), 2u);
    const rvhost::TextRun& run = text->runs[1];
    ASSERT_EQ(run.spanAttributes.size(), 1u);
    EXPECT_EQ(run.spanAttributes[0].name, "class");
    ASSERT_EQ(run.link.size(), 1u);
    EXPECT_EQ(run.link[0].name, "href");
}

TEST(ArtCopy, BadClipboardDataChangesNothing) {
    Document doc;
    fill(doc);
    const std::string before = dumpDocument(doc);
    ArtHandle into;
    doc.layerArtGroup(doc.currentLayer(), &into);
    for (const char* data : {"", "<svg", "not svg at all", "<html><body/></html>"}) {
        const rvhost::FragmentRead read = rvhost::readSvgFragment(data, doc, into);
        EXPECT_TRUE(read.made.empty()) << data;
        EXPECT_EQ(dumpDocument(doc), before) << data;
    }
    EXPECT_TRUE(rvhost::writeSvgFragment(doc, {}).isEmpty());
    EXPECT_TRUE(rvhost::renderFragment(doc, {}, 144).isNull());
}

} // namespace
