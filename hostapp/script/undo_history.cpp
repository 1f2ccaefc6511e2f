#include "script/undo_history.h"

namespace rvhost {

UndoHistory::UndoHistory(Document& doc) : doc_(doc) {
    reset();
}

void UndoHistory::reset() {
    undo_.clear();
    redo_.clear();
    pendingName_.clear();
    last_ = doc_.snapshot();
    lastCount_ = doc_.changeCount();
    lastCurrent_ = doc_.currentLayer();
}

void UndoHistory::settle() {
    if (gesture_)
        return;
    if (doc_.changeCount() == lastCount_) {
        // A named command that changed nothing leaves no name for the next step.
        pendingName_.clear();
        // Choosing the current layer is no change of the document, but undoing a later step
        // must come back to the layer chosen last.
        if (doc_.currentLayer() != lastCurrent_) {
            last_ = doc_.snapshot();
            lastCurrent_ = doc_.currentLayer();
        }
        return;
    }
    undo_.push_back({last_, pendingName_});
    pendingName_.clear();
    redo_.clear();
    last_ = doc_.snapshot();
    lastCount_ = doc_.changeCount();
    lastCurrent_ = doc_.currentLayer();
}

void UndoHistory::restore(const Snapshot& to) {
    doc_.restore(*to);
    last_ = to;
    lastCount_ = doc_.changeCount();
    lastCurrent_ = doc_.currentLayer();
}

QString UndoHistory::undoName() const {
    if (unsettled())
        return pendingName_;
    return undo_.empty() ? QString() : undo_.back().name;
}

QString UndoHistory::redoName() const {
    return canRedo() ? redo_.back().name : QString();
}

bool UndoHistory::undo() {
    settle();
    if (undo_.empty())
        return false;
    redo_.push_back({last_, undo_.back().name});
    const Snapshot to = undo_.back().state;
    undo_.pop_back();
    restore(to);
    return true;
}

bool UndoHistory::redo() {
    settle();
    if (redo_.empty())
        return false;
    undo_.push_back({last_, redo_.back().name});
    const Snapshot to = redo_.back().state;
    redo_.pop_back();
    restore(to);
    return true;
}

} // namespace rvhost
