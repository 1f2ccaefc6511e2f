#include "parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace rvhost {

int parallelThreads(int wanted) {
    return wanted > 0 ? wanted : std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

void runInParallel(int count, int threads, const std::function<void(int)>& piece) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++)
            piece(i);
    };
    const int helpers = std::min(parallelThreads(threads), count) - 1;
    if (helpers <= 0) {
        work();
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(helpers);
    for (int i = 0; i < helpers; ++i)
        pool.start(work);
    work();
    pool.waitForDone();
}

} // namespace rvhost
