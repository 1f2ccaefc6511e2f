/*
 * Produces test content that depends on a generation number alone, and reads that number back from
 * what was stored. A caller can therefore take the number found on disk, rebuild the whole
 * expected content and compare it. Documents carry the number in the layer title, payloads before
 * the first colon.
 */
#include "generations.h"

#include <QBuffer>
#include <QRegularExpression>

#include "io/svg_writer.h"

namespace crashsafe {

namespace {
constexpr int kPaths = 4000;
constexpr int kSegments = 8;
} // namespace

void buildDocument(rvhost::Document& document, int generation) {
    document.clear();
    const rvhost::LayerHandle layer = document.layerAt(0);
    document.setLayerTitle(layer, "generation " + std::to_string(generation));
    rvhost::ArtHandle root;
    document.layerArtGroup(layer, &root);
    std::vector<ai::PathSegment> segments(kSegments);
    for (int n = 0; n < kPaths; ++n) {
        for (int k = 0; k < kSegments; ++k) {
            // Paths lie 100 to a row: n = 250, k = 3, generation 100 gives x = 300 + 3 + 3 = 306
            // and y = 38 + 6 + 11 = 55.
            const ai::RealPoint p{static_cast<float>((n % 100) * 6 + k + generation % 97),
                                  static_cast<float>((n / 100) * 19 + k * 2 + generation % 89)};
            segments[k] = {p, p, p, true};
        }
        rvhost::ArtHandle path;
        document.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, root, &path);
        document.setSegments(path, segments);
    }
}

QByteArray documentBytes(int generation) {
    rvhost::Document document;
    buildDocument(document, generation);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    rvhost::writeSvg(document, out, rvhost::SvgFlavour::Native);
    return out.data();
}

// Searches only the first 4096 bytes, so the title must stay near the start; -1 means none was
// found.
int documentGeneration(const QByteArray& file) {
    static const QRegularExpression title(QStringLiteral("generation (\\d+)"));
    const QRegularExpressionMatch m = title.match(QString::fromUtf8(file.left(4096)));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::string preferencePayload(int generation) {
    std::string payload = std::to_string(generation) + ":";
    const std::string unit = "generation " + std::to_string(generation) + " ";
    // Whole units are appended, so the length may pass 400,000 by part of one.
    while (payload.size() < 400'000)
        payload += unit;
    return payload;
}

int payloadGeneration(const std::string& payload) {
    const auto colon = payload.find(':');
    // An empty prefix must be caught here, because std::stoi throws on it.
    if (colon == std::string::npos || colon == 0)
        return -1;
    return std::stoi(payload.substr(0, colon));
}

} // namespace crashsafe
