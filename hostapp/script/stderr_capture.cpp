#include "script/stderr_capture.h"

#include <QDir>
#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Present when the program runs with a sanitizer: called when it stops the program.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace rvhost {

namespace {

// The capture as seen from the crash and exit hooks, which may only use async-signal-safe calls.
std::atomic<int> gRealStderr{-1};
std::atomic<int> gCaptureFile{-1};
std::atomic<long long> gForwarded{0}; // bytes of the capture file copied to the real stderr
QtMessageHandler gPreviousHandler = nullptr;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPreviousActions[sizeof kCrashSignals / sizeof kCrashSignals[0]];

void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n <= 0)
            return;
        data += n;
        size -= n;
    }
}

// Copies what the capture file holds beyond gForwarded to the real standard error.
void forwardUnread() {
    const int file = gCaptureFile.load(), real = gRealStderr.load();
    if (file < 0 || real < 0)
        return;
    char buffer[4096];
    for (;;) {
        const long long at = gForwarded.load();
        const ssize_t n = ::pread(file, buffer, sizeof buffer, static_cast<off_t>(at));
        if (n <= 0)
            return;
        gForwarded.store(at + n);
        writeAll(real, buffer, n);
    }
}

// The program is going down: what it wrote must reach the real standard error, and so must
// whatever it writes from now on (a sanitizer's report, the default handler's message).
void rescue() {
    forwardUnread();
    const int real = gRealStderr.load();
    if (real >= 0)
        ::dup2(real, STDERR_FILENO);
    gCaptureFile.store(-1);
}

void onCrash(int signal) {
    rescue();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &gPreviousActions[i], nullptr);
    }
    // A fault happens again when the handler returns, now with the previous handler; an abort
    // has to be raised again.
    if (signal == SIGABRT)
        ::raise(signal);
}

// Qt's messages go straight to the real standard error, as Qt would print them.
void toRealStderr(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const int real = gRealStderr.load();
    if (real < 0) {
        if (gPreviousHandler != nullptr)
            gPreviousHandler(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    writeAll(real, line.constData(), line.size());
    if (type == QtFatalMsg)
        std::abort();
}

void installHooks() {
    static bool once = false;
    if (!once) {
        once = true;
        std::atexit(rescue);
        if (__sanitizer_set_death_callback != nullptr)
            __sanitizer_set_death_callback(rescue);
    }
    struct sigaction action = {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &gPreviousActions[i]);
}

void removeHooks() {
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &gPreviousActions[i], nullptr);
}

} // namespace

StderrCapture::~StderrCapture() {
    stop();
}

bool StderrCapture::start() {
    if (active() || gCaptureFile.load() >= 0)
        return active();
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/rovavu-stderr-XXXXXX";
    file_ = ::mkstemp(pattern.data());
    if (file_ < 0)
        return false;
    ::unlink(pattern.constData());
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0)
            ::close(saved_);
        ::close(file_);
        saved_ = file_ = -1;
        return false;
    }
    gForwarded.store(0);
    gRealStderr.store(saved_);
    gCaptureFile.store(file_);
    gPreviousHandler = qInstallMessageHandler(toRealStderr);
    installHooks();
    return true;
}

void StderrCapture::poll() {
    if (!active())
        return;
    std::fflush(stderr);
    forwardUnread();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(file_, buffer, sizeof buffer, static_cast<off_t>(readOffset_));
        if (n <= 0)
            break;
        readOffset_ += n;
        partial_.append(buffer, n);
    }
    qsizetype start = 0;
    for (qsizetype end; (end = partial_.indexOf('\n', start)) >= 0; start = end + 1)
        lines_.emplace_back(partial_.constData() + start, static_cast<size_t>(end - start));
    partial_.remove(0, start);
}

void StderrCapture::stop() {
    if (!active())
        return;
    poll();
    if (!partial_.isEmpty()) {
        lines_.emplace_back(partial_.constData(), static_cast<size_t>(partial_.size()));
        partial_.clear();
    }
    removeHooks();
    qInstallMessageHandler(gPreviousHandler);
    gCaptureFile.store(-1);
    gRealStderr.store(-1);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(file_);
    saved_ = file_ = -1;
}

} // namespace rvhost
