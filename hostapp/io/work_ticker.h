// Long reading, writing and drawing of documents say now and then that they are still at work;
// the window that started the work answers whether it goes on (the user may have cancelled) and
// keeps its progress bar alive meanwhile. Without a ticker installed (headless runs, tests) the
// work always goes on and nothing else happens.
#pragma once

#include <functional>

#include <atomic>
#include <cstdint>

class QThread;

namespace rvhost {

class WorkTicker {
  public:
    WorkTicker();
    virtual ~WorkTicker();
    WorkTicker(const WorkTicker&) = delete;
    WorkTicker& operator=(const WorkTicker&) = delete;

    // The user stopped the work; from then on every question is answered "stop".
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  protected:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // While the ticker turns the event loop itself (a tick, a wait for a worker), what a repaint
    // draws asks for no tick of its own.
    class Turning {
      public:
        explicit Turning(WorkTicker& ticker) : ticker_(ticker), was_(ticker.ticking_) {
            ticker_.ticking_ = true;
        }
        ~Turning() { ticker_.ticking_ = was_; }
        Turning(const Turning&) = delete;
        Turning& operator=(const Turning&) = delete;

      private:
        WorkTicker& ticker_;
        bool was_;
    };
    // Called on the thread that made the ticker, a few times a second at most: shows that the
    // work goes on (it may turn the event loop, with input held back).
    virtual void tick() = 0;

  private:
    friend bool workGoesOn();
    std::atomic<bool> cancelled_{false};
    QThread* thread_;
    WorkTicker* previous_;
    bool ticking_ = false;
    std::int64_t lastTick_ = 0;
};

// Whether the work in hand goes on. Cheap enough for every element read or written, or every
// object drawn. On another thread than the ticker's it only tells whether the user cancelled;
// inside the ticker's own turn of the event loop (a repaint) it is always true.
bool workGoesOn();
// Whether the work in hand was cancelled, without a tick.
bool workCancelled();
// Runs `job` on a worker thread while this thread goes on asking workGoesOn() (so the bar moves
// and Cancel takes), and returns when the job has; its exception is thrown again here. The job
// asks workCancelled() to stop early.
void runWhileTicking(const std::function<void()>& job);

} // namespace rvhost
