#include "script/script_runner.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

namespace rvhost {

ScriptRunner::ScriptRunner(QString scriptName, std::vector<ScriptCommand> commands,
                           Executor execute)
    : scriptName_(std::move(scriptName)), commands_(std::move(commands)),
      execute_(std::move(execute)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
}

void ScriptRunner::start() {
    timer_.start();
}

void ScriptRunner::step() {
    if (finished_)
        return;
    // Events the last command posted (the plug-in's redraw requests) are handled before the
    // next command looks at the result.
    QCoreApplication::sendPostedEvents();
    if (next_ >= commands_.size()) {
        finish(0);
        return;
    }
    const ScriptCommand cmd = commands_[next_++];
    timer_.start();
    const QString why = executeGuarded(cmd);
    if (why.isEmpty() || finished_)
        return;
    failure_ = QStringLiteral("%1:%2: %3").arg(scriptName_).arg(cmd.line).arg(why);
    std::fprintf(stderr, "%s\n", failure_.toLocal8Bit().constData());
    std::fflush(stderr);
    finish(1);
}

// A command that runs out of memory (opening, drawing, exporting or dumping a document too large
// for the machine) fails like any other, instead of ending the program.
QString ScriptRunner::executeGuarded(const ScriptCommand& cmd) {
    try {
        return execute_(cmd);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return QStringLiteral("not enough memory");
}

void ScriptRunner::finish(int code) {
    finished_ = true;
    exitCode_ = code;
    timer_.stop();
    // Leaves every running event loop, modal ones included.
    QCoreApplication::exit(code);
}

} // namespace rvhost
