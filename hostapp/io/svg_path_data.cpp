/*
 * Turns the text of an SVG path into anchors with an incoming and an outgoing handle, and writes
 * such anchors back as text. Reader scans commands and remembers the control points that smooth
 * curves reflect; it drives Builder, which gathers one subpath at a time and appends it to the
 * PathData once a moveto, a close or the end of the data finishes it. arcTo breaks an arc into
 * cubics and also records the arc's own parameters beside the anchors. When writing, arcAt runs
 * that same conversion again and compares, so an arc goes out as A only while its anchors still
 * fit it.
 */
#include "svg_path_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

using ai::PathSegment;
using ai::RealPoint;

RealPoint operator+(RealPoint a, RealPoint b) {
    return {a.h + b.h, a.v + b.v};
}
RealPoint operator-(RealPoint a, RealPoint b) {
    return {a.h - b.h, a.v - b.v};
}
RealPoint operator*(double k, RealPoint a) {
    return {k * a.h, k * a.v};
}

// Collects subpaths while the commands are read.
class Builder {
  public:
    explicit Builder(PathData& out) : out_(out) {}

    RealPoint current() const { return current_; }

    // Ends the subpath before it, left open, so "M0 0 L1 1 M5 5" stores one open subpath of two
    // anchors and then begins another at 5 5.
    void moveTo(RealPoint p) {
        finish();
        open_ = true;
        start_ = current_ = p;
        segs_.push_back({p, p, p, true});
    }
    // A straight line is a curve whose handles both lie on their anchors; appendCurve relies on
    // this to tell lines from curves.
    void lineTo(RealPoint p) {
        ensureOpen();
        segs_.push_back({p, p, p, true});
        current_ = p;
    }
    void cubicTo(RealPoint c1, RealPoint c2, RealPoint p) {
        // Must come before back(): after a close the buffer is empty.
        ensureOpen();
        // The first control point belongs to the anchor before, the second to the new one, whose
        // outgoing handle stays on it until another curve follows.
        segs_.back().out = c1;
        segs_.push_back({p, c2, p, true});
        current_ = p;
    }
    // The anchor just made joins two pieces of one command (an arc): no vertex of the path.
    void markInner() { vertices_.inner.push_back(int32_t(segs_.size() - 1)); }
    // An arc made of the last `pieces` curves.
    void markArc(PathMarkers::Outline::Arc arc) {
        // Index of the anchor the arc starts from, so this must run after its curves are added and
        // before a close drops an anchor. With 5 anchors and 2 pieces it is 5 - 1 - 2 = 2: the
        // curves 2 to 3 and 3 to 4.
        arc.first = int32_t(segs_.size()) - 1 - arc.pieces;
        vertices_.arcs.push_back(arc);
    }
    void close() {
        if (!open_)
            return;
        auto& segs = segs_;
        // "M0 0 L10 0 L10 10 L0 0 Z" has four anchors and keeps three; the first takes over the
        // incoming handle of the one removed. The comparison is exact. An arc that ended on the
        // removed anchor keeps its piece count, and its end index is later wrapped to 0 by modulo.
        if (segs.size() > 1 && segs.back().p == segs.front().p) {
            segs.front().in = segs.back().in;
            segs.pop_back();
            vertices_.repeatedClose = true;
        }
        // Set before finish(), which reads it both to keep a single closed anchor and to store the
        // flag.
        closed_ = true;
        finish();
        // The current point returns to the start, so relative commands after Z count from there.
        current_ = start_;
    }
    void finish() {
        if (!open_)
            return;
        open_ = false;
        // A lone moveto draws nothing; closed, it is an outline of no length, whose round or
        // projecting caps are drawn.
        if (segs_.size() > 1 || (closed_ && segs_.size() == 1)) {
            // Corners can be told only now: an outgoing handle arrives with the next curve, and
            // closing may change the incoming handle of the first anchor.
            for (auto& s : segs_)
                s.corner = !isSmoothAnchor(s);
            out_.subpaths.push_back({AnchorList(segs_), closed_});
            // Pushed together with the subpath, so both lists share one index.
            out_.vertices.push_back(std::move(vertices_));
        }
        // The anchors are kept compact; the room of this buffer serves the next subpath.
        segs_.clear();
        closed_ = false;
        // The record was moved from; a fresh one keeps arcs and repeatedClose from leaking into
        // the next subpath.
        vertices_ = {};
    }

