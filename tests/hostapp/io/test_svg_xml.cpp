// The element tree under the SVG reader: namespaces, character data, the entities a file
// declares, and the files it refuses.
#include <gtest/gtest.h>

#include "io/svg_xml.h"

using namespace rvhost::svg;

namespace {

// Hands one document, kept as raw bytes, to the XML reader, so a test can embed Latin-1, control
// characters or broken UTF-8. The result holds either a tree, which the tests walk from its root
// with element() and attribute(), or an empty root and an error text that says what was refused
// and where.
XmlResult read(const std::string& text) {
    return readXml(QByteArray::fromStdString(text));
}

// Counts only child elements, so text nodes do not shift the index: && skips seen++ for a text. An
// index past the end throws, which gtest reports as a failed test. The reference is into the tree,
// so the XmlResult must outlive it.
const XmlNode& element(const XmlNode& parent, size_t index) {
    size_t seen = 0;
    for (const auto& c : parent.children)
        if (!c->isText() && seen++ == index)
            return *c;
    throw std::out_of_range("no such element");
}

} // namespace

TEST(SvgXml, NamespacesTextAndLines) {
    const XmlResult r = read(R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:x="http://www.w3.org/1999/xlink"
     xmlns:ink="http://www.inkscape.org/namespaces/inkscape" xmlns:o="urn:other">
  <use x:href="#a" ink:label="L" o:v="1" xml:space="preserve"/>
  <o:thing/>
  <text>  a &amp; <tspan> </tspan>&#x41;<![CDATA[<b>]]></text>
  <g xmlns="urn:other"><inner/></g>
</svg>)");
    ASSERT_TRUE(r.root) << r.error.toStdString();
    const XmlNode& svg = *r.root;
    EXPECT_TRUE(svg.is(Ns::Svg, "svg"));
    EXPECT_EQ(svg.line, 3);              // where its start tag ends
    EXPECT_TRUE(svg.attributes.empty()); // namespace declarations are no attributes
    const XmlNode& use = element(svg, 0);
    EXPECT_EQ(use.line, 4);
    ASSERT_NE(use.attribute(Ns::XLink, "href"), nullptr);
    EXPECT_EQ(*use.attribute(Ns::XLink, "href"), "#a");
    EXPECT_EQ(*use.attribute(Ns::Inkscape, "label"), "L");
    EXPECT_EQ(*use.attribute(Ns::Other, "v"), "1");
    EXPECT_EQ(*use.attribute(Ns::Xml, "space"), "preserve");
    // The lookup without a namespace must not find x:href, although the local name matches.
    EXPECT_EQ(use.attribute("href"), nullptr);
    EXPECT_TRUE(element(svg, 1).is(Ns::Other, "thing"));
    // Indentation between elements is dropped; inside texts every run is kept.
    const XmlNode& text = element(svg, 2);
    // Flattens the mixed content in order, with the tspan's text in brackets. The entity, the
    // character reference and the CDATA section end up as plain characters, so "&#x41;" followed
    // by the CDATA gives "A<b>".
    std::string joined;
    for (const auto& c : text.children)
        joined +=
            c->isText() ? std::string(c->text) : "[" + std::string(c->children.at(0)->text) + "]";
    EXPECT_EQ(joined, "  a & [ ]A<b>");
    // A default namespace applies to the element that declares it and to its descendants, so both
    // g and inner leave the SVG namespace.
    const XmlNode& g = element(svg, 3);
    EXPECT_TRUE(g.is(Ns::Other, "g"));
    EXPECT_TRUE(element(g, 0).is(Ns::Other, "inner"));
    EXPECT_EQ(svg.children.size(), 4u);
}

