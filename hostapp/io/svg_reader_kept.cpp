// What the reader keeps of the file beyond the document's model (see svg_kept.h): where each
// kept element goes, the attributes and children of art, and the notes on what is not drawn.
#include <array>

#include "svg_kept.h"
#include "svg_reader_impl.h"

namespace rvhost::svg {

namespace {

bool isAnimation(const XmlNode& n) {
    static const char* const names[] = {"animate", "set", "animateMotion", "animateTransform",
                                        "animateColor"};
    if (n.ns != Ns::Svg)
        return false;
    for (const char* name : names)
        if (n.name == name)
            return true;
    return false;
}

} // namespace

// A kept node goes where it was among the art: before the art read after it.
void SvgReader::keepNode(KeptNode node, const Context& ctx, bool atRoot) {
    if (inClipOrMask())
        return; // their content is the document's, written again for each use
    if (atRoot) {
        const uint32_t layers = uint32_t(doc_.layerCount() - (initialUsed_ ? 0 : 1));
        doc_.documentKept().children.push_back({layers, std::move(node)});
        doc_.documentKept().space = savedSpace(ctx.ctm);
        return;
    }
    if (KeptMarkup* kept = doc_.keptOf(ctx.group)) {
        kept->children.push_back({uint32_t(doc_.childCount(ctx.group)), std::move(node)});
        kept->space = savedSpace(ctx.ctm);
    }
}

// A user space (to artwork coordinates) in the saved file's coordinates: page points, y down.
std::array<double, 6> SvgReader::savedSpace(const QTransform& ctm) const {
    const QTransform t = ctm * QTransform(1, 0, 0, -1, 0, doc_.pageHeight());
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

// The kept content of art made of one element: its attributes nothing reads, and, for an
// element whose children are not read as art, its kept children.
bool SvgReader::inClipOrMask() const {
    return !clipStack_.empty() || !maskStack_.empty();
}

void SvgReader::keepOwn(const XmlNode& node, ArtHandle art) {
    // A clip path holds outlines only. A mask's content is written again for each use: it keeps
    // what its art refers to (a filter), not its ids.
    if (!clipStack_.empty())
        return;
    KeptMarkup own;
    // Copies made for a <use> would repeat the original's id.
    const bool once = useStack_.empty() && maskStack_.empty();
    keepAttributes(node, once ? KeptId::Keep : KeptId::Drop, own);
    if (node.is(Ns::Svg, "a") || node.is(Ns::Svg, "switch"))
        own.element = node.name;
    const bool walked = node.is(Ns::Svg, "g") || node.is(Ns::Svg, "a") || node.is(Ns::Svg, "svg") ||
                        node.is(Ns::Svg, "switch");
    const bool text = node.is(Ns::Svg, "text");
    for (const auto& c : node.children) {
        if (walked || c->isText() || !isKeptElement(*c))
            continue; // readChildren and readSwitch keep those of groups
        if (text && c->ns == Ns::Svg &&
            (c->name == "tspan" || c->name == "textPath" || c->name == "tref" ||
             c->name == "altGlyph" || c->name == "a"))
            continue; // the text's own content
        if (std::optional<KeptNode> copy = keptCopy(*c))
            own.children.push_back({0, std::move(*copy)});
        if (isAnimation(*c))
            noteNotDrawn(*c);
    }
    if (own.empty())
        return;
    noteKeptProperties(own);
    KeptMarkup* kept = doc_.keptOf(art);
    if (kept == nullptr)
        return;
    kept->space = savedSpace(elementCtm_);
    kept->attributes = std::move(own.attributes);
    kept->declarations = std::move(own.declarations);
    kept->element = std::move(own.element);
    kept->children.insert(kept->children.end(), std::make_move_iterator(own.children.begin()),
                          std::make_move_iterator(own.children.end()));
}

// Kept properties that would change the drawing get a note; the others (editors' hints, how
// a viewer renders edges) do not.
void SvgReader::noteKeptProperties(const KeptMarkup& kept) {
    static const char* const drawing[] = {"vector-effect"};
    const auto note = [this](const std::string& name) {
        for (const char* d : drawing)
            if (name == d)
                notes_.add(QStringLiteral("%1 (kept, drawn without it)")
                               .arg(QString::fromStdString(name)));
    };
    for (const auto& [name, value] : kept.declarations)
        note(name);
    for (const KeptAttribute& a : kept.attributes)
        if (a.uri.empty())
            note(a.name);
}

void SvgReader::noteNotDrawn(const XmlNode& node) {
    notes_.add(QStringLiteral("<%1> elements (%2)")
                   .arg(QString::fromUtf8(node.name), isKeptElement(node)
                                                          ? QStringLiteral("kept, not drawn")
                                                          : QStringLiteral("left out")));
}

} // namespace rvhost::svg
