// The host: the document, every suite, the plug-ins, and what happened while it ran (alerts,
// sounds, cursor, info values, annotations, log lines) for the window and the dumps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "suites/annotations.h"
#include "suites/app_suites.h"
#include "suites/basic_suite.h"
#include "suites/data_filters.h"
#include "suites/document_view.h"
#include "suites/flyout_menus.h"
#include "suites/menus.h"
#include "suites/notifiers.h"
#include "suites/panels.h"
#include "suites/plugins.h"
#include "suites/preferences.h"
#include "suites/selection_suite.h"
#include "suites/tools.h"

namespace rvhost {

class Document;
class DocumentSuites;

struct HostOptions {
    QString pluginsDir; // every module in it is loaded at start(); empty: none
    QString prefsFile;  // empty: the per-user file
    // The store's file is opened by start(), unless one was opened before (a script that names
    // its own preference file reads no other).
    bool preferencesAtStart = false;
};

// Everything the dumps report about the host.
struct HostRecording {
    std::vector<std::string> alerts;
    std::vector<std::string> sounds;
    std::vector<std::string> urls;
    std::string cursor;                 // empty: the arrow
    std::optional<double> infoX, infoY; // info variables 15 and 16
    std::string infoText;               // info variable 23
    std::string tool;                   // the current tool's name
    std::vector<DrawOp> annotations;    // the last drawing pass
    std::vector<std::string> stderrLines;
};

class Host : public QObject {
  public:
    explicit Host(const HostOptions& options = {});
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The plug-ins folder beside the executable.
    static QString defaultPluginsDir();

    // A plug-in linked into the program (tests, static builds); call before start().
    ai::PluginHandle addPlugin(const std::string& name, ai::PluginMainProc main);
    // Loads the plug-ins folder, starts every plug-in, then tells them the application started.
    void start();
    // Tells the plug-ins the application shuts down, then shuts each down. Also done by the
    // destructor.
    void shutdown();
    bool running() const { return running_; }
    // "SP Access" / "Unload" and "Reload".
    ai::Err unloadPlugin(ai::PluginHandle plugin);
    ai::Err reloadPlugin(ai::PluginHandle plugin);

    // Tool events for the current tool, in document points.
    ai::Err mouseDown(const ai::RealPoint& point, int32_t modifiers);
    ai::Err mouseDrag(const ai::RealPoint& point, int32_t modifiers);
    ai::Err mouseUp(const ai::RealPoint& point, int32_t modifiers);
    ai::Err trackCursor(const ai::RealPoint& point, int32_t modifiers);
    // A change of the held modifiers repeats "AI Track Cursor" at the current cursor.
    ai::Err setModifiers(int32_t modifiers);
    ai::Err editToolOptions();
    // Selects a tool by name (kNotFoundErr when there is none).
    ai::Err selectTool(const std::string& name);
    // Transforms the objects a user moved (on editable layers only) and tells the plug-ins
    // (kAIArtTransformedNotifier); false when nothing was transformed.
    bool transformObjects(const std::vector<ai::ArtHandle>& objects, const ai::RealMatrix& matrix);
    // Tells the plug-ins that a document was opened or made new.
    void documentOpened();
    // While a file is read, written or drawn, the tools' redraw requests wait, so that nothing
    // changes the document meanwhile; they are answered once the hold ends.
    void holdToolMessages(bool hold);

    // Runs the pending annotation pass now.
    void flushAnnotations();
    // Moves the clock the plug-ins read, without waiting.
    void advanceClock(double seconds);
    void setSmartGuides(bool on);
    void setDarkInterface(bool dark);
    // The main window, once there is one (alerts are shown and web addresses opened).
    void setWindow(QWidget* window);

    HostRecording recording() const;

    BasicSuiteImpl& basic() { return basic_; }
    HostLog& log() { return log_; }
    Plugins& plugins() { return plugins_; }
    Preferences& preferences() { return prefs_; }
    Notifiers& notifiers() { return notifiers_; }
    Tools& tools() { return tools_; }
    Menus& menus() { return menus_; }
    FlyoutMenus& flyoutMenus() { return flyouts_; }
    Panels& panels() { return panels_; }
    DataFilters& dataFilters() { return dataFilters_; }
    DocumentView& view() { return view_; }
    Annotations& annotations() { return annotations_; }
    CursorSnap& cursorSnap() { return snap_; }
    Theme& theme() { return theme_; }
    UserAlerts& alerts() { return alerts_; }
    HostServices& services() { return services_; }
    HostWindow& window() { return window_; }
    Document& document() { return *document_; }
    DocumentSuites& documentSuites() { return *documentSuites_; }
    ArtSelection& selection() { return *selection_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void offerSuites();
    void openPreferences();

    HostOptions options_;
    HostLog log_;
    BasicSuiteImpl basic_;
    HostWindow window_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<DocumentSuites> documentSuites_;
    std::unique_ptr<ArtSelection> selection_;
    Plugins plugins_;
    Preferences prefs_;
    Notifiers notifiers_;
    Tools tools_;
    Menus menus_;
    FlyoutMenus flyouts_;
    Panels panels_;
    DataFilters dataFilters_;
    DocumentView view_;
    Annotations annotations_;
    CursorSnap snap_;
    Theme theme_;
    UserAlerts alerts_;
    HostServices services_;
    bool running_ = false;
    bool retrackPending_ = false;
    bool holdingToolMessages_ = false;
};

} // namespace rvhost