TEST(SvgXml, DeclaredEntitiesAreExpandedWhereTheyAreUsed) {
    // shape uses size before size is declared, which works because references inside an entity are
    // resolved on use. The doctype names an external DTD, and here &undeclared; adds nothing;
    // without a doctype, as in the nbsp case below, an undeclared entity is an error.
    const XmlResult r = read(R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "svg11.dtd" [
  <!ENTITY shape "<rect id='r' width='2'/><circle r='&size;'/>">
  <!ENTITY size "3">
  <!ENTITY quoted 'say "hi"'>
  <!ENTITY far SYSTEM "/etc/passwd">
  <!ENTITY shape "<line/>">
]>
<svg xmlns="http://www.w3.org/2000/svg">
  <!-- &shape; stays a comment -->
  <g id="&quoted;">&shape;&far;&undeclared;</g>
  <text><![CDATA[&shape;]]></text>
</svg>)");
    ASSERT_TRUE(r.root) << r.error.toStdString();
    const XmlNode& g = element(*r.root, 0);
    // Quotes that come out of an entity are data and do not end the attribute value.
    EXPECT_EQ(*g.attribute("id"), "say \"hi\"");
    ASSERT_EQ(g.children.size(), 2u); // the first declaration holds; external entities are not read
    EXPECT_TRUE(element(g, 0).is(Ns::Svg, "rect"));
    EXPECT_EQ(*element(g, 1).attribute("r"), "3");
    EXPECT_EQ(element(*r.root, 1).children.at(0)->text, "&shape;");
}

TEST(SvgXml, RefusedFilesSayWhyAndWhere) {
    std::string declarations;
    for (int i = 0; i < 65; ++i)
        declarations += "<!ENTITY e" + std::to_string(i) + " 'x'>";
    // Each entity refers ten times to the one before, so a7 stands for 10^7 copies of "lol", about
    // 30 million characters from a few hundred bytes.
    std::string laughs = "<!ENTITY a0 'lol'>";
    for (int i = 1; i < 8; ++i)
        laughs += "<!ENTITY a" + std::to_string(i) + " '" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&a" + std::to_string(i - 1) + ";";
            return s;
        }() + "'>";
    // The same tree of references over an entity of nothing: a billion steps for no text.
    std::string silent = laughs;
    silent.replace(silent.find("'lol'"), 5, "''");
    for (int i = 8; i < 10; ++i)
        silent += "<!ENTITY a" + std::to_string(i) + " '" + std::string(10, ' ') + "'>";
    // Fills the ten blanks left in a8 and a9 with ten references each. The offset 13 is the length
    // of "<!ENTITY a8 '", so the replacement starts just inside the quote. With a0 empty, a9 means
    // 10^9 expansions that yield no text, which a limit on output size alone would not stop.
    for (int i = 8; i < 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k)
            refs += "&a" + std::to_string(i - 1) + ";";
        silent.replace(silent.find("<!ENTITY a" + std::to_string(i) + " '") + 13, 10, refs);
    }
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'>";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {svg + "<g>\n<rect/>", "line 2: Premature end of document"},
        {svg + "</svg>\n<svg/>", "line 2: Extra content at end of document"},
        {svg + "\n<g id='a' id='b'/></svg>", "line 2: Attribute 'id' redefined"},
        {svg + "<p:g/></svg>", "Namespace prefix 'p' not declared"},
        {svg + "<g p:a='1'/></svg>", "Namespace prefix 'p' not declared"},
        {svg + "<g>\n\n&nbsp;</g></svg>", "line 3: entity 'nbsp' is not declared"},
        {"<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>]>" + svg + "&a;</svg>",
         "entity 'a' refers to itself"},
        {"<!DOCTYPE svg [" + declarations + "]>" + svg + "</svg>", "too many entity declarations"},
        {"<!DOCTYPE svg [<!ENTITY far SYSTEM 'x.xml'>]>" + svg + "<g id='&far;'/></svg>",
         "Reference to external entity 'far' in attribute value"},
        {"<!DOCTYPE svg [" + laughs + "]>" + svg + "&a7;</svg>", "entity expansion limit"},
        {"<!DOCTYPE svg [" + silent + "]>" + svg + "&a9;</svg>", "entity expansion limit"},
        {svg + "<g></h></svg>", "line 1:"},
        {"<?xml version='1.0'?>\n<!-- nothing -->", "line 2: Premature end of document"},
        {" <?xml version='1.0'?>" + svg + "</svg>", "XML declaration not at start"},
        // The first fault in reading order is the one reported, before the cut at the end.
        {"<p:svg>\n<g>", "line 1: Namespace prefix 'p' not declared"},
        {svg + "<g>\n\xff\xfe</g>", "line 2: Encountered incorrectly encoded content"},
        // Characters XML does not allow, which no file could be saved with.
        {svg + "<style>\n<![CDATA[\x02]]></style></svg>", "line 2: Invalid XML character"},
        {svg + "<g id='a\x1f'/></svg>", "Invalid XML character"},
        {svg + "<text>&#2;</text></svg>", "Invalid XML character"},
        {svg + "<text>&#xFFFE;</text></svg>", "Invalid XML character"},
        {svg + "<text>\xef\xbf\xbf</text></svg>", "Invalid XML character"},
    };
    // A refusal leaves no partial tree. The message is matched as a substring, so cases without
    // "line N" check only the reason.
    for (const auto& c : cases) {
        const XmlResult r = read(c.text);
        EXPECT_FALSE(r.root) << c.text;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.message)))
            << c.message << " / " << r.error.toStdString();
    }
}

