/*
 * Turns a document into a PDF, PNG or plain SVG file and reports the outcome as an IoResult. Both
 * exportDocument functions ask fileRefusal before any drawing and pick the format by suffix;
 * exportPdf and exportPng do not ask it themselves. For an area other than the page, gatherArea
 * first copies the art into a temporary Document whose page is that area, which is then exported
 * like any other. A PDF is built whole in memory, long runs of plain paths being spliced in
 * afterwards, while a PNG passes from drawing to writing as a PngImage holding either the image or
 * the reason.
 */
#include "export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <new>

#include "art_copy.h"
#include "band_render.h"
#include "file_kind.h"
#include "pdf_paths.h"
#include "pdf_splice.h"
#include "png_writer.h"
#include "renderer.h"
#include "save_file.h"
#include "svg_writer.h"
#include "work_ticker.h"

namespace rvhost {

namespace {

constexpr double kMaxPixelsPerSide = 32768;
// 16384 x 16384 pixels just fit; at four bytes a pixel that is 1 GiB.
constexpr double kMaxPixels = 256.0 * 1024 * 1024;

// exportPlainSvg spells this text out again, so the two must change together.
const QString kVerb = QStringLiteral("Cannot export");

IoResult cannot(const QString& path, const QString& why) {
    return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(kVerb, path, why));
}

} // namespace

namespace {

// How a step opens or closes a layer or a clip.
int layerDepthChange(DrawnArt::Step step) {
    switch (step) {
    case DrawnArt::Step::BeginLayer:
    case DrawnArt::Step::BeginClip:
        return 1;
    case DrawnArt::Step::EndLayer:
    case DrawnArt::Step::EndClip:
        return -1;
    case DrawnArt::Step::Draw:
        break;
    }
    return 0;
}

// Runs of fewer plain paths are left to the painter's writer: a content stream of their own
// would cost more than it saves.
constexpr size_t kFewestOwnPaths = 256;

// Paints the page on the PDF writer's painter. With `ownPaths`, long runs of plain paths outside
// layers and clipping are gathered instead, each leaving its marker (see pdf_splice.h).
void paintPdfPage(QPainter& painter, const Document& document, bool ownPaths,
                  std::vector<std::vector<DrawnArt>>& runs) {
    ArtPlayer player(painter);
    int open = 0; // layers and clips begun and not ended
    std::vector<DrawnArt> run;
    // Must be called before anything else is painted, so that the gathered paths keep their place
    // in the paint order. A run of 100 paths is played here one by one; a run of 300 becomes a
    // single marker. An empty run does nothing.
    auto endRun = [&] {
        if (run.size() < kFewestOwnPaths) {
            for (const DrawnArt& art : run)
                player.play(art, QRawFont());
            run.clear();
            return;
        }
        // The marker's number is the index the run is about to get in `runs`, so it has to be
        // drawn before the push_back.
        drawRunMarker(painter, int(runs.size()));
        runs.push_back(std::move(run));
        run.clear();
    };
    forEachDrawnArt(document, pageArea(document), {}, [&](const DrawnArt& art) {
        // A cancelled export draws nothing more; what it drew goes.
        if (!workGoesOn())
            return;
        if (ownPaths && open == 0 && !painter.hasClipping() && plainPathOnPdf(art)) {
            run.push_back(art);
            return;
        }
        // The waiting run was gathered at depth 0, so it is flushed before this step can open a
        // layer or clip around it.
        endRun();
        open += layerDepthChange(art.step);
        player.play(art, drawnArtFont(art));
    });
    // Paths at the end of the page have no later step to flush them.
    endRun();
}

// The PDF of the page in memory; empty with the reason in *why when it cannot be made.
QByteArray pdfOf(const Document& document, const QString& title, bool ownPaths, QString* why) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::vector<std::vector<DrawnArt>> runs;
    QTransform toDevice;
    {
        // The inner block ends the writer's life before the buffer is read. toDevice lives outside
        // it because the spliced runs need the same transform.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Rovavu"));
        writer.setTitle(title);
        // ExactMatch keeps QPageSize from swapping a size close to a standard one for that
        // standard size.
        writer.setPageSize(QPageSize(QSizeF(document.pageWidth(), document.pageHeight()),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *why = QStringLiteral("the PDF could not be started");
            return {};
        }
        // Page points to device units: at 1200 dpi one point is 1200 / 72 = 16.67 units.
        toDevice = pageTransform(document, writer.resolution() / 72.0);
        painter.setTransform(toDevice);
        paintPdfPage(painter, document, ownPaths, runs);
        painter.end();
    }
    if (runs.empty())
        return buffer.data();
    // Written and compressed on worker threads while the progress bar and its Cancel go on.
    QByteArray spliced;
    runWhileTicking([&] {
        std::vector<std::vector<QByteArray>> content;
        content.reserve(runs.size());
        for (const std::vector<DrawnArt>& run : runs) {
            if (workCancelled())
                return;
            // One entry per run in the same order, so content[n] belongs to marker n. On a cancel
            // `spliced` stays empty without a reason.
            content.push_back(plainPathsContent(run, toDevice));
        }
        if (!workCancelled())
            spliced = spliceRuns(buffer.data(), content, why);
    });
    return spliced;
}

} // namespace

