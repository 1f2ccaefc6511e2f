// Running independent pieces of one job on several threads, the calling thread among them.
#pragma once

#include <functional>

namespace rvhost {

// The threads a job may use: `wanted`, or as many as the machine has when 0 or less.
int parallelThreads(int wanted);

// Calls piece(0) … piece(count - 1), each once, on up to `threads` threads, and returns when all
// have returned. Pieces are handed out in order as threads become free; when no thread can be
// started, the calling thread runs them all. When a piece throws, no further piece is started and
// the exception is thrown again here once all threads are done.
void runInParallel(int count, int threads, const std::function<void(int)>& piece);

} // namespace rvhost
