// The plug-ins' panels as docks of the main window: each panel floats above the main window,
// starts where it was when the last run ended (at the very first start beside the main window,
// and hidden when it was hidden then), shows its title, holds the
// plug-in's view at the content size the plug-in sets, offers the panel's flyout menu from a
// button, and folds to its collapsed icon. Showing and hiding follow the panel suite; closing a
// dock hides the panel through it.
#pragma once

#include <map>
#include <string>

#include <QDockWidget>
#include <QPointer>

#include "host/types.h"

class QLabel;
class QMainWindow;
class QStackedWidget;
class QToolButton;

namespace rvhost {

class Host;

class PanelDock : public QDockWidget {
    Q_OBJECT
  public:
    PanelDock(Host& host, ai::PanelHandle panel, QWidget* parent);

    ai::PanelHandle panel() const { return panel_; }
    // Takes the record's title, size, icon and view.
    void refresh();
    // Gives the plug-in's view back to the host (before the dock goes).
    void releaseView();
    bool collapsed() const;
    void setCollapsed(bool collapsed);
    QToolButton* flyoutButton() const { return flyoutButton_; }
    // The program ends: a close from now on leaves the panel shown for the next run.
    void closingWithWindow() { closingWithWindow_ = true; }

  signals:
    // A flyout item ran (it may have changed the document).
    void commandDone();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillFlyoutMenu();
    void placeAtFirstShow();
    void fitFloating();
    // Moves the floating panel as little as it takes for all of it to be on its screen.
    void keepOnScreen();
    // The host preference key of this panel's "x", "y" or "shown".
    std::string key(const char* what) const;

    Host& host_;
    ai::PanelHandle panel_;
    QLabel* title_;
    QToolButton* collapseButton_;
    QToolButton* flyoutButton_;
    QStackedWidget* stack_;
    QWidget* holder_;
    QLabel* collapsedIcon_;
    QPointer<QWidget> view_;
    bool placed_ = false;
    bool rememberedShown_ = true;
    bool closingWithWindow_ = false;
};

class PanelDocks : public QObject {
    Q_OBJECT
  public:
    PanelDocks(Host& host, QMainWindow& window);
    ~PanelDocks() override;

    PanelDock* dockOf(ai::PanelHandle panel) const;
    std::vector<PanelDock*> docks() const;
    // Takes every panel's record again (the main window is shown: docks go to their places).
    void refreshAll();
    // The main window was shown: the docks take their places and show once the window system has
    // put it on the screen, so that they stand above it.
    void mainWindowShown();
    // The main window closes, and the program with it.
    void closingWithWindow();
    // Gives every view back to the host (the window is closing).
    void releaseAll();

  signals:
    void docksChanged();
    void commandDone();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void panelChanged(ai::PanelHandle panel);

    Host& host_;
    QMainWindow& window_;
    std::map<uint32_t, QPointer<PanelDock>> docks_;
    int observerId_ = 0;
    bool watching_ = false;
};

} // namespace rvhost
