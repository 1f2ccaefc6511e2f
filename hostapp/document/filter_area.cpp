// What filters paint: their regions, where the placement of the art they filter puts them. Art
// inside or around a filtered group changes the drawing as far as the filter's region reaches.
#include <memory>
#include <vector>

#include "document/bezier.h"
#include "document/document_impl.h"
#include "document/filter.h"
#include "document/matrix.h"

namespace rvhost {

bool Document::Impl::uniteFilterAreas(uint32_t slot, ai::RealRect* r, bool any) const {
    auto add = [&](const Node& n) {
        const ArtProps* props = n.props();
        if (!props || !props->filter)
            return;
        const auto filter = std::dynamic_pointer_cast<const Filter>(resource(props->filter));
        if (!filter || filter->region.isEmpty())
            return;
        const QRectF m = (filter->space * toQt(props->placement)).mapRect(filter->region);
        const ai::RealRect b = {m.left() - 1, m.bottom() + 1, m.right() + 1, m.top() - 1};
        *r = any ? unite(*r, b) : b;
        any = true;
    };
    for (uint32_t up = slot; up != kNone; up = node(up).parent)
        add(node(up));
    std::vector<uint32_t> todo;
    for (uint32_t c = node(slot).first; c != kNone; c = node(c).next)
        todo.push_back(c);
    while (!todo.empty()) {
        const Node& n = node(todo.back());
        todo.pop_back();
        add(n);
        for (uint32_t c = n.first; c != kNone; c = node(c).next)
            todo.push_back(c);
    }
    return any;
}

} // namespace rvhost
