// Texts of drawings, typeset as they were: lines, spans with their own styles, kerning, fallback
// fonts and text on a path, drawn, saved as text and opened again.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>
#include <cmath>

#include "document/kinds/text_body.h"
#include "document/text_layout.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "svg_test_files.h"

using namespace rvhost;

namespace {

std::shared_ptr<const TextBody> textNamed(const Document& d, const char* name) {
    const ArtHandle art = findNamed(d, name);
    return art ? std::dynamic_pointer_cast<const TextBody>(d.artBody(art)) : nullptr;
}

// Opens `svg`, saves it and opens the saved file: both documents, and the saved text.
struct RoundTrip {
    QTemporaryDir dir;
    Document first, second;
    QString saved;

    explicit RoundTrip(const char* svg) {
        EXPECT_TRUE(openInto(writeFixture(dir, "in.svg", svg), first).ok());
        EXPECT_TRUE(saveSvg(first, dir.filePath("out.svg")).ok());
        EXPECT_TRUE(openInto(dir.filePath("out.svg"), second).ok());
        QFile f(dir.filePath("out.svg"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        saved = QString::fromUtf8(f.readAll());
    }
};

// The pixels of an area that are ink of a kind.
int inkIn(const QImage& image, QRect area, bool (*ink)(QColor)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += ink(image.pixelColor(x, y));
    return n;
}

bool dark(QColor c) {
    return c.lightness() < 100;
}

bool red(QColor c) {
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

bool hasFamily(const char* family) {
    return QFontDatabase::hasFamily(QLatin1String(family));
}

// The layout of a one-run typeset text in DejaVu Sans.
LaidText layOutDejaVu(const char* utf8, double size) {
    TextBody text;
    text.setting = TextSetting::Typeset;
    text.runs[0].contents = utf8;
    text.runs[0].chars.families = "DejaVu Sans";
    text.runs[0].chars.size = size;
    return layOutText(text);
}

} // namespace

// A text stretched by its group, on a page in pixels: its frame carries the stretch, and after
// a save it stands exactly where it stood, its glyphs on the same pixels.
TEST(TypesetTexts, AStretchedTextStaysPutThroughASave) {
    RoundTrip trip(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="360"
        viewBox="0 0 480 360"><g transform="scale(1, 1.5)"><text id="t" x="10" y="90"
        font-size="24" font-family="DejaVu Sans">Linear gradient filled rectangle</text></g>
        </svg>)svg");
    const auto before = textNamed(trip.first, "t"), after = textNamed(trip.second, "t");
    ASSERT_TRUE(before && after);
    EXPECT_FALSE(before->matrix == ai::RealMatrix());
    EXPECT_EQ(after->anchor.h, before->anchor.h);
    EXPECT_EQ(after->anchor.v, before->anchor.v);
    EXPECT_TRUE(renderToImage(trip.second, 2) == renderToImage(trip.first, 2));
}

// The ids and classes of spans, a link around some of them and a text length come back after a
// save, on the runs and in the file, the link once around the runs it holds.
TEST(TypesetTexts, SpansKeepTheirIdsClassesAndLinks) {
    RoundTrip trip(R"svg(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" width="200pt" height="50pt"
        viewBox="0 0 200 50"><text id="t" x="10" y="30" font-size="12">Go <tspan id="s1"
        class="hot">here</tspan> or <a xlink:href="https://example.org/" target="_blank"><tspan
        class="k" textLength="40" lengthAdjust="spacingAndGlyphs">there</tspan> now</a></text>
        </svg>)svg");
    const auto before = textNamed(trip.first, "t"), after = textNamed(trip.second, "t");
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->runs.size(), 5u);
    EXPECT_TRUE(before->runs[0].spanAttributes.empty() && before->runs[0].link.empty());
    EXPECT_EQ(before->runs[1].spanAttributes.size(), 2u); // id, class
    EXPECT_EQ(before->runs[3].spanAttributes.size(), 3u); // class, textLength, lengthAdjust
    EXPECT_EQ(before->runs[3].link.size(), 2u);           // href, target
    EXPECT_EQ(before->runs[4].link, before->runs[3].link);
    EXPECT_EQ(after->runs, before->runs);
    for (const char* kept : {"<tspan id=\"s1\" class=\"hot\"",
                             "<a xlink:href=\"https://example.org/\" target=\"_blank\"><tspan "
                             "class=\"k\" textLength=\"40\" lengthAdjust=\"spacingAndGlyphs\""})
        EXPECT_TRUE(trip.saved.contains(QLatin1String(kept))) << trip.saved.toStdString();
    EXPECT_EQ(trip.saved.count(QStringLiteral("<a ")), 1);
}

// Inkscape's multi-line text: one text with its lines, each line where its tspan puts it, the
// lines written back as Inkscape's and drawn the same after a reopen.
TEST(TypesetTexts, InkscapeLinesSurviveASaveAndAReopen) {
    RoundTrip trip(R"(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" width="200pt"
        height="100pt" viewBox="0 0 200 100"><text id="t" x="10" y="30" xml:space="preserve"
        style="font-size:20px;font-family:DejaVu Sans"><tspan sodipodi:role="line" x="10"
        y="30">First line</tspan><tspan sodipodi:role="line" x="10" y="70">Second</tspan></text>
        </svg>)");
    EXPECT_EQ(trip.saved.count(QStringLiteral("sodipodi:role=\"line\"")), 2)
        << trip.saved.toStdString();
    EXPECT_FALSE(trip.saved.contains(QStringLiteral("<path"))); // text, not outlines
    const auto before = textNamed(trip.first, "t"), after = textNamed(trip.second, "t");
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->runs.size(), 2u);
    EXPECT_EQ(before->runs[0].contents, "First line");
    EXPECT_EQ(before->runs[1].contents, "Second");
    EXPECT_NE(before->runs[0].place.line, before->runs[1].place.line);
    EXPECT_EQ(after->runs, before->runs);
    for (const Document* d : {&trip.first, &trip.second}) {
        const QImage image = renderToImage(*d, 1);
        // Ink along both baselines (30 and 70 from the top), none between them.
        EXPECT_GT(inkIn(image, QRect(10, 18, 100, 12), dark), 50);
        EXPECT_GT(inkIn(image, QRect(10, 58, 60, 12), dark), 50);
        EXPECT_EQ(inkIn(image, QRect(10, 36, 100, 14), dark), 0);
        ai::RealRect b;
        ASSERT_EQ(d->artBounds(findNamed(*d, "t"), &b), ai::kNoErr);
        EXPECT_GT(b.top - b.bottom, 50); // both lines
    }
    EXPECT_EQ(renderToImage(trip.second, 2), renderToImage(trip.first, 2));
}

// A span's own style: colour, weight, slant, sizes relative to its parent's, baseline shift and
// moves, kept through a save; the span drawn in its colour.
TEST(TypesetTexts, ASpanKeepsItsOwnStyle) {
    struct Case {
        const char* size;
        double points;
    };
    const Case sizes[] = {{"150%", 30}, {"2em", 40}, {"1ex", 10}, {"larger", 24}, {"12", 12}};
    for (const Case& c : sizes) {
        const QByteArray svg = QStringLiteral(
                                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="300pt"
            height="100pt" viewBox="0 0 300 100"><text id="t" x="10" y="60" font-size="20"
            font-family="DejaVu Sans">Plain <tspan fill="#ff0000" font-weight="bold"
            font-style="italic" font-size="%1" baseline-shift="super" dy="4">red</tspan></text>
            </svg>)")
                                   .arg(QLatin1String(c.size))
                                   .toUtf8();
        RoundTrip trip(svg.constData());
        for (const Document* d : {&trip.first, &trip.second}) {
            const auto text = textNamed(*d, "t");
            ASSERT_TRUE(text && text->runs.size() == 2) << c.size;
            const CharStyle& span = text->runs[1].chars;
            EXPECT_NEAR(span.size, c.points, 1e-9) << c.size;
            EXPECT_EQ(span.weight, 700);
            EXPECT_TRUE(span.italic);
            EXPECT_EQ(span.fill, (ai::Colour{ai::ColourKind::RGB, {1, 0, 0, 0}}));
            EXPECT_NEAR(span.baselineShift, c.points / 3, 1e-9) << c.size;
            ASSERT_FALSE(text->runs[1].place.dy.empty());
            EXPECT_DOUBLE_EQ(text->runs[1].place.dy[0], 4);
            EXPECT_EQ(text->runs[0].chars.fill, (ai::Colour{ai::ColourKind::RGB, {0, 0, 0, 0}}));
        }
        // Red ink right of "Plain ", none left of it.
        const QImage image = renderToImage(trip.first, 1);
        EXPECT_GT(inkIn(image, QRect(60, 0, 240, 100), red), 10) << c.size;
        EXPECT_EQ(inkIn(image, QRect(0, 0, 55, 100), red), 0) << c.size;
        EXPECT_EQ(renderToImage(trip.second, 1), image) << c.size;
    }
}

// A tref shows the character data of the element it names, of any vocabulary (metadata too);
// one that names nothing shows nothing. The text keeps what it showed through a save.
TEST(TypesetTexts, ReferencedTextShowsTheCharacterDataItNames) {
    RoundTrip trip(R"(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
        width="300" height="100"><metadata id="m"><dc:format>image/svg+xml</dc:format>
        </metadata><defs><text id="src">Shared <tspan>words</tspan></text></defs>
        <text id="a" x="5" y="20">Format: <tref xlink:href="#m"/></text>
        <text id="b" x="5" y="50"><tref href="#src"/><tref xlink:href="#nosuch"/>!</text></svg>)");
    for (const Document* d : {&trip.first, &trip.second}) {
        std::string a, b;
        for (const auto& [name, out] : {std::pair{"a", &a}, std::pair{"b", &b}}) {
            const auto text = textNamed(*d, name);
            ASSERT_TRUE(text) << name;
            for (const TextRun& r : text->runs)
                *out += r.contents;
        }
        EXPECT_EQ(a, "Format: image/svg+xml");
        EXPECT_EQ(b, "Shared words!");
    }
}

// "AV" is set with the font's own kerning: V starts where A's kerned advance ends.
TEST(TypesetTexts, KerningIsTheFontsOwn) {
    if (!hasFamily("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const LaidText laid = layOutDejaVu("AV", 100);
    ASSERT_EQ(laid.glyphs.size(), 1u);
    ASSERT_EQ(laid.glyphs[0].positions.size(), 2);
    QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
    font.setPixelSize(100);
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("AV"));
    const double kerned = font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances |
                                                                   QRawFont::KernedAdvances)[0]
                              .x();
    const double plain = font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances)[0].x();
    ASSERT_LT(kerned, plain - 1); // the font kerns the pair
    EXPECT_NEAR(laid.glyphs[0].positions[1].x() - laid.glyphs[0].positions[0].x(), kerned, 0.05);
}