  private:
    // After Z a drawing command starts a new subpath at the previous start point.
    void ensureOpen() {
        if (open_)
            return;
        const RealPoint p = current_;
        moveTo(p);
    }

    PathData& out_;
    // The subpath being read, in full until it ends.
    std::vector<PathSegment> segs_;
    bool closed_ = false;
    PathMarkers::Outline vertices_;
    bool open_ = false;
    RealPoint start_, current_;
};

// Arc from the current point to `to` as cubics (endpoint to centre conversion with the radii
// scaled up when they are too small to reach).
void arcTo(Builder& b, double rx, double ry, double angleDegrees, bool large, bool sweep,
           RealPoint to) {
    const RealPoint from = b.current();
    // An arc to its own start adds no anchor and no arc record, and the command still counts as
    // read.
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A radius of zero makes a straight line, and leaving here also keeps the divisions below from
    // dividing by zero.
    if (rx == 0 || ry == 0) {
        b.lineTo(to);
        return;
    }
    const double phi = angleDegrees * std::numbers::pi / 180.0;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    const double dx2 = (from.h - to.h) / 2, dy2 = (from.v - to.v) / 2;
    // Half the chord, turned into the frame of the ellipse's axes with the chord's midpoint as
    // origin.
    const double x1p = cphi * dx2 + sphi * dy2;
    const double y1p = -sphi * dx2 + cphi * dy2;
    // Above 1 the radii cannot span the chord. Radii of 5 with end points 20 apart give 100 / 25 =
    // 4, so both are multiplied by 2 and the arc is a half circle of radius 10.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // For scaled radii the numerator is zero in theory, and rounding can push it just below; the
    // clamp keeps the root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two centres fit the same chord and radii; the sign picks one. From 0 0 to 10 0 with radius
    // 10 and both flags 0, coef is -1.732 and the centre is at 5 -8.66; with sweep alone set it is
    // at 5 8.66.
    if (large == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    // The centre turned back to the path's coordinates and moved by the midpoint of the chord.
    const double cx = cphi * cxp - sphi * cyp + (from.h + to.h) / 2;
    const double cy = sphi * cxp + cphi * cyp + (from.v + to.v) / 2;
    // Signed angle from u to v, between -pi and pi. atan2 needs neither unit vectors nor a clamp
    // against rounding.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // Brings the turn to the side that sweep asks for: a turn of +90 degrees without sweep becomes
    // -270.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    // Huge radii can overflow to infinity or NaN above. The test must precede the conversion to
    // int below, which is undefined for such values; the fallback is a line without an arc record.
    if (!std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
        b.lineTo(to);
        return;
    }
    // One piece for each quarter turn begun. The small subtraction stops rounding from splitting
    // an exact half turn into three, and the maximum covers a turn of zero.
    const int pieces =
        std::max(1, int(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces;
    // Handle length as a share of the derivative, about 0.5523 for a quarter turn. It is negative
    // for a negative step, which points the handles along the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto pointAt = [&](double t) {
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        return RealPoint{cphi * x - sphi * y + cx, sphi * x + cphi * y + cy};
    };
    auto derivativeAt = [&](double t) {
        const double x = -rx * std::sin(t), y = ry * std::cos(t);
        return RealPoint{cphi * x - sphi * y, sphi * x + cphi * y};
    };
    double t = theta1;
    RealPoint p0 = from;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        // The last piece ends on the given point itself, not on a computed one, so rounding does
        // not drift and the exact comparison in Builder::close() can still match.
        const RealPoint p3 = (i == pieces - 1) ? to : pointAt(t2);
        b.cubicTo(p0 + k * derivativeAt(t), p3 - k * derivativeAt(t2), p3);
        if (i < pieces - 1)
            b.markInner();
        p0 = p3;
        t = t2;
    }
    // The radii stored are positive and already enlarged, so these are the ones written back.
    // markArc fills in the leading 0.
    b.markArc({0, pieces, rx, ry, angleDegrees, large, sweep});
}

bool isCommand(char c) {
    switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z':
        return true;
    default:
        return false;
    }
}

// Reads the data command by command.
class Reader {
  public:
    Reader(std::string_view d, PathData& out) : d_(d), out_(out), b_(out) {}

