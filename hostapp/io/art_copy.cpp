#include "io/art_copy.h"

#include <algorithm>

namespace rvhost {

namespace {

ai::Err copyCommon(const Document& from, ArtHandle art, Document& to, ArtHandle made) {
    std::string name;
    if (const ai::Err e = from.artName(art, &name))
        return e;
    if (!name.empty())
        if (const ai::Err e = to.setArtName(made, name))
            return e;
    std::vector<std::pair<std::string, std::string>> tags;
    if (const ai::Err e = from.tags(art, &tags))
        return e;
    for (const auto& [key, value] : tags)
        if (const ai::Err e = to.setTag(made, key, value))
            return e;
    uint32_t attr = 0;
    if (const ai::Err e = from.artAttributes(art, &attr))
        return e;
    return to.setArtAttributes(made, ai::kArtLocked | ai::kArtHidden, attr);
}

ai::Err copyPath(const Document& from, ArtHandle art, Document& to, ArtHandle made) {
    std::vector<ai::PathSegment> segments;
    bool closed = false;
    ai::PathStyle style;
    if (const ai::Err e = from.segments(art, &segments))
        return e;
    if (const ai::Err e = from.pathClosed(art, &closed))
        return e;
    if (const ai::Err e = from.pathStyle(art, &style))
        return e;
    if (const ai::Err e = to.setSegments(made, segments))
        return e;
    if (const ai::Err e = to.setPathClosed(made, closed))
        return e;
    return to.setPathStyle(made, style);
}

ai::Err copyText(const Document& from, ArtHandle art, Document& to, ArtHandle made) {
    std::string contents;
    CharStyle chars;
    ParaStyle para;
    if (const ai::Err e = from.textContents(art, &contents))
        return e;
    if (const ai::Err e = from.charStyle(art, &chars))
        return e;
    if (const ai::Err e = from.paraStyle(art, &para))
        return e;
    if (const ai::Err e = to.setTextContents(made, contents))
        return e;
    if (const ai::Err e = to.setCharStyle(made, chars))
        return e;
    return to.setParaStyle(made, para);
}

ai::Err makeLike(const Document& from, ArtHandle art, ai::ArtType type, Document& to,
                 ai::PaintOrder order, ArtHandle prep, ArtHandle* made) {
    if (type != ai::ArtType::Text)
        return to.newArt(type, order, prep, made);
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    ai::RealPoint anchor;
    if (const ai::Err e = from.textOrientation(art, &orientation))
        return e;
    if (const ai::Err e = from.textAnchor(art, &anchor))
        return e;
    return to.newPointText(order, prep, orientation, anchor, made);
}

// The children go in bottom-most first, each on top of those before.
ai::Err copyInto(const Document& from, ArtHandle art, Document& to, ai::PaintOrder order,
                 ArtHandle prep, ArtHandle* made) {
    ai::ArtType type = ai::ArtType::Unknown;
    if (const ai::Err e = from.artType(art, &type))
        return e;
    if (type != ai::ArtType::Group && type != ai::ArtType::Path && type != ai::ArtType::Text)
        return ai::kBadParameterErr;
    if (const ai::Err e = makeLike(from, art, type, to, order, prep, made))
        return e;
    if (const ai::Err e = copyCommon(from, art, to, *made))
        return e;
    if (type == ai::ArtType::Path)
        return copyPath(from, art, to, *made);
    if (type == ai::ArtType::Text)
        return copyText(from, art, to, *made);
    ai::Err error = ai::kNoErr;
    from.forEachChildBottomUp(art, [&](ArtHandle child) {
        ArtHandle copy;
        if (error == ai::kNoErr)
            error = copyInto(from, child, to, ai::PaintOrder::InsideOnTop, *made, &copy);
    });
    return error;
}

} // namespace

ai::Err copyArt(const Document& from, ArtHandle art, Document& to, ai::PaintOrder order,
                ArtHandle prep, ArtHandle* made) {
    ArtHandle copy;
    const ai::Err e = copyInto(from, art, to, order, prep, &copy);
    if (e != ai::kNoErr) {
        if (to.validArt(copy))
            to.disposeArt(copy);
        return e;
    }
    *made = copy;
    return ai::kNoErr;
}

std::vector<ArtHandle> inPaintOrder(const Document& doc, std::vector<ArtHandle> objects) {
    std::erase_if(objects, [&](ArtHandle a) { return !doc.validArt(a); });
    std::stable_sort(objects.begin(), objects.end(),
                     [&](ArtHandle a, ArtHandle b) { return doc.paintsAbove(b, a); });
    return objects;
}

QRectF boundsOf(const Document& doc, const std::vector<ArtHandle>& objects) {
    QRectF all;
    for (ArtHandle a : objects) {
        ai::RealRect b;
        bool has = false;
        if (doc.artBounds(a, &b, &has) == ai::kNoErr && has)
            all |= QRectF(QPointF(b.left, b.bottom), QPointF(b.right, b.top)).normalized();
    }
    return all;
}

double widestStroke(const Document& doc, const std::vector<ArtHandle>& objects) {
    double widest = 0;
    for (ArtHandle a : objects) {
        ai::ArtType type = ai::ArtType::Unknown;
        doc.artType(a, &type);
        if (type == ai::ArtType::Group) {
            std::vector<ArtHandle> children;
            doc.forEachChildBottomUp(a, [&](ArtHandle c) { children.push_back(c); });
            widest = std::max(widest, widestStroke(doc, children));
            continue;
        }
        ai::PathStyle style;
        if (type == ai::ArtType::Path && doc.pathStyle(a, &style) == ai::kNoErr &&
            style.strokePaint)
            widest = std::max(widest, double(style.width));
    }
    return widest;
}

ai::Err copyIntoPage(const Document& from, const std::vector<ArtHandle>& objects,
                     const QRectF& area, Document& to) {
    to.clear();
    if (const ai::Err e = to.setPageSize(area.width(), area.height()))
        return e;
    const ai::RealMatrix shift{1, 0, 0, 1, -area.left(), -area.top()};
    for (ArtHandle a : inPaintOrder(from, objects)) {
        ArtHandle made;
        if (const ai::Err e = copyArt(from, a, to, ai::PaintOrder::InsideOnTop, {}, &made))
            return e;
        if (const ai::Err e = to.transformArt(made, shift, 1, ai::kTransformObjects))
            return e;
    }
    return ai::kNoErr;
}

std::vector<ArtHandle> allObjects(const Document& doc, bool visibleOnly) {
    std::vector<ArtHandle> all;
    for (int32_t i = doc.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = doc.layerAt(i);
        bool visible = true;
        doc.layerVisible(layer, &visible);
        if (visibleOnly && !visible)
            continue;
        ArtHandle group;
        doc.layerArtGroup(layer, &group);
        doc.forEachChildBottomUp(group, [&](ArtHandle c) { all.push_back(c); });
    }
    return all;
}

} // namespace rvhost