// Depth and element count are checked while the tree is built, never by recursion.
TEST(SvgXml, LimitsOfDepthAndElements) {
    // Limits this small let both edges be tested: depth 3 passes and 4 fails, and the root counts
    // as an element, so g with five children makes six.
    XmlLimits limits;
    limits.maxDepth = 3;
    limits.maxElements = 5;
    const auto open = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "<g>";
        for (int i = 0; i < depth; ++i)
            s += "</g>";
        return QByteArray::fromStdString(s);
    };
    EXPECT_TRUE(readXml(open(3), limits).root);
    EXPECT_TRUE(readXml(open(4), limits).error.contains(QLatin1String("nested more than 3 deep")));
    EXPECT_TRUE(readXml("<g><a/><a/><a/><a/><a/></g>", limits)
                    .error.contains(QLatin1String("more than 5")));
    // Uses the default limits. Nesting this deep would risk the call stack if the reader or the
    // cleanup of its tree recursed once per level.
    const XmlResult deep = readXml(open(200'000));
    EXPECT_TRUE(deep.error.contains(QLatin1String("nested more than 256 deep")));
}

// Text in another encoding is read as it declares (or as its byte order mark says), and its
// faults are reported on the lines they are on.
TEST(SvgXml, OtherEncodingsAreReadAsTheyDeclare) {
    // The byte e9 is é in Latin-1 but not valid UTF-8 here, so the text is right only if the
    // declared encoding is followed. The tree holds UTF-8, hence c3 a9.
    const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>\n"
                               "<svg xmlns='http://www.w3.org/2000/svg'>\n<text>caf\xe9</text>\n";
    const XmlResult ok = read(latin1 + "</svg>");
    ASSERT_TRUE(ok.root) << ok.error.toStdString();
    EXPECT_EQ(element(*ok.root, 0).children.at(0)->text, "caf\xc3\xa9");
    EXPECT_TRUE(read(latin1 + "\n<p:g/></svg>").error.startsWith(QLatin1String("line 5:")));

    const QString text = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'>"
                                        "<text>\u00e9t\u00e9</text></svg>");
    // The mark ff fe means little-endian UTF-16, and the units are copied in the host's byte
    // order, so the two agree on a little-endian host. size() counts 16-bit units, hence twice as
    // many bytes.
    QByteArray utf16("\xff\xfe", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const XmlResult wide = readXml(utf16);
    ASSERT_TRUE(wide.root) << wide.error.toStdString();
    EXPECT_EQ(element(*wide.root, 0).children.at(0)->text, "\xc3\xa9t\xc3\xa9");
}
