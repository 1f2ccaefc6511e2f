// The sizes of a document that SVG files carry: the reader refuses a file beyond them and the
// writer refuses to save a document it could not open again, so a saved file always opens.
#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include "document/document.h"

namespace rvhost::svg {

// Elements nested in one another, the root <svg> counting as the first.
inline constexpr int kMaxDepth = 256;
// Groups, paths and texts (a <use> counts as what it draws).
inline constexpr qint64 kMaxArt = 1'000'000;
// XML elements of every kind: art, layers, the lines of texts and what other programs keep.
inline constexpr qint64 kMaxElements = 4'000'000;
// Bytes of one file.
inline constexpr qint64 kMaxFileSize = qint64(512) << 20;
// Pixels of one placed picture once decoded (4 bytes each): a larger one is not decoded.
inline constexpr qint64 kMaxPicturePixels = 64'000'000;
// Pixels of all the pictures of one document once decoded, those inside SVG pictures included.
inline constexpr qint64 kMaxAllPicturePixels = 256'000'000;
// SVG pictures placed inside SVG pictures: so deep at most.
inline constexpr int kMaxPictureDepth = 4;
// Pixels of the picture a filter works on (4 bytes each, a few of them at once): a larger
// filter region is worked on at a lower density and scaled up.
inline constexpr qint64 kMaxFilterPixels = 16'000'000;
// Pixels of all the pictures one filter holds at once (its source and a result a primitive):
// a filter of many primitives works at a lower density.
inline constexpr qint64 kMaxFilterWork = 64'000'000;
// The most pixels one side of a filter's picture has.
inline constexpr int kMaxFilterSide = 16384;
// Kernels of feConvolveMatrix: so many rows and columns at most.
inline constexpr int kMaxConvolveOrder = 32;
// Primitives of one filter.
inline constexpr int kMaxFilterPrimitives = 256;

struct WriteLimits {
    int maxDepth = kMaxDepth;
    qint64 maxArt = kMaxArt;
    qint64 maxElements = kMaxElements;
    qint64 maxFileSize = kMaxFileSize;
};

// Why the document cannot be written within the limits (nesting, art or element count), or an
// empty text when it can. The file size is checked while writing (CappedDevice).
QString writeRefusal(const Document& document, const WriteLimits& limits);

// Passes writes on to another device until `limit` bytes were written, then fails every write,
// so that a file that would grow too large stops there.
class CappedDevice : public QIODevice {
  public:
    CappedDevice(QIODevice& target, qint64 limit);
    bool exceeded() const { return exceeded_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    QIODevice& target_;
    qint64 limit_;
    qint64 written_ = 0;
    bool exceeded_ = false;
};

} // namespace rvhost::svg
