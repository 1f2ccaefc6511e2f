// Viewports: a viewBox fitted into a width and height as preserveAspectRatio says (every
// alignment, meet or slice, or none), for the root <svg>, nested <svg> and <symbol>.
#pragma once

#include <QTransform>
#include <optional>
#include <string>
#include <string_view>

namespace rvhost::svg {

struct ViewBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// No value when the text is not four numbers with a positive width and height.
std::optional<ViewBox> parseViewBox(std::string_view text);

// Maps the viewBox's user units into a viewport of width x height (from its own origin); an
// empty preserveAspectRatio is the default one.
QTransform viewBoxTransform(const ViewBox& box, double width, double height,
                            std::string_view preserveAspectRatio);

} // namespace rvhost::svg
