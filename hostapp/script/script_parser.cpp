/*
 * Turns the text of a script into ScriptCommand values, stopping at the first line that does not
 * parse. parseScript splits the source into lines; parseScriptLine cuts a line into tokens and
 * looks the first one up in the command table, whose row supplies the function that reads the rest
 * through an ArgReader. The reader only moves forward, so arguments are taken in the order they
 * are written, and a closing end() refuses extra ones. Failures come back as false or nullopt with
 * the reason in a string that the caller passed down; an empty reason marks a line without a
 * command.
 */
#include "script/script_parser.h"

#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <utility>

namespace rvhost {

namespace {

// The largest coordinate a script may give: the host's largest page side.
constexpr double kLargestCoordinate = 1e7;
// The highest resolution of an exported PNG.
constexpr double kMaxScriptDpi = 9600;

// Reads the arguments of one command in order, recording the first problem in *reason with the
// command's name in front.
class ArgReader {
  public:
    // Keeps a reference to the tokens and the pointer to the reason, so both must outlive the
    // reader. There must be at least one token: reading starts at index 1, and fail() quotes token
    // 0.
    ArgReader(const std::vector<ScriptToken>& tokens, QString* reason)
        : tokens_(tokens), reason_(reason) {}

    int remaining() const { return static_cast<int>(tokens_.size() - pos_); }
    // Valid only while remaining() is above 0, as there is no check here.
    const ScriptToken& peek() const { return tokens_[pos_]; }

    // Returns false so that a parser can report and leave in one statement. The command's name
    // goes in front, as in "wait: seconds must not be negative".
    bool fail(const QString& why) {
        *reason_ = tokens_[0].text + ": " + why;
        return false;
    }

    // Quoted and bare tokens count alike: an empty string in quotes is an argument, and a number
    // may stand in quotes. The other readers of arguments fetch their word through this function,
    // so a missing argument is reported here.
    bool text(QString* out, const char* what) {
        if (remaining() == 0)
            return fail(QStringLiteral("missing %1").arg(QLatin1String(what)));
        *out = tokens_[pos_++].text;
        return true;
    }

    bool number(double* out, const char* what) {
        QString word;
        if (!text(&word, what))
            return false;
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return fail(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), word));
        *out = value;
        return true;
    }

    // A point or a size: beyond the largest page side the host takes, a value would only
    // reach the tools as a point no document holds (single-precision art even as infinity).
    bool coordinate(double* out, const char* what) {
        // The word is copied before number() moves past it, because the range message below quotes
        // it. With no token left it is empty, and number() reports the missing argument.
        const QString word = remaining() > 0 ? tokens_[pos_].text : QString();
        if (!number(out, what))
            return false;
        // The limit applies to both signs and includes its own value: 1e7 and -1e7 pass.
        if (std::fabs(*out) > kLargestCoordinate)
            return fail(QStringLiteral("%1 \"%2\" is out of range (at most %3)")
                            .arg(QLatin1String(what), word)
                            .arg(kLargestCoordinate, 0, 'g'));
        return true;
    }

    bool count(int64_t* out, const char* what) {
        QString word;
        if (!text(&word, what))
            return false;
        bool ok = false;
        const qlonglong value = word.toLongLong(&ok);
        // Accepts 0 to 2147483647, the range of a non-negative 32-bit int, although the result is
        // an int64_t. "1.5" and "-1" are refused.
        if (!ok || value < 0 || value > 0x7fffffff)
            return fail(QStringLiteral("%1 \"%2\" is not a whole number from 0")
                            .arg(QLatin1String(what), word));
        *out = value;
        return true;
    }

    bool modifiers(ScriptCommand* cmd) {
        QString word;
        if (!text(&word, "modifiers"))
            return false;
        QString why;
        const auto bits = parseModifiers(word, &why);
        // Tests whether there is a value, not whether it is zero: "none" gives 0 and passes.
        // hasModifiers then tells a written "none" from modifiers left out.
        if (!bits)
            return fail(why);
        cmd->modifiers = *bits;
        cmd->hasModifiers = true;
        return true;
    }

