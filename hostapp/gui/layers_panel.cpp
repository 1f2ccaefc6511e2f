/*
 * Lists the document's layers as rows and turns edits of the rows into document changes. A row's
 * index is its layer's index, which the handlers rely on to find the layer, so rows and layers
 * must stay in the same order. The panel's own structural changes call rebuild() at once and then
 * emit commandDone; changes reported by the document go through layersChanged(), which gathers
 * them into one later rebuild. While rebuild() fills the tree, filling_ keeps its signals from
 * being taken for edits by the user.
 */
#include "gui/layers_panel.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace rvhost {

namespace {

// The check boxes of the rows drawn in the text colour on the base colour, so that they stand
// out in a dark interface as in a light one (the style's own frame is dark on dark).
class CheckBoxStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Everything but the check box of an item goes to the underlying style.
        if (element != PE_IndicatorItemViewItemCheck) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QColor ink = option->palette.color(QPalette::Text);
        // The inset leaves room for the pen, which draws half its width outside the box.
        const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, 1));
        painter->setBrush(option->palette.base());
        painter->drawRect(box);
        if (option->state & State_On) {
            painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The tick as fractions of the box: in one 10 wide and high it runs from (2, 5.5) down
            // to (4.2, 7.8) and up to (8, 2.5).
            const QPointF points[] = {
                {box.left() + box.width() * 0.2, box.top() + box.height() * 0.55},
                {box.left() + box.width() * 0.42, box.top() + box.height() * 0.78},
                {box.left() + box.width() * 0.8, box.top() + box.height() * 0.25}};
            painter->drawPolyline(points, 3);
        }
        painter->restore();
    }
};

} // namespace

LayerTree::LayerTree(QWidget* parent) : QTreeWidget(parent) {
    auto* style = new CheckBoxStyle;
    // setStyle() does not take ownership, so the tree is made the parent that deletes the style.
    style->setParent(this);
    setStyle(style);
    setRootIsDecorated(false);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDefaultDropAction(Qt::MoveAction);
}

// Works out the index the row will have after the move and leaves the move itself to the receiver
// of rowMoved. A drop below the last row means the last place.
void LayerTree::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* dragged = currentItem();
    if (dragged == nullptr) {
        event->ignore();
        return;
    }
    const int from = indexOfTopLevelItem(dragged);
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
    int to = target != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(target))
                               : topLevelItemCount() - 1;
    // The target's own index is right when the row comes from the other side; the two corrections
    // cover the rest. Row 3 dropped below row 1 goes to 2, and row 1 dropped above row 3 also goes
    // to 2, because its removal shifts row 3 up.
    if (target != nullptr && dropIndicatorPosition() == QAbstractItemView::BelowItem && to < from)
        ++to;
    if (target != nullptr && dropIndicatorPosition() == QAbstractItemView::AboveItem && to > from)
        --to;
    // The rows follow the document, not Qt's own move.
    event->setDropAction(Qt::IgnoreAction);
    // Since the action is no longer a move, the view does not remove the dragged row when the drag
    // ends.
    event->accept();
    if (from >= 0 && to >= 0 && from != to)
        emit rowMoved(from, to);
}

LayersPanel::LayersPanel(Document& doc, QWidget* parent)
    : QDockWidget(tr("Layers"), parent), doc_(doc), tree_(new LayerTree),
      newButton_(new QToolButton), deleteButton_(new QToolButton) {
    setObjectName(QStringLiteral("RovavuLayersPanel"));
    tree_->setColumnCount(3);
    tree_->setHeaderLabels({tr("Visible"), tr("Locked"), tr("Layer")});
    tree_->header()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(VisibleColumn, 56);
    tree_->setColumnWidth(LockColumn, 56);
    newButton_->setText(QStringLiteral("+"));
    newButton_->setToolTip(tr("New layer"));
    deleteButton_->setText(QStringLiteral("\u2212"));
    deleteButton_->setToolTip(tr("Delete layer"));
    connect(newButton_, &QToolButton::clicked, this, [this] { newLayer(); });
    connect(deleteButton_, &QToolButton::clicked, this, [this] { deleteCurrentLayer(); });
    connect(tree_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { itemChanged(item, column); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { rowClicked(item); });
    connect(tree_, &LayerTree::rowMoved, this, [this](int from, int to) { moveLayer(from, to); });

    // The tree and the buttons were made without a parent; the layouts hand them to body, and
    // setWidget() hands body to the dock, which then owns them all.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(tree_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(newButton_);
    buttons->addWidget(deleteButton_);
    column->addLayout(buttons);
    setWidget(body);
    doc_.addObserver(this);
    rebuild();
}

LayersPanel::~LayersPanel() {
    // The document holds a plain pointer to the panel, so the panel must sign off before it goes.
    doc_.removeObserver(this);
}

// Layer changes come in bursts (a plug-in building its layers): the rows follow once the
// event loop turns.
void LayersPanel::layersChanged() {
    // One pending timer is enough for any number of changes.
    if (stale_)
        return;
    stale_ = true;
    // A rebuild() in the meantime clears stale_, and the timer then does nothing. With this as its
    // context, the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, [this] {
        if (stale_)
            rebuild();
    });
}

