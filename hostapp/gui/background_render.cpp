#include "gui/background_render.h"

#include <QMetaObject>
#include <utility>

#include "io/band_render.h"

namespace rvhost {

struct BackgroundRender::Job {
    QImage image;
    std::vector<DrawnArt> art;
    QTransform toImage;
    Done done;
    std::atomic<bool> stop{false};
};

BackgroundRender::~BackgroundRender() {
    cancel();
}

void BackgroundRender::start(QImage image, std::vector<DrawnArt> art, const QTransform& toImage,
                             Done done) {
    cancel();
    auto job = std::make_shared<Job>();
    job->image = std::move(image);
    job->art = std::move(art);
    job->toImage = toImage;
    job->done = std::move(done);
    job_ = job;
    // The object outlives the thread (its destructor joins it); the call queued to the object's
    // thread is dropped when the object is gone by then.
    worker_ = std::thread([this, job] {
        try {
            renderArtInBands(job->image, job->art, job->toImage, {}, 0, &job->stop);
        } catch (const std::bad_alloc&) {
            // Out of memory: the quick picture stays until the next drawing; done() says so.
            job->image = QImage();
            job->art = {};
        }
        if (!job->stop.load())
            QMetaObject::invokeMethod(
                this, [this, job] { finished(job); }, Qt::QueuedConnection);
    });
}

void BackgroundRender::cancel() {
    if (job_)
        job_->stop.store(true);
    if (worker_.joinable())
        worker_.join();
    job_.reset();
}

void BackgroundRender::finished(const std::shared_ptr<Job>& job) {
    if (job != job_ || job->stop.load())
        return;
    if (worker_.joinable())
        worker_.join();
    job_.reset();
    Done done = std::move(job->done);
    done(std::move(job->image));
}

} // namespace rvhost
