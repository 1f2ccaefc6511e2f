#include "script/undo_history.h"

namespace rvhost {

UndoHistory::UndoHistory(Document& doc) : doc_(doc) {
    reset();
}

void UndoHistory::reset() {
    undo_.clear();
    redo_.clear();
    last_ = doc_.snapshot();
    lastCount_ = doc_.changeCount();
}

void UndoHistory::settle() {
    if (gesture_ || doc_.changeCount() == lastCount_)
        return;
    undo_.push_back(last_);
    redo_.clear();
    last_ = doc_.snapshot();
    lastCount_ = doc_.changeCount();
}

void UndoHistory::restore(const Snapshot& to) {
    doc_.restore(*to);
    last_ = to;
    lastCount_ = doc_.changeCount();
}

bool UndoHistory::undo() {
    settle();
    if (undo_.empty())
        return false;
    redo_.push_back(last_);
    const Snapshot to = undo_.back();
    undo_.pop_back();
    restore(to);
    return true;
}

bool UndoHistory::redo() {
    settle();
    if (redo_.empty())
        return false;
    undo_.push_back(last_);
    const Snapshot to = redo_.back();
    redo_.pop_back();
    restore(to);
    return true;
}

} // namespace rvhost