// A character the text's font lacks is drawn from an installed font that has it.
TEST(TypesetTexts, ACharacterTheFontLacksComesFromAnother) {
    const char32_t han = 0x6F22;
    QString holder;
    for (const QString& family : QFontDatabase::families())
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(han))
            holder = family;
    if (!hasFamily("DejaVu Sans") || holder.isEmpty())
        GTEST_SKIP() << "no installed font has U+6F22";
    const LaidText laid = layOutDejaVu("A\xE6\xBC\xA2", 20);
    bool own = false, fallback = false;
    for (const LaidGlyphs& g : laid.glyphs) {
        const bool dejaVu = g.family == QLatin1String("DejaVu Sans");
        for (quint32 index : g.glyphs) {
            own = own || (dejaVu && index != 0);
            fallback = fallback || (!dejaVu && index != 0);
        }
    }
    EXPECT_TRUE(own);
    EXPECT_TRUE(fallback);
}

// Characters no installed font has (Bengali here) are left out of the glyphs, whose faces all
// have names; the characters around them are set as usual.
TEST(TypesetTexts, CharactersNoFontHasAreLeftOut) {
    const char32_t bengali = 0x09B8;
    for (const QString& family : QFontDatabase::families())
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(bengali))
            GTEST_SKIP() << family.toStdString() << " has U+09B8";
    if (!hasFamily("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const LaidText laid = layOutDejaVu("A \xE0\xA6\xB8\xE0\xA6\xAE\xE0\xA6\xB8 B", 20);
    int drawn = 0;
    for (const LaidGlyphs& g : laid.glyphs) {
        EXPECT_FALSE(g.family.isEmpty());
        drawn += int(g.glyphs.size());
    }
    EXPECT_GE(drawn, 2);
    EXPECT_GT(laid.box.width(), 20);
    EXPECT_TRUE(laid.missingCharacters);
    EXPECT_FALSE(layOutDejaVu("A B", 20).missingCharacters);
    // Opening a file that has such a text says so.
    Document d;
    SvgReadOptions quiet;
    quiet.printNotes = false;
    const QByteArray file = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200"
        height="50"><text x="5" y="30" font-family="DejaVu Sans">A <tspan>)") +
                            "\xE0\xA6\xB8" + "</tspan></text></svg>";
    const IoResult r = readSvg(file, d, quiet);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.notes.contains(QStringLiteral("characters no installed font has (left out)")))
        << r.notes.join(QLatin1Char('|')).toStdString();
}