    void run() {
        skipSpaces(d_, pos_);
        char command = 0;
        bool first = true;
        // Each pass takes a command letter or at least one number, or fails, so the loop ends.
        while (pos_ < d_.size()) {
            if (isCommand(d_[pos_])) {
                command = d_[pos_++];
            } else if (command == 0 || command == 'Z' || command == 'z') {
                return fail(); // numbers without a command
            } else if (command == 'M') {
                command = 'L'; // pairs after a moveto are linetos
            } else if (command == 'm') {
                command = 'l';
            }
            // Tested after the letter is consumed; data that opens with anything but a moveto
            // yields no subpath.
            if (first && command != 'M' && command != 'm')
                return fail();
            first = false;
            if (!step(command))
                return fail();
            skipSeparators(d_, pos_);
        }
        // Stores the last subpath when no Z ended it.
        b_.finish();
    }

  private:
    // Finishing here keeps the commands of the current subpath that were read in full before the
    // error.
    void fail() {
        out_.complete = false;
        b_.finish();
    }

    bool number(double& v) {
        const NumberStatus s = scanNumber(d_, pos_, v);
        // Such a number sets notFinite and also ends the reading, so complete becomes false as
        // well.
        if (s == NumberStatus::NotFinite)
            out_.notFinite = true;
        if (s != NumberStatus::Ok)
            return false;
        skipSeparators(d_, pos_);
        return true;
    }
    // Takes exactly one character, since flags may be run together: in "0110 10" the flags are 0
    // and 1 and the point is 10 10, where number() would take 0110 whole.
    bool flag(bool& f) {
        skipSpaces(d_, pos_);
        if (pos_ >= d_.size() || (d_[pos_] != '0' && d_[pos_] != '1'))
            return false;
        f = d_[pos_++] == '1';
        skipSeparators(d_, pos_);
        return true;
    }
    bool point(RealPoint& p, bool relative) {
        double x = 0, y = 0;
        if (!number(x) || !number(y))
            return false;
        // The current point moves only once a command is drawn, so all the points of one relative
        // curve count from the same place.
        p = relative ? b_.current() + RealPoint{x, y} : RealPoint{x, y};
        return true;
    }

    // One command with its arguments; false on a syntax error (nothing of it is drawn).
    bool step(char command) {
        // Lower-case letters come after the capitals in ASCII and mean relative coordinates.
        const bool rel = command >= 'a';
        const char upper = rel ? char(command - 'a' + 'A') : command;
        RealPoint p, c1, c2;
        double v = 0;
        switch (upper) {
        case 'Z':
            b_.close();
            // last_ keeps its old value here. That does no harm: with both control points on the
            // current point, the reflection in a following S or T is the current point itself.
            lastCubic_ = lastQuad_ = b_.current();
            return true;
        case 'M':
            if (!point(p, rel))
                return false;
            b_.moveTo(p);
            break;
        case 'L':
            if (!point(p, rel))
                return false;
            b_.lineTo(p);
            break;
        case 'H':
            if (!number(v))
                return false;
            b_.lineTo({rel ? b_.current().h + v : v, b_.current().v});
            break;
        case 'V':
            if (!number(v))
                return false;
            b_.lineTo({b_.current().h, rel ? b_.current().v + v : v});
            break;
        case 'C':
            if (!point(c1, rel) || !point(c2, rel) || !point(p, rel))
                return false;
            b_.cubicTo(c1, c2, p);
            lastCubic_ = c2;
            lastQuad_ = p;
            return rememberCommand(upper);
        case 'S': {
            const RealPoint cur = b_.current();
            // Mirrors the previous second control point: at 10 0 with that point at 8 -2, the new
            // first one is 12 2. After any other command it is the current point.
            c1 = (last_ == 'C' || last_ == 'S') ? cur + (cur - lastCubic_) : cur;
            if (!point(c2, rel) || !point(p, rel))
                return false;
            b_.cubicTo(c1, c2, p);
            lastCubic_ = c2;
            lastQuad_ = p;
            return rememberCommand(upper);
        }
        case 'Q': {
            const RealPoint cur = b_.current();
            RealPoint q;
            if (!point(q, rel) || !point(p, rel))
                return false;
            // The same curve raised to a cubic: from 0 0 through 3 6 to 6 0 the control points
            // become 2 4 and 4 4.
            b_.cubicTo(cur + (2.0 / 3.0) * (q - cur), p + (2.0 / 3.0) * (q - p), p);
            lastQuad_ = q;
            lastCubic_ = p;
            return rememberCommand(upper);
        }
        case 'T': {
            const RealPoint cur = b_.current();
            const RealPoint q = (last_ == 'Q' || last_ == 'T') ? cur + (cur - lastQuad_) : cur;
            if (!point(p, rel))
                return false;
            b_.cubicTo(cur + (2.0 / 3.0) * (q - cur), p + (2.0 / 3.0) * (q - p), p);
            // The mirrored point is remembered though the data never gave it, so a run of T
            // commands goes on reflecting.
            lastQuad_ = q;
            lastCubic_ = p;
            return rememberCommand(upper);
        }
        case 'A': {
            double rx = 0, ry = 0, angle = 0;
            bool large = false, sweep = false;
            if (!number(rx) || !number(ry) || !number(angle) || !flag(large) || !flag(sweep) ||
                !point(p, rel))
                return false;
            arcTo(b_, rx, ry, angle, large, sweep, p);
            break;
        }
        default:
            return false;
        }
        // Reached by M, L, H, V and A, which leave no control point to reflect.
        lastCubic_ = lastQuad_ = b_.current();
        return rememberCommand(upper);
    }
    bool rememberCommand(char upper) {
        last_ = upper;
        return true;
    }

