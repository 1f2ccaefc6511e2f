/*
 * Holds the help pages as constant strings and hands one out by its number. The number is the
 * page's position in the table, counted from 1, so inserting, removing or moving an entry
 * renumbers the pages after it. The result is a view of static text: nothing is copied and the
 * caller has nothing to free.
 */
#include "ui/panel/help_pages.h"

namespace zor {
namespace {

// Each page is one string joined from adjacent literals, and the comma ends it; a lost comma would
// merge two pages and shift the later numbers. A carriage return ends a line and two in a row
// leave an empty line between paragraphs. Where a paragraph is split over several literals, the
// space at the end of each keeps the words apart. The first line of each page is its title, in
// capitals.
constexpr const char* kPages[] = {
    // Page 1.
    "ALT-CLICK\r"
    "\r"
    "Alt-click on the workspace with the Rovavu tool shows or hides this panel, to free the "
    "view.\r"
    "\r"
    "Shift-click on the workspace passes to the next label shape: none, rectangle, ellipse, "
    "trapezoid and the customised shape.\r"
    "\r"
    "The \"QOR\" button restores the defaults of the preferences for the next label "
    "(Preferences\u2026 sets them).",
    // Page 2.
    "SIMPLE LABEL\r"
    "\r"
    "Click on the point to label and drag to the place of the text, then release the mouse.\r"
    "\r"
    "While it moves, the cursor shows whether it stands on a point, on a segment or on a curve of "
    "the artwork.\r"
    "\r"
    "With the smart guides switched on, annotations also mark the point or the segment under the "
    "cursor.",
    // Page 3.
    "MULTIPLE LABEL\r"
    "\r"
    "Several short clicks on the artwork before dragging give several arrows: drag from the last "
    "click and all their poles meet at one single text.\r"
    "\r"
    "Each arrow keeps its own tip.",
    // Page 4.
    "ROVAVU\r"
    "\r"
    "A long click (about 1 second) without moving the mouse creates a label at once, with the pole "
    "length and the pole angle shown in the panel.\r"
    "\r"
    "Not with horizontal or vertical poles.\r"
    "\r"
    "The tool plays a sound when the label is made.",
    // Page 5.
    "ROVAVU POLES\r"
    "\r"
    "The poles can be oblique, horizontal or vertical.\r"
    "\r"
    "",
    // Page 6.
    "LABEL TEXT\r"
    "\r"
    "The automatic text is a number or letters that advance by the increment each time a label is "
    "finished.\r"
    "\r"
    "Examples: 1, 2, 3 with the increment 1; 10, 20, 30 with 10; A, B, C or a, b, c with letters; "
    "5, 4, 3 with -1; AA after Z.\r"
    "\r"
    "The next value can be typed in the panel at any time.",
    // Page 7.
    "LABEL TEXT\r"
    "\r"
    "The free text is typed in the panel or chosen in its list of ten customisable strings.\r"
    "\r"
    "The last entry of the list opens the dialog where the ten strings are edited; they are kept "
    "for the next launches.\r"
    "\r"
    "A typed text is used for the next labels until it changes.",
    // Page 8.
    "LABEL TEXT\r"
    "\r"
    "The label text can be preceded and/or followed by a fixed text of your choice.\r"
    "\r"
    "This allows for example p 3 X, p 4 X, p 5 X etc.",
    // Page 9.
    "EDITING A LABEL\r"
    "\r"
    "Fly over the pole of an existing label with the Rovavu tool: when the cursor shows an M, "
    "click and drag to redraw that label.\r"
    "\r"
    "The label is drawn again with the current settings of the panel: arrowhead, line weight, "
    "colours, shape, margins and text size.\r"
    "\r"
    "Its text stays as it was, and a change in the panel redraws it again as long as it is the "
    "last label.\r"
    "\r"
    "Nothing else of the artwork moves.",
    // Page 10.
    "COLORS\r"
    "\r"
    "Click the colour zone of the panel, left of the line weight, to open the colours dialog; the "
    "colour zone of the preferences opens it too.\r"
    "\r"
    "The stroke, the fill and the text of the labels take a gray, RGB or CMYK colour; the lock "
    "keeps the stroke and the text alike.\r"
    "\r"
    "The background switch draws the labels without fill.",
    // Page 11.
    "MODIFIER KEY\r"
    "\r"
    "Alt: the tip goes to the middle of the segment under the cursor.\r"
    "\r"
    "Shift: the pole angle moves in steps of 45\u00b0.\r"
    "\r"
    "Super (the Windows key): the label goes to the other side, which changes the direction of "
    "the tie line.\r"
    "\r"
    "Ctrl: the text moves alone, the tips stay where they are.\r"
    "\r"
    "Some desktops keep Alt-drag and Super for themselves (see the README).",
    // Page 12.
    "ARROWS/POINTS\r"
    "\r"
    "The arrows/points icon beside the size field changes the four arrowheads into four points "
    "(disc, circle, square, hollow square) and back.",
    // Page 13.
    "ARROWS EDITOR\r"
    "\r"
    "The flyout command \"Arrow editor\u2026\" customises arrowhead number 4, drawn in the panel "
    "with a question mark; the new arrowhead is kept for the next launches.",
};

} // namespace

// A page's view stays valid as long as the program runs. The empty view for an unknown page has a
// null data(), so callers should go by its size and not read it as a C string.
std::string_view helpPageText(int page) {
    // Taken from the table, so a new entry widens the accepted range by itself; with the present
    // 13 entries, 13 is the last valid number.
    constexpr int count = sizeof kPages / sizeof kPages[0];
    // Tested before the table is read: page 0 would otherwise index -1, and page 14 would lie past
    // the end.
    if (page < 1 || page > count)
        return {};
    // Page 1 is entry 0. The view's length is found by scanning to the terminating null, so a
    // page's text can't contain one.
    return kPages[page - 1];
}

} // namespace zor
