/*
 * Owns the document, its view and the services offered to plug-ins, wires them together and drives
 * a plug-in session from start to shutdown. The constructor builds the document first, because the
 * document suites and the selection are built on it, and then registers every suite with basic_,
 * through which plug-ins find them. start() loads and starts the plug-ins; shutdown() undoes this
 * in reverse and also runs from the destructor. In between, mouse, cursor and modifier input goes
 * through tools_, and requests to track the cursor again arrive as application events, which are
 * held back while a plug-in is busy.
 */
#include "suites/host.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include "host/events.h"

#include "document/document.h"
#include "suites/doc/document_suites.h"

namespace rvhost {

namespace {

// The host's own preferences, answered while the store has no value of its own: the smart-guide
// colour and the light grid colour, fractions 0..1.
void setHostDefaults(Preferences& prefs) {
    prefs.setHostDefault("snapomatic/Color/red", 1.0);
    prefs.setHostDefault("snapomatic/Color/green", 0.0);
    prefs.setHostDefault("snapomatic/Color/blue", 1.0);
    prefs.setHostDefault("Grid/Color/Lite/r", 0.8);
    prefs.setHostDefault("Grid/Color/Lite/g", 0.8);
    prefs.setHostDefault("Grid/Color/Lite/b", 0.8);
}

} // namespace

Host::Host(const HostOptions& options)
    : options_(options), plugins_(basic_, log_), prefs_(log_), notifiers_(plugins_),
      tools_(plugins_), menus_(plugins_), panels_(plugins_, log_), dataFilters_(plugins_),
      annotations_(plugins_, view_), theme_(notifiers_), alerts_(window_), services_(window_) {
    document_ = std::make_unique<Document>();
    // The observer that invalidates annotations is added to view_.changed further down, so this
    // first fit cannot start a drawing pass through it.
    view_.fitPage(document_->pageWidth(), document_->pageHeight());
    documentSuites_ = std::make_unique<DocumentSuites>(*document_);
    selection_ = std::make_unique<ArtSelection>(*document_, view_);
    setHostDefaults(prefs_);
    // With preferencesAtStart set, the store stays closed until start() opens it; the defaults set
    // above are in place either way.
    if (!options_.preferencesAtStart)
        openPreferences();
    offerSuites();
    tools_.selectionChanged.add([this] { services_.resetCursor(); });
    view_.changed.add([this] { annotations_.invalidateView(); });
    // Answers a tracking request that eventFilter() had to put off. The flag is cleared before
    // posting, and the event goes through eventFilter() again, so if messages are still held the
    // request is simply marked pending once more.
    plugins_.idle.add([this] {
        if (!retrackPending_)
            return;
        retrackPending_ = false;
        QCoreApplication::postEvent(QCoreApplication::instance(),
                                    new QEvent(ai::kSyntheticFunctionKeyEvent));
    });
    // Without an application object no filter is installed and tracking requests go unseen, so the
    // application has to exist before the host is built.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

Host::~Host() {
    shutdown();
}

void Host::offerSuites() {
    // These entries already point to the abstract class of each suite, so they can be added as
    // plain void pointers.
    for (const DocumentSuites::Entry& e : documentSuites_->entries())
        basic_.add(e.name, e.version, e.suite);
    basic_.add<ai::PluginSuite>(&plugins_);
    basic_.add<ai::PreferenceSuite>(&prefs_);
    basic_.add<ai::NotifierSuite>(&notifiers_);
    basic_.add<ai::ToolSuite>(&tools_);
    basic_.add<ai::MenuSuite>(&menus_);
    basic_.add<ai::PanelFlyoutMenuSuite>(&flyouts_);
    basic_.add<ai::PanelSuite>(&panels_);
    basic_.add<ai::DataFilterSuite>(&dataFilters_);
    basic_.add<ai::DocumentViewSuite>(&view_);
    // One object serves two suites. The explicit template argument converts it to the right base
    // class before the pointer becomes void*; the two bases lie at different addresses, so passing
    // the object's own address for both would break calls through one of them.
    basic_.add<ai::AnnotatorSuite>(&annotations_);
    basic_.add<ai::AnnotatorDrawerSuite>(&annotations_);
    basic_.add<ai::CursorSnapSuite>(&snap_);
    basic_.add<ai::UIThemeSuite>(&theme_);
    basic_.add<ai::UserSuite>(&alerts_);
    basic_.add<ai::HostServicesSuite>(&services_);
    // basic_ keeps this raw pointer, so selection_ must not be replaced while a plug-in can still
    // acquire the suite.
    basic_.add<ai::SelectionSuite>(selection_.get());
}

QString Host::defaultPluginsDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

ai::PluginHandle Host::addPlugin(const std::string& name, ai::PluginMainProc main) {
    return plugins_.addBuiltIn(name, main);
}

void Host::openPreferences() {
    prefs_.open(options_.prefsFile.isEmpty() ? Preferences::defaultFile() : options_.prefsFile);
}

// Loading and starting are two passes: every file is handed to loadModule() before the first
// plug-in starts. A second call while running does nothing.
void Host::start() {
    if (running_)
        return;
    running_ = true;
    if (!prefs_.isOpen())
        openPreferences();
    // What the plug-ins write while they start (all the factory values on a first start) goes to
    // the file in one write.
    Preferences::Batch batch(prefs_);
    if (!options_.pluginsDir.isEmpty()) {
        const QDir dir(options_.pluginsDir);
        // A missing folder is only logged. The listing below is then empty, and plug-ins added
        // through addPlugin() can still start.
        if (!dir.exists())
            log_.line("rovavu: the plug-ins folder " + options_.pluginsDir.toStdString() +
                      " does not exist");
        // Sorted by name, so that the load order does not depend on the file system. There is no
        // filter on the extension: each file in the folder is tried.
        const auto files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files)
            plugins_.loadModule(file.absoluteFilePath());
    }
    for (auto h : plugins_.handles()) {
        const PluginRecord* rec = plugins_.find(h);
        if (rec != nullptr && rec->state == PluginState::Loaded)
            plugins_.startup(h);
    }
    // Sent once the startup pass is over, with the batch still open, so preferences written in
    // answer join the same write.
    notifiers_.broadcast(ai::kAIApplicationStartedNotifier);
}

// Objects whose layer cannot be found or edited are skipped, as are those that fail to transform.
// With three objects, one of them on a locked layer, two are moved, the notice carries a count of
// 2 and the result is true. If nothing moved, no notice goes out.
bool Host::transformObjects(const std::vector<ai::ArtHandle>& objects,
                            const ai::RealMatrix& matrix) {
    std::vector<ai::ArtHandle> moved;
    for (const ai::ArtHandle a : objects) {
        LayerHandle layer;
        bool editable = false;
        if (document_->layerOfArt(a, &layer) != ai::kNoErr ||
            document_->layerEditable(layer, &editable) != ai::kNoErr || !editable)
            continue;
        if (document_->transformArt(a, matrix, 1, ai::kTransformObjects) == ai::kNoErr)
            moved.push_back(a);
    }
    if (moved.empty())
        return false;
    ai::ArtTransformNotice notice;
    // Points into the local vector, so receivers may use the array only during the broadcast.
    notice.art = moved.data();
    notice.count = static_cast<int32_t>(moved.size());
    notice.matrix = matrix;
    notifiers_.broadcast(ai::kAIArtTransformedNotifier, &notice);
    return true;
}

void Host::documentOpened() {
    notifiers_.broadcast(ai::kAIDocumentOpenedNotifier);
}

void Host::shutdown() {
    if (!running_)
        return;
    notifiers_.broadcast(ai::kAIApplicationShutdownNotifier);
    const auto all = plugins_.handles();
    // Last in the list goes first: A, B, C are shut down as C, B, A. Each handle is checked again
    // because the list was taken before any shutdown ran.
    for (auto h = all.rbegin(); h != all.rend(); ++h) {
        if (plugins_.live(*h))
            plugins_.shutdown(*h);
    }
    // The panels' views hold the plug-ins' widgets: they go while the modules are still mapped.
    panels_.destroyAll();
    running_ = false;
}

ai::Err Host::unloadPlugin(ai::PluginHandle plugin) {
    return plugins_.unload(plugin);
}

ai::Err Host::reloadPlugin(ai::PluginHandle plugin) {
    return plugins_.reload(plugin);
}

ai::Err Host::mouseDown(const ai::RealPoint& point, int32_t modifiers) {
    return tools_.sendToolEvent(ai::kSelectorAIToolMouseDown, point, modifiers);
}

ai::Err Host::mouseDrag(const ai::RealPoint& point, int32_t modifiers) {
    return tools_.sendToolEvent(ai::kSelectorAIToolMouseDrag, point, modifiers);
}

ai::Err Host::mouseUp(const ai::RealPoint& point, int32_t modifiers) {
    return tools_.sendToolEvent(ai::kSelectorAIToolMouseUp, point, modifiers);
}

ai::Err Host::trackCursor(const ai::RealPoint& point, int32_t modifiers) {
    return tools_.sendToolEvent(ai::kSelectorAITrackToolCursor, point, modifiers);
}

// A modifier key changes without the mouse moving, so the tool gets a tracking message at the last
// cursor position. Unchanged modifiers send nothing.
ai::Err Host::setModifiers(int32_t modifiers) {
    if (modifiers == tools_.modifiers())
        return ai::kNoErr;
    return tools_.sendToolEvent(ai::kSelectorAITrackToolCursor, tools_.cursor(), modifiers);
}

ai::Err Host::editToolOptions() {
    return tools_.editOptions();
}

// Goes from name to number to handle; the first lookup that fails returns its error and leaves the
// selected tool as it was.
ai::Err Host::selectTool(const std::string& name) {
    int16_t number = 0;
    ai::ToolHandle tool;
    if (const ai::Err e = tools_.GetToolNumberFromName(name.c_str(), &number); e != ai::kNoErr)
        return e;
    if (const ai::Err e = tools_.GetToolHandleFromNumber(number, &tool); e != ai::kNoErr)
        return e;
    return tools_.SetSelectedTool(tool);
}

void Host::flushAnnotations() {
    annotations_.flush();
}

void Host::advanceClock(double seconds) {
    services_.clock().advance(seconds);
}

void Host::setSmartGuides(bool on) {
    if (on == snap_.smartGuides())
        return;
    snap_.setSmartGuides(on);
    annotations_.InvalAnnotationRect(DocumentView::kView, nullptr);
}

void Host::setDarkInterface(bool dark) {
    theme_.setDark(dark);
}

void Host::setWindow(QWidget* window) {
    window_.setWindow(window);
}

// Annotations are those of the last finished pass, so call flushAnnotations() first if a repaint
// is pending.
HostRecording Host::recording() const {
    HostRecording r;
    r.alerts = alerts_.alerts();
    r.sounds = services_.sounds();
    r.urls = services_.urls();
    r.cursor = services_.cursor().name;
    const auto& info = tools_.infoValues();
    // std::get throws when the variant holds another type, hence the check. A value that is absent
    // or of another type leaves the field at its default.
    if (auto x = info.find(ai::kInfoPageX);
        x != info.end() && std::holds_alternative<double>(x->second))
        r.infoX = std::get<double>(x->second);
    if (auto y = info.find(ai::kInfoPageY);
        y != info.end() && std::holds_alternative<double>(y->second))
        r.infoY = std::get<double>(y->second);
    if (auto t = info.find(ai::kInfoText);
        t != info.end() && std::holds_alternative<std::string>(t->second))
        r.infoText = std::get<std::string>(t->second);
    if (const ToolRecord* tool = tools_.current())
        r.tool = tool->name;
    r.annotations = annotations_.ops();
    r.stderrLines = log_.lines();
    return r;
}

// Releasing the hold answers a waiting request with one event, however many were made. If a
// plug-in is still busy, the request stays pending for the idle observer.
void Host::holdToolMessages(bool hold) {
    holdingToolMessages_ = hold;
    if (hold || !retrackPending_ || plugins_.busy())
        return;
    retrackPending_ = false;
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QEvent(ai::kSyntheticFunctionKeyEvent));
}

// The plug-in posts the synthetic function-key event to the application to have the current
// tool track the cursor again (a redraw request); the drawing pass follows on the event loop.
// No tool message goes out while a plug-in handles a call, so a request made from inside a
// modal dialog is answered when the dialog's call has returned.
bool Host::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != ai::kSyntheticFunctionKeyEvent || watched != QCoreApplication::instance())
        return QObject::eventFilter(watched, event);
    if (plugins_.busy() || holdingToolMessages_)
        retrackPending_ = true; // asked from inside a modal dialog: once the dialog is done
    else
        tools_.retrackCursor();
    // The event is consumed here, whether it was answered or put off.
    return true;
}

} // namespace rvhost
