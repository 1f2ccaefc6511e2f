// fidelity_compare: the comparisons of fidelity/run for one file.
//   fidelity_compare size IMAGE
//       prints "WIDTH HEIGHT" of IMAGE
//   fidelity_compare row OURS RSVG INKSCAPE REFERENCE SIDE
//       prints, tab-separated, the verdict (match, differ, none) and the share of differing
//       pixels for: rsvg-convert against Inkscape, rovavu against rsvg-convert, rovavu against
//       Inkscape, rsvg-convert against the reference image. An image that is missing or
//       unreadable (or "-") gives "none". When the two peers match and rovavu matches neither,
//       writes SIDE, a side-by-side picture of the three drawings and the differing pixels.
//   fidelity_compare lost ORIGINAL.svg SAVED.svg
//       prints "none", or the markup rovavu does not draw that the saved file lost (markup.h)
//   fidelity_compare same FIRST SECOND
//       prints "same" when the two images have the same size and pixels, else "differ N" with
//       the number of pixels that differ (all of them when the sizes differ)
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdio>

#include "compare.h"
#include "markup.h"
#include "side_by_side.h"

namespace {

QImage load(const char* path) {
    if (QByteArray(path) == "-")
        return {};
    QImageReader reader(QString::fromLocal8Bit(path));
    reader.setAllocationLimit(1024);
    return reader.read();
}

QByteArray field(const rvfid::Comparison& c) {
    switch (c.verdict) {
    case rvfid::Verdict::Match:
        return "match\t" + QByteArray::number(c.share(), 'f', 5);
    case rvfid::Verdict::Differ:
        return "differ\t" + QByteArray::number(c.share(), 'f', 5);
    case rvfid::Verdict::Missing:
        break;
    }
    return "none\t-";
}

int printSize(const char* path) {
    const QImage image = load(path);
    if (image.isNull()) {
        std::fprintf(stderr, "fidelity_compare: cannot read %s\n", path);
        return 1;
    }
    std::printf("%d %d\n", image.width(), image.height());
    return 0;
}

int compareRow(char** paths) {
    const rvfid::Drawings drawings{load(paths[0]), load(paths[1]), load(paths[2])};
    const rvfid::Comparison peers = rvfid::compareImages(drawings.rsvg, drawings.inkscape);
    const rvfid::Comparison oursRsvg = rvfid::compareImages(drawings.ours, drawings.rsvg);
    const rvfid::Comparison oursInkscape = rvfid::compareImages(drawings.ours, drawings.inkscape);
    const rvfid::Comparison rsvgReference = rvfid::compareImages(drawings.rsvg, load(paths[3]));
    std::printf("%s\t%s\t%s\t%s\n", field(peers).constData(), field(oursRsvg).constData(),
                field(oursInkscape).constData(), field(rsvgReference).constData());

    const bool oursMatch =
        oursRsvg.verdict == rvfid::Verdict::Match || oursInkscape.verdict == rvfid::Verdict::Match;
    if (peers.verdict != rvfid::Verdict::Match || oursMatch)
        return 0;
    const bool inkscapeCloser = oursInkscape.verdict != rvfid::Verdict::Missing &&
                                oursInkscape.differing < oursRsvg.differing;
    const QImage picture =
        rvfid::sideBySide(drawings, inkscapeCloser ? drawings.inkscape : drawings.rsvg,
                          inkscapeCloser ? oursInkscape : oursRsvg);
    if (!picture.save(QString::fromLocal8Bit(paths[4]))) {
        std::fprintf(stderr, "fidelity_compare: cannot write %s\n", paths[4]);
        return 1;
    }
    return 0;
}

// Exact: the round trip of a file must not change a single pixel.
int compareSame(const char* first, const char* second) {
    const QImage a = load(first).convertToFormat(QImage::Format_ARGB32);
    const QImage b = load(second).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "fidelity_compare: cannot read %s\n", a.isNull() ? first : second);
        return 1;
    }
    qint64 differing = 0;
    if (a.size() != b.size()) {
        differing = qint64(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    } else {
        for (int y = 0; y < a.height(); ++y) {
            const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                differing += p[x] != q[x];
        }
    }
    if (differing == 0)
        std::printf("same\n");
    else
        std::printf("differ %lld\n", static_cast<long long>(differing));
    return 0;
}

int printLost(const char* original, const char* saved) {
    QFile a(QString::fromLocal8Bit(original)), b(QString::fromLocal8Bit(saved));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fidelity_compare: cannot read %s\n", a.isOpen() ? saved : original);
        return 1;
    }
    QString error;
    const QString lost = rvfid::lostMarkup(a.readAll(), b.readAll(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "fidelity_compare: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", lost.isEmpty() ? "none" : lost.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Captions are drawn with the fonts of the offscreen platform; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray command = argc > 1 ? argv[1] : "";
    if (command == "size" && argc == 3)
        return printSize(argv[2]);
    if (command == "row" && argc == 7)
        return compareRow(argv + 2);
    if (command == "lost" && argc == 4)
        return printLost(argv[2], argv[3]);
    if (command == "same" && argc == 4)
        return compareSame(argv[2], argv[3]);
    std::fprintf(stderr, "usage: fidelity_compare size IMAGE\n"
                         "       fidelity_compare row OURS RSVG INKSCAPE REFERENCE SIDE\n"
                         "       fidelity_compare lost ORIGINAL.svg SAVED.svg\n"
                         "       fidelity_compare same FIRST SECOND\n");
    return 2;
}
