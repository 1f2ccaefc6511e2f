#include "script/run_script.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringDecoder>
#include <cstdio>

#include "script/script_parser.h"
#include "script/script_runner.h"
#include "script/script_session.h"
#include "suites/host.h"

namespace rvhost {

namespace {

void report(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

int runScriptFile(Host& host, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("%1: cannot read the script: %2").arg(path, file.errorString()));
        return 2;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString source = decode(file.readAll());
    if (decode.hasError()) {
        report(QStringLiteral("%1: the script is not UTF-8 text").arg(path));
        return 2;
    }
    ParsedScript parsed = parseScript(source);
    if (parsed.error) {
        report(QStringLiteral("%1:%2: %3")
                   .arg(path)
                   .arg(parsed.error->line)
                   .arg(parsed.error->reason));
        return 2;
    }
    // Time moves only when the script says `wait`, from a fixed start, so that a run never
    // depends on how fast the machine is (a short click stays short) and dumps repeat.
    host.services().clock().makeManual(kScriptClockStart);

    ScriptSession session(host, QFileInfo(path).absoluteDir());
    session.setPluginsNeeded(scriptNeedsPlugins(parsed.commands));
    StderrCapture capture;
    if (capture.start())
        session.setStderrCapture(&capture);
    ScriptRunner runner(path, std::move(parsed.commands),
                        [&session](const ScriptCommand& cmd) { return session.execute(cmd); });
    // Windows come and go during a run (a dialog closing is often the last one shown): only the
    // script ends the run.
    const bool quitOnLastWindow = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    runner.start();
    QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    if (!runner.finished()) {
        report(QStringLiteral("%1: the run was stopped before the end of the script").arg(path));
        capture.stop();
        return 1;
    }
    capture.stop();
    return runner.exitCode();
}

} // namespace rvhost
