// The suites on the document, called as the plug-in calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "document/document.h"
#include "host/suites.h"
#include "suites/doc/document_suites.h"

using rvhost::Document;
using rvhost::DocumentSuites;

namespace {

// Gives each test a new document with its suites, and finds a suite by name and version in the
// table of entries. The tests then work through the suite pointers and handles, as a plug-in
// would, without touching the document directly.
class SuitesTest : public ::testing::Test {
  protected:
    // The cast is justified by name and version both matching. ADD_FAILURE is used because a fatal
    // assertion needs a function returning void; the null result only satisfies the return type.
    template <typename S> S* suite() {
        for (const DocumentSuites::Entry& e : entries)
            if (std::strcmp(e.name, S::kName) == 0 && e.version == S::kVersion)
                return static_cast<S*>(e.suite);
        ADD_FAILURE() << "missing suite " << S::kName;
        return nullptr;
    }
    // Declaration order matters: suites is built on doc, and entries is read from suites.
    Document doc;
    DocumentSuites suites{doc};
    std::vector<DocumentSuites::Entry> entries = suites.entries();
};

} // namespace

TEST_F(SuitesTest, EverySuiteIsOffered) {
    // The count and the thirteen lookups work together: a lookup reports a missing suite, and the
    // count reports an extra one.
    EXPECT_EQ(entries.size(), 13u);
    suite<ai::ArtSuite>();
    suite<ai::PathSuite>();
    suite<ai::PathStyleSuite>();
    suite<ai::LayerSuite>();
    suite<ai::TagSuite>();
    suite<ai::UnicodeStringSuite>();
    suite<ai::TextFrameSuite>();
    suite<ai::TextRangeSuite>();
    suite<ai::FontSuite>();
    suite<ai::RealMathSuite>();
    suite<ai::RealBezierSuite>();
    suite<ai::TransformArtSuite>();
    suite<ai::HitTestSuite>();
}

TEST_F(SuitesTest, LabelStructureThroughTheSuites) {
    auto* art = suite<ai::ArtSuite>();
    auto* path = suite<ai::PathSuite>();
    auto* tags = suite<ai::TagSuite>();
    auto* hit = suite<ai::HitTestSuite>();
    ai::ArtHandle label, arrows, poles, pole;
    // The empty handle means that no art is given to place the group in; the next two groups are
    // put inside this one.
    ASSERT_EQ(art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, {}, &label), ai::kNoErr);
    ASSERT_EQ(art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, label, &arrows),
              ai::kNoErr);
    ASSERT_EQ(art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, label, &poles),
              ai::kNoErr);
    // Children are listed from the top down, and InsideOnTop puts new art above its siblings, so
    // poles, made last, comes first.
    ai::ArtHandle first, next;
    art->GetArtFirstChild(label, &first);
    art->GetArtSibling(first, &next);
    EXPECT_EQ(first, poles);
    EXPECT_EQ(next, arrows);

    ASSERT_EQ(art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, poles, &pole),
              ai::kNoErr);
    ASSERT_EQ(path->SetPathSegmentCount(pole, 3), ai::kNoErr);
    // The three points of each segment coincide, so both pieces are straight lines: (0,0) to
    // (50,50), then (50,50) to (80,50).
    ai::PathSegment segs[3] = {{{0, 0}, {0, 0}, {0, 0}, true},
                               {{50, 50}, {50, 50}, {50, 50}, true},
                               {{80, 50}, {80, 50}, {80, 50}, true}};
    ASSERT_EQ(path->SetPathSegments(pole, 0, 3, segs), ai::kNoErr);
    ASSERT_EQ(tags->SetTag(pole, "lab", ai::TagSuite::kStringType, "jj"), ai::kNoErr);
    std::string v;
    EXPECT_EQ(tags->GetTag(pole, "lab", ai::TagSuite::kStringType, &v), ai::kNoErr);
    // A null value pointer is accepted when asking whether a tag exists; the code returned gives
    // the answer.
    EXPECT_NE(tags->GetTag(pole, "FlEl", ai::TagSuite::kStringType, nullptr), ai::kNoErr);
    EXPECT_EQ(tags->GetTag(pole, "lab", "integer", &v), ai::kWrongTypeErr);

    ai::HitData h;
    // The point lies 1 above the line from (50,50) to (80,50), well within the tolerance of 8.
    ASSERT_EQ(hit->HitTest({65, 51}, ai::kAllNoFillHitRequest, 8, &h), ai::kNoErr);
    EXPECT_TRUE(h.hit);
    EXPECT_EQ(h.art, pole);
    EXPECT_EQ(h.type, ai::kSegmentHitType);
    // Hit segments count from 1, so 2 is the piece between the second and third anchors.
    EXPECT_EQ(h.segment, 2);
    ai::Bezier b;
    // GetPathBezier counts from 0, so the hit number is lowered by one: curve 1 runs from segs[1]
    // to segs[2].
    ASSERT_EQ(path->GetPathBezier(pole, static_cast<int16_t>(h.segment - 1), &b), ai::kNoErr);
    EXPECT_EQ(b.p0, segs[1].p);
    EXPECT_EQ(b.p3, segs[2].p);

    // The hover's self-exclusion: locking the art hit lets a second test find only other art.
    art->SetArtUserAttr(pole, ai::kArtLocked, ai::kArtLocked);
    hit->HitTest({65, 51}, ai::kAllNoFillHitRequest, 1, &h);
    EXPECT_FALSE(h.hit);
    // The first flag argument selects which attributes change and the second gives their values,
    // so 0 here unlocks the path.
    art->SetArtUserAttr(pole, ai::kArtLocked, 0);

    // Starts at 99 so that the 0 below must have been written by the call.
    uint32_t attr = 99;
    art->GetArtUserAttr(pole, ai::kArtHidden, &attr);
    EXPECT_EQ(attr, 0u);
    ASSERT_EQ(art->DisposeArt(label), ai::kNoErr);
    // Disposing of the label takes its descendants along: pole sat two levels down, and its handle
    // is now refused.
    EXPECT_FALSE(art->ValidArt(pole, true));
    int16_t count;
    EXPECT_EQ(path->GetPathSegmentCount(pole, &count), ai::kBadArtErr);
    // A test that finds nothing still succeeds; the miss shows in h.hit, not in the code returned.
    EXPECT_EQ(hit->HitTest({65, 51}, 11, 8, &h), ai::kNoErr);
    EXPECT_FALSE(h.hit);
}

