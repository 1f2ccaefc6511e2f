/*
 * Reads a viewBox and builds the matrix that fits it into a viewport. parseViewBox lets through
 * only boxes with a positive size, which viewBoxTransform needs because it divides by the box's
 * width and height. The fit text is split into an alignment and a meet or slice word, each keeping
 * its default when absent.
 */
#include "svg_viewport.h"

#include <algorithm>
#include <sstream>

#include "svg_exact.h"

namespace rvhost::svg {

std::optional<ViewBox> parseViewBox(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', ' ');
    const auto n = decodeNumbers(s);
    // The negated comparisons also refuse NaN, which a test for <= 0 would let through.
    if (!n || n->size() != 4 || !((*n)[2] > 0) || !((*n)[3] > 0))
        return std::nullopt;
    return ViewBox{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

QTransform viewBoxTransform(const ViewBox& box, double width, double height,
                            std::string_view preserveAspectRatio) {
    double sx = width / box.width, sy = height / box.height;
    std::string align = "xMidYMid", fit = "meet";
    if (!preserveAspectRatio.empty()) {
        std::istringstream words{std::string(preserveAspectRatio)};
        std::string word;
        words >> word;
        if (word == "defer")
            words >> word;
        if (!word.empty())
            align = word;
        if (words >> word)
            fit = word;
    }
    if (align == "none")
        return QTransform(sx, 0, 0, sy, -box.x * sx, -box.y * sy);
    // A 100 x 50 box in a 200 x 200 viewport has sx 2 and sy 4: meet takes 2 and, centred, leaves
    // ty = 50; slice takes 4 and overflows with tx = -100.
    const double s = fit == "slice" ? std::max(sx, sy) : std::min(sx, sy);
    // Where the box goes in each direction: 0 at the start, 0.5 centred, 1 at the end.
    auto place = [&align](char axis) {
        const size_t at = align.find(axis);
        if (at == std::string::npos || at + 4 > align.size())
            return 0.5;
        const std::string which = align.substr(at + 1, 3);
        return which == "Min" ? 0.0 : which == "Max" ? 1.0 : 0.5;
    };
    const double tx = (width - box.width * s) * place('x');
    const double ty = (height - box.height * s) * place('Y');
    return QTransform(s, 0, 0, s, tx - box.x * s, ty - box.y * s);
}

} // namespace rvhost::svg
