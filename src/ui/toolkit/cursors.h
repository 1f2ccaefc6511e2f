// Cursors drawn at run time: 16 x 16 images, transparent where nothing is drawn, white
// rectangles first and black rectangles over them, with a hot spot counted from the top-left
// corner (x to the right, y downwards).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <initializer_list>
#include <string>
#include <vector>

class QCursor;
class QWidget;

namespace tk {

constexpr int kCursorSize = 16;

struct Cursor {
    std::string name;
    QImage image;                            // null for a standard cursor
    QPoint hotSpot;                          // from the top-left corner, y downwards
    Qt::CursorShape shape = Qt::ArrowCursor; // the standard cursor when image is null
};

// Draws a cursor picture: every white rectangle, then every black one. Rectangles are clipped
// to the 16 x 16 image.
QImage drawCursorImage(std::initializer_list<QRect> white, std::initializer_list<QRect> black);

// Builds a picture rectangle by rectangle, for pictures made in several steps.
class CursorPicture {
  public:
    CursorPicture();
    CursorPicture& white(int x, int y, int width, int height);
    CursorPicture& black(int x, int y, int width, int height);
    // The picture: all white rectangles under all black ones, whatever order they were given in.
    QImage image() const;

  private:
    std::vector<QRect> white_, black_;
};

// A drawn cursor. The hot spot is clamped into the picture.
Cursor makeCursor(std::string name, QImage image, QPoint hotSpot);
// AppKit's standard cursors.
Cursor arrowCursor();
Cursor pointingHandCursor();

// The Qt cursor of a tk::Cursor.
QCursor toQCursor(const Cursor& cursor);

// Sets the cursor shown over the canvas while the tool is active. With host services installed
// the host shows it (and records its name); without, it becomes the application's override
// cursor, and the arrow restores the normal one.
void setCursor(const Cursor& cursor);
// Sets the cursor over one of the plug-in's own views (the editors' canvases, the arrow-angle
// views); it does not go through the host.
void setViewCursor(QWidget* view, const Cursor& cursor);

} // namespace tk
