// Point texts: contents, styles, typographic bounds in points, and the font list.
#include <QString>
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/fonts.h"

using namespace rvtest;
using rvhost::CharStyle;
using rvhost::Document;

namespace {
ai::ArtHandle newText(Document& doc, ai::RealPoint anchor, const std::string& contents,
                      double size = 12) {
    ai::ArtHandle t;
    EXPECT_EQ(doc.newPointText(ai::PaintOrder::InsideOnTop, {}, ai::TextOrientation::Horizontal,
                               anchor, &t),
              ai::kNoErr);
    CharStyle style;
    style.font = "DejaVu Sans";
    style.size = size;
    EXPECT_EQ(doc.setCharStyle(t, style), ai::kNoErr);
    EXPECT_EQ(doc.setTextContents(t, contents), ai::kNoErr);
    return t;
}
} // namespace

TEST(Fonts, OneEntryPerFaceDefaultSansFirst) {
    const rvhost::FontCatalog& fonts = rvhost::FontCatalog::instance();
    ASSERT_GT(fonts.count(), 1);
    // fontconfig maps sans-serif to DejaVu Sans where only the DejaVu fonts are installed.
    EXPECT_EQ(fonts.face(0)->family, "DejaVu Sans");
    EXPECT_EQ(fonts.face(0)->fullName, "DejaVu Sans");
    EXPECT_GE(fonts.find("DejaVu Sans Bold"), 1);
    EXPECT_EQ(fonts.find("No Such Face"), -1);
    EXPECT_EQ(fonts.face(fonts.count()), nullptr);
    for (int32_t i = 0; i < fonts.count(); ++i)
        EXPECT_EQ(fonts.find(fonts.face(i)->fullName), i);

    // The default family's other faces by name, then every other face by name; a family that
    // two foundries offer is listed once, without the foundry.
    const auto name = [&](int32_t i) { return QString::fromStdString(fonts.face(i)->fullName); };
    for (int32_t i = 1; i + 1 < fonts.count(); ++i) {
        EXPECT_FALSE(name(i).contains(QLatin1String(" ["))) << name(i).toStdString();
        const bool bothDefault = fonts.face(i)->family == fonts.face(0)->family &&
                                 fonts.face(i + 1)->family == fonts.face(0)->family;
        const bool bothOthers = fonts.face(i)->family != fonts.face(0)->family;
        if (bothDefault || bothOthers) {
            EXPECT_LE(QString::compare(name(i), name(i + 1), Qt::CaseInsensitive), 0)
                << name(i).toStdString() << " before " << name(i + 1).toStdString();
        }
    }
}

TEST(Text, BoundsAreTypographicInPointsWhateverTheScreen) {
    Document doc;
    ai::ArtHandle t = newText(doc, {100, 200}, "Hello");
    ai::RealRect r;
    ASSERT_EQ(doc.artBounds(t, &r), ai::kNoErr);
    // DejaVu Sans: "Hello" advances 2.535 em, ascent 0.928 em, descent 0.236 em; at 12 pt that is
    // 30.4 x 14.0 points (a 96-dpi screen would give a third more).
    EXPECT_NEAR(r.right - r.left, 30.4, 0.3);
    EXPECT_NEAR(r.top - r.bottom, 13.97, 0.1);
    EXPECT_DOUBLE_EQ(r.left, 100);
    EXPECT_NEAR(r.top, 200 + 11.14, 0.05);

    // Doubling the size doubles the bounds (advances are measured to 1/64 point).
    ai::ArtHandle big = newText(doc, {0, 0}, "Hello", 24);
    ai::RealRect rb;
    doc.artBounds(big, &rb);
    EXPECT_NEAR(rb.right - rb.left, 2 * (r.right - r.left), 0.1);

    // Centred on the anchor, dropped by the baseline shift.
    rvhost::ParaStyle para;
    para.justification = ai::Justification::Centre;
    doc.setParaStyle(t, para);
    CharStyle style;
    doc.charStyle(t, &style);
    style.baselineShift = -4;
    doc.setCharStyle(t, style);
    ai::RealRect c;
    doc.artBounds(t, &c);
    EXPECT_NEAR((c.left + c.right) / 2, 100, 1e-9);
    EXPECT_NEAR(c.top, r.top - 4, 1e-9);
    EXPECT_NEAR(c.bottom, r.bottom - 4, 1e-9);
}

TEST(Text, EmptyTextHasAZeroBoxAtTheAnchor) {
    Document doc;
    ai::ArtHandle t = newText(doc, {10, 20}, "");
    ai::RealRect r;
    bool has = false;
    doc.artBounds(t, &r, &has);
    EXPECT_TRUE(has);
    EXPECT_EQ(r, (ai::RealRect{10, 20, 10, 20}));
}

TEST(Text, ContentsEditByCharacters) {
    Document doc;
    ai::ArtHandle t = newText(doc, {0, 0}, "Aé€b");
    int32_t n = 0;
    doc.textLength(t, &n);
    EXPECT_EQ(n, 4);
    doc.removeText(t, 1, 3);
    doc.insertText(t, 1, "xy");
    std::string s;
    doc.textContents(t, &s);
    EXPECT_EQ(s, "Axyb");
    doc.removeText(t, -5, 100);
    doc.textContents(t, &s);
    EXPECT_EQ(s, "");
    // Malformed UTF-8 becomes replacement characters instead of corrupting the contents.
    doc.setTextContents(t, std::string("a\xff", 2));
    doc.textContents(t, &s);
    EXPECT_EQ(s, "a\xEF\xBF\xBD");
    CharStyle bad;
    bad.size = -1;
    EXPECT_EQ(doc.setCharStyle(t, bad), ai::kBadParameterErr);
}
