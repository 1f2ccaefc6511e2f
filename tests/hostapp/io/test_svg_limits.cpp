// What the writer saves, the reader opens: the nesting, the number of objects and elements and
// the file size are refused by the save, with the reason, when the reader would refuse the file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "io/export.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

using namespace rvhost;

namespace {

ArtHandle rootGroup(Document& d) {
    ArtHandle root;
    d.layerArtGroup(d.layerAt(0), &root);
    return root;
}

void addPath(Document& d, ArtHandle group) {
    ArtHandle p;
    ASSERT_EQ(d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &p), ai::kNoErr);
    d.setSegments(p, {ai::PathSegment{{1, 2}, {1, 2}, {1, 2}, true},
                      ai::PathSegment{{30, 40}, {30, 40}, {30, 40}, true}});
}

void addText(Document& d, ArtHandle group, const std::string& contents) {
    ArtHandle t;
    ASSERT_EQ(d.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal,
                             {10, 10}, &t),
              ai::kNoErr);
    d.setTextContents(t, contents);
}

// Groups nested `groups` deep in the layer, a path or a text of two lines (written with one
// more element inside) in the innermost.
void buildNested(Document& d, int groups, bool text) {
    ASSERT_EQ(newDocument(d), ai::kNoErr);
    ArtHandle group = rootGroup(d);
    for (int i = 0; i < groups; ++i) {
        ArtHandle inner;
        ASSERT_EQ(d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, group, &inner),
                  ai::kNoErr);
        group = inner;
    }
    if (text)
        addText(d, group, "two\rlines");
    else
        addPath(d, group);
}

SvgReadOptions quiet() {
    SvgReadOptions o;
    o.printNotes = false;
    return o;
}

struct NestingCase {
    int groups;
    bool text;
    bool saves; // the file holds the root, the layer, the groups and the leaf: 256 at most
};

TEST(SvgLimits, ANestedDocumentThatSavesAlsoOpens) {
    const NestingCase cases[] = {
        {1, false, true},  {253, false, true}, {254, false, false},
        {252, true, true}, {253, true, false}, {1000, false, false},
    };
    QTemporaryDir dir;
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + (c.text ? " around a text" : " around a path"));
        Document d;
        buildNested(d, c.groups, c.text);
        const QString file =
            dir.filePath(QStringLiteral("nested%1%2.svg").arg(c.groups).arg(c.text ? "text" : ""));
        const IoResult saved = saveSvg(d, file);
        EXPECT_EQ(saved.ok(), c.saves) << saved.message.toStdString();
        if (!saved.ok()) {
            EXPECT_TRUE(saved.message.contains(QLatin1String("nested")))
                << saved.message.toStdString();
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        Document back;
        const IoResult opened = openSvg(file, back, quiet());
        EXPECT_TRUE(opened.ok()) << opened.message.toStdString();
    }
}

// The art and element counts and the file size, with small limits that keep the test quick:
// a document one over a limit is refused by the writer, one at the limit reads back.
TEST(SvgLimits, CountsAndSizeThatTheWriterTakesTheReaderTakes) {
    struct Case {
        const char* what;
        int paths;
        int textLines;
        svg::WriteLimits limits;
        const char* refusal;  // null when it writes
        int keptElements = 0; // elements the first path kept from its file
    };
    svg::WriteLimits art;
    art.maxArt = 40;
    svg::WriteLimits elements;
    elements.maxElements = 40;
    svg::WriteLimits size;
    size.maxFileSize = 8192;
    const Case cases[] = {
        {"art at the limit", 40, 0, art, nullptr},
        {"art over the limit", 41, 0, art, "more than 40 objects"},
        {"text lines over the element limit", 1, 40, elements, "more than 40 elements"},
        {"kept markup at the element limit", 1, 0, elements, nullptr, 37},
        {"kept markup over the element limit", 1, 0, elements, "more than 40 elements", 38},
        {"a small file", 2, 0, size, nullptr},
        {"a file over the size limit", 200, 0, size, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d;
        ASSERT_EQ(newDocument(d), ai::kNoErr);
        for (int i = 0; i < c.paths; ++i)
            addPath(d, rootGroup(d));
        if (c.keptElements > 0) {
            auto kept = std::make_shared<KeptMarkup>();
            KeptNode desc;
            desc.uri = "http://www.w3.org/2000/svg";
            desc.name = "desc";
            for (int i = 0; i < c.keptElements; ++i)
                kept->children.push_back({0, desc});
            ArtProps props;
            props.kept = kept;
            ArtHandle first;
            d.firstChild(rootGroup(d), &first);
            ASSERT_EQ(d.setArtProps(first, props), ai::kNoErr);
        }
        if (c.textLines > 0)
            addText(d, rootGroup(d), std::string(size_t(c.textLines - 1), '\r'));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const IoResult written = writeSvg(d, buffer, SvgFlavour::Native, c.limits);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(written.ok());
            EXPECT_TRUE(written.message.contains(QLatin1String(c.refusal)))
                << written.message.toStdString();
            EXPECT_LE(buffer.size(), c.limits.maxFileSize);
            continue;
        }
        ASSERT_TRUE(written.ok()) << written.message.toStdString();
        SvgReadOptions o = quiet();
        o.maxArt = c.limits.maxArt;
        o.maxFileSize = c.limits.maxFileSize;
        Document back;
        const IoResult read = readSvg(buffer.data(), back, o);
        EXPECT_TRUE(read.ok()) << read.message.toStdString();
    }
}

// The limit counts objects: the root and the layers are no objects.
TEST(SvgLimits, AFileOfExactlyTheMostObjectsOpens) {
    auto file = [](int paths) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">";
        for (int i = 0; i < paths; ++i)
            svg += "<path d=\"M0 0L1 1\"/>";
        return svg + "</svg>";
    };
    SvgReadOptions o = quiet();
    o.maxArt = 1000;
    Document d;
    EXPECT_TRUE(readSvg(file(1000), d, o).ok());
    const IoResult over = readSvg(file(1001), d, o);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.message.contains(QLatin1String("more than 1000 objects")))
        << over.message.toStdString();
}

} // namespace
