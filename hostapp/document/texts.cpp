// Point texts: anchor, contents and styles.
#include <algorithm>
#include <cmath>

#include "document/document_impl.h"
#include "document/kinds/text_body.h"

namespace rvhost {

namespace {

// Resolves a text handle to its slot. The error is always written: a handle that resolves to
// nothing gives kBadArtErr, and art of another kind gives kBadParameterErr. The slot returned is
// kNone on either failure, so callers test the error before using it.
uint32_t textSlot(const Document::Impl& d, ArtHandle text, ai::Err* e) {
    uint32_t slot = d.resolve(text);
    *e = ai::kNoErr;
    if (slot == kNone)
        *e = ai::kBadArtErr;
    else if (bodyAs<TextBody>(d.node(slot).body.get()) == nullptr)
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
    // The handle is checked first, so a bad handle is reported as such even when out is null too.
    if (out == nullptr)
        return ai::kBadParameterErr;
    *out = read(d.bodyOf<TextBody>(slot));
    return ai::kNoErr;
}

bool finite(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

bool validStyle(const CharStyle& s) {
    return TextBody::validChars(s);
}

} // namespace

// Everything that can fail is checked before allocSlot, so no error return leaves an allocated
// slot behind. The result handle is cleared up front and stays empty on those later failures.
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
    auto body = std::make_shared<TextBody>();
    body->orientation = orientation;
    body->anchor = anchor;
    n.body = std::move(body);
    // The bounds are worked out from the body, so the body has to be in the node first; the node
    // is placed and indexed only after that.
    d_->updateLeafBounds(n);
    d_->placeNode(slot, order, prepSlot);
    d_->indexLeaf(slot);
    d_->changed();
    *text = d_->handleOf(slot);
    return ai::kNoErr;
}

ai::Err Document::textOrientation(ArtHandle text, ai::TextOrientation* orientation) const {
    return readText(*d_, text, orientation, [](const TextBody& t) { return t.orientation; });
}

ai::Err Document::textAnchor(ArtHandle text, ai::RealPoint* anchor) const {
    return readText(*d_, text, anchor, [](const TextBody& t) { return t.anchor; });
}

ai::Err Document::setTextAnchor(ArtHandle text, const ai::RealPoint& anchor) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    // NaN and infinite coordinates are refused before the edit begins, which leaves the old anchor
    // in place.
    if (!finite(anchor))
        return ai::kBadParameterErr;
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.anchor = anchor;
        return ai::kNoErr;
    });
}

ai::Err Document::textContents(ArtHandle text, std::string* utf8) const {
    return readText(*d_, text, utf8, [](const TextBody& t) { return t.contents(); });
}

ai::Err Document::setTextContents(ArtHandle text, const std::string& utf8) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    // Normalised through the decoder so that malformed bytes become replacement characters.
    std::string clean = fromCodePoints(toCodePoints(utf8));
    // The edit moves the cleaned string out, so this lambda is good for a single run.
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.setContents(std::move(clean));
        return ai::kNoErr;
    });
}

// The length counts code points, not bytes: an "é" stored as one code point takes two bytes in
// UTF-8 and counts as 1. Positions in removeText and insertText use the same unit.
ai::Err Document::textLength(ArtHandle text, int32_t* characters) const {
    return readText(*d_, text, characters, [](const TextBody& t) {
        return static_cast<int32_t>(toCodePoints(t.contents()).size());
    });
}

// Out-of-range positions are clamped, not refused. In a text of 5 characters, 3 to 9 removes 3 to
// 5. The end is clamped against the already clamped start, so 4 to 2 becomes 4 to 4 and removes
// nothing.
ai::Err Document::removeText(ArtHandle text, int32_t start, int32_t end) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    const int32_t size =
        static_cast<int32_t>(toCodePoints(d_->bodyOf<TextBody>(slot).contents()).size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // An empty range succeeds without going through editLeaf, so it does not count as an edit.
    if (start == end)
        return ai::kNoErr;
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.splice(size_t(start), size_t(end), {});
        return ai::kNoErr;
    });
}

ai::Err Document::insertText(ArtHandle text, int32_t position, const std::string& utf8) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    // Inserting nothing succeeds without an edit, but only after the handle has been checked.
    if (utf8.empty())
        return ai::kNoErr;
    const int32_t size =
        static_cast<int32_t>(toCodePoints(d_->bodyOf<TextBody>(slot).contents()).size());
    // A position below zero inserts at the front and one past the end appends. The size is counted
    // in code points to match what splice is given.
    position = std::clamp(position, 0, size);
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.splice(size_t(position), size_t(position), toCodePoints(utf8));
        return ai::kNoErr;
    });
}

ai::Err Document::charStyle(ArtHandle text, CharStyle* style) const {
    return readText(*d_, text, style, [](const TextBody& t) { return t.chars(); });
}

ai::Err Document::setCharStyle(ArtHandle text, const CharStyle& style) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (!validStyle(style))
        return ai::kBadParameterErr;
    // Setting a style equal in every field, with numbers compared exactly, returns before editLeaf
    // and so makes no edit. Validation comes first, so an invalid style is refused in any case.
    if (d_->bodyOf<TextBody>(slot).chars() == style)
        return ai::kNoErr;
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.setChars(style);
        return ai::kNoErr;
    });
}

ai::Err Document::paraStyle(ArtHandle text, ParaStyle* style) const {
    return readText(*d_, text, style, [](const TextBody& t) { return t.para; });
}

ai::Err Document::setParaStyle(ArtHandle text, const ParaStyle& style) {
    ai::Err e;
    uint32_t slot = textSlot(*d_, text, &e);
    if (e != ai::kNoErr)
        return e;
    if (!TextBody::validPara(style))
        return ai::kBadParameterErr;
    // As in setCharStyle, an unchanged style makes no edit.
    if (d_->bodyOf<TextBody>(slot).para == style)
        return ai::kNoErr;
    return d_->editLeaf<TextBody>(slot, [&](TextBody& n) {
        n.para = style;
        return ai::kNoErr;
    });
}

} // namespace rvhost
