#include "parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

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
    if (helpers > 0) {
        QThreadPool pool;
        pool.setMaxThreadCount(helpers);
        for (int i = 0; i < helpers; ++i)
            pool.start(work);
        work();
        pool.waitForDone();
    } else {
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace rvhost
