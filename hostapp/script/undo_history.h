// The undo history of a scripted run, on the document's snapshots. Each change the document
// went through between two commands is one step; a mouse gesture (down to up) is one step.
#pragma once

#include <memory>
#include <vector>

#include "document/document.h"

namespace rvhost {

class UndoHistory {
  public:
    explicit UndoHistory(Document& doc);

    // Records the document's changes since the last call as one undoable step, unless a
    // gesture is under way (changes then gather until the gesture ends).
    void settle();
    void setGesture(bool active) { gesture_ = active; }

    // Changes not yet settled count as a step to undo (and settling them drops the redo steps).
    bool canUndo() const { return !undo_.empty() || unsettled(); }
    bool canRedo() const { return !redo_.empty() && !unsettled(); }
    // Both settle first; false when there is nothing to undo or redo.
    bool undo();
    bool redo();
    // Forgets every step (a new or opened document).
    void reset();

  private:
    bool unsettled() const { return !gesture_ && doc_.changeCount() != lastCount_; }
    using Snapshot = std::shared_ptr<const DocumentSnapshot>;
    void restore(const Snapshot& to);

    Document& doc_;
    Snapshot last_;
    uint64_t lastCount_ = 0;
    ai::LayerHandle lastCurrent_;
    bool gesture_ = false;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
};

} // namespace rvhost
