// The undo history of a scripted run and of the window, on the document's snapshots. Each change
// the document went through between two commands is one step; a mouse gesture (down to up) is
// one step. A step may carry a name ("Move", "Paste"), which the Edit menu shows.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "document/document.h"

namespace rvhost {

class UndoHistory {
  public:
    explicit UndoHistory(Document& doc);

    // Records the document's changes since the last call as one undoable step, unless a
    // gesture is under way (changes then gather until the gesture ends).
    void settle();
    void setGesture(bool active) { gesture_ = active; }
    // Names the step being gathered (the changes not settled yet); the next settle keeps it.
    void nameStep(const QString& name) { pendingName_ = name; }

    // Changes not yet settled count as a step to undo (and settling them drops the redo steps).
    bool canUndo() const { return !undo_.empty() || unsettled(); }
    bool canRedo() const { return !redo_.empty() && !unsettled(); }
    // The names of the steps undo and redo would take back or make again; empty when the step
    // has none or there is no step.
    QString undoName() const;
    QString redoName() const;
    // Both settle first; false when there is nothing to undo or redo.
    bool undo();
    bool redo();
    // Forgets every step (a new or opened document).
    void reset();

  private:
    bool unsettled() const { return !gesture_ && doc_.changeCount() != lastCount_; }
    using Snapshot = std::shared_ptr<const DocumentSnapshot>;
    // A state to go back to, and the name of the step that left it.
    struct Step {
        Snapshot state;
        QString name;
    };
    void restore(const Snapshot& to);

    Document& doc_;
    Snapshot last_;
    uint64_t lastCount_ = 0;
    ai::LayerHandle lastCurrent_;
    bool gesture_ = false;
    QString pendingName_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

} // namespace rvhost