    std::string_view d_;
    size_t pos_ = 0;
    PathData& out_;
    Builder b_;
    char last_ = 0;
    RealPoint lastCubic_, lastQuad_;
};

void appendPoint(std::string& s, RealPoint p) {
    s += formatNumber(p.h);
    s += ' ';
    s += formatNumber(p.v);
}

void appendCurve(std::string& s, const PathSegment& from, const PathSegment& to) {
    // Compared exactly, so a handle moved ever so little keeps the curve a C.
    if (from.out == from.p && to.in == to.p) {
        s += " L";
        appendPoint(s, to.p);
        return;
    }
    s += " C";
    appendPoint(s, from.out);
    s += ' ';
    appendPoint(s, to.in);
    s += ' ';
    appendPoint(s, to.p);
}

void appendFlag(std::string& s, bool flag) {
    s += flag ? " 1" : " 0";
}

void appendArc(std::string& s, const PathMarkers::Outline::Arc& arc, RealPoint to) {
    s += " A";
    s += formatNumber(arc.rx);
    s += ' ';
    s += formatNumber(arc.ry);
    s += ' ';
    s += formatNumber(arc.angle);
    appendFlag(s, arc.large);
    appendFlag(s, arc.sweep);
    s += ' ';
    appendPoint(s, to);
}

bool near(RealPoint a, RealPoint b, double tolerance) {
    return std::fabs(a.h - b.h) <= tolerance && std::fabs(a.v - b.v) <= tolerance;
}

// The arc that starts at curve i, when the curves it covers still are the ones it makes (the
// anchors may have been moved since it was read); null otherwise.
const PathMarkers::Outline::Arc* arcAt(const std::vector<PathSegment>& segments, bool closed,
                                       const std::vector<PathMarkers::Outline::Arc>& arcs,
                                       size_t i) {
    const size_t n = segments.size();
    // A closed path has one curve more, from the last anchor to the first: 4 anchors give 4 curves
    // closed and 3 open.
    const size_t curves = n < 2 ? 0 : closed ? n : n - 1;
    for (const PathMarkers::Outline::Arc& arc : arcs) {
        // Keeps the anchor indexes below in range even when anchors were removed since the arc was
        // recorded.
        if (arc.first != int32_t(i) || arc.pieces < 1 || i + size_t(arc.pieces) > curves)
            continue;
        PathData made;
        Builder b(made);
        b.moveTo(segments[i].p);
        arcTo(b, arc.rx, arc.ry, arc.angle, arc.large, arc.sweep,
              segments[(i + size_t(arc.pieces)) % n].p);
        b.finish();
        // arcTo may make a line, nothing, or another number of pieces if the end anchors have
        // moved; none of these can be the recorded arc.
        if (made.subpaths.size() != 1 || made.subpaths[0].segments.size() != size_t(arc.pieces) + 1)
            continue;
        const auto& piece = made.subpaths[0].segments;
        // Grows with the radii: 1e-6 up to a radius of 1, 0.0005 at 500.
        const double tolerance = 1e-6 * std::max({1.0, arc.rx, arc.ry});
        bool same = true;
        for (size_t k = 0; k + 1 < piece.size() && same; ++k) {
            const PathSegment& from = segments[(i + k) % n];
            const PathSegment& to = segments[(i + k + 1) % n];
            same = near(from.out, piece[k].out, tolerance) &&
                   near(to.in, piece[k + 1].in, tolerance) && near(to.p, piece[k + 1].p, tolerance);
        }
        if (same)
            return &arc;
    }
    return nullptr;
}

} // namespace