void LayersPanel::documentReset() {
    layersChanged();
}

void LayersPanel::rebuild() {
    stale_ = false;
    // Setting check states, text and font emits itemChanged, which would otherwise write the
    // values back to the document and report commands.
    filling_ = true;
    tree_->clear();
    const LayerHandle current = doc_.currentLayer();
    for (int32_t i = 0; i < doc_.layerCount(); ++i) {
        const LayerHandle layer = doc_.layerAt(i);
        std::string title;
        bool editable = true, visible = true;
        doc_.layerTitle(layer, &title);
        doc_.layerEditable(layer, &editable);
        doc_.layerVisible(layer, &visible);
        auto* item = new QTreeWidgetItem(tree_);
        // Without ItemIsDropEnabled a drop is placed above or below a row, not on it, which suits
        // a flat list of layers.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                       Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(VisibleColumn, visible ? Qt::Checked : Qt::Unchecked);
        // The box shows the lock, the opposite of editable; itemChanged() turns it round again.
        item->setCheckState(LockColumn, editable ? Qt::Unchecked : Qt::Checked);
        item->setText(TitleColumn, QString::fromStdString(title));
        QFont f = item->font(TitleColumn);
        f.setBold(layer == current);
        item->setFont(TitleColumn, f);
        // Clearing the tree lost its current row, so the document's current layer is given it
        // back.
        if (layer == current)
            tree_->setCurrentItem(item, TitleColumn);
    }
    deleteButton_->setEnabled(doc_.layerCount() > 1);
    filling_ = false;
}

void LayersPanel::itemChanged(QTreeWidgetItem* item, int column) {
    if (filling_)
        return;
    const LayerHandle layer = doc_.layerAt(tree_->indexOfTopLevelItem(item));
    if (layer.isNull())
        return;
    ai::Err e = ai::kNoErr;
    if (column == VisibleColumn) {
        e = doc_.setLayerVisible(layer, item->checkState(column) == Qt::Checked);
    } else if (column == LockColumn) {
        e = doc_.setLayerEditable(layer, item->checkState(column) != Qt::Checked);
    } else {
        const std::string title = item->text(TitleColumn).trimmed().toStdString();
        // An empty title takes the same way as one the document refuses: the error leads to a
        // rebuild that brings the old title back. Blanks at the ends are dropped before the test.
        e = title.empty() ? ai::kBadParameterErr : doc_.setLayerTitle(layer, title);
    }
    if (e != ai::kNoErr) {
        // This deletes the item, which must not be used afterwards.
        rebuild(); // the row shows the layer as it is
        return;
    }
    emit commandDone();
}

void LayersPanel::rowClicked(QTreeWidgetItem* item) {
    const LayerHandle layer = doc_.layerAt(tree_->indexOfTopLevelItem(item));
    // A click on the layer that is already current is no command, so nothing is emitted.
    if (layer.isNull() || layer == doc_.currentLayer())
        return;
    doc_.setCurrentLayer(layer);
    rebuild();
    emit commandDone();
}

void LayersPanel::newLayer() {
    LayerHandle layer;
    const LayerHandle current = doc_.currentLayer();
    // The new layer goes above the current one and becomes current itself. If the insertion fails,
    // the rows and the current layer stay as they were.
    if (doc_.insertLayer(current, ai::PaintOrder::Above, &layer) != ai::kNoErr)
        return;
    doc_.setCurrentLayer(layer);
    rebuild();
    emit commandDone();
}

void LayersPanel::deleteCurrentLayer() {
    // Checked here as well as on the button, whose state dates from the last rebuild.
    if (doc_.layerCount() <= 1)
        return;
    QTreeWidgetItem* item = tree_->currentItem();
    // The tree's current row goes first, as the arrow keys can move it without changing the
    // document's current layer. That layer is used only when no row is current.
    const LayerHandle layer =
        item != nullptr ? doc_.layerAt(tree_->indexOfTopLevelItem(item)) : doc_.currentLayer();
    if (doc_.deleteLayer(layer) != ai::kNoErr)
        return;
    rebuild();
    emit commandDone();
}

// Here to is the index after the row has been taken out, as dropEvent() computes it. If the
// document refuses, the rows need no repair, since the drop did not move them.
void LayersPanel::moveLayer(int from, int to) {
    const LayerHandle layer = doc_.layerAt(from);
    if (layer.isNull() || doc_.moveLayer(layer, to) != ai::kNoErr)
        return;
    rebuild();
    emit commandDone();
}

} // namespace rvhost