IoResult exportPdf(const Document& document, const QString& path) {
    const QString title = QFileInfo(path).completeBaseName();
    QString why;
    QByteArray pdf;
    // An empty result is tried again without own paths, which gathers no runs and so needs no
    // splicing. A painter that would not start is not retried; it is told apart by the opening
    // words of its reason, so that text in pdfOf and the prefix tested here must stay alike.
    try {
        pdf = pdfOf(document, title, true, &why);
        // Should the writer's file ever be laid out otherwise, it paints the whole page itself.
        if (pdf.isEmpty() && !workCancelled() &&
            !why.startsWith(QLatin1String("the PDF could not")))
            pdf = pdfOf(document, title, false, &why);
    } catch (const std::bad_alloc&) {
        return cannot(path, QStringLiteral("not enough memory for the PDF"));
    }
    // Asked before isEmpty(), since a cancelled export may leave either a partly drawn PDF or an
    // empty one with no reason.
    if (workCancelled())
        return cannot(path, QStringLiteral("cancelled"));
    if (pdf.isEmpty())
        return cannot(path, why);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannot(path, file.errorString());
    // The result is not tested here: QSaveFile remembers a write error, and its commit() fails
    // after one.
    file.write(pdf);
    return finishSave(file, kVerb);
}

PngImage renderPng(const Document& document, const PngOptions& options) {
    PngImage out;
    // Written as !(dpi > 0) so that NaN is refused too.
    if (!(options.dpi > 0) || options.dpi > kMaxExportDpi) {
        out.why = QStringLiteral("the resolution %1 dpi is out of range").arg(options.dpi);
        return out;
    }
    const double scale = options.dpi / 72.0;
    // A started pixel counts as a whole one, so 612.5 points at 72 dpi give 613. The 1e-9 keeps a
    // rounding error from adding a column: 1224.0000000001 stays 1224.
    const double w = std::ceil(document.pageWidth() * scale - 1e-9);
    const double h = std::ceil(document.pageHeight() * scale - 1e-9);
    if (w < 1 || h < 1) {
        out.why = QStringLiteral("the page is smaller than one pixel at %1 dpi").arg(options.dpi);
        return out;
    }
    // Tested as doubles, before the casts to int. A 612 x 792 page at 9600 dpi would be 81600 x
    // 105600 and fails by its sides; 30000 x 30000 passes those but fails by its 900 million
    // pixels.
    if (w > kMaxPixelsPerSide || h > kMaxPixelsPerSide || w * h > kMaxPixels) {
        out.why = QStringLiteral("an image of %1 x %2 pixels is too large").arg(w).arg(h);
        return out;
    }
    try {
        QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        // QImage reports a failed allocation by being null, not by throwing; the catch below is
        // for the allocations that throw.
        if (image.isNull()) {
            out.why = QStringLiteral("not enough memory for the image");
            return out;
        }
        image.fill(options.transparent ? Qt::transparent : Qt::white);
        // PNG resolution is kept per metre: 144 dpi / 0.0254 gives 5669.
        const int dotsPerMetre = int(std::lround(options.dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        RenderOptions drawing;
        drawing.cancellable = true;
        renderPageInBands(image, document, scale, drawing);
        // Handed over only after drawing, so an exception leaves out.image null, which
        // writePngImage takes as failure.
        out.image = std::move(image);
    } catch (const std::bad_alloc&) {
        out.why = QStringLiteral("not enough memory for the image");
    }
    return out;
}

IoResult writePngImage(const PngImage& png, const PngOptions& options, const QString& path) {
    if (png.image.isNull())
        return cannot(path, png.why);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannot(path, file.errorString());
    PngWriteOptions write;
    // The options should be those the image was drawn with: without `transparent` the page was
    // filled white and no alpha is written.
    write.alpha = options.transparent;
    write.dotsPerMetre = png.image.dotsPerMeterX();
    QString error;
    bool written = false;
    try {
        written = writePng(file, png.image, write, &error);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("not enough memory for the image");
    }
    // The encoder failed though the device reports no error, so nothing yet stops the file from
    // being committed. After cancelWriting(), commit() only discards the temporary file; the
    // result is made before that. A device error goes to finishSave instead.
    if (!written && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        const IoResult r = saveFailure(file, kVerb, error);
        file.commit();
        return r;
    }
    return finishSave(file, kVerb);
}

IoResult exportPng(const Document& document, const QString& path, const PngOptions& options) {
    return writePngImage(renderPng(document, options), options, path);
}

IoResult exportPlainSvg(const Document& document, const QString& path) {
    IoResult r = saveSvg(document, path, SvgFlavour::Plain);
    if (!r.ok())
        r.message.replace(QLatin1String("Cannot save"), QLatin1String("Cannot export"));
    return r;
}

IoResult exportDocument(const Document& document, const QString& path) {
    if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty())
        return cannot(path, refusal);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return exportPlainSvg(document, path);
    if (suffix == QLatin1String("pdf"))
        return exportPdf(document, path);
    if (suffix == QLatin1String("png"))
        return exportPng(document, path);
    return cannot(path, QStringLiteral("unknown format (use .svg, .pdf or .png)"));
}

namespace {

// The objects an export of an area shows and the area around them, strokes included.
IoResult gatherArea(const Document& document, const QString& path, const ExportOptions& options,
                    Document& part) {
    const std::vector<ArtHandle> objects = options.area == ExportArea::Drawing
                                               ? allObjects(document, true)
                                               : inPaintOrder(document, options.selection);
    // Half a stroke's width lies outside its path. With a widest stroke of 10 and a resource reach
    // of 3, every side grows by 5, so 100 x 50 becomes 110 x 60.
    const double pad =
        std::max(widestStroke(document, objects) / 2, resourceReach(document, objects));
    const QRectF bounds = boundsOf(document, objects);
    const QRectF area = bounds.adjusted(-pad, -pad, pad, pad);
    // A flat line of 100 x 0 with a stroke of 2 passes, its area being 102 x 2; without a stroke
    // or reach it is refused. Bounds of zero width and height are refused whatever the padding.
    if (bounds.isNull() || area.isEmpty())
        return cannot(path, options.area == ExportArea::Drawing
                                ? QStringLiteral("the drawing is empty")
                                : QStringLiteral("nothing with a size is selected"));
    if (copyIntoPage(document, objects, area, part) != ai::kNoErr)
        return cannot(path, QStringLiteral("the art could not be gathered"));
    return {};
}

} // namespace

IoResult exportDocument(const Document& document, const QString& path,
                        const ExportOptions& options) {
    if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty())
        return cannot(path, refusal);
    const QString suffix = QFileInfo(path).suffix().toLower();
    PngOptions png;
    png.dpi = options.dpi;
    // PNG goes straight to exportPng because the exportDocument without options would draw at the
    // default 144 dpi.
    if (options.area == ExportArea::Page)
        return suffix == QLatin1String("png") ? exportPng(document, path, png)
                                              : exportDocument(document, path);
    Document part;
    if (IoResult r = gatherArea(document, path, options, part); !r.ok())
        return r;
    return suffix == QLatin1String("png") ? exportPng(part, path, png) : exportDocument(part, path);
}

PngImage renderPngExport(const Document& document, const ExportOptions& options) {
    PngOptions png;
    png.dpi = options.dpi;
    if (options.area == ExportArea::Page)
        return renderPng(document, png);
    Document part;
    if (IoResult r = gatherArea(document, QString(), options, part); !r.ok()) {
        PngImage out;
        // Keeps what follows the first ": ", so `Cannot export "": the drawing is empty` becomes
        // "the drawing is empty". The empty path given above ensures that no file name can hold an
        // earlier ": ".
        out.why = r.message.section(QStringLiteral(": "), 1);
        return out;
    }
    return renderPng(part, png);
}

ai::Err newDocument(Document& document, double width, double height) {
    // NaN fails the first tests and infinity the last. All of them must come before clear(), which
    // discards the old content.
    if (!(width > 0) || !(height > 0) || width > 1e7 || height > 1e7)
        return ai::kBadParameterErr;
    document.clear();
    return document.setPageSize(width, height);
}

} // namespace rvhost
