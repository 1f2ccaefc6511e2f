// Style sheets of SVG files: selectors, specificity and source order, the cascade of
// attributes, sheets and style attributes, and sheets that must not hurt the reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "io/svg_css.h"
#include "io/svg_style.h"
#include "io/svg_xml.h"

using namespace rvhost;
using namespace rvhost::svg;

namespace {

// No two of these share a lit channel, so a failing comparison shows which rule won. Black doubles
// as the answer for "no rule applied", because it is the fill an element has when nothing sets
// one.
constexpr Rgb kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kBlack{0, 0, 0};

// A file read as the reader reads it up to the walk: its elements with their rules attached.
struct Sheeted {
    // The tree stays beside the notes and kept styling because styleOf() walks it after the sheets
    // have been applied. Its root is null when the XML could not be read.
    XmlResult xml;
    Notes notes;
    KeptStyling kept;
};

// Parses the text, adopts the SVG namespace, then matches the sheets against the tree, and hands
// back everything the tests look at. The limits default to the reader's own; tests of the bounds
// pass tighter ones.
Sheeted sheeted(const std::string& svg, const CssLimits& limits = {}) {
    Sheeted s;
    s.xml = readXml(QByteArray::fromStdString(svg));
    EXPECT_TRUE(s.xml.root) << s.xml.error.toStdString();
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. It lets the function go on, so the null root has to be checked again before it is
    // dereferenced below.
    if (!s.xml.root)
        return s;
    adoptSvgNamespace(*s.xml.root);
    s.kept = applyStyleSheets(*s.xml.root, s.notes, limits);
    return s;
}

// The computed style of the element with that id, its ancestors' styles inherited.
Style styleOf(const Sheeted& s, const std::string& id) {
    // Stays a default Style if no element has the id. The check at the end then fails with the id
    // in its message, so a misspelt id isn't taken for an unstyled element.
    Style found;
    bool haveIt = false;
    const Viewport vp;
    // A std::function because the lambda calls itself. Each call passes its own computed style
    // down as the parent, which is how inheritance reaches the children. The walk doesn't stop at
    // a match, so with duplicate ids the last one in document order is returned.
    std::function<void(const XmlNode&, const Style&)> visit = [&](const XmlNode& n,
                                                                  const Style& parent) {
        // Thrown away after each element, so the notes in Sheeted hold only what applying the
        // sheets reported, and tests can ask for that list to be empty.
        Notes notes;
        const Style own = computeStyle(n, parent, vp, notes);
        const std::string_view* nid = n.attribute("id");
        if (nid != nullptr && *nid == id) {
            found = own;
            haveIt = true;
        }
        // Text nodes are skipped, as only elements get a computed style.
        for (const auto& c : n.children)
            if (!c->isText())
                visit(*c, own);
    };
    if (s.xml.root)
        visit(*s.xml.root, Style{});
    EXPECT_TRUE(haveIt) << id;
    return found;
}

// The style element becomes the first child of the root and the body follows it. Selectors such as
// "svg > style + g > rect" count on that order. The sheet goes in unescaped, so one holding "<" or
// "&" has to bring its own CDATA section.
std::string file(const std::string& sheet, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><style>" + sheet + "</style>" + body +
           "</svg>";
}

// The element every selector of the tables below is tested on, and a later sibling of it.
const char* const kBox = R"(<g id="outer" class="grp"><rect id="box" class="a b" lang="en-GB"
    data-kind="big box"/><circle id="second" class="a"/></g>)";

} // namespace

