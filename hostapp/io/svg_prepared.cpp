#include "svg_prepared.h"

#include <algorithm>

#include "parallel.h"

namespace rvhost::svg {

namespace {

// Paths in pieces of this many: enough work per piece to outweigh handing it out.
constexpr size_t kPathsPerPiece = 256;

} // namespace

PreparedPaths::PreparedPaths(const XmlNode& root) {
    // The paths are found first, so that their entries (larger than a pointer) are made once,
    // in room of the right size.
    std::vector<const XmlNode*> paths;
    std::vector<const XmlNode*> todo{&root};
    while (!todo.empty()) {
        const XmlNode* n = todo.back();
        todo.pop_back();
        if (n->is(Ns::Svg, "path") && n->attribute("d") != nullptr)
            paths.push_back(n);
        for (const auto& c : n->children)
            if (!c->isText())
                todo.push_back(c.get());
    }
    std::sort(paths.begin(), paths.end());
    entries_.reserve(paths.size());
    for (const XmlNode* n : paths)
        entries_.push_back({n, {}, false});
    paths = {};
    const int pieces = int((entries_.size() + kPathsPerPiece - 1) / kPathsPerPiece);
    runInParallel(pieces, 0, [this](int piece) {
        const size_t end = std::min(entries_.size(), size_t(piece + 1) * kPathsPerPiece);
        for (size_t i = size_t(piece) * kPathsPerPiece; i < end; ++i) {
            Entry& e = entries_[i];
            e.data = parsePathData(*e.node->attribute("d"));
            // The outlines go into the document as they are: no room to spare.
            e.data.subpaths.shrink_to_fit();
        }
    });
}

PathData PreparedPaths::take(const XmlNode& path, std::string_view d) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), &path,
                                     [](const Entry& e, const XmlNode* n) { return e.node < n; });
    if (it == entries_.end() || it->node != &path || it->taken)
        return parsePathData(d);
    it->taken = true;
    return std::move(it->data);
}

} // namespace rvhost::svg
