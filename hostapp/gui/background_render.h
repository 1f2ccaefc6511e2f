// Drawing the art of a view on worker threads while the window goes on: the canvas shows a quick
// picture at once (its cached image scaled to the new zoom) and this draws the exact one behind
// it. The art to draw is gathered on the calling thread; its bodies are shared and never change,
// so the workers read nothing the document could change under them.
#pragma once

#include <QImage>
#include <QObject>
#include <QTransform>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "io/renderer.h"

namespace rvhost {

class BackgroundRender : public QObject {
    Q_OBJECT
  public:
    using Done = std::function<void(QImage)>;

    BackgroundRender() = default;
    ~BackgroundRender() override;
    BackgroundRender(const BackgroundRender&) = delete;
    BackgroundRender& operator=(const BackgroundRender&) = delete;

    // Draws `art` over `image` with `toImage` (artwork to the image's logical pixels) on all
    // cores; `done` gets the image on this object's thread, unless cancel() or another start()
    // came first. The image is null when the drawing ran out of memory.
    void start(QImage image, std::vector<DrawnArt> art, const QTransform& toImage, Done done);
    // Stops the drawing under way (it ends within one piece of art) and drops its result.
    void cancel();
    bool running() const { return worker_.joinable(); }

  private:
    struct Job;
    void finished(const std::shared_ptr<Job>& job);

    std::thread worker_;
    std::shared_ptr<Job> job_;
};

} // namespace rvhost