PathData parsePathData(std::string_view d) {
    PathData out;
    Reader(d, out).run();
    return out;
}

bool isSmoothAnchor(const PathSegment& s) {
    const RealPoint a = s.in - s.p, b = s.out - s.p;
    const double la = std::hypot(a.h, a.v), lb = std::hypot(b.h, b.v);
    // An anchor with a handle lying on it counts as a corner; this also avoids dividing by zero.
    if (la == 0 || lb == 0)
        return false;
    // Divided by both lengths these are the sine and cosine between the handles, so the tolerance
    // does not depend on how long they are.
    const double cross = (a.h * b.v - a.v * b.h) / (la * lb);
    const double dot = (a.h * b.h + a.v * b.v) / (la * lb);
    return dot < 0 && std::fabs(cross) < 1e-6;
}

std::string writePathData(const std::vector<PathSegment>& segments, bool closed,
                          const PathMarkers::Outline& vertices) {
    const std::vector<PathMarkers::Outline::Arc>& arcs = vertices.arcs;
    std::string s;
    if (segments.empty())
        return s;
    s += 'M';
    appendPoint(s, segments.front().p);
    const size_t n = segments.size();
    const size_t curves = n < 2 ? 0 : closed ? n : n - 1;
    // No step in the header, because an arc moves on by all its pieces at once; arcAt returns only
    // arcs of at least one piece, so the loop ends.
    for (size_t i = 0; i < curves;) {
        const PathMarkers::Outline::Arc* arc = arcAt(segments, closed, arcs, i);
        if (arc != nullptr) {
            appendArc(s, *arc, segments[(i + size_t(arc->pieces)) % n].p);
            i += size_t(arc->pieces);
            continue;
        }
        // Can be true only for a closed path, since the curves of an open one stop at n - 2.
        const bool closing = i == n - 1;
        // The closing curve is written out unless it is straight, so Z only draws a line, or
        // the closing point was repeated before Z (a vertex of its own).
        if (!closing || vertices.repeatedClose ||
            !(segments.back().out == segments.back().p &&
              segments.front().in == segments.front().p))
            appendCurve(s, segments[i], segments[(i + 1) % n]);
        ++i;
    }
    if (closed)
        s += " Z";
    return s;
}

PathMarkers::Outline::Arc transformArc(const PathMarkers::Outline::Arc& arc, double a, double b,
                                       double c, double d) {
    // The ellipse's axes, each a radius long, mapped: their images span the new ellipse, whose
    // radii and turn are the singular values and vectors of that map.
    const double t = arc.angle * std::numbers::pi / 180;
    const double ax = arc.rx * std::cos(t), ay = arc.rx * std::sin(t);
    const double bx = -arc.ry * std::sin(t), by = arc.ry * std::cos(t);
    const double m11 = a * ax + c * ay, m21 = b * ax + d * ay; // first axis's image
    const double m12 = a * bx + c * by, m22 = b * bx + d * by; // second axis's image
    // The symmetric M Mt: its eigenvalues are the squared radii.
    const double p = m11 * m11 + m12 * m12, q = m11 * m21 + m12 * m22, r = m21 * m21 + m22 * m22;
    // The eigenvalues are mean plus and minus spread. A circle of radius 10 stretched by 2 along x
    // gives p = 400, r = 100, q = 0, so 250 and 150, and radii 20 and 10.
    const double mean = (p + r) / 2, spread = std::hypot((p - r) / 2, q);
    PathMarkers::Outline::Arc out = arc;
    out.rx = std::sqrt(std::max(0.0, mean + spread));
    // Rounding can take the difference below zero when the map flattens the ellipse.
    out.ry = std::sqrt(std::max(0.0, mean - spread));
    // The turn of the longer axis, which is the one put in rx. For a circle both arguments are 0
    // and so is the angle.
    out.angle = std::atan2(2 * q, p - r) / 2 * 180 / std::numbers::pi;
    if (a * d - b * c < 0)
        out.sweep = !arc.sweep;
    return out;
}

} // namespace rvhost::svg
