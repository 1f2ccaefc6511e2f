#include "script/stderr_capture.h"

#include <QDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace rvhost {

namespace {

int gRealStderr = -1;
QtMessageHandler gPreviousHandler = nullptr;

void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n <= 0)
            return;
        data += n;
        size -= n;
    }
}

// Qt's messages go straight to the real standard error, as Qt would print them.
void toRealStderr(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gRealStderr < 0) {
        if (gPreviousHandler != nullptr)
            gPreviousHandler(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    writeAll(gRealStderr, line.constData(), line.size());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

StderrCapture::~StderrCapture() {
    stop();
}

bool StderrCapture::start() {
    if (active())
        return true;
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
    gRealStderr = saved_;
    gPreviousHandler = qInstallMessageHandler(toRealStderr);
    return true;
}

void StderrCapture::poll() {
    if (!active())
        return;
    std::fflush(stderr);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(file_, buffer, sizeof buffer, static_cast<off_t>(readOffset_));
        if (n <= 0)
            break;
        readOffset_ += n;
        writeAll(saved_, buffer, n);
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
    qInstallMessageHandler(gPreviousHandler);
    gRealStderr = -1;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(file_);
    saved_ = file_ = -1;
}

} // namespace rvhost