TEST_F(SuitesTest, LayerRuleByTitle) {
    auto* layers = suite<ai::LayerSuite>();
    auto* unicode = suite<ai::UnicodeStringSuite>();
    ai::LayerHandle current, made;
    layers->GetCurrentLayer(&current);
    ASSERT_EQ(layers->InsertLayer(current, ai::PaintOrder::Above, &made), ai::kNoErr);
    layers->SetLayerTitle(made, "Rovavu");
    int32_t n = 0;
    layers->CountLayers(&n);
    // A new document already has one layer, so one insertion makes two.
    ASSERT_EQ(n, 2);
    ai::LayerHandle top;
    // Layers are numbered from the top, so the one inserted above the current layer is number 0.
    layers->GetNthLayer(0, &top);
    EXPECT_EQ(top, made);
    std::string title;
    layers->GetLayerTitle(top, &title);
    // Starts at 1, so an equal result has to be written by the call.
    int32_t cmp = 1;
    unicode->Compare(title, "Rovavu", &cmp);
    EXPECT_EQ(cmp, 0);
    unicode->Compare("Rovavu", "rovavu", &cmp);
    EXPECT_NE(cmp, 0);
    // A string that is a prefix of the other sorts before it.
    unicode->Compare("Ab", "Abc", &cmp);
    EXPECT_LT(cmp, 0);
    ai::LayerHandle none;
    // With two layers the valid numbers are 0 and 1.
    EXPECT_NE(layers->GetNthLayer(2, &none), ai::kNoErr);
}

