/*
 * Builds cursors from rectangles or from Qt's standard shapes and puts them on screen. Both ways
 * of drawing end in paint, and makeCursor joins a picture to its hot spot. setCursor hands the
 * cursor to the host when there is one and otherwise manages a single application override cursor,
 * while setViewCursor sets it on a widget directly.
 */
#include "ui/toolkit/cursors.h"

#include "host/suites_app.h"
#include "ui/toolkit/services.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace tk {
namespace {

template <typename Rects> QImage paint(const Rects& white, const Rects& black) {
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect bounds(0, 0, kCursorSize, kCursorSize);
    for (const QRect& r : white)
        painter.fillRect(r & bounds, Qt::white);
    for (const QRect& r : black)
        painter.fillRect(r & bounds, Qt::black);
    return image;
}

} // namespace

QImage drawCursorImage(std::initializer_list<QRect> white, std::initializer_list<QRect> black) {
    return paint(white, black);
}

CursorPicture::CursorPicture() = default;

CursorPicture& CursorPicture::white(int x, int y, int width, int height) {
    white_.emplace_back(x, y, width, height);
    return *this;
}

CursorPicture& CursorPicture::black(int x, int y, int width, int height) {
    black_.emplace_back(x, y, width, height);
    return *this;
}

QImage CursorPicture::image() const {
    return paint(white_, black_);
}

Cursor makeCursor(std::string name, QImage image, QPoint hotSpot) {
    // The lower bound of 0 keeps clamp's range valid for a null image, whose width is 0; in a
    // picture 16 wide, a hot spot at x 20 moves to 15.
    const int maxX = std::max(0, image.width() - 1);
    const int maxY = std::max(0, image.height() - 1);
    hotSpot = QPoint(std::clamp(hotSpot.x(), 0, maxX), std::clamp(hotSpot.y(), 0, maxY));
    return Cursor{std::move(name), std::move(image), hotSpot, Qt::BitmapCursor};
}

Cursor arrowCursor() {
    return Cursor{"arrow", QImage(), QPoint(), Qt::ArrowCursor};
}

Cursor pointingHandCursor() {
    return Cursor{"pointingHand", QImage(), QPoint(), Qt::PointingHandCursor};
}

QCursor toQCursor(const Cursor& cursor) {
    // A null image leaves nothing to make a bitmap cursor from, so that shape falls back to the
    // arrow.
    if (cursor.image.isNull())
        return QCursor(cursor.shape == Qt::BitmapCursor ? Qt::ArrowCursor : cursor.shape);
    return QCursor(QPixmap::fromImage(cursor.image), cursor.hotSpot.x(), cursor.hotSpot.y());
}

void setCursor(const Cursor& cursor) {
    if (ai::HostServicesSuite* host = hostServices()) {
        // A standard cursor reaches the host as its name with a null image.
        const QImage* image = cursor.image.isNull() ? nullptr : &cursor.image;
        host->SetCursor(cursor.name.c_str(), image, cursor.hotSpot.x(), cursor.hotSpot.y());
        return;
    }
    if (qGuiApp == nullptr)
        return;
    // Only the override cursor pushed here is replaced or removed, never one of someone else's.
    static bool overriding = false;
    const bool normal = cursor.image.isNull() && cursor.shape == Qt::ArrowCursor;
    // Qt keeps override cursors on a stack, so one push needs one restore: hand, drawn cursor,
    // arrow runs set, change, restore, and a further arrow does nothing.
    if (overriding && normal) {
        QGuiApplication::restoreOverrideCursor();
        overriding = false;
    } else if (overriding) {
        QGuiApplication::changeOverrideCursor(toQCursor(cursor));
    } else if (!normal) {
        QGuiApplication::setOverrideCursor(toQCursor(cursor));
        overriding = true;
    }
}

void setViewCursor(QWidget* view, const Cursor& cursor) {
    if (view != nullptr)
        view->setCursor(toQCursor(cursor));
}

} // namespace tk
