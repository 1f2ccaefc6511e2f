// Windows with AppKit's meanings: modal sessions run in a nested event loop, windows ordered in
// and out, frames in screen coordinates with y upwards (origin at the bottom-left corner of the
// primary screen), and window delegates told when a window becomes or stops being the main
// window and when it moves.
#pragma once

#include <QRect>

class QObject;
class QWidget;

namespace tk {

// A window frame as AppKit gives it: x, y of the bottom-left corner, y upwards from the bottom
// of the primary screen; the frame includes the title bar and borders.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Conversions between Qt's global coordinates (y downwards from the top-left of the virtual
// desktop) and frames (y upwards from the bottom-left of the primary screen).
Frame toFrame(const QRectF& globalRect);
QRectF toGlobalRect(const Frame& frame);

// The frame of a top-level window, title bar included.
Frame frame(const QWidget* window);
// Moves and resizes a window so that its outer frame is the given one (setFrame:display:).
void setFrame(QWidget* window, const Frame& frame);
// The visible frame of the main screen (the screen of the active window, else the primary
// screen): its area without panels and docks, y upwards.
Frame visibleFrame();

// Disconnects every signal of a window's children from the window. A window's destructor calls
// it first: the base class then hides the window, a field loses the focus and signals that its
// editing ended, and no slot may run on the part of the window already destroyed.
void detachChildSignals(QObject* window);

// Modal response codes, as AppKit's.
constexpr int kModalResponseStop = -1000;
constexpr int kModalResponseAbort = -1001;

// Runs a window modally (runModalForWindow:): shows it application-modal and runs a nested event
// loop until stopModal() is called from an action, a timer, a posted event or a script
// command. Returns the code given to stopModal. Closing, hiding or destroying the window ends
// the session too (kModalResponseAbort), so a window the user closed never leaves a loop
// running. Sessions nest; stopModal ends the innermost one. A null window returns
// kModalResponseAbort at once.
int runModal(QWidget* window);
// Ends the innermost modal session once control returns to its loop; does nothing when no
// session runs.
void stopModal(int code = kModalResponseStop);
// The window of the innermost modal session, or null.
QWidget* modalWindow();

// orderOut: hides the window.
void orderOut(QWidget* window);
// makeKeyAndOrderFront: shows the window, raises it and gives it the keyboard focus.
void makeKeyAndOrderFront(QWidget* window);
// activateIgnoringOtherApps: brings the host's main window to the front.
void activateApplication();

// What a window tells its delegate.
class WindowDelegate {
  public:
    virtual ~WindowDelegate() = default;
    virtual void windowDidBecomeMain(QWidget* window) { (void)window; }
    virtual void windowDidResignMain(QWidget* window) { (void)window; }
    virtual void windowDidMove(QWidget* window) { (void)window; }
};

// Attaches a delegate to a window (null detaches). The delegate is not owned and must outlive
// the window or be detached first.
void setWindowDelegate(QWidget* window, WindowDelegate* delegate);

} // namespace tk
