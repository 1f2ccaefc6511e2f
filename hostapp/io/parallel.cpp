#include "parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace rvhost {

int parallelThreads(int wanted) {
    return wanted > 0 ? wanted : std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

void runInParallel(int count, int threads, const std::function<void(int)>& piece) {
    std::atomic<int> next{0};
    // The first exception of a piece stops the handing out and is thrown again on the calling
    // thread once every thread has returned: none may leave a worker thread.
    std::mutex failing;
    std::exception_ptr failure;
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                piece(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failing);
                if (!failure)
                    failure = std::current_exception();
                next = count;
            }
        }
    };
    const int helpers = std::min(parallelThreads(threads), count) - 1;
    std::vector<std::thread> started;
    // A thread that cannot be started (no address space left for its stack, a process limit)
    // is no failure: the pieces it would have taken are left to the threads that run, the
    // calling thread among them.
    try {
        started.reserve(size_t(std::max(helpers, 0)));
        for (int i = 0; i < helpers; ++i)
            started.emplace_back(work);
    } catch (...) {
    }
    work();
    for (std::thread& t : started)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace rvhost
