// The script language of the headless host: one command a line, `#` starts a comment outside
// double quotes, strings in double quotes with \" and \\ escapes.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "script/script_command.h"

namespace rvhost {

struct ScriptError {
    int line = 0;
    QString reason;
};

struct ScriptToken {
    QString text;
    bool quoted = false;
};

// Splits a line into words and strings; nullopt with *reason set when the line is malformed.
std::optional<std::vector<ScriptToken>> tokenizeScriptLine(const QString& line, QString* reason);

// Parses MODS: names joined with '+' (command, shift, option, control) or "none".
std::optional<int32_t> parseModifiers(const QString& text, QString* reason);

// The word that starts a line of that kind ("down", "menu").
QString commandWord(CommandKind kind);

// Parses one line. A blank or comment-only line gives nullopt with an empty *reason.
std::optional<ScriptCommand> parseScriptLine(const QString& line, int lineNumber, QString* reason);

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error; // the first line that does not parse
};

// Parses a whole script (lines split at \n, \r\n or \r); stops at the first bad line.
ParsedScript parseScript(const QString& source);

} // namespace rvhost
