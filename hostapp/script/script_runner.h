// Runs a parsed script inside the application's event loop. Each command runs from a zero
// timer started before the command itself, so that when a command opens a modal window (whose
// nested event loop then runs), the next commands go on inside that loop and can drive the
// window. The first failing command stops the run with "FILE:LINE: reason" on stderr.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "script/script_command.h"

namespace rvhost {

class ScriptRunner : public QObject {
  public:
    // Runs one command; an empty string on success, else the reason it failed.
    using Executor = std::function<QString(const ScriptCommand&)>;

    ScriptRunner(QString scriptName, std::vector<ScriptCommand> commands, Executor execute);

    // Schedules the first command; the run ends with QCoreApplication::exit(exitCode()).
    void start();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // The message of the failure (empty after a successful run).
    const QString& failure() const { return failure_; }

  private:
    void step();
    QString executeGuarded(const ScriptCommand& cmd);
    void finish(int code);

    QString scriptName_;
    std::vector<ScriptCommand> commands_;
    Executor execute_;
    std::size_t next_ = 0;
    QTimer timer_;
    bool finished_ = false;
    int exitCode_ = 0;
    QString failure_;
};

} // namespace rvhost