    // The comparison is exact, including case. Names are collected while searching, so when no
    // option matches, the list is complete for the message: theme must be dark or light, not
    // "blue".
    bool choice(const char* what, std::initializer_list<std::pair<const char*, int>> options,
                int* out) {
        QString word;
        if (!text(&word, what))
            return false;
        QStringList names;
        for (const auto& [name, value] : options) {
            if (word == QLatin1String(name)) {
                *out = value;
                return true;
            }
            names << QLatin1String(name);
        }
        return fail(QStringLiteral("%1 must be %2, not \"%3\"")
                        .arg(QLatin1String(what), names.join(QLatin1String(" or ")), word));
    }

    bool end() {
        if (remaining() == 0)
            return true;
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(peek().text));
    }

  private:
    const std::vector<ScriptToken>& tokens_;
    std::size_t pos_ = 1; // tokens_[0] is the command
    QString* reason_;
};

bool fileWithSuffix(ArgReader& args, QString* out, const QStringList& suffixes) {
    if (!args.text(out, "file"))
        return false;
    for (const QString& suffix : suffixes) {
        // The dot is part of the comparison, so "mysvg" does not pass for "svg", while "a.SVG"
        // does.
        if (out->endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return true;
    }
    QStringList dotted;
    for (const QString& suffix : suffixes)
        dotted << QLatin1Char('.') + suffix;
    return args.fail(
        QStringLiteral("\"%1\" must end in %2").arg(*out, dotted.join(QLatin1String(", "))));
}

// export FILE [DPI]: a resolution only for a PNG, within what the PNG export takes.
bool parseExport(ArgReader& a, ScriptCommand& c) {
    if (!fileWithSuffix(a, &c.name, {"svg", "pdf", "png"}))
        return false;
    // Without a resolution c.dpi keeps the default from ScriptCommand, 144.
    if (a.remaining() == 0)
        return true;
    if (!c.name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return a.fail(QStringLiteral("a resolution is only given for a PNG file"));
    const QString word = a.peek().text;
    if (!a.number(&c.dpi, "resolution"))
        return false;
    // The bounds are 0, excluded, and 9600, included. The word was saved above because number()
    // has already moved past it.
    if (!(c.dpi > 0) || c.dpi > kMaxScriptDpi)
        return a.fail(QStringLiteral("resolution \"%1\" is out of range (above 0, at most %2 dpi)")
                          .arg(word)
                          .arg(kMaxScriptDpi, 0, 'g'));
    return a.end();
}

bool parseFile(ArgReader& args, ScriptCommand& cmd) {
    return args.text(&cmd.name, "file") && args.end();
}

bool parseNew(ArgReader& args, ScriptCommand& cmd) {
    // A bare `new` is valid and leaves hasPoint false, which tells it from one with a page size in
    // x and y.
    if (args.remaining() == 0)
        return true;
    if (!args.number(&cmd.x, "width") || !args.number(&cmd.y, "height"))
        return false;
    if (cmd.x <= 0 || cmd.y <= 0)
        return args.fail(QStringLiteral("the page size must be positive"));
    cmd.hasPoint = true;
    return args.end();
}

bool parseMouse(ArgReader& args, ScriptCommand& cmd) {
    if (!args.coordinate(&cmd.x, "X") || !args.coordinate(&cmd.y, "Y"))
        return false;
    cmd.hasPoint = true;
    // Whatever follows the point must be modifiers; leaving them out keeps hasModifiers false.
    if (args.remaining() > 0 && !args.modifiers(&cmd))
        return false;
    return args.end();
}

bool parseClick(ArgReader& args, ScriptCommand& cmd) {
    if (!args.text(&cmd.name, "control"))
        return false;
    // The number of arguments decides their meaning: two or more start with a point, a single one
    // is modifiers. So `click ok shift` and `click ok 10 20 shift` both parse, while `click ok 10`
    // fails with 10 as an unknown modifier.
    if (args.remaining() >= 2) {
        if (!args.coordinate(&cmd.x, "X") || !args.coordinate(&cmd.y, "Y"))
            return false;
        cmd.hasPoint = true;
    }
    if (args.remaining() > 0 && !args.modifiers(&cmd))
        return false;
    return args.end();
}

bool parseKey(ArgReader& args, ScriptCommand& cmd) {
    // The words are matched whole, with their final colon; "moveUp" without it is unknown.
    static const std::pair<const char*, FieldCommand> kCommands[] = {
        {"moveUp:", FieldCommand::MoveUp},
        {"moveDown:", FieldCommand::MoveDown},
        {"moveUpAndModifySelection:", FieldCommand::MoveUpAndModifySelection},
        {"moveDownAndModifySelection:", FieldCommand::MoveDownAndModifySelection},
        {"insertTab:", FieldCommand::InsertTab},
        {"insertBacktab:", FieldCommand::InsertBacktab},
        {"insertNewline:", FieldCommand::InsertNewline},
        {"cancelOperation:", FieldCommand::CancelOperation},
    };
    QString word;
    if (!args.text(&cmd.name, "control") || !args.text(&word, "command"))
        return false;
    for (const auto& [name, command] : kCommands) {
        if (word == QLatin1String(name)) {
            cmd.fieldCommand = command;
            return args.end();
        }
    }
    return args.fail(QStringLiteral("unknown field-editor command \"%1\"").arg(word));
}

bool parseLayer(ArgReader& args, ScriptCommand& cmd) {
    // choice() works with ints, so the enumerators are cast on the way in and the result is cast
    // back once it is known to be one of them.
    int op = 0;
    if (!args.choice("operation",
                     {{"new", int(LayerOp::New)},
                      {"lock", int(LayerOp::Lock)},
                      {"unlock", int(LayerOp::Unlock)},
                      {"hide", int(LayerOp::Hide)},
                      {"show", int(LayerOp::Show)},
                      {"current", int(LayerOp::Current)}},
                     &op))
        return false;
    cmd.layerOp = static_cast<LayerOp>(op);
    return args.text(&cmd.name, "layer title") && args.end();
}

bool parseWindow(ArgReader& args, ScriptCommand& cmd) {
    if (!args.text(&cmd.name, "window") || !args.coordinate(&cmd.x, "X") ||
        !args.coordinate(&cmd.y, "Y"))
        return false;
    cmd.hasPoint = true;
    // The size is all or nothing: a width without a height fails as a missing argument. The
    // position may be negative, the size must be above 0.
    if (args.remaining() > 0) {
        if (!args.coordinate(&cmd.width, "width") || !args.coordinate(&cmd.height, "height"))
            return false;
        if (cmd.width <= 0 || cmd.height <= 0)
            return args.fail(QStringLiteral("the window size must be positive"));
        cmd.hasSize = true;
    }
    return args.end();
}

using CommandParser = std::function<bool(ArgReader&, ScriptCommand&)>;

// One row of the command table: the word in the script, the kind it stands for and the function
// that reads its arguments. That function must end with end(), or extra arguments would pass
// unnoticed.
struct CommandSpec {
    const char* name;
    CommandKind kind;
    CommandParser parse;
};

// Built once, on first use, and read in both directions: parseScriptLine goes from word to kind,
// commandWord from kind to word. A new command therefore needs an enumerator and a row here, with
// a word and a kind that no other row has.
const std::vector<CommandSpec>& commandSpecs() {
    static const std::vector<CommandSpec> specs = {
        {"prefs", CommandKind::Prefs, parseFile},
        {"new", CommandKind::New, parseNew},
        {"open", CommandKind::Open, parseFile},
        {"tool", CommandKind::Tool,
         [](ArgReader& a, ScriptCommand& c) { return a.text(&c.name, "tool name") && a.end(); }},
        {"move", CommandKind::Move, parseMouse},
        {"down", CommandKind::Down, parseMouse},
        {"drag", CommandKind::Drag, parseMouse},
        {"up", CommandKind::Up, parseMouse},
        {"modifiers", CommandKind::Modifiers,
         [](ArgReader& a, ScriptCommand& c) { return a.modifiers(&c) && a.end(); }},
        {"wait", CommandKind::Wait,
         [](ArgReader& a, ScriptCommand& c) {
             if (!a.number(&c.seconds, "seconds"))
                 return false;
             if (c.seconds < 0)
                 return a.fail(QStringLiteral("seconds must not be negative"));
             return a.end();
         }},
        {"theme", CommandKind::Theme,
         [](ArgReader& a, ScriptCommand& c) {
             int dark = 0;
             // The && makes sure that c.on is set only after a valid choice; the comma then makes
             // end() the result of the whole expression.
             return a.choice("theme", {{"dark", 1}, {"light", 0}}, &dark) &&
                    (c.on = dark != 0, a.end());
         }},
        {"smartguides", CommandKind::SmartGuides,
         [](ArgReader& a, ScriptCommand& c) {
             int on = 0;
             return a.choice("setting", {{"on", 1}, {"off", 0}}, &on) && (c.on = on != 0, a.end());
         }},
        {"menu", CommandKind::Menu,
         [](ArgReader& a, ScriptCommand& c) { return a.text(&c.name, "item text") && a.end(); }},
        {"flyout", CommandKind::Flyout,
         [](ArgReader& a, ScriptCommand& c) { return a.count(&c.number, "item") && a.end(); }},
        {"set", CommandKind::Set,
         [](ArgReader& a, ScriptCommand& c) {
             return a.text(&c.name, "control") && a.text(&c.text, "text") && a.end();
         }},
        {"type", CommandKind::Type,
         [](ArgReader& a, ScriptCommand& c) {
             return a.text(&c.name, "control") && a.text(&c.text, "text") && a.end();
         }},
        {"choose", CommandKind::Choose,
         [](ArgReader& a, ScriptCommand& c) {
             return a.text(&c.name, "control") && a.count(&c.number, "index") && a.end();
         }},
        {"click", CommandKind::Click, parseClick},
        {"key", CommandKind::Key, parseKey},
        {"layer", CommandKind::Layer, parseLayer},
        {"undo", CommandKind::Undo, [](ArgReader& a, ScriptCommand&) { return a.end(); }},
        {"redo", CommandKind::Redo, [](ArgReader& a, ScriptCommand&) { return a.end(); }},
        {"save", CommandKind::Save, parseFile},
        {"export", CommandKind::Export, parseExport},
        {"close", CommandKind::Close,
         [](ArgReader& a, ScriptCommand& c) { return a.text(&c.name, "window") && a.end(); }},
        {"window", CommandKind::Window, parseWindow},
        {"select", CommandKind::Select,
         [](ArgReader& a, ScriptCommand& c) {
             // "none" counts only as the sole argument. It is consumed so that end() finds nothing
             // left, and hasPoint stays false, which is what marks the empty selection.
             if (a.remaining() == 1 && a.peek().text == QLatin1String("none")) {
                 QString none;
                 return a.text(&none, "none") && a.end();
             }
             c.hasPoint = true;
             return a.coordinate(&c.x, "X") && a.coordinate(&c.y, "Y") && a.end();
         }},
        {"moveart", CommandKind::MoveArt,
         [](ArgReader& a, ScriptCommand& c) {
             // The offset travels in width and height and may be negative. Neither hasPoint nor
             // hasSize is set for this command; its four numbers are required.
             return a.coordinate(&c.x, "X") && a.coordinate(&c.y, "Y") &&
                    a.coordinate(&c.width, "DX") && a.coordinate(&c.height, "DY") && a.end();
         }},
        {"dump", CommandKind::Dump,
         [](ArgReader& a, ScriptCommand& c) {
             return fileWithSuffix(a, &c.name, {"json"}) && a.end();
         }},
    };
    return specs;
}

} // namespace

// Gives an empty string for a kind without a row in the table.
QString commandWord(CommandKind kind) {
    for (const CommandSpec& spec : commandSpecs()) {
        if (spec.kind == kind)
            return QString::fromLatin1(spec.name);
    }
    return {};
}

// Three outcomes: tokens, an empty list for a blank or comment line, or nullopt with *reason set
// when the quoting is wrong.
std::optional<std::vector<ScriptToken>> tokenizeScriptLine(const QString& line, QString* reason) {
    std::vector<ScriptToken> tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A # outside a string starts a comment, even right after a word: `undo#again` is just
        // undo. Inside quotes it is an ordinary character.
        if (c == QLatin1Char('#'))
            break;
        ScriptToken token;
        if (c != QLatin1Char('"')) {
            // The first character is neither a space, a # nor a quote at this point, so at least
            // one is consumed and the outer loop moves on.
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('#') &&
                   line[i] != QLatin1Char('"'))
                token.text += line[i++];
            if (i < n && line[i] == QLatin1Char('"')) {
                *reason = QStringLiteral("a quote inside the word \"%1\"").arg(token.text);
                return std::nullopt;
            }
            tokens.push_back(token);
            continue;
        }
        // Remembered because a quoted first word is not accepted as a command, and because the
        // text alone cannot show that there were quotes.
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
            const QChar s = line[i++];
            if (s == QLatin1Char('"')) {
                closed = true;
                break;
            }
            if (s != QLatin1Char('\\')) {
                token.text += s;
                continue;
            }
            // Only a quote and a backslash can be escaped, so a backslash in a file name must be
            // doubled inside quotes. The test for the end of the line comes first and keeps
            // line[i] within range.
            if (i >= n || (line[i] != QLatin1Char('"') && line[i] != QLatin1Char('\\'))) {
                *reason = i >= n ? QStringLiteral("a backslash ends the line")
                                 : QStringLiteral("unknown escape \\%1 in a string").arg(line[i]);
                return std::nullopt;
            }
            token.text += line[i++];
        }
        if (!closed) {
            *reason = QStringLiteral("unterminated string");
            return std::nullopt;
        }
        // "a"b is refused rather than read as two arguments; a comment may follow the closing
        // quote directly.
        if (i < n && !line[i].isSpace() && line[i] != QLatin1Char('#')) {
            *reason = QStringLiteral("a space must follow the string \"%1\"").arg(token.text);
            return std::nullopt;
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Joins the bits of the names: "shift+option" gives 0x200 | 0x800 = 0xa00, and a repeated name
// changes nothing. "none" is valid only on its own; "none+shift" fails.
std::optional<int32_t> parseModifiers(const QString& text, QString* reason) {
    if (text == QLatin1String("none"))
        return 0;
    static const std::pair<const char*, int32_t> kNames[] = {
        {"command", 0x100}, {"shift", 0x200}, {"option", 0x800}, {"control", 0x1000}};
    int32_t bits = 0;
    for (const QString& part : text.split(QLatin1Char('+'))) {
        // No name has the value 0, so 0 can mean "not found". An empty part, as after the + in
        // "shift+", ends up there too and is an error.
        int32_t bit = 0;
        for (const auto& [name, value] : kNames) {
            if (part == QLatin1String(name))
                bit = value;
        }
        if (bit == 0) {
            *reason = QStringLiteral("unknown modifier \"%1\" (command, shift, option, control "
                                     "joined with +, or none)")
                          .arg(part);
            return std::nullopt;
        }
        bits |= bit;
    }
    return bits;
}

std::optional<ScriptCommand> parseScriptLine(const QString& line, int lineNumber, QString* reason) {
    // Must be empty at the start: parseScript tells a blank line from a bad one by whether a
    // reason was left here.
    reason->clear();
    const auto tokens = tokenizeScriptLine(line, reason);
    if (!tokens || tokens->empty())
        return std::nullopt;
    const ScriptToken& head = tokens->front();
    for (const CommandSpec& spec : commandSpecs()) {
        // A quoted word matches no row, so "undo" in quotes ends as an unknown command.
        if (head.quoted || head.text != QLatin1String(spec.name))
            continue;
        ScriptCommand cmd;
        cmd.kind = spec.kind;
        cmd.line = lineNumber;
        // The reader refers to the token list above, which lives until this function returns.
        ArgReader args(*tokens, reason);
        if (!spec.parse(args, cmd))
            return std::nullopt;
        return cmd;
    }
    *reason = QStringLiteral("unknown command \"%1\"").arg(head.text);
    return std::nullopt;
}

ParsedScript parseScript(const QString& source) {
    ParsedScript result;
    // The two-character break comes first; otherwise \r\n would match as two breaks and double the
    // line numbers in the messages.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = source.split(kLineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        QString reason;
        auto cmd = parseScriptLine(lines[i], lineNumber, &reason);
        if (cmd) {
            result.commands.push_back(std::move(*cmd));
            continue;
        }
        // No command and no reason means a blank or comment line, which is skipped but still
        // counted.
        if (!reason.isEmpty()) {
            // The first error ends the parse. The commands read before it stay in the result, so a
            // caller must look at error before running them.
            result.error = ScriptError{lineNumber, reason};
            return result;
        }
    }
    return result;
}

} // namespace rvhost
