// A <use> of art the file draws comes back as a <use> when saved, as long as the copy and its
// original are as read and draw alike; otherwise the copy is written as the art it is.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "doc_dump.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

namespace {

using namespace rvhost;

SvgReadOptions quiet() {
    SvgReadOptions o;
    o.printNotes = false;
    return o;
}

// The art named `name` that is no copy's part: its parent has no name (copies carry the names
// of what they copy, inside the <use>'s group).
ArtHandle named(const Document& doc, const std::string& name) {
    std::vector<ArtHandle> todo;
    for (int32_t i = 0; i < doc.layerCount(); ++i) {
        ArtHandle group;
        doc.layerArtGroup(doc.layerAt(i), &group);
        todo.push_back(group);
    }
    while (!todo.empty()) {
        const ArtHandle art = todo.back();
        todo.pop_back();
        std::string own, parents;
        doc.artName(art, &own);
        ArtHandle parent;
        doc.parent(art, &parent);
        doc.artName(parent, &parents);
        if (own == name && parents.empty())
            return art;
        ArtHandle child;
        for (doc.firstChild(art, &child); child; doc.nextSibling(child, &child))
            todo.push_back(child);
    }
    return {};
}

// The original r is used three times in its own context (one of them before it is drawn, one
// moved and turned), once where the fill it inherits differs, and once with a clip.
constexpr char kFile[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="200">
  <defs><clipPath id="c"><rect width="20" height="20"/></clipPath></defs>
  <g fill="green" transform="translate(10 10)">
    <use id="early" xlink:href="#r" y="100"/>
    <g id="r"><rect id="box" width="30" height="10"/><circle id="dot" cx="40" r="5"/></g>
    <use id="moved" xlink:href="#r" x="40" transform="rotate(10)"/>
    <use id="clipped" xlink:href="#r" y="40" clip-path="url(#c)"/>
  </g>
  <g fill="red"><use id="red" xlink:href="#r" y="150"/></g>
  <use id="again" xlink:href="#moved" y="30"/>
</svg>)svg";

// The dump with its numbers to ten digits: a reference places its copy by one matrix where the
// file placed it by two, which may change the last digit.
std::string rounded(const Document& doc) {
    const QString dump = QString::fromStdString(dumpDocument(doc));
    static const QRegularExpression number(QStringLiteral("-?[0-9]+\\.[0-9]+"));
    QString out;
    qsizetype at = 0;
    for (auto it = number.globalMatch(dump); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += dump.mid(at, m.capturedStart() - at);
        out += QString::number(m.captured().toDouble(), 'g', 10);
        at = m.capturedEnd();
    }
    return (out + dump.mid(at)).toStdString();
}

int uses(const QByteArray& saved) {
    return int(saved.count("<use "));
}

TEST(SvgUse, UnchangedCopiesAreWrittenBackAsReferences) {
    Document d;
    ASSERT_TRUE(readSvg(kFile, d, quiet()).ok());
    const QByteArray saved = svgOf(d);
    // early, moved; again is read in another context (the root's fill) and stays a copy, as do
    // red (its fill) and clipped (its clip is in the reference's space).
    EXPECT_EQ(uses(saved), 2) << saved.constData();
    EXPECT_TRUE(saved.contains("xlink:href=\"#r\"")) << saved.constData();
    Document reopened;
    ASSERT_TRUE(readSvg(saved, reopened, quiet()).ok());
    EXPECT_EQ(rounded(reopened), rounded(d));
    // Saved again, the file stays as it was.
    EXPECT_EQ(svgOf(reopened), saved);
}

TEST(SvgUse, ACopyOrOriginalChangedIsWrittenAsItNowIs) {
    const ai::RealMatrix shift{1, 0, 0, 1, 5, 0};
    const struct {
        const char* what;
        std::function<void(Document&)> change;
        int uses;
    } cases[] = {
        {"nothing", [](Document&) {}, 2},
        {"a part of a copy moved",
         [&](Document& d) {
             ArtHandle group = named(d, "moved"), part;
             d.firstChild(group, &part);
             d.transformArt(part, shift, 1, 1);
         },
         1},
        {"a copy hidden", [](Document& d) { d.setArtAttributes(named(d, "early"), 2, 2); }, 2},
        {"the original moved", [&](Document& d) { d.transformArt(named(d, "r"), shift, 1, 1); }, 0},
        {"a part of the original deleted",
         [](Document& d) {
             ArtHandle dot;
             d.firstChild(named(d, "r"), &dot);
             ASSERT_EQ(d.disposeArt(dot), ai::kNoErr);
         },
         0},
        {"the original deleted", [](Document& d) { d.disposeArt(named(d, "r")); }, 0},
    };
    for (const auto& c : cases) {
        Document d;
        ASSERT_TRUE(readSvg(kFile, d, quiet()).ok());
        c.change(d);
        const QByteArray saved = svgOf(d);
        EXPECT_EQ(uses(saved), c.uses) << c.what << "\n" << saved.constData();
        Document reopened;
        ASSERT_TRUE(readSvg(saved, reopened, quiet()).ok()) << c.what;
        EXPECT_EQ(rounded(reopened), rounded(d)) << c.what;
    }
}

TEST(SvgUse, UndoingAChangeBringsTheReferenceBack) {
    Document d;
    ASSERT_TRUE(readSvg(kFile, d, quiet()).ok());
    const QByteArray before = svgOf(d);
    const auto snapshot = d.snapshot();
    d.transformArt(named(d, "r"), {2, 0, 0, 2, 0, 0}, 1, 1);
    ASSERT_EQ(uses(svgOf(d)), 0);
    d.restore(*snapshot);
    EXPECT_EQ(svgOf(d), before);
}

} // namespace

namespace {

// A symbol drawn in its viewport three times: twice where nothing passes a style on to it, once
// inside a group that gives it a stroke.
constexpr char kSymbols[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="200">
  <defs><symbol id="s" viewBox="0 0 10 10"><circle cx="5" cy="5" r="6" fill="teal"/></symbol></defs>
  <g transform="translate(10 10)">
    <use id="plain" xlink:href="#s" x="10" y="20" width="50" height="50"/>
    <use id="turned" xlink:href="#s" x="100" y="20" width="30" height="60" transform="rotate(15)"/>
  </g>
  <g stroke="red"><use id="stroked" xlink:href="#s" y="140" width="40" height="40"/></g>
</svg>)svg";

TEST(SvgUse, ASymbolsReferenceStaysAReference) {
    Document d;
    ASSERT_TRUE(readSvg(kSymbols, d, quiet()).ok());
    const QByteArray saved = svgOf(d);
    EXPECT_EQ(uses(saved), 2) << saved.constData();
    EXPECT_TRUE(saved.contains("<symbol id=\"s\"")) << saved.constData();
    // The viewport clip a reference makes itself is not written: only the stroked copy's is.
    EXPECT_EQ(saved.count("<clipPath"), 1) << saved.constData();
    Document reopened;
    ASSERT_TRUE(readSvg(saved, reopened, quiet()).ok());
    EXPECT_EQ(rounded(reopened), rounded(d));
    // A part of a copy moved: that copy is written as it now is, its clip with it.
    ArtHandle part;
    d.firstChild(named(d, "turned"), &part);
    ASSERT_EQ(d.transformArt(part, {1, 0, 0, 1, 3, 0}, 1, 1), ai::kNoErr);
    const QByteArray changed = svgOf(d);
    EXPECT_EQ(uses(changed), 1);
    EXPECT_EQ(changed.count("<clipPath"), 2);
}

} // namespace
