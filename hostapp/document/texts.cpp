// Point texts: anchor, contents and styles.
#include <algorithm>
#include <cmath>

#include "document/document_impl.h"

namespace rvhost {

namespace {

uint32_t textSlot(const Document::Impl& d, ArtHandle text, ai::Err* e) {
    uint32_t slot = d.resolve(text);
    *e = ai::kNoErr;
    if (slot == kNone)
        *e = ai::kBadArtErr;
    else if (d.node(slot).type != ai::ArtType::Text)
        *e = ai::kBadParameterErr;
    return *e == ai::kNoErr ? slot : kNone;
}

bool finite(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

bool validStyle(const CharStyle& s) {
    return std::isfinite(s.size) && s.size >= 0 && s.size <= 10000 && std::isfinite(s.tracking) &&
           std::abs(s.tracking) <= 1e6 && std::isfinite(s.baselineShift) &&
           std::abs(s.baselineShift) <= 1e7;
}

} // namespace

ai::Err Document::newPointText(ai::PaintOrder order, ArtHandle prep,
                               ai::TextOrientation orientation, const ai::RealPoint& anchor,
                               ArtHandle* text) {
    if (text == nullptr)
        return ai::kBadParameterErr;
    *text = {};
    if (!finite(anchor))
        return ai::kBadParameterErr;
    uint32_t prepSlot;
    if (ai::Err e = d_->placementTarget(order, prep, &prepSlot); e != ai::kNoErr)
        return e;
    uint32_t slot = d_->allocSlot();
    Node& n = d_->mut(slot);
    n.type = ai::ArtType::Text;
    n.text.orientation = orientation;
    n.text.anchor = anchor;
    d_->updateLeafBounds(n);
    d_->placeNode(slot, order, prepSlot);
    d_->indexLeaf(slot);
    d_->changed();
    *text = d_->handleOf(slot);
    return ai::kNoErr;
}

ai::Err Document::textOrientation(ArtHandle text, ai::TextOrientation* orientation) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (orientation == nullptr)
        return ai::kBadParameterErr;
    *orientation = d_->node(slot).text.orientation;
    return ai::kNoErr;
}

ai::Err Document::textAnchor(ArtHandle text, ai::RealPoint* anchor) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (anchor == nullptr)
        return ai::kBadParameterErr;
    *anchor = d_->node(slot).text.anchor;
    return ai::kNoErr;
}

ai::Err Document::setTextAnchor(ArtHandle text, const ai::RealPoint& anchor) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (!finite(anchor))
        return ai::kBadParameterErr;
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.anchor = anchor;
        return ai::kNoErr;
    });
}

ai::Err Document::textContents(ArtHandle text, std::string* utf8) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (utf8 == nullptr)
        return ai::kBadParameterErr;
    *utf8 = d_->node(slot).text.contents;
    return ai::kNoErr;
}

ai::Err Document::setTextContents(ArtHandle text, const std::string& utf8) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    // Normalised through the decoder so that malformed bytes become replacement characters.
    std::string clean = fromCodePoints(toCodePoints(utf8));
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.contents = std::move(clean);
        return ai::kNoErr;
    });
}

ai::Err Document::textLength(ArtHandle text, int32_t* characters) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (characters == nullptr)
        return ai::kBadParameterErr;
    *characters = static_cast<int32_t>(toCodePoints(d_->node(slot).text.contents).size());
    return ai::kNoErr;
}

ai::Err Document::removeText(ArtHandle text, int32_t start, int32_t end) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    std::u32string chars = toCodePoints(d_->node(slot).text.contents);
    int32_t size = static_cast<int32_t>(chars.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (start == end)
        return ai::kNoErr;
    chars.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.contents = fromCodePoints(chars);
        return ai::kNoErr;
    });
}

ai::Err Document::insertText(ArtHandle text, int32_t position, const std::string& utf8) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (utf8.empty())
        return ai::kNoErr;
    std::u32string chars = toCodePoints(d_->node(slot).text.contents);
    position = std::clamp(position, 0, static_cast<int32_t>(chars.size()));
    chars.insert(static_cast<size_t>(position), toCodePoints(utf8));
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.contents = fromCodePoints(chars);
        return ai::kNoErr;
    });
}

ai::Err Document::charStyle(ArtHandle text, CharStyle* style) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (style == nullptr)
        return ai::kBadParameterErr;
    *style = d_->node(slot).text.chars;
    return ai::kNoErr;
}

ai::Err Document::setCharStyle(ArtHandle text, const CharStyle& style) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (!validStyle(style))
        return ai::kBadParameterErr;
    if (d_->node(slot).text.chars == style)
        return ai::kNoErr;
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.chars = style;
        return ai::kNoErr;
    });
}

ai::Err Document::paraStyle(ArtHandle text, ParaStyle* style) const {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (style == nullptr)
        return ai::kBadParameterErr;
    *style = d_->node(slot).text.para;
    return ai::kNoErr;
}

ai::Err Document::setParaStyle(ArtHandle text, const ParaStyle& style) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    int32_t justification = static_cast<int32_t>(style.justification);
    if (justification < 0 || justification > 2 || !std::isfinite(style.startIndent) ||
        !std::isfinite(style.firstLineIndent))
        return ai::kBadParameterErr;
    if (d_->node(slot).text.para == style)
        return ai::kNoErr;
    return d_->editLeaf(slot, [&](Node& n) {
        n.text.para = style;
        return ai::kNoErr;
    });
}

} // namespace rvhost