// Each selector is the only rule of its own file and paints blue, so the fill of #box alone tells
// whether it matched. Rows where another element matches, such as "circle", expect #box to keep
// its initial black.
TEST(SvgCss, SelectorsMatchTheElementTheyDescribe) {
    struct Case {
        const char* selector;
        bool matches;
    };
    const Case cases[] = {
        {"rect", true},
        {"circle", false},
        {"*", true},
        {"#box", true},
        {"#nosuch", false},
        {".a", true},
        {".a.b", true},
        {".a.c", false},
        {"rect.b#box", true},
        {"g rect", true},
        {"svg rect", true},
        {"svg > rect", false},
        {"svg > g > rect", true},
        {"#outer > .a", true},
        {".grp .b.a", true},
        {"circle rect", false},
        {"rect:first-child", true},
        {"circle:first-child", false},
        {"[lang]", true},
        {"[lang=en-GB]", true},
        {"[lang=en]", false},
        {"[lang|=en]", true},
        {"[lang|=e]", false},
        {"[data-kind~=box]", true},
        {"[data-kind~=\"big box\"]", false},
        {"[data-kind^=bi]", true},
        {"[data-kind$='ox']", true},
        {"[data-kind*=\"g b\"]", true},
        {"[data-kind=big]", false},
        {"[class~=b]", true},
        {"rect:hover", false},
        {"circle, rect", true},
        {"rect + circle", false},
        {"circle + rect", false},
        {"g > rect ~ rect", false},
        {"svg > style + g > rect", true},
        {"style ~ g rect:first-child", true},
        {"style ~ g > circle + rect", false},
        {"g > rect + circle ~ rect", false},
        {":lang(en)", true},
        {"rect:lang(EN-gb)", true},
        {":lang(fr, \"en\")", true},
        {":lang(e)", false},
        {"svg:lang(en)", false},
        {"circle, g > rect", true},
        // The element's place among its siblings (a rect, then a circle, inside a g).
        {"rect:last-child", false},
        {"rect:only-child", false},
        {"rect:first-of-type", true},
        {"rect:last-of-type", true},
        {"rect:only-of-type", true},
        {"rect:nth-child(1)", true},
        {"rect:nth-child(2)", false},
        {"rect:nth-child(odd)", true},
        {"rect:nth-child(EVEN)", false},
        {"rect:nth-child( 2n + 1 )", true},
        {"rect:nth-child(-n+1)", true},
        {"rect:nth-child(n+2)", false},
        {"rect:nth-last-child(2)", true},
        {"rect:nth-last-child(1)", false},
        {":nth-of-type(1)", true},
        {"rect:nth-last-of-type(1)", true},
        {":root rect", true},
        {"svg:root > g > rect", true},
        {"rect:root", false},
        {"rect:empty", true},
        {"g:empty rect", false},
        {":link rect", false},
        {"rect:not(.c)", true},
        {"rect:not(.a)", false},
        {"rect:not(circle, #nosuch)", true},
        {"rect:not(:first-child)", false},
        {"rect:not(:root):not(:last-child)", true},
        {"g:not(:root) > rect:not(:not(.b))", true},
    };
    for (const auto& c : cases) {
        const Sheeted s = sheeted(file(std::string(c.selector) + " { fill: #00f }", kBox));
        EXPECT_EQ(styleOf(s, "box").fill.rgb, c.matches ? kBlue : kBlack) << c.selector;
        // No notes even for rows that don't match: "rect:hover" or ":link rect" must be understood
        // and found false, not left out as unknown. Without this check a dropped selector would
        // look just like one that doesn't match.
        EXPECT_TRUE(s.notes.list().isEmpty()) << c.selector;
    }
    // :first-child holds for the first element, not for the second one; :last-child the other
    // way round; links are <a> elements with an address.
    const Sheeted s = sheeted(file("g > :first-child { fill: #00f } g > :last-child { fill: #f00 }"
                                   "a:link > * { stroke: #f00 }",
                                   kBox + std::string(R"(<a href="#box"><rect id="linked"/></a>
                                       <a><rect id="plain"/></a>)")));
    // The two rules have equal specificity, but #box is only the first child of the g and #second
    // only the last, so neither element is matched by both.
    EXPECT_EQ(styleOf(s, "box").fill.rgb, kBlue);
    EXPECT_EQ(styleOf(s, "second").fill.rgb, kRed);
    EXPECT_EQ(styleOf(s, "linked").stroke.rgb, kRed);
    // This <a> has no href, so :link does not hold for it and the stroke keeps its initial none.
    EXPECT_EQ(styleOf(s, "plain").stroke.type, svg::Paint::Type::None);
    // Sibling combinators look back from the element, never forward.
    for (const char* sibling : {"rect + circle", "rect ~ circle", "style ~ g .a + .a:not-first",
                                ".grp > .b ~ [class=a]", "#box + #second:last-of-type"}) {
        const Sheeted t = sheeted(file(std::string(sibling) + " { fill: #00f }", kBox));
        // A selector that is left out leaves a note, so the notes decide which colour to expect:
        // blue on the circle if the selector was taken, black if it was dropped. This covers
        // ":not-first", which is not a CSS pseudo-class.
        const bool supported = t.notes.list().isEmpty();
        EXPECT_EQ(styleOf(t, "second").fill.rgb, supported ? kBlue : kBlack) << sibling;
        // The rect comes before the circle, so it must stay black whether or not the selector was
        // taken.
        EXPECT_EQ(styleOf(t, "box").fill.rgb, kBlack) << sibling;
    }
}

TEST(SvgCss, SpecificityThenSourceOrderDecides) {
    // First and Second win wherever their rule stands in the sheet. Later means a tie in
    // specificity, settled by whichever rule is written last.
    enum class Winner { First, Second, Later };
    struct Case {
        const char* first;
        const char* second;
        Winner winner;
    };
    // Specificity compares ids, then classes, attributes and pseudo-classes, then element names,
    // with no carrying over. So "#box" (1,0,0) beats ".a.b[lang]:first-child" (0,4,0), and
    // "[data-kind]" (0,1,0) beats "svg g rect" (0,0,3).
    const Case cases[] = {
        {"#box", ".a", Winner::First},
        {"#box", ".a.b[lang]:first-child", Winner::First},
        {".a.b", ".a", Winner::First},
        {"rect.a", ".a", Winner::First},
        {".a", "g rect", Winner::First},
        {"rect", "*", Winner::First},
        {"g rect", "rect", Winner::First},
        {"g > rect", "rect", Winner::First},
        {"svg g rect", "g rect", Winner::First},
        {"[data-kind]", "svg g rect", Winner::First},
        {"rect:first-child", "rect", Winner::First},
        {"#outer rect", ".grp .a", Winner::First},
        {".a", "[class~=b]", Winner::Later},
        {"g rect", "g > rect", Winner::Later},
        {"rect", "*|rect, rect", Winner::Later}, // the namespaced selector is left out
        {"rect", "rect:hover", Winner::First},   // no drawing is hovered
        {"*", ":nth-child(1)", Winner::Second},
        {"rect:not(#nosuch)", "#box", Winner::First}, // :not() counts as its argument
        {"rect:not(#nosuch)", "#box.a", Winner::Second},
        {"rect:not(.x, #nosuch)", "#box", Winner::First}, // as its most specific argument
        {"*", ":nth-child(1 of rect)", Winner::First},    // left out with a note
    };
    for (const auto& c : cases) {
        // Both orders are needed: in a single order, a rule that happens to be written last could
        // win by position and hide a wrong specificity.
        for (const bool firstFirst : {true, false}) {
            const std::string a = std::string(c.first) + " { fill: #f00 }";
            const std::string b = std::string(c.second) + " { fill: #00f }";
            const Sheeted s = sheeted(file(firstFirst ? a + b : b + a, kBox));
            // In a tie the second rule (blue) is last when the first is written first, and the
            // first rule (red) is last when they are swapped. A selector that is left out or never
            // holds loses in both orders, so its rival is the expected winner.
            const Rgb expected = c.winner == Winner::First    ? kRed
                                 : c.winner == Winner::Second ? kBlue
                                 : firstFirst                 ? kBlue
                                                              : kRed;
            EXPECT_EQ(styleOf(s, "box").fill.rgb, expected)
                << c.first << " against " << c.second << (firstFirst ? "" : " (swapped)");
        }
    }
}

TEST(SvgCss, AttributesThenSheetsThenStyleAttributesWithImportantAbove) {
    // Each rect sets one level of the cascade against the next: attribute against sheet, sheet
    // against style attribute, important sheet against normal style, and important against
    // important. The group and its child add inheritance on top.
    const Sheeted s = sheeted(file(R"(
        .p { fill: #0f0 }
        .i { fill: #0f0 !important; stroke: #00f ! IMPORTANT }
        .i { stroke: #f00 }
        g.parent { stroke: #00f; stroke-width: 3; fill-opacity: 50%; color: rgb(0 255 0 / 0.5) }
        .inherits { stroke-width: inherit; stroke-opacity: 0.25 }
        .current { fill: currentColor })",
                                   R"(
        <rect id="attribute" fill="#f00" class="p"/>
        <rect id="style" style="fill:#f00" class="p"/>
        <rect id="sheetImportant" style="fill:#f00" class="i"/>
        <rect id="bothImportant" style="fill:#f00 !important" class="i"/>
        <g class="parent" stroke-width="7">
          <rect id="child" stroke-width="1" class="inherits current"/>
        </g>)"));
    EXPECT_EQ(styleOf(s, "attribute").fill.rgb, kGreen);
    EXPECT_EQ(styleOf(s, "style").fill.rgb, kRed);
    const Style important = styleOf(s, "sheetImportant");
    EXPECT_EQ(important.fill.rgb, kGreen);
    EXPECT_EQ(important.stroke.rgb, kBlue); // an important declaration beats a later normal one
    // With both declarations important, the style attribute is again above the sheet.
    EXPECT_EQ(styleOf(s, "bothImportant").fill.rgb, kRed);

    const Style child = styleOf(s, "child");
    EXPECT_EQ(child.stroke.rgb, kBlue);
    // Two steps lead to 3: on the group the sheet's 3 replaces the attribute's 7, then the child's
    // "inherit" from the sheet replaces its own attribute's 1 and takes the group's value.
    EXPECT_EQ(child.strokeWidth, 3); // from the sheet on the group, over its attribute
    EXPECT_DOUBLE_EQ(child.fillOpacity, 0.5);
    EXPECT_DOUBLE_EQ(child.strokeOpacity, 0.25);
    // The child's fill is currentColor, which resolves to the colour inherited from the group,
    // rgb(0 255 0 / 0.5). Its alpha counts separately, in paintAlpha() below.
    EXPECT_EQ(drawnPaint(child, PaintRole::Fill), kGreen);
    EXPECT_DOUBLE_EQ(paintAlpha(child, PaintRole::Fill), 0.25); // colour 0.5 x fill-opacity 0.5
    // The stroke colour #00f is opaque, so only the stroke-opacity of 0.25 is left; the alpha of
    // the current colour plays no part.
    EXPECT_DOUBLE_EQ(paintAlpha(child, PaintRole::Stroke), 0.25);
}

TEST(SvgCss, SheetsAnywhereAndEverythingElseLeftOutWithNotes) {
    const Sheeted s = sheeted(R"(<svg xmlns="http://www.w3.org/2000/svg">
        <defs><style type="text/css"><![CDATA[
          /* comment { fill: #f00 } */
          @import url(other.css);
          @media print { rect { fill: #f00 } }
          @font-face { font-family: X; src: url(x.woff) }
          rect { fill: #00f }
          rect ~ rect, rect + circle, rect:last-child, rect::before { fill: #0f0 }
          }} garbage ]] { fill: #f00 }
          .late { fill: #0f0 }
        ]]></style></defs>
        <style type="text/xsl">rect { fill: #f00 }</style>
        <rect id="r"/><rect id="late" class=" late  extra"/>
        <style>.late { stroke: #00f; fill }</style>
        <style type="TEXT/CSS; charset=utf-8">circle { fill: #0f0 } rect</style>
        <circle id="c"/></svg>)");
    // The text/xsl sheet comes later and has a rect rule of equal specificity, so the rect would
    // be red here if that sheet were applied.
    EXPECT_EQ(styleOf(s, "r").fill.rgb, kBlue);
    const Style late = styleOf(s, "late");
    EXPECT_EQ(late.fill.rgb, kGreen);
    EXPECT_EQ(late.stroke.rgb, kBlue); // a sheet after the element applies to it too
    // The type is compared without regard to case or to the charset parameter, and the stray
    // "rect" that ends the sheet does not take the circle rule with it.
    EXPECT_EQ(styleOf(s, "c").fill.rgb, kGreen);
    for (const char* note :
         {"CSS @import rules (left out)", "CSS @media rules (left out)",
          "CSS @font-face rules (left out)", "CSS selectors with pseudo-elements (left out)",
          "unreadable CSS rules (left out)", "unreadable CSS declarations (left out)",
          "style sheets of type text/xsl (left out)"})
        EXPECT_TRUE(s.notes.list().contains(QString::fromUtf8(note))) << note;
    // All four style elements are kept, including the text/xsl one whose rules are not applied.
    // The stored text is the sheet as written, comments included.
    ASSERT_EQ(s.kept.sheets.size(), 4);
    EXPECT_TRUE(s.kept.sheets[0].text.contains(QStringLiteral("/* comment")));
    EXPECT_EQ(s.kept.sheets[0].type, QStringLiteral("text/css"));
    EXPECT_EQ(s.kept.sheets[1].type, QStringLiteral("text/xsl"));
    ASSERT_EQ(s.kept.classes.size(), 1);
    // The class attribute is kept with its spaces as written, although matching splits it into
    // words: ".late" matched this same value above.
    EXPECT_EQ(s.kept.classes[0].classes, QStringLiteral(" late  extra"));
    EXPECT_EQ(s.kept.classes[0].id, QStringLiteral("late"));
}

// The garbage is wrapped in CDATA so that pieces like "<!--" reach the CSS reader instead of being
// taken for XML. Those cases only ask that reading ends and the XML parses; the later parts check
// what each limit leaves behind.
TEST(SvgCss, HostileSheetsAreBounded) {
    // Garbage of every kind reads without harm.
    for (const char* garbage : {"{",
                                "}",
                                "{{{{",
                                "@",
                                "@media {",
                                "a {",
                                "a { fill: ",
                                "\"",
                                "'}",
                                "[",
                                "a[b",
                                "a[b=]{}",
                                "a:: {}",
                                "#{}",
                                ".{}",
                                ">a{}",
                                "a>{}",
                                "a,,b{}",
                                ",{}",
                                "a{;;;:;:}",
                                "/*",
                                "<!-- a{} -->",
                                "a { fill: url(#x) red; }",
                                "a\\b{}",
                                "@media{@media{@media{",
                                ":not(",
                                "a:not()",
                                ":nth-child(",
                                ":nth-child(n+){}",
                                ":nth-child(99999999999){}",
                                ":nth-child(2n-){}",
                                "@import",
                                "@import url(;",
                                "@import \"a.css"})
        sheeted(file(std::string("<![CDATA[") + garbage + "]]>", kBox));
    // :not() inside :not() is bounded: a deep nest is left out, not followed.
    std::string nest;
    for (int i = 0; i < 5000; ++i)
        nest += ":not(";
    nest += "circle" + std::string(5000, ')') + " { fill: #00f }";
    const Sheeted nested = sheeted(file(nest, kBox));
    EXPECT_EQ(styleOf(nested, "box").fill.rgb, kBlack);
    // An even number of negations cancels out to "circle", which doesn't match the rect, so black
    // would result even from a nest followed to its end. It is the note that shows the nest was
    // left out.
    EXPECT_FALSE(nested.notes.list().isEmpty());

    // Many rules: the first ones apply, the rest are left out with a note.
    CssLimits limits;
    limits.maxRules = 100;
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += ".a { stroke-width: " + std::to_string(i) + " }";
    Sheeted s = sheeted(file(many, kBox), limits);
    // Rule i sets the width to i and all have equal specificity, so the last rule kept wins. Rules
    // 0 to 99 fit the limit of 100, giving 99; without the limit it would be 149.
    EXPECT_EQ(styleOf(s, "box").strokeWidth, 99);
    EXPECT_TRUE(
        s.notes.list().contains(QStringLiteral("CSS rules beyond the first 100 (left out)")));

    // Deep files and long descendant selectors cost their length times the depth, no more.
    std::string deep, close;
    // The rect ends up inside 200 nested groups, far more than the 60 the selectors below ask for,
    // so there are very many ways to place the selector's groups on its ancestors.
    for (int i = 0; i < 200; ++i) {
        deep += "<g>";
        close += "</g>";
    }
    std::string selector;
    for (int i = 0; i < 60; ++i)
        selector += "g ";
    std::string sheet;
    for (int i = 0; i < 50; ++i)
        sheet += selector + "svg rect { fill: #f00 } " + selector + "rect { fill: #00f }";
    s = sheeted(file(sheet, deep + "<rect id=\"deep\"/>" + close));
    // The red selectors want an svg inside 60 groups, but the only svg is the root, so they can't
    // match. If they did they would win, having 62 element names against 61.
    EXPECT_EQ(styleOf(s, "deep").fill.rgb, kBlue);

    // Back to the defaults, so the limit of 100 rules set above doesn't carry over and only the
    // step budget is under test.
    limits = CssLimits{};
    limits.maxMatchSteps = 1000;
    s = sheeted(file(sheet, deep + "<rect id=\"deep\"/>" + close), limits);
    EXPECT_TRUE(s.notes.list().contains(
        QStringLiteral("style sheets too costly to match in full (the rest left out)")));

    // Sibling combinators can try every way back along a row: the step budget ends the search.
    std::string row;
    for (int i = 0; i < 2000; ++i)
        row += "<rect/>";
    // No x element exists, so the selector fails only after every choice has been tried. For the
    // last rect, picking three of the 2000 before it makes about 1.3 billion combinations, far
    // beyond this budget.
    limits.maxMatchSteps = 100'000;
    s = sheeted(file("x ~ rect ~ rect ~ rect ~ rect { fill: #00f }", row + "<rect id=\"last\"/>"),
                limits);
    EXPECT_TRUE(s.notes.list().contains(
        QStringLiteral("style sheets too costly to match in full (the rest left out)")));
}

TEST(SvgCss, SheetsImportLocalFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates the folders on the way, so "sub/b.css" can be written directly. The file is closed
    // when the lambda returns, which puts the bytes on disk before a sheet is read. A failed
    // ASSERT in here leaves only the lambda, not the test.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Imports of imports are read from the importing sheet's folder; a sheet that imports
    // itself, or one that imports it, is read once.
    write("a.css", "@import 'a.css'; @import url(\"sub/b.css\") screen, print; .a { fill: #0f0 }");
    // "../a.css" finds the first sheet only if it is resolved from sub/, not from the folder of
    // the document. That import closes a circle and is left out, while the #box rule after it
    // still applies.
    write("sub/b.css", "@charset \"utf-8\"; @import url(../a.css); #box { stroke: #00f }");
    write("print.css", "rect { fill: #f00 }");
    // Only "a.css" is to be applied. The others each give a different reason to be left out:
    // another medium, a network address, a missing file, and an import that comes after the circle
    // rule.
    const std::string sheet = "@import \"a.css\"; @import 'print.css' print;"
                              "@import \"http://example.com/x.css\"; @import 'missing.css';"
                              "circle { stroke: #f00 } @import 'print.css';";
    // The steps of sheeted() written out, since that helper has no way to pass the imports.
    XmlResult xml = readXml(QByteArray::fromStdString(file(sheet, kBox)));
    ASSERT_TRUE(xml.root);
    adoptSvgNamespace(*xml.root);
    Sheeted s;
    CssImports imports;
    imports.folder = dir.path();
    imports.maxBytes = 1 << 20;
    s.kept = applyStyleSheets(*xml.root, s.notes, {}, &imports);
    // Moved only once the sheets have been applied through xml.root; from here on the tree belongs
    // to s, where styleOf() looks for it.
    s.xml = std::move(xml);
    EXPECT_EQ(styleOf(s, "box").fill.rgb, kGreen);
    // Reached through two imports: the document's sheet imports a.css, which imports sub/b.css for
    // "screen, print". One fitting medium in the list is enough.
    EXPECT_EQ(styleOf(s, "box").stroke.rgb, kBlue);
    for (const char* note : {"CSS @import of a sheet that imports itself (left out)",
                             "CSS @import for other media (left out)",
                             "CSS @import of network or other addresses (not fetched)",
                             "CSS @import of files that cannot be read (left out)",
                             "CSS @import after other rules (left out)"})
        EXPECT_TRUE(s.notes.list().contains(QString::fromUtf8(note))) << note;
    // The sheet is kept as the file had it, imports and all.
    ASSERT_EQ(s.kept.sheets.size(), 1);
    EXPECT_EQ(s.kept.sheets[0].text.toStdString(), sheet);

    // Without a folder (a document read from memory) relative imports name no file; the bytes
    // imported in all are bounded.
    for (const bool folder : {false, true}) {
        XmlResult other = readXml(QByteArray::fromStdString(file("@import 'a.css';", kBox)));
        ASSERT_TRUE(other.root);
        Sheeted t;
        CssImports bounded;
        bounded.folder = folder ? dir.path() : QString();
        // Less than the length of a.css, so the round that has a folder finds the file but may not
        // read it. Both rounds therefore end in the same note, with the box left black.
        bounded.maxBytes = 10;
        t.kept = applyStyleSheets(*other.root, t.notes, {}, &bounded);
        t.xml = std::move(other);
        EXPECT_EQ(styleOf(t, "box").fill.rgb, kBlack);
        EXPECT_TRUE(t.notes.list().contains(
            QStringLiteral("CSS @import of files that cannot be read (left out)")));
    }
}
