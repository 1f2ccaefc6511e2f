/*
 * Turns the text of a transform list into one matrix and measures the scale of matrices.
 * parseTransform walks the text with one position: it takes a name, readArguments moves the
 * position past the bracketed numbers, and oneTransform builds the matrix to multiply into the
 * result. The first failure drops the whole list, so a half-applied one is never returned.
 * meanScale and keepsShapes use only the four linear terms, so moves do not affect them.
 */
#include "svg_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads "(n1, n2, ...)" into args; false on a syntax error.
bool readArguments(std::string_view text, size_t& pos, double* args, int& count) {
    skipSpaces(text, pos);
    if (pos >= text.size() || text[pos] != '(')
        return false;
    ++pos;
    count = 0;
    skipSpaces(text, pos);
    while (pos < text.size() && text[pos] != ')') {
        // args has room for six numbers, so a seventh is refused before scanNumber could write
        // past the end.
        if (count == 6)
            return false;
        if (scanNumber(text, pos, args[count]) != NumberStatus::Ok)
            return false;
        ++count;
        skipSeparators(text, pos);
    }
    if (pos >= text.size())
        return false;
    ++pos; // ')'
    return true;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The count must fit the name: rotate with two numbers gives no value, which ends the parse.
std::optional<QTransform> oneTransform(const std::string& name, const double* a, int n) {
    if (name == "matrix" && n == 6)
        return QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    if (name == "translate" && (n == 1 || n == 2))
        return QTransform::fromTranslate(a[0], n == 2 ? a[1] : 0);
    if (name == "scale" && (n == 1 || n == 2))
        return QTransform::fromScale(a[0], n == 2 ? a[1] : a[0]);
    if (name == "rotate" && (n == 1 || n == 3)) {
        const double c = std::cos(radians(a[0])), s = std::sin(radians(a[0]));
        const QTransform r(c, s, -s, c, 0, 0);
        if (n == 1)
            return r;
        // Row vectors meet the left factor first: the centre goes to the origin, the turn follows,
        // the centre goes back. With rotate(90 10 0) the point (20, 0) becomes (10, 0), (0, 10),
        // then (10, 10).
        return QTransform::fromTranslate(-a[1], -a[2]) * r * QTransform::fromTranslate(a[1], a[2]);
    }
    if (name == "skewX" && n == 1)
        return QTransform(1, 0, std::tan(radians(a[0])), 1, 0, 0);
    if (name == "skewY" && n == 1)
        return QTransform(1, std::tan(radians(a[0])), 0, 1, 0, 0);
    return std::nullopt;
}

bool finite(const QTransform& m) {
    return std::isfinite(m.m11()) && std::isfinite(m.m12()) && std::isfinite(m.m21()) &&
           std::isfinite(m.m22()) && std::isfinite(m.dx()) && std::isfinite(m.dy());
}

} // namespace

std::optional<QTransform> parseTransform(std::string_view text) {
    QTransform result;
    size_t pos = 0;
    skipSeparators(text, pos);
    while (pos < text.size()) {
        const size_t start = pos;
        while (pos < text.size() && isNameChar(text[pos]))
            ++pos;
        const std::string name(text.substr(start, pos - start));
        double args[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        if (name.empty() || !readArguments(text, pos, args, count))
            return std::nullopt;
        const auto t = oneTransform(name, args, count);
        if (!t)
            return std::nullopt;
        // The leftmost transform of the list is the outermost: it applies last.
        result = *t * result;
        skipSeparators(text, pos);
    }
    // Finite arguments can still overflow in the product, as scale(1e200) given twice does.
    if (!finite(result))
        return std::nullopt;
    return result;
}

double meanScale(const QTransform& m) {
    return std::sqrt(std::fabs(m.m11() * m.m22() - m.m12() * m.m21()));
}

bool keepsShapes(const QTransform& m) {
    // The images of the two unit vectors: as long as each other and at right angles.
    const double xx = m.m11() * m.m11() + m.m12() * m.m12();
    const double yy = m.m21() * m.m21() + m.m22() * m.m22();
    const double xy = m.m11() * m.m21() + m.m12() * m.m22();
    const double size = std::max(xx, yy);
    // These are squared lengths, so 2% here is about 1% in length: scale(1 1.005) passes, scale(1
    // 1.02) does not. A matrix with no linear part passes too.
    return size == 0 || (std::fabs(xx - yy) <= 0.02 * size && std::fabs(xy) <= 0.01 * size);
}

} // namespace rvhost::svg