// A text on a path: its glyphs stand on the path, turned along it, from its start offset;
// saved with the path and drawn the same after a reopen.
TEST(TypesetTexts, TextOnAPathFollowsItAndIsSaved) {
    RoundTrip trip(R"(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" width="200pt" height="200pt"
        viewBox="0 0 200 200"><defs><path id="down" d="M 20 20 L 20 180"/></defs>
        <text id="t" font-size="16" font-family="DejaVu Sans"><textPath xlink:href="#down"
        startOffset="10">Downwards</textPath></text></svg>)");
    EXPECT_TRUE(trip.saved.contains(QStringLiteral("<textPath"))) << trip.saved.toStdString();
    std::vector<LaidText> laid;
    for (const Document* d : {&trip.first, &trip.second}) {
        const auto text = textNamed(*d, "t");
        ASSERT_TRUE(text);
        ASSERT_EQ(text->paths.size(), 1u);
        laid.push_back(layOutText(*text));
        ASSERT_FALSE(laid.back().glyphs.empty());
        const LaidGlyphs& first = laid.back().glyphs.front();
        ASSERT_EQ(first.angles.size(), first.glyphs.size());
        ASSERT_GT(first.positions.size(), 1);
        EXPECT_NEAR(first.angles[0], 90, 1e-6); // the path runs down the page
        // The text stands at the file's origin, so its frame is the file's user space: the
        // first glyph's origin is 10 along the path, on it; the next ones further down.
        EXPECT_EQ(text->anchor, (ai::RealPoint{0, 200}));
        EXPECT_NEAR(first.positions[0].x(), 20, 1e-6);
        EXPECT_NEAR(first.positions[0].y(), 30, 1e-6);
        EXPECT_GT(first.positions[1].y(), first.positions[0].y());
    }
    EXPECT_EQ(laid[0].glyphs[0].positions, laid[1].glyphs[0].positions);
    const QImage image = renderToImage(trip.first, 1);
    // Turned a quarter clockwise, the glyphs stand right of the path.
    EXPECT_GT(inkIn(image, QRect(21, 30, 16, 100), dark), 50);
    EXPECT_EQ(inkIn(image, QRect(0, 0, 19, 200), dark), 0);
    EXPECT_EQ(renderToImage(trip.second, 1), image);
}

