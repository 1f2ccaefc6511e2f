// The lines a scripted run writes on the standard error stream, kept for the dumps. While the
// capture runs, file descriptor 2 goes to a temporary file; what arrives there is copied on to
// the real standard error after every command, so nothing is lost or held back for long. Qt's
// own diagnostics bypass the capture: they say nothing about the host or the plug-ins. Should
// the program crash, exit or be stopped by a sanitizer meanwhile, what was caught still reaches
// the real standard error, and so does what follows. One capture at a time.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

namespace rvhost {

class StderrCapture {
  public:
    StderrCapture() = default;
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // False (and nothing captured) when the stream cannot be redirected.
    bool start();
    // Copies what arrived since the last call to the real standard error and keeps its lines.
    void poll();
    // Polls a last time and gives the stream back.
    void stop();

    bool active() const { return saved_ >= 0; }
    // Complete lines so far, without their line breaks.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    int saved_ = -1; // the real standard error
    int file_ = -1;  // the temporary file descriptor 2 writes to
    long long readOffset_ = 0;
    QByteArray partial_;
    std::vector<std::string> lines_;
};

} // namespace rvhost
