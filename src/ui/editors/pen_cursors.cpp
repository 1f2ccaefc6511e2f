/*
 * Draws two cursor pictures from filled rectangles, both starting from the same nib and adding a
 * sign at its lower right. Each cursor is built on the first call and kept, so later calls return
 * a reference to the same object.
 */
#include "ui/editors/pen_cursors.h"

namespace zor {
namespace {

// A pen nib standing on its tip at (4, 0), widening downwards, with its slit and holder.
tk::CursorPicture nib() {
    tk::CursorPicture p;
    // The white areas go down first, so that the black strokes are drawn over them.
    p.white(2, 0, 5, 1).white(1, 1, 7, 8).white(0, 3, 9, 6).white(1, 9, 7, 4);
    p.black(4, 0, 1, 1).black(3, 1, 3, 1).black(2, 2, 1, 3).black(6, 2, 1, 3);
    p.black(1, 5, 1, 3).black(7, 5, 1, 3).black(4, 2, 1, 4).black(2, 8, 5, 1);
    p.black(2, 10, 5, 2);
    return p;
}

} // namespace

const tk::Cursor& CurseurPlumePlus() {
    static const tk::Cursor cursor = [] {
        tk::CursorPicture p = nib();
        p.white(9, 9, 7, 7).black(12, 10, 1, 5).black(10, 12, 5, 1);
        return tk::makeCursor("CurseurPlumePlus", p.image(), {4, 0});
    }();
    return cursor;
}

const tk::Cursor& CurseurPlumeMoins() {
    static const tk::Cursor cursor = [] {
        tk::CursorPicture p = nib();
        p.white(9, 11, 7, 3).black(10, 12, 5, 1);
        return tk::makeCursor("CurseurPlumeMoins", p.image(), {4, 0});
    }();
    return cursor;
}

} // namespace zor
