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

// Answers one property of a text, which `read` takes from the text's record.
template <class T, class Read>
ai::Err readText(const Document::Impl& d, ArtHandle text, T* out, Read read) {
    ai::Err e;
    const uint32_t slot = textSlot(d, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (out == nullptr)
        return ai::kBadParameterErr;
    *out = read(d.node(slot).text);
    return ai::kNoErr;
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
    return readText(*d_, text, orientation, [](const auto& t) { return t.orientation; });
}

ai::Err Document::textAnchor(ArtHandle text, ai::RealPoint* anchor) const {
    return readText(*d_, text, anchor, [](const auto& t) { return t.anchor; });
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
    return readText(*d_, text, utf8, [](const auto& t) { return t.contents; });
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
    return readText(*d_, text, characters, [](const auto& t) {
        return static_cast<int32_t>(toCodePoints(t.contents).size());
    });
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
    return readText(*d_, text, style, [](const auto& t) { return t.chars; });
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
    return readText(*d_, text, style, [](const auto& t) { return t.para; });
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
