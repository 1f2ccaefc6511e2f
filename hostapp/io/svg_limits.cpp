#include "svg_limits.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/clip_mask.h"

namespace rvhost::svg {

namespace {

// The elements a text is written as: the <text> and, for more than one line, one <tspan> each.
qint64 textElements(const std::string& contents) {
    qint64 lines = 1;
    for (size_t i = 0; i < contents.size(); ++i) {
        // A CR LF pair is one line break: "a\r\nb" has 2 lines and so makes 3 elements.
        if (contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n')
            ++i;
        if (contents[i] == '\r' || contents[i] == '\n')
            ++lines;
    }
    return lines > 1 ? 1 + lines : 1;
}

struct Tally {
    qint64 art = 0;
    qint64 elements = 1; // the root
    int depth = 1;       // the deepest element
};

void countArt(const Document& doc, ArtHandle art, int level, Tally& t,
              std::vector<std::pair<ArtHandle, int>>& todo);

// The art of a content document (a clip's, a mask's) written with its first art at `level`.
void countContent(const Document& content, int level, Tally& t) {
    std::vector<std::pair<ArtHandle, int>> todo;
    for (int32_t i = 0; i < content.layerCount(); ++i) {
        ArtHandle group;
        content.layerArtGroup(content.layerAt(i), &group);
        content.forEachChildBottomUp(group,
                                     [&](ArtHandle child) { todo.emplace_back(child, level); });
    }
    while (!todo.empty()) {
        const auto [art, at] = todo.back();
        todo.pop_back();
        countArt(content, art, at, t, todo);
    }
}

// The definitions of art's clip and mask, written before it at its level: <defs>, the clipPath
// or mask (a chain of clipPaths for a clipped clip), a group that places a mask's content, and
// the content. Every use is read again, so each counts.
void countDefinitions(const Document& doc, ArtHandle art, int level, Tally& t) {
    ArtProps props;
    doc.artProps(art, &props);
    if (!props.clip && !props.mask)
        return;
    ++t.elements;
    for (auto clip = std::dynamic_pointer_cast<const ClipPath>(doc.resource(props.clip)); clip;
         clip = clip->clip) {
        ++t.elements;
        t.depth = std::max(t.depth, level + 1);
        if (clip->content)
            countContent(*clip->content, level + 2, t);
    }
    if (const auto mask = std::dynamic_pointer_cast<const Mask>(doc.resource(props.mask))) {
        t.elements += 2;
        t.depth = std::max(t.depth, level + 2);
        if (mask->content)
            countContent(*mask->content, level + 3, t);
    }
}

// Counts one art object at `level` (the root is level 1, a layer level 2) and queues a group's
// children. Walks without recursion: the document may be nested deeper than the stack allows.
void countArt(const Document& doc, ArtHandle art, int level, Tally& t,
              std::vector<std::pair<ArtHandle, int>>& todo) {
    ai::ArtType type = ai::ArtType::Unknown;
    doc.artType(art, &type);
    if (type == ai::ArtType::Unknown)
        return;
    ++t.art;
    ++t.elements;
    t.depth = std::max(t.depth, level);
    countDefinitions(doc, art, level, t);
    if (type == ai::ArtType::Group) {
        doc.forEachChildBottomUp(art,
                                 [&](ArtHandle child) { todo.emplace_back(child, level + 1); });
        return;
    }
    if (type != ai::ArtType::Text)
        return;
    std::string contents;
    doc.textContents(art, &contents);
    const qint64 extra = textElements(contents) - 1;
    t.elements += extra;
    if (extra > 0)
        t.depth = std::max(t.depth, level + 1);
}

} // namespace

QString writeRefusal(const Document& document, const WriteLimits& limits) {
    Tally t;
    std::vector<std::pair<ArtHandle, int>> todo;
    for (int32_t i = 0; i < document.layerCount(); ++i) {
        ++t.elements;
        t.depth = std::max(t.depth, 2);
        ArtHandle group;
        document.layerArtGroup(document.layerAt(i), &group);
        countDefinitions(document, group, 2, t); // a layer's clip and mask
        document.forEachChildBottomUp(group, [&](ArtHandle child) { todo.emplace_back(child, 3); });
        while (!todo.empty()) {
            const auto [art, level] = todo.back();
            todo.pop_back();
            countArt(document, art, level, t, todo);
            if (t.depth > limits.maxDepth)
                return QStringLiteral("groups are nested more deeply than a file can hold "
                                      "(%1 elements in one another at most)")
                    .arg(limits.maxDepth);
            if (t.art > limits.maxArt)
                return QStringLiteral("the document has more than %1 objects, more than a file "
                                      "can hold")
                    .arg(limits.maxArt);
            if (t.elements > limits.maxElements)
                return QStringLiteral("the document and its text lines make more than %1 "
                                      "elements, more than a file can hold")
                    .arg(limits.maxElements);
        }
    }
    return {};
}

CappedDevice::CappedDevice(QIODevice& target, qint64 limit) : target_(target), limit_(limit) {
    // Only a reference to the target is kept, so the target must outlive this device.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CappedDevice::writeData(const char* data, qint64 size) {
    // A write that would cross the limit is refused whole, and the flag then stays set: with 90 of
    // 100 bytes written, a write of 20 fails, and so does a later one of 5.
    if (exceeded_ || written_ + size > limit_) {
        exceeded_ = true;
        setErrorString(QStringLiteral("the file would be larger than %1 MB").arg(limit_ >> 20));
        return -1;
    }
    const qint64 n = target_.write(data, size);
    // Only the bytes the target really took are counted; a failed write adds nothing.
    if (n > 0)
        written_ += n;
    return n;
}

} // namespace rvhost::svg
