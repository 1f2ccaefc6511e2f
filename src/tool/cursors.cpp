/*
 * Draws the tool's cursors from small rectangles and keeps them in one table indexed by CursorId.
 * A request goes through curseur, which has CalculerCurseurs fill the table if it is still empty.
 * drawAll then composes each Picture, usually a pointer or cross-hair plus a mark, and make turns
 * it into a toolkit cursor with its hot spot. The table is filled once and reused afterwards.
 */
#include "tool/cursors.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace zor {
namespace {

// A picture built from black marks, each laid on a white rectangle one pixel larger on every
// side, so that the black reads on dark and light artwork alike.
class Picture {
  public:
    // ink(11, 11, 3, 3) blackens pixels 11 to 13 both ways over white from 10 to 14. A mark on the
    // picture's edge asks for white one pixel outside it.
    Picture& ink(int x, int y, int width, int height) {
        picture_.white(x - 1, y - 1, width + 2, height + 2);
        picture_.black(x, y, width, height);
        return *this;
    }
    Picture& dots(std::initializer_list<std::pair<int, int>> points) {
        for (const auto& [x, y] : points)
            ink(x, y, 1, 1);
        return *this;
    }
    QImage image() const { return picture_.image(); }

  private:
    tk::CursorPicture picture_;
};

// The arrow pointer, its tip at (1, 1); the lower right corner is left for a mark.
Picture pointer() {
    Picture p;
    // Seven rows growing from one pixel to seven make a triangle. Its black ends at column 7 and
    // its white at column 8, which is why the marks added later start at column 9.
    for (int k = 0; k < 7; ++k)
        p.ink(1, 1 + k, k + 1, 1);
    p.ink(1, 8, 4, 1);
    p.ink(3, 9, 2, 2);
    return p;
}

// A cross-hair centred on (cx, cy), open in its middle.
Picture crossHair(int cx, int cy) {
    Picture p;
    // Each arm is four pixels long and leaves three free in the middle: for cy = 6 the rows are 1
    // to 4 and 8 to 11. The arms reach five pixels from the centre, so cx and cy must lie within 5
    // to 10 to fit 16 pixels.
    p.ink(cx, cy - 5, 1, 4).ink(cx, cy + 2, 1, 4);
    p.ink(cx - 5, cy, 4, 1).ink(cx + 2, cy, 4, 1);
    return p;
}

// The four sides of a box 9..15 x 9..15 without its corners, which each picture draws.
Picture& boxSides(Picture& p) {
    return p.ink(11, 9, 3, 1).ink(11, 15, 3, 1).ink(9, 11, 1, 3).ink(15, 11, 1, 3);
}

tk::Cursor make(const char* name, const Picture& p, int hotX, int hotY) {
    return tk::makeCursor(name, p.image(), QPoint(hotX, hotY));
}

std::array<tk::Cursor, kCursorCount> drawAll() {
    std::array<tk::Cursor, kCursorCount> c;
    // The explicit reference return type matters: with plain deduction the lambda would return a
    // copy and the assignments below would be lost.
    auto at = [&c](CursorId id) -> tk::Cursor& { return c[static_cast<int>(id)]; };

    Picture p = pointer();
    p.ink(11, 11, 3, 3);
    at(CursorId::CurseurPoint) = make("CurseurPoint", p, 1, 1);
    // Starting again from a fresh pointer drops the previous mark. The hot spot (1, 1) is the
    // arrow's tip in this whole group.
    p = pointer();
    p.dots({{9, 15}, {10, 14}, {11, 13}, {12, 12}, {13, 11}, {14, 10}, {15, 9}});
    at(CursorId::CurseurSegment) = make("CurseurSegment", p, 1, 1);
    p = pointer();
    p.ink(9, 10, 1, 5).ink(13, 10, 1, 5).dots({{10, 11}, {11, 12}, {12, 11}});
    at(CursorId::CurseurModifier) = make("CurseurModifier", p, 1, 1);
    p = pointer();
    p.dots({{11, 9},
            {12, 9},
            {13, 9},
            {10, 10},
            {11, 11},
            {12, 11},
            {13, 12},
            {10, 13},
            {11, 13},
            {12, 13}});
    at(CursorId::CurseurBezier) = make("CurseurBezier", p, 1, 1);
    p = pointer();
    p.dots({{9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {13, 9}, {12, 10}, {10, 12}, {9, 13}});
    at(CursorId::CurseurIntersection) = make("CurseurIntersection", p, 1, 1);

    p = crossHair(7, 8);
    p.dots({{2, 14}, {4, 14}, {6, 14}, {8, 14}, {10, 14}, {12, 14}});
    at(CursorId::CurseurPointille) = make("CurseurPointille", p, 7, 8);
    p = Picture();
    // A bar followed by columns of 9, 7, 5, 3 and 1 pixels forms an arrow to the right, with the
    // hot spot on its last pixel, (11, 5).
    p.ink(1, 4, 6, 3).ink(7, 1, 1, 9).ink(8, 2, 1, 7).ink(9, 3, 1, 5).ink(10, 4, 1, 3);
    p.ink(11, 5, 1, 1);
    at(CursorId::CurseurSuivant) = make("CurseurSuivant", p, 11, 5);

    // In the pictures centred on (6, 6), the mark stays in columns 8 to 15 and rows 9 to 15, clear
    // of the lower arm in column 6 and the right arm in row 6. The hot spot is the cross-hair's
    // centre.
    p = crossHair(6, 6);
    p.dots({{9, 10},
            {11, 10},
            {13, 10},
            {15, 10},
            {9, 12},
            {15, 12},
            {9, 14},
            {11, 14},
            {13, 14},
            {15, 14}});
    at(CursorId::CurseurSansEtiq) = make("CurseurSansEtiq", p, 6, 6);
    p = crossHair(6, 6);
    p.ink(9, 10, 7, 1).ink(9, 14, 7, 1).ink(9, 10, 1, 5).ink(15, 10, 1, 5);
    at(CursorId::CurseurRect) = make("CurseurRect", p, 6, 6);
    p = crossHair(6, 6);
    // One pixel inside each corner joins two sides diagonally, which rounds the corner outwards.
    boxSides(p).dots({{10, 10}, {14, 10}, {10, 14}, {14, 14}});
    at(CursorId::CurseurRectRond) = make("CurseurRectRond", p, 6, 6);
    p = crossHair(6, 6);
    // Two pixels per corner, such as (11, 10) and (10, 11), step into the box instead, so the
    // corners curve inwards.
    boxSides(p).dots(
        {{11, 10}, {10, 11}, {13, 10}, {14, 11}, {11, 14}, {10, 13}, {13, 14}, {14, 13}});
    at(CursorId::CurseurRectRondInv) = make("CurseurRectRondInv", p, 6, 6);
    p = crossHair(6, 6);
    p.ink(10, 10, 4, 1)
        .ink(10, 14, 4, 1)
        .dots({{8, 12}, {9, 11}, {9, 13}, {15, 12}, {14, 11}, {14, 13}});
    at(CursorId::CurseurEllipse) = make("CurseurEllipse", p, 6, 6);
    p = crossHair(6, 6);
    p.ink(9, 14, 7, 1)
        .ink(11, 10, 3, 1)
        .dots({{10, 11}, {10, 12}, {9, 13}, {14, 11}, {14, 12}, {15, 13}});
    at(CursorId::CurseurTrapeze) = make("CurseurTrapeze", p, 6, 6);
    p = crossHair(6, 6);
    p.ink(11, 9, 3, 7).ink(9, 11, 7, 3);
    at(CursorId::CurseurEdit) = make("CurseurEdit", p, 6, 6);

    p = crossHair(5, 6);
    p.dots({{10, 14},
            {11, 13},
            {12, 12},
            {13, 11},
            {14, 10},
            {15, 9},
            {9, 13},
            {9, 14},
            {9, 15},
            {10, 15},
            {11, 15}});
    at(CursorId::CurseurHampesObliques) = make("CurseurHampesObliques", p, 5, 6);
    // The centre moves down to row 10 to make room for the mark above and to the right, and the
    // hot spot moves with it.
    p = crossHair(5, 10);
    p.ink(10, 1, 5, 1).ink(10, 1, 1, 7).ink(14, 1, 1, 7);
    p.dots({{9, 6}, {11, 6}, {13, 6}, {15, 6}});
    at(CursorId::CurseurHampesVerti) = make("CurseurHampesVerti", p, 5, 10);
    p = crossHair(5, 10);
    p.ink(9, 2, 6, 1).ink(9, 6, 6, 1).ink(15, 2, 1, 5);
    p.dots({{10, 1}, {10, 3}, {10, 5}, {10, 7}});
    at(CursorId::CurseurHampesHoriz) = make("CurseurHampesHoriz", p, 5, 10);

    // The shape widens downwards from its single top pixel (4, 0), which is the hot spot of both
    // cursors built from it.
    auto nib = [] {
        Picture n;
        n.ink(4, 0, 1, 1).ink(3, 1, 3, 2).ink(2, 3, 5, 4).ink(3, 7, 3, 3);
        return n;
    };
    p = nib();
    p.ink(12, 10, 1, 5).ink(10, 12, 5, 1);
    at(CursorId::CurseurPlumePlus) = make("CurseurPlumePlus", p, 4, 0);
    p = nib();
    p.ink(10, 12, 5, 1);
    at(CursorId::CurseurPlumeMoins) = make("CurseurPlumeMoins", p, 4, 0);

    p = Picture();
    p.ink(0, 7, 7, 2).ink(6, 4, 7, 8).ink(7, 2, 3, 1).ink(13, 6, 2, 4);
    at(CursorId::CurseurIndexHoriz) = make("CurseurIndexHoriz", p, 0, 7);
    return c;
}

// The array is constructed on the first call, with null images until drawAll has run.
std::array<tk::Cursor, kCursorCount>& table() {
    static std::array<tk::Cursor, kCursorCount> cursors;
    return cursors;
}

} // namespace

void CalculerCurseurs() {
    // Entry 0 stands for the whole table. That works because the table is assigned only after
    // drawAll has returned; if drawing throws, the table stays empty and the next call tries
    // again.
    if (!table()[0].image.isNull())
        return;
    table() = drawAll();
}

const tk::Cursor& curseur(CursorId id) {
    CalculerCurseurs();
    // The index is not checked: a new CursorId needs a larger kCursorCount and a picture in
    // drawAll. The reference stays valid because the table is static.
    return table()[static_cast<int>(id)];
}

void showCursor(CursorId id) {
    tk::setCursor(curseur(id));
}

} // namespace zor
