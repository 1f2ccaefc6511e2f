// The progress of opening, saving or exporting a file in the window. From its start, all the work
// it covers reports through workGoesOn(): reading or writing the file's bytes on a worker thread,
// reading, writing and drawing the document here (the document and its fonts belong to this
// thread). Once the work has lasted half a second the window shows a progress bar with a Cancel
// button in its status bar; until the work ends the window takes no other input and the tools'
// redraw requests wait, so the document stays as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "document/document.h"
#include "io/io_result.h"
#include "io/work_ticker.h"

class QEventLoop;
class QMainWindow;

namespace rvhost {

class Host;

// How long the work runs before the progress bar shows (tests shorten it).
void setProgressDelay(int milliseconds);

class FileProgress : public WorkTicker, private DocumentObserver {
  public:
    FileProgress(QMainWindow& window, Host& host, const QString& what);
    ~FileProgress() override;

    // Runs work on a worker thread and waits for it; nullopt when the user cancelled, after
    // onCancel ran (on this thread). The work must own everything it touches: after a cancel it
    // runs on until it ends, and its result is thrown away.
    std::optional<IoResult> onWorker(std::function<IoResult()> work,
                                     std::function<void()> onCancel = {});

  protected:
    // Shows the bar when it is due and lets the window repaint and take the click on Cancel.
    void tick() override;

  private:
    class Strip;
    class InputBlocker;
    void showWhenDue();
    // The document is being replaced by what was read: that last step cannot be cancelled, and
    // the event loop does not turn while the document is half built. The bar stays on the
    // screen, its Cancel disabled, repainted now and then.
    void documentReset() override;
    void artChanged(const ai::RealRect&) override;
    void layersChanged() override { artChanged({}); }

    QMainWindow& window_;
    Host& host_;
    QPointer<Strip> strip_;
    std::unique_ptr<InputBlocker> blocker_;
    QElapsedTimer clock_;
    QEventLoop* waiting_ = nullptr;
    qint64 lastRepaint_ = 0;
};

} // namespace rvhost
