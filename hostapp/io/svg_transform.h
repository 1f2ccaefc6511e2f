// SVG transform lists: matrix, translate, scale, rotate (with a centre), skewX and skewY.
#pragma once

#include <QTransform>
#include <optional>
#include <string_view>

namespace rvhost::svg {

// The product of the list as one matrix (QTransform maps row vectors, as SVG's matrix(a b c d e
// f) does with m11 = a, m12 = b, m21 = c, m22 = d). An empty list is the identity; a syntax
// error or a number that is not finite gives no value, and the element keeps no transform.
std::optional<QTransform> parseTransform(std::string_view text);

// The mean scale of a matrix, the factor stroke widths take: sqrt(|det|).
double meanScale(const QTransform& m);
// Whether the matrix scales every direction alike (turns, mirrors, moves and even scales only),
// within a part in a hundred: a stroke keeps an even width through it.
bool keepsShapes(const QTransform& m);

} // namespace rvhost::svg
