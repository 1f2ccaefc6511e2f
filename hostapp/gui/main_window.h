// The main window: the canvas in the middle, the toolbox on the left, the Layers panel and the
// plug-ins' panels as docks, the information bar at the bottom, and the menu bar (the host's
// commands and the items plug-ins add). It keeps the undo history of the document: each tool
// gesture (press to release), each panel or dialog action and each host command is one step.
#pragma once

#include <map>
#include <memory>

#include <QMainWindow>

#include "document/document.h"
#include "gui/undo_names.h"
#include "host/types.h"
#include "io/export.h"

class QAction;
class QMenu;

namespace rvhost {

class Canvas;
class Host;
class HostTools;
class InfoBar;
class LayersPanel;
class PanelDocks;
class Selection;
class Toolbox;
class UndoHistory;

class MainWindow : public QMainWindow, private DocumentObserver {
    Q_OBJECT
  public:
    explicit MainWindow(Host& host, QWidget* parent = nullptr);
    ~MainWindow() override;

    Canvas* canvas() const { return canvas_; }
    Toolbox* toolbox() const { return toolbox_; }
    InfoBar* infoBar() const { return infoBar_; }
    LayersPanel* layersPanel() const { return layersPanel_; }
    PanelDocks* panelDocks() const { return panelDocks_.get(); }
    Selection& selection() { return *selection_; }
    HostTools& hostTools() { return *hostTools_; }
    UndoHistory* undoHistory() const { return undo_.get(); }
    // The host command of that name ("Undo", "Zoom In", ...), for shortcuts and tests.
    QAction* command(const QString& name) const;

    // Files. Each reports a failure in a message box and leaves the document as it was.
    bool openFile(const QString& path);
    bool saveTo(const QString& path);
    bool exportTo(const QString& path, const ExportOptions& options = {});
    void newDocument();
    const QString& currentFile() const { return file_; }
    // True when the document changed since it was opened, made or saved.
    bool modified() const;
    // Asks about unsaved changes: true when the caller may go on (saved or discarded).
    bool settleUnsavedChanges();

    // Records what changed since the last step as one undo step.
    void settleUndo();
    void undo();
    void redo();

    // The Edit commands on the selection (also through their menu items and shortcuts).
    enum class PastePlace { ViewCentre, InPlace };
    void copySelection();
    void cutSelection();
    void paste(PastePlace place);
    void duplicateSelection();
    void deleteSelection();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void artChanged(const ai::RealRect&) override { showModified(); }
    void layersChanged() override { showModified(); }
    void documentReset() override { showModified(); }

    void buildCommands();
    void buildMenus();
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& keys,
                        void (MainWindow::*slot)());
    QAction* addCommand(const QString& name, const QString& text, const QList<QKeySequence>& keys,
                        std::function<void()> run);
    void fillMenu(QMenu* menu, const char* barMenu);
    void addPluginGroups(QMenu* menu, const char* barMenu);
    void addPluginItems(QMenu* menu, ai::MenuGroupHandle group);
    void fillRecentMenu(QMenu* menu);
    void fillWindowPanels(QMenu* menu);
    void updateCommandStates();

    void commandFinished();
    // Names the step of what the command just changed, then settles it.
    void finishCommand(const QString& stepName);
    void gestureStarted();
    std::vector<ArtHandle> editableSelection() const;
    bool pasteTarget(ArtHandle* group);
    void documentReplaced();
    void showModified();
    void noteRecent(const QString& path);
    QStringList recentFiles() const;
    bool askOpen();
    bool askSave();
    bool askSaveAs();
    bool askExport();
    void selectAll();
    void toggleDark(bool dark);
    void showAbout();
    void quit();

    Host& host_;
    std::unique_ptr<Selection> selection_;
    std::unique_ptr<HostTools> hostTools_;
    std::unique_ptr<UndoHistory> undo_;
    Canvas* canvas_ = nullptr;
    Toolbox* toolbox_ = nullptr;
    InfoBar* infoBar_ = nullptr;
    LayersPanel* layersPanel_ = nullptr;
    std::unique_ptr<PanelDocks> panelDocks_;
    std::map<QString, QAction*> commands_;
    QString file_;
    QString titledFile_; // the file the window title names
    uint64_t savedCount_ = 0;
    bool gesture_ = false;
    ai::RealPoint pressedAt_; // the artwork point of the last press on the canvas
    GestureStart gestureStart_;
    std::vector<int> observerIds_;
};

} // namespace rvhost
