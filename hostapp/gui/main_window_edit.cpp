// The Edit commands on the selection: cut, copy, paste (at the middle of the view or in place),
// duplicate. The clipboard carries our own SVG (image/svg+xml: names and tags kept, so a copied
// label is still a label) and a PNG of the same art for programs that take pictures only.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStatusBar>

#include "gui/canvas.h"
#include "gui/host_tools.h"
#include "gui/main_window.h"
#include "gui/selection.h"
#include "io/art_copy.h"
#include "io/svg_fragment.h"
#include "script/undo_history.h"
#include "suites/host.h"

namespace rvhost {

namespace {

constexpr const char* kSvgMime = "image/svg+xml";
// Other programs name their SVG on the clipboard so as well.
constexpr const char* kInkscapeSvgMime = "image/x-inkscape-svg";
constexpr double kClipboardImageDpi = 144;
// A duplicate is put this far right and down from its original, so that it shows.
constexpr double kDuplicateOffset = 10;

} // namespace

std::vector<ArtHandle> MainWindow::editableSelection() const {
    std::vector<ArtHandle> objects;
    for (ArtHandle a : selection_->items())
        if (hostTools_->editable(a))
            objects.push_back(a);
    return objects;
}

void MainWindow::copySelection() {
    const std::vector<ArtHandle> objects = inPaintOrder(host_.document(), selection_->items());
    if (objects.empty())
        return;
    const QByteArray svg = writeSvgFragment(host_.document(), objects);
    if (svg.isEmpty()) {
        statusBar()->showMessage(tr("The selection could not be copied."), 5000);
        return;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSvgMime), svg);
    const QImage image = renderFragment(host_.document(), objects, kClipboardImageDpi);
    if (!image.isNull())
        data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
}

void MainWindow::cutSelection() {
    if (editableSelection().empty())
        return;
    copySelection();
    if (hostTools_->deleteSelection())
        finishCommand(tr("Cut"));
}

// The layer pasted art goes to: the current one, when it takes art.
bool MainWindow::pasteTarget(ArtHandle* group) {
    Document& doc = host_.document();
    const LayerHandle layer = doc.currentLayer();
    bool editable = false, visible = false;
    doc.layerEditable(layer, &editable);
    doc.layerVisible(layer, &visible);
    if (!editable || !visible) {
        statusBar()->showMessage(tr("Nothing was pasted: the current layer is locked or hidden."),
                                 5000);
        return false;
    }
    return doc.layerArtGroup(layer, group) == ai::kNoErr;
}

void MainWindow::paste(PastePlace place) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QByteArray svg;
    if (data != nullptr)
        svg = data->data(QString::fromLatin1(kSvgMime));
    if (svg.isEmpty() && data != nullptr)
        svg = data->data(QString::fromLatin1(kInkscapeSvgMime));
    if (svg.isEmpty()) {
        statusBar()->showMessage(tr("The clipboard holds no drawing to paste."), 5000);
        return;
    }
    ArtHandle group;
    if (!pasteTarget(&group))
        return;
    Document& doc = host_.document();
    const FragmentRead read = readSvgFragment(svg, doc, group);
    if (!read.result.ok()) {
        statusBar()->showMessage(tr("Nothing was pasted: %1").arg(read.result.message), 8000);
        return;
    }
    // In place: where the art lay on its page, measured from the page's top left corner as SVG
    // measures it. Otherwise: in the middle of the view.
    ai::RealPoint shift{0, doc.pageHeight() - read.page.height()};
    if (place == PastePlace::ViewCentre) {
        const QRectF bounds = boundsOf(doc, read.made);
        const ai::RealPoint centre =
            canvas_->toArtwork(QRectF(canvas_->viewport()->rect()).center());
        if (!bounds.isNull())
            shift = {centre.h - bounds.center().x(), centre.v - bounds.center().y()};
    }
    const ai::RealMatrix m{1, 0, 0, 1, shift.h, shift.v};
    for (ArtHandle a : read.made)
        doc.transformArt(a, m, 1, ai::kTransformObjects);
    selection_->set(read.made);
    if (!read.result.notes.isEmpty())
        statusBar()->showMessage(
            tr("Pasted without: %1").arg(read.result.notes.join(QStringLiteral("; "))), 10000);
    finishCommand(place == PastePlace::InPlace ? tr("Paste in Place") : tr("Paste"));
}

void MainWindow::duplicateSelection() {
    Document& doc = host_.document();
    std::vector<ArtHandle> made;
    const ai::RealMatrix m{1, 0, 0, 1, kDuplicateOffset, -kDuplicateOffset};
    for (ArtHandle a : inPaintOrder(doc, editableSelection())) {
        ArtHandle copy;
        if (copyArt(doc, a, doc, ai::PaintOrder::Above, a, &copy) != ai::kNoErr)
            continue;
        doc.transformArt(copy, m, 1, ai::kTransformObjects);
        made.push_back(copy);
    }
    if (made.empty())
        return;
    selection_->set(made);
    finishCommand(tr("Duplicate"));
}

void MainWindow::deleteSelection() {
    if (hostTools_->deleteSelection())
        finishCommand(tr("Delete"));
}

void MainWindow::finishCommand(const QString& stepName) {
    undo_->nameStep(stepName);
    commandFinished();
}

} // namespace rvhost