TEST_F(SuitesTest, TextFilledAsTheLabelTextIs) {
    auto* frames = suite<ai::TextFrameSuite>();
    auto* ranges = suite<ai::TextRangeSuite>();
    auto* fonts = suite<ai::FontSuite>();
    auto* art = suite<ai::ArtSuite>();
    auto* transform = suite<ai::TransformArtSuite>();
    ai::ArtHandle text;
    ASSERT_EQ(frames->NewPointText(ai::PaintOrder::InsideOnTop, {}, ai::TextOrientation::Horizontal,
                                   {0, 0}, &text),
              ai::kNoErr);
    ai::TextRange range;
    ASSERT_EQ(frames->GetTextRange(text, &range), ai::kNoErr);
    // The frame is emptied before its features are set, so the inserted text has to take its style
    // from an empty range.
    ASSERT_EQ(ranges->RemoveText(range), ai::kNoErr);
    ai::FontHandle font;
    ASSERT_EQ(fonts->IndexFontList(0, &font), ai::kNoErr);
    // Features are optional fields; those left unset aren't part of the request.
    ai::CharFeatures chars;
    chars.fontSize = 12;
    chars.baselineShift = -4;
    chars.tracking = 0;
    chars.font = font;
    chars.fillColour = ai::Colour{ai::ColourKind::RGB, {1, 0, 0, 0}};
    ASSERT_EQ(ranges->SetLocalCharFeatures(range, chars), ai::kNoErr);
    ai::ParaFeatures para;
    para.justification = ai::Justification::Centre;
    ASSERT_EQ(ranges->SetLocalParaFeatures(range, para), ai::kNoErr);
    // Mac OS Roman bytes: 0x8E is é.
    ASSERT_EQ(ranges->InsertAfter(range, "Caf\x8E"), ai::kNoErr);
    std::string utf8;
    // Fetched again because the earlier copy describes the range from before the insertion.
    frames->GetTextRange(text, &range);
    ranges->GetContents(range, &utf8);
    EXPECT_EQ(utf8, "Caf\xC3\xA9");
    // The range counts characters: é is two bytes in UTF-8, so the string has five bytes but the
    // range ends at 4.
    EXPECT_EQ(range.end, 4);

    ai::CharFeatures back;
    // Reads the style back from the inserted text, which shows that the features set on the empty
    // range carried over to it.
    ranges->GetCharFeatures(range, &back);
    EXPECT_EQ(back.fontSize, 12);
    ASSERT_TRUE(back.font.has_value());
    EXPECT_EQ(*back.font, font);
    std::string name;
    fonts->GetFullFontName(font, &name);
    // Starts at -2, which is neither the index expected for a known name nor the -1 for an unknown
    // one.
    int32_t index = -2;
    fonts->FindFontIndex(name, &index);
    EXPECT_EQ(index, 0);
    fonts->FindFontIndex("No Such Face", &index);
    EXPECT_EQ(index, -1);
    chars = {};
    // This handle names no font in the list, so the call fails with a handle error instead of
    // setting a style.
    chars.font = ai::FontHandle{100000, 1};
    EXPECT_EQ(ranges->SetLocalCharFeatures(range, chars), ai::kBadHandleErr);

    // Centred on the anchor; moved with the transformation, which moves its anchor.
    ai::RealRect r;
    art->GetArtBounds(text, &r);
    // The check uses the middle of the bounds, so it holds whatever the font's widths are.
    EXPECT_NEAR((r.left + r.right) / 2, 0, 1e-9);
    // The first four numbers are the identity, so this moves by (40, 10) without scaling or
    // turning.
    ai::RealMatrix m{1, 0, 0, 1, 40, 10};
    ASSERT_EQ(transform->TransformArt(text, m, 1, ai::kTransformObjects), ai::kNoErr);
    ai::RealPoint anchor;
    frames->GetPointTextAnchor(text, &anchor);
    EXPECT_EQ(anchor, (ai::RealPoint{40, 10}));
}

