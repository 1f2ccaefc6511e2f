// The host's selection: the objects the selection tool picked, each the outermost art below its
// layer's art group. Handles that stop naming art (undo, deletion) drop out when read.
#pragma once

#include <vector>

#include <QRectF>

#include "document/document.h"
#include "suites/support.h"

namespace rvhost {

class Selection {
  public:
    explicit Selection(Document& doc) : doc_(doc) {}

    // The selected objects that still exist, in the order they were selected.
    std::vector<ArtHandle> items() const;
    bool contains(ArtHandle art) const;
    bool empty() const { return items().empty(); }
    void set(std::vector<ArtHandle> items);
    void add(ArtHandle art);
    void toggle(ArtHandle art);
    void clear();
    // Forgets the handles that no longer name art; notifies only when something went.
    void prune();

    // The outermost art containing art below its layer's art group (art itself when it sits
    // directly in the layer); null for a layer's art group.
    ArtHandle objectOf(ArtHandle art) const;
    // The union of the selected objects' bounds in artwork coordinates (x, y the left and bottom
    // edges); null when nothing is selected.
    QRectF bounds() const;
    QRectF boundsOf(ArtHandle art) const;

    // After every change of the selection.
    Observers<> changed;

  private:
    Document& doc_;
    std::vector<ArtHandle> items_;
};

} // namespace rvhost
