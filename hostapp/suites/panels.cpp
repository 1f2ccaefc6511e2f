/*
 * Keeps the panel records in a handle table, each with the Qt widget that serves as the panel's
 * view. Create makes record and widget together, and dropView is the one way the host deletes a
 * widget, whether through Destroy, destroyAll or the destructor. Showing, resizing, placing or
 * giving an icon stores the new value in the record and passes the panel's handle to changed,
 * whose observers can read the record. In the other direction, chooseFlyoutItem carries a user's
 * choice into the plug-in's callback.
 */
#include "suites/panels.h"

namespace rvhost {

namespace {
constexpr int32_t kMaxPanelSide = 16384;

// Both sides must lie in 1 to 16384, ends included: 16384 by 1 passes, while 0 by 100 and 16385 by
// 100 do not.
bool validSize(const ai::PanelSize& s) {
    return s.width > 0 && s.height > 0 && s.width <= kMaxPanelSide && s.height <= kMaxPanelSide;
}
} // namespace

Panels::Panels(Plugins& plugins, HostLog& log) : plugins_(plugins), log_(log) {
    plugins_.removed.add([this](ai::PluginHandle plugin) {
        for (auto h : table_.handles()) {
            // Goes through Destroy rather than removing the record directly, so that the view is
            // dropped properly and observers hear of each panel.
            if (table_.find(h)->plugin == plugin)
                Destroy(h);
        }
    });
}

Panels::~Panels() {
    // The views must go through dropView while the records are still whole; otherwise deleting a
    // widget with its record would fire viewGone on a pointer already being destroyed.
    destroyAll();
}

void Panels::dropView(PanelRecord& rec) {
    // The order matters: reset deletes the widget, which emits destroyed, and a handler still
    // connected would call release on the same pointer. A second call on a record whose view is
    // gone does nothing.
    QObject::disconnect(rec.viewGone);
    rec.view.reset();
}

// Only the widgets go. The records stay in the table without a view, so GetPlatformWindow then
// answers kBadHandleErr, and observers are not notified.
void Panels::destroyAll() {
    for (auto h : table_.handles())
        dropView(*table_.find(h));
}

ai::PanelHandle Panels::findById(const std::string& id) const {
    for (auto h : table_.handles()) {
        if (table_.find(h)->id == id)
            return h;
    }
    return {};
}

ai::Err Panels::chooseFlyoutItem(ai::PanelHandle panel, uint32_t item) {
    const PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    // A panel without a callback, or whose plug-in is not live, ignores the choice and reports
    // success.
    if (rec->flyoutProc == nullptr || !plugins_.live(rec->plugin))
        return ai::kNoErr;
    const std::string id = rec->id; // the callback may destroy the panel
    ai::Err result = ai::kNoErr;
    // Paired with leaveCall below; the catch keeps an exception from the callback from skipping
    // it.
    plugins_.enterCall();
    try {
        rec->flyoutProc(panel, item);
    } catch (...) {
        log_.line("rovavu: the flyout menu callback of panel \"" + id +
                  "\" let an exception escape");
        // The caller gets an error code in place of the exception, which goes no further than this
        // method.
        result = ai::kCantHappenErr;
    }
    plugins_.leaveCall();
    return result;
}

ai::Err Panels::Create(ai::PluginHandle plugin, const std::string& id, const std::string& title,
                       int32_t stateCount, const ai::PanelSize& minSize, bool resizable,
                       ai::FlyoutMenuHandle flyout, void* userData, ai::PanelHandle* panel) {
    return guarded([&] {
        if (plugins_.find(plugin) == nullptr)
            return ai::kBadHandleErr;
        if (panel == nullptr || id.empty() || stateCount < 1 || !validSize(minSize))
            return ai::kBadParameterErr;
        // Ids are unique across all plug-ins, which lets findById stop at its first match. An id
        // is free again once its panel is destroyed.
        if (!findById(id).isNull())
            return ai::kBadParameterErr;
        auto rec = std::make_unique<PanelRecord>();
        rec->plugin = plugin;
        rec->id = id;
        rec->title = title;
        rec->stateCount = stateCount;
        rec->minSize = minSize;
        rec->resizable = resizable;
        rec->flyout = flyout;
        rec->userData = userData;
        // A new panel starts at its minimum size and not shown; SetSize and Show change that
        // later.
        rec->size = minSize;
        rec->view = std::make_unique<QWidget>();
        rec->view->setObjectName(QString::fromStdString(id));
        rec->view->setWindowTitle(QString::fromStdString(title));
        rec->view->resize(minSize.width, minSize.height);
        // If someone else deletes the widget, the record must release the pointer and not reset
        // it, since the object is already being destroyed. The captured address stays good when
        // rec moves into the table, because moving a unique_ptr leaves the record where it is.
        rec->viewGone = QObject::connect(rec->view.get(), &QObject::destroyed,
                                         [r = rec.get()] { (void)r->view.release(); });
        *panel = table_.add(std::move(rec));
        changed.notify(*panel);
        return ai::kNoErr;
    });
}

ai::Err Panels::Destroy(ai::PanelHandle panel) {
    return guarded([&] {
        PanelRecord* rec = table_.find(panel);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        dropView(*rec);
        table_.remove(panel);
        // Observers hear of this after the record is gone, so they can use the handle to recognise
        // the panel but not to look it up.
        changed.notify(panel);
        return ai::kNoErr;
    });
}

ai::Err Panels::Show(ai::PanelHandle panel, bool show) {
    return guarded([&] {
        PanelRecord* rec = table_.find(panel);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (rec->shown == show)
            return ai::kNoErr;
        // Only the flag changes here; the widget itself is not touched, and acting on the flag is
        // left to the observers of changed.
        rec->shown = show;
        changed.notify(panel);
        return ai::kNoErr;
    });
}

ai::Err Panels::IsShown(ai::PanelHandle panel, bool* shown) {
    const PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (shown == nullptr)
        return ai::kBadParameterErr;
    *shown = rec->shown;
    return ai::kNoErr;
}

ai::Err Panels::GetSize(ai::PanelHandle panel, ai::PanelSize* size) {
    const PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (size == nullptr)
        return ai::kBadParameterErr;
    *size = rec->size;
    return ai::kNoErr;
}

// The plug-in may set a size below the minimum (a panel with its options folded away): the
// minimum bounds what the user can drag, not what the plug-in asks for.
ai::Err Panels::SetSize(ai::PanelHandle panel, const ai::PanelSize& size) {
    return guarded([&] {
        PanelRecord* rec = table_.find(panel);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (!validSize(size))
            return ai::kBadParameterErr;
        if (rec->size == size)
            return ai::kNoErr;
        rec->size = size;
        // The view may already be gone, after destroyAll or when someone else deleted it; the size
        // is recorded all the same.
        if (rec->view)
            rec->view->resize(size.width, size.height);
        changed.notify(panel);
        return ai::kNoErr;
    });
}

// Hands back the pointer given to Create. The host only stores it and does not free it, so what it
// points to stays the plug-in's concern.
ai::Err Panels::GetUserData(ai::PanelHandle panel, void** userData) {
    const PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (userData == nullptr)
        return ai::kBadParameterErr;
    *userData = rec->userData;
    return ai::kNoErr;
}

ai::Err Panels::GetFlyoutMenu(ai::PanelHandle panel, ai::FlyoutMenuHandle* flyout) {
    const PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (flyout == nullptr)
        return ai::kBadParameterErr;
    *flyout = rec->flyout;
    return ai::kNoErr;
}

ai::Err Panels::GetPlatformWindow(ai::PanelHandle panel, QWidget** view) {
    const PanelRecord* rec = table_.find(panel);
    // A panel that has lost its view answers like an unknown handle, so success means a widget was
    // there to return. The record keeps ownership of it, and the pointer ends with the panel.
    if (rec == nullptr || !rec->view)
        return ai::kBadHandleErr;
    if (view == nullptr)
        return ai::kBadParameterErr;
    *view = rec->view.get();
    return ai::kNoErr;
}

ai::Err Panels::SetFlyoutMenuProc(ai::PanelHandle panel, ai::PanelFlyoutMenuProc proc) {
    PanelRecord* rec = table_.find(panel);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    // A null proc is accepted and takes the callback away; chooseFlyoutItem then does nothing.
    rec->flyoutProc = proc;
    return ai::kNoErr;
}

ai::Err Panels::SetPlacement(ai::PanelHandle panel, int32_t x, int32_t y) {
    return guarded([&] {
        PanelRecord* rec = table_.find(panel);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        // Until the first call placement is empty, which keeps "not placed" apart from a position
        // of 0, 0. Each call notifies, even when the position is the same.
        rec->placement = QPoint(x, y);
        changed.notify(panel);
        return ai::kNoErr;
    });
}

ai::Err Panels::SetCollapsedIcon(ai::PanelHandle panel, const unsigned char* pngData, size_t size,
                                 int32_t, int32_t) {
    return guarded([&] {
        PanelRecord* rec = table_.find(panel);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        // The limit is 64 times 1048576, or 67108864 bytes, which also keeps the size within int
        // for the cast below.
        if (pngData == nullptr || size == 0 || size > (64u << 20))
            return ai::kBadParameterErr;
        // Decoding goes into a local image, so the record changes only once the data has proved
        // readable.
        QImage icon;
        if (!icon.loadFromData(pngData, static_cast<int>(size), "PNG"))
            return ai::kBadParameterErr; // the panel keeps its icon
        rec->collapsedIcon = icon;
        changed.notify(panel);
        return ai::kNoErr;
    });
}

} // namespace rvhost
