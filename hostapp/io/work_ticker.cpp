#include "io/work_ticker.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

namespace rvhost {

namespace {

// The ticker of the work in hand; one at a time, the innermost when they nest.
std::atomic<WorkTicker*> gTicker{nullptr};

// How often a tick comes: often enough for a smooth bar and a quick Cancel.
constexpr std::int64_t kTickMilliseconds = 30;

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

WorkTicker::WorkTicker() : thread_(QThread::currentThread()), previous_(gTicker.load()) {
    gTicker.store(this);
    lastTick_ = nowMilliseconds();
}

WorkTicker::~WorkTicker() {
    gTicker.store(previous_);
}

bool workGoesOn() {
    WorkTicker* ticker = gTicker.load(std::memory_order_relaxed);
    if (ticker == nullptr)
        return true;
    if (QThread::currentThread() != ticker->thread_)
        return !ticker->cancelled();
    // A repaint during the tick draws all it has to.
    if (ticker->ticking_)
        return true;
    if (ticker->cancelled())
        return false;
    const std::int64_t now = nowMilliseconds();
    if (now - ticker->lastTick_ >= kTickMilliseconds) {
        {
            const WorkTicker::Turning turning(*ticker);
            ticker->tick();
        }
        ticker->lastTick_ = nowMilliseconds();
    }
    return !ticker->cancelled();
}

void runWhileTicking(const std::function<void()>& job) {
    // Without a ticker (headless runs) nothing needs the thread's attention meanwhile.
    if (gTicker.load(std::memory_order_relaxed) == nullptr)
        return job();
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    auto run = [&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true);
    };
    std::thread worker;
    try {
        worker = std::thread(run);
    } catch (const std::system_error&) {
        return job(); // no thread can be started: the job runs here, without ticks
    }
    while (!done.load()) {
        workGoesOn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool workCancelled() {
    const WorkTicker* ticker = gTicker.load(std::memory_order_relaxed);
    return ticker != nullptr && ticker->cancelled();
}

} // namespace rvhost
