// The commands of a script carried out on the host: the state a run keeps between commands
// (held modifiers, the undo history, the script's folder) and one function per command.
#pragma once

#include <vector>

#include <QDir>
#include <QJsonArray>
#include <QString>
#include <memory>

#include "host/result.h"
#include "script/dump.h"
#include "script/script_command.h"
#include "script/stderr_capture.h"
#include "script/undo_history.h"

namespace rvhost {

class Host;

// Whether any of the commands needs the plug-ins started: all but `new`, `open`, `export`,
// `wait` and `prefs`. Saving and dumping need them too: a plug-in may keep something of its own
// in a document it is told was opened.
bool scriptNeedsPlugins(const std::vector<ScriptCommand>& commands);

class ScriptSession {
  public:
    ScriptSession(Host& host, const QDir& base);

    // Runs one command; an empty string on success, else why it failed. The first command
    // other than `prefs` starts the host and its plug-ins, unless they are not needed.
    QString execute(const ScriptCommand& cmd);
    // A script that only makes, opens and exports documents never starts the plug-ins (see
    // scriptNeedsPlugins).
    void setPluginsNeeded(bool needed) { pluginsNeeded_ = needed; }
    // From now on the dumps' stderr lines are the host's log lines written before, then what
    // capture caught.
    void setStderrCapture(StderrCapture* capture);
    // The dump of everything, as `dump` writes it.
    QJsonObject dump();

  private:
    QString path(const QString& name) const { return base_.absoluteFilePath(name); }
    QWidget* panelView(PanelDumpInfo* info = nullptr);

    QString prefs(const ScriptCommand& cmd);
    QString createDocument(const ScriptCommand& cmd);
    QString open(const ScriptCommand& cmd);
    QString save(const ScriptCommand& cmd);
    QString exportFile(const ScriptCommand& cmd);
    QString writeDumpFile(const ScriptCommand& cmd);
    QString tool(const ScriptCommand& cmd);
    QString mouse(const ScriptCommand& cmd);
    QString moveArt(const ScriptCommand& cmd);
    QString select(const ScriptCommand& cmd);
    QString menu(const ScriptCommand& cmd);
    QString flyout(const ScriptCommand& cmd);
    QString control(const ScriptCommand& cmd);
    QString layer(const ScriptCommand& cmd);
    QString undoRedo(const ScriptCommand& cmd);
    QString window(const ScriptCommand& cmd);
    // A plug-in's refusal of a user's action is recorded, and the run goes on as the user would.
    QString answered(const ScriptCommand& cmd, ai::Err e);

    Host& host_;
    QDir base_;
    int32_t heldModifiers_ = 0;
    QJsonArray answers_; // {"line", "command", "code"} of each non-zero answer

    std::unique_ptr<UndoHistory> undo_;
    StderrCapture* capture_ = nullptr;
    std::size_t logLinesBeforeCapture_ = 0;
    bool pluginsNeeded_ = true;
};

} // namespace rvhost
