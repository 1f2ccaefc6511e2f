// The Layers panel: one row per layer, topmost first, with its visibility, its lock and its
// title. New, rename (edit the title), delete (never the last layer), lock, hide, make current
// (click the row) and reorder (drag the row). It follows every layer change of the document,
// including the layers plug-ins create.
#pragma once

#include <QDockWidget>
#include <QTreeWidget>

#include "document/document.h"

class QToolButton;

namespace rvhost {

class LayerTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit LayerTree(QWidget* parent = nullptr);

  signals:
    // A row was dragged to the place of row `to`.
    void rowMoved(int from, int to);

  protected:
    void dropEvent(QDropEvent* event) override;
};

class LayersPanel : public QDockWidget, private DocumentObserver {
    Q_OBJECT
  public:
    enum Column { VisibleColumn = 0, LockColumn = 1, TitleColumn = 2 };

    explicit LayersPanel(Document& doc, QWidget* parent = nullptr);
    ~LayersPanel() override;

    LayerTree* tree() const { return tree_; }
    QToolButton* newButton() const { return newButton_; }
    QToolButton* deleteButton() const { return deleteButton_; }
    // Re-reads every layer.
    void rebuild();

    // The panel's commands, as the buttons and the rows run them.
    void newLayer();
    void deleteCurrentLayer();
    void moveLayer(int from, int to);

  signals:
    // A command changed the document: one undo step.
    void commandDone();

  private:
    void artChanged(const ai::RealRect&) override {}
    void layersChanged() override;
    void documentReset() override;
    void itemChanged(QTreeWidgetItem* item, int column);
    void rowClicked(QTreeWidgetItem* item);

    Document& doc_;
    LayerTree* tree_;
    QToolButton* newButton_;
    QToolButton* deleteButton_;
    bool filling_ = false;
    bool stale_ = false;
};

} // namespace rvhost