// White space as drawings set it: runs collapsed across spans, the text's ends and each span's
// own ends trimmed, kept where xml:space says so.
TEST(TypesetTexts, WhiteSpaceAsOtherRenderersSetIt) {
    struct Case {
        const char* content;
        const char* contents; // all runs
        size_t runs;
    };
    const Case cases[] = {
        {"  Front <tspan>wheel</tspan>\n   hub  ", "Front wheel hub", 3},
        {"A <tspan>bbb </tspan>ccc", "A bbbccc", 3},
        {"A<tspan> bbb</tspan>ccc", "Abbbccc", 3},
        {"A <tspan>bbb </tspan> ccc", "A bbb ccc", 3},
        {"<tspan>one</tspan>\n  <tspan x=\"5\">two</tspan>", "one two", 3},
        {"<tspan xml:space=\"preserve\">  two  spaces </tspan>", "  two  spaces ", 1},
        {"tab\tand\nline", "tab andline", 1},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QByteArray svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200"
            height="50"><text id="t" x="1" y="30" font-size="10">%1</text></svg>)")
                                   .arg(QLatin1String(c.content))
                                   .toUtf8();
        Document d;
        ASSERT_TRUE(openInto(writeFixture(dir, "w.svg", svg), d).ok()) << c.content;
        const auto text = textNamed(d, "t");
        ASSERT_TRUE(text) << c.content;
        EXPECT_EQ(text->contents(), c.contents) << c.content;
        EXPECT_EQ(text->runs.size(), c.runs) << c.content;
    }
}
