// Copies made for <use> elements that saving may write back as references: a copy qualifies when
// it draws exactly what the original drawn elsewhere in the file draws, moved by one transform.
// That holds when the copy inherits what the original inherits (the same inherited style and
// viewport); the copy's content is then the original's, placed by the <use>.
#include <cmath>

#include "document/use_link.h"
#include "svg_reader_impl.h"

namespace rvhost::svg {

namespace {

bool sameInherited(const Style& a, const Style& b) {
    return inheritedPart(a) == inheritedPart(b);
}

} // namespace

// Only the reader of the file itself links copies: content read for a pattern's tile lives in a
// document of its own.
bool SvgReader::linksUses() const {
    return &ids_ == &ownIds_ && patternStack_.empty() && !clipContent_ && clipStack_.empty() &&
           maskStack_.empty() && filterStack_.empty();
}

void SvgReader::findUseTargets() {
    for (const std::string& id : useHrefs_)
        if (const auto it = ids_.find(id); it != ids_.end())
            drawn_.emplace(it->second, nullptr);
    useHrefs_.clear();
}

// Called after `node` was read in ctx, where `before` was the newest art of the context's group.
void SvgReader::noteDrawn(const XmlNode& node, const Context& ctx, ArtHandle before) {
    if (!useStack_.empty() || !linksUses())
        return;
    const auto it = drawn_.find(&node);
    if (it == drawn_.end() || it->second)
        return;
    const ArtHandle made = doc_.newestChild(ctx.group);
    if (!made || made == before)
        return;
    it->second = std::make_unique<Drawn>(Drawn{made, ctx.ctm, ctx.style, viewport_});
}

void SvgReader::linkUse(const XmlNode& target, ArtHandle copy, const QTransform& space,
                        const Style& style, const std::string& id) {
    if (!linksUses() || !useStack_.empty() || target.is(Ns::Svg, "svg"))
        return;
    const auto it = drawn_.find(&target);
    if (it == drawn_.end())
        return;
    if (!it->second) {
        waitingUses_.push_back({&target, copy, space, style, viewport_, id});
        return;
    }
    const Drawn& d = *it->second;
    if (!sameInherited(style, d.outerStyle) || viewport_.width != d.viewport.width ||
        viewport_.height != d.viewport.height || !d.outerCtm.isInvertible())
        return;
    useCopies_.push_back({copy, d.art, d.outerCtm.inverted() * space, id, false, QRectF()});
}

// A symbol is kept in the file as it was; the copy its <use> made is written back as the <use>
// when nothing around the <use> passes a style on to the symbol's content (the writer's groups
// pass none on).
void SvgReader::linkSymbolUse(ArtHandle copy, const QTransform& ctm, const Style& style,
                              const QRectF& viewport, const std::string& id) {
    if (!linksUses() || !useStack_.empty() || !sameInherited(style, Style{}))
        return;
    useCopies_.push_back({copy, ArtHandle{}, ctm, id, true, viewport});
}

// The copies of elements drawn after their <use>, once the whole file was read.
void SvgReader::linkWaitingUses() {
    std::vector<WaitingUse> waiting = std::move(waitingUses_);
    const Viewport outside = viewport_;
    for (const WaitingUse& w : waiting) {
        viewport_ = w.viewport;
        linkUse(*w.target, w.copy, w.space, w.style, w.id);
    }
    viewport_ = outside;
    waitingUses_.clear();
}

} // namespace rvhost::svg

namespace rvhost::svg {

void linkUseCopies(Document& doc, const std::vector<SvgReader::UseCopy>& copies,
                   const std::vector<ArtHandle>& made) {
    std::vector<std::pair<ArtHandle, std::shared_ptr<UseLink>>> links;
    for (const SvgReader::UseCopy& c : copies) {
        const ArtHandle copy = c.copy.index < made.size() ? made[c.copy.index] : ArtHandle{};
        const ArtHandle original =
            c.original.index < made.size() ? made[c.original.index] : ArtHandle{};
        if (!copy || (!original && !c.symbol))
            continue;
        auto link = std::make_shared<UseLink>();
        link->original = original;
        link->symbol = c.symbol;
        link->x = c.viewport.x();
        link->y = c.viewport.y();
        link->width = c.viewport.width();
        link->height = c.viewport.height();
        const QTransform& m = c.placement;
        link->placement = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
        link->id = c.id;
        ArtProps props;
        doc.artProps(copy, &props);
        props.use = link;
        doc.setArtProps(copy, props);
        links.emplace_back(copy, std::move(link));
    }
    // The states once every copy holds its link: a copy inside an original is part of its tree.
    for (auto& [copy, link] : links) {
        link->copy = artTreeState(doc, copy, false);
        if (!link->symbol)
            link->originalState = artTreeState(doc, link->original, true);
    }
}

} // namespace rvhost::svg