TEST_F(SuitesTest, RealMathAndBezier) {
    auto* m = suite<ai::RealMathSuite>();
    auto* bz = suite<ai::RealBezierSuite>();
    EXPECT_DOUBLE_EQ(m->PointDistance({0, 0}, {3, 4}), 5);
    // The angle is in radians, measured from the horizontal axis, going from the first point to
    // the second.
    EXPECT_DOUBLE_EQ(m->PointAngle({0, 0}, {0, 1}), std::numbers::pi / 2);
    // Halves round away from zero: 7.5 / 5 is 1.5, which becomes 2 and gives 10, and the negative
    // value mirrors it.
    EXPECT_DOUBLE_EQ(m->RoundToMultiple(7.5, 5), 10);
    EXPECT_DOUBLE_EQ(m->RoundToMultiple(-7.5, 5), -10);
    EXPECT_DOUBLE_EQ(m->RadianToDegree(m->DegreeToRadian(33)), 33);
    ai::RealPoint p = m->PointLengthAngle(2, std::numbers::pi);
    // Compared with a tolerance because pi isn't exact in a double.
    EXPECT_NEAR(p.h, -2, 1e-12);

    // Concatenation applies the existing matrix first: translate then rotate by 90 degrees.
    ai::RealMatrix mat;
    m->MatrixSetTranslate(&mat, 10, 0);
    m->MatrixConcatRotate(&mat, std::numbers::pi / 2);
    // (1, 0) moves to (11, 0) and then turns to (0, 11). In the other order it would end at (10,
    // 1).
    ai::RealPoint q = m->MatrixTransformPoint(mat, {1, 0});
    EXPECT_NEAR(q.h, 0, 1e-12);
    EXPECT_NEAR(q.v, 11, 1e-12);
    // MatrixSetScale replaces the old matrix rather than adding to it: (1, 1) scales to (2, 3) and
    // then moves to (3, 4).
    m->MatrixSetScale(&mat, 2, 3);
    m->MatrixConcatTranslate(&mat, 1, 1);
    q = m->MatrixTransformPoint(mat, {1, 1});
    EXPECT_EQ(q, (ai::RealPoint{3, 4}));

    ai::Bezier b{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    // At 0.5 the weights are 1, 3, 3 and 1 over 8: h is (300 + 100) / 8 = 50 and v is (300 + 300)
    // / 8 = 75.
    EXPECT_EQ(bz->PointOnBezier(b, 0.5), (ai::RealPoint{50, 75}));
    ai::Bezier before, after;
    bz->DivideBezier(b, 0.5, &before, &after);
    EXPECT_EQ(before.p0, b.p0);
    EXPECT_EQ(before.p3, (ai::RealPoint{50, 75}));
    EXPECT_EQ(after.p0, before.p3);
    EXPECT_EQ(after.p3, b.p3);
    // The second half covers 0.5 to 1 of the curve, so its middle is the whole curve's point at
    // 0.75.
    EXPECT_EQ(bz->PointOnBezier(after, 0.5), bz->PointOnBezier(b, 0.75));
}

TEST_F(SuitesTest, BadArgumentsAnswerCodes) {
    auto* art = suite<ai::ArtSuite>();
    auto* path = suite<ai::PathSuite>();
    auto* tags = suite<ai::TagSuite>();
    auto* ranges = suite<ai::TextRangeSuite>();
    auto* hit = suite<ai::HitTestSuite>();
    ai::ArtHandle p, group;
    art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &p);
    art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, {}, &group);
    path->SetPathSegmentCount(p, 2);
    // Far enough out that the 1e300 scaling below takes it to 1e310, beyond the largest double.
    ai::PathSegment far{{1e10, 0}, {1e10, 0}, {1e10, 0}, true};
    path->SetPathSegments(p, 1, 1, &far);
    auto* transform = suite<ai::TransformArtSuite>();
    ai::PathSegment seg[3];
    ai::Bezier b;
    ai::HitData h;
    std::string s;
    const ai::PathSegment nan{{std::nan(""), 0}, {}, {}, true};
    // The calls run in order while the table is being built, before any result is compared, so the
    // cases share the two-segment path p. The text names the case when a comparison fails.
    struct Case {
        const char* what;
        ai::Err got, expected;
    } cases[] = {
        {"read past the end", path->GetPathSegments(p, 1, 2, seg), ai::kBadParameterErr},
        {"negative first", path->GetPathSegments(p, -1, 1, seg), ai::kBadParameterErr},
        {"not finite", path->SetPathSegments(p, 0, 1, &nan), ai::kBadParameterErr},
        {"curve of an open path's last anchor", path->GetPathBezier(p, 1, &b),
         ai::kBadParameterErr},
        {"segments of a group", path->SetPathSegmentCount(group, 2), ai::kBadParameterErr},
        {"negative count", path->SetPathSegmentCount(p, -1), ai::kBadParameterErr},
        {"tag of another type", tags->SetTag(p, "n", "integer", "1"), ai::kBadParameterErr},
        {"null tag name", tags->GetTag(p, nullptr, nullptr, &s), ai::kBadParameterErr},
        {"text range of a path", ranges->GetContents({p, 0, 1}, &s), ai::kBadParameterErr},
        {"stale text", ranges->InsertAfter({ai::ArtHandle{p.index, p.generation + 7}, 0, 0}, "x"),
         ai::kBadArtErr},
        {"negative tolerance", hit->HitTest({0, 0}, 11, -1, &h), ai::kBadParameterErr},
        {"null hit data", hit->HitTest({0, 0}, 11, 1, nullptr), ai::kBadParameterErr},
        {"null out", art->GetArtType(p, nullptr), ai::kBadParameterErr},
        {"transformed out of the numbers",
         transform->TransformArt(p, {1e300, 0, 0, 1, 0, 0}, 1, ai::kTransformObjects),
         ai::kBadParameterErr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // Writing past the end grows the path.
    ai::PathSegment three[3] = {};
    // Starting at 1 with three segments needs four places, so the path grows from 2 to 4.
    EXPECT_EQ(path->SetPathSegments(p, 1, 3, three), ai::kNoErr);
    int16_t count = 0;
    path->GetPathSegmentCount(p, &count);
    EXPECT_EQ(count, 4);
    // The refused transformation moved nothing.
    path->GetPathSegments(p, 0, 1, seg);
    EXPECT_EQ(seg[0].p.h, 0);
}
