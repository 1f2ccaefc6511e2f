// The script language: good lines with what they parse to, bad lines with their message.
#include <gtest/gtest.h>

#include "script/script_parser.h"

using namespace rvhost;

namespace {

// Feeds single lines and whole scripts to the parser and checks the command or the message that
// comes out. Two tables carry most of the cases: GoodLine rows give the fields a line must fill,
// and BadLine rows give the exact reason it is refused. A single line has three outcomes: a
// command, nothing with a reason, or nothing with an empty reason when there is nothing to do. The
// last tests cover whole scripts, where line numbers and the stop at the first fault matter.
struct GoodLine {
    const char* line;
    CommandKind kind;
    // From here on the fields have defaults, so a row may stop early. What it leaves out is still
    // compared, which checks that the parser did not fill it.
    const char* name = "";
    const char* text = "";
    double x = 0, y = 0;
    bool hasPoint = false;
    int32_t modifiers = 0;
};

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirCommand) {
    const GoodLine& g = GetParam();
    QString reason;
    // The number 7 is arbitrary: the parser does not look for it in the text but has to pass it on
    // to the command.
    const auto cmd = parseScriptLine(QString::fromUtf8(g.line), 7, &reason);
    ASSERT_TRUE(cmd.has_value()) << reason.toStdString();
    EXPECT_EQ(cmd->kind, g.kind);
    EXPECT_EQ(cmd->line, 7);
    // The expected strings are decoded as UTF-8 because some hold characters beyond ASCII, such as
    // the ellipsis of the menu item.
    EXPECT_EQ(cmd->name, QString::fromUtf8(g.name));
    EXPECT_EQ(cmd->text, QString::fromUtf8(g.text));
    EXPECT_EQ(cmd->hasPoint, g.hasPoint);
    EXPECT_DOUBLE_EQ(cmd->x, g.x);
    EXPECT_DOUBLE_EQ(cmd->y, g.y);
    EXPECT_EQ(cmd->modifiers, g.modifiers);
}

// Modifiers are bits that add up: command 0x100, shift 0x200, option 0x800 and control 0x1000, so
// the four together give 0x1B00. For "new" the point fields carry the page size. After the name in
// "click", two numbers are a point, and a word is read as modifiers. A # starts a comment except
// inside quotes, where a backslash escapes a quote or another backslash. Surrounding spaces and
// tabs do not count, and file suffixes may be in capitals. The word "none" gives no modifiers, or
// a selection with no point.
INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    ::testing::Values(
        GoodLine{"prefs p.txt", CommandKind::Prefs, "p.txt"}, GoodLine{"new", CommandKind::New},
        GoodLine{"new 200 100.5", CommandKind::New, "", "", 200, 100.5, true},
        GoodLine{"open \"my file.svg\"  # a comment", CommandKind::Open, "my file.svg"},
        GoodLine{"tool \"Rovavu Tool\"", CommandKind::Tool, "Rovavu Tool"},
        GoodLine{"move 10 -20.25", CommandKind::Move, "", "", 10, -20.25, true},
        GoodLine{"down 1e2 3 shift", CommandKind::Down, "", "", 100, 3, true, 0x200},
        GoodLine{"drag 1 2 command+shift+option+control", CommandKind::Drag, "", "", 1, 2, true,
                 0x1B00},
        GoodLine{"\tup 0 0 control", CommandKind::Up, "", "", 0, 0, true, 0x1000},
        GoodLine{"modifiers option+command", CommandKind::Modifiers, "", "", 0, 0, false, 0x900},
        GoodLine{"modifiers none", CommandKind::Modifiers},
        GoodLine{"menu \"QOR-Rovavu…\"", CommandKind::Menu, "QOR-Rovavu…"},
        GoodLine{"set PANzoneEpaisseur \"1,5\"", CommandKind::Set, "PANzoneEpaisseur", "1,5"},
        GoodLine{"set F \"say \\\"hi\\\" \\\\ # not a comment\"", CommandKind::Set, "F",
                 "say \"hi\" \\ # not a comment"},
        GoodLine{"set F \"\"", CommandKind::Set, "F", ""},
        GoodLine{"click PREokBT", CommandKind::Click, "PREokBT"},
        GoodLine{"click V shift", CommandKind::Click, "V", "", 0, 0, false, 0x200},
        GoodLine{"click V 3 4", CommandKind::Click, "V", "", 3, 4, true},
        GoodLine{"click V 3 4 option", CommandKind::Click, "V", "", 3, 4, true, 0x800},
        GoodLine{"layer current \"Layer 1\"", CommandKind::Layer, "Layer 1"},
        GoodLine{"undo", CommandKind::Undo}, GoodLine{"redo  ", CommandKind::Redo},
        GoodLine{"save out.svg", CommandKind::Save, "out.svg"},
        GoodLine{"export a/b.PNG", CommandKind::Export, "a/b.PNG"},
        GoodLine{"dump d.json", CommandKind::Dump, "d.json"},
        GoodLine{"close PREdialogue", CommandKind::Close, "PREdialogue"},
        GoodLine{"window PREdialogue 10 -20", CommandKind::Window, "PREdialogue", "", 10, -20,
                 true},
        GoodLine{"select 5 6", CommandKind::Select, "", "", 5, 6, true},
        GoodLine{"select none", CommandKind::Select}));

TEST(ScriptParser, ReadsTheSmallArguments) {
    QString reason;
    // Without a resolution an export gets 144 dpi. The first row is written out as a std::pair to
    // fix the element type, which the bare braces after it then take.
    for (auto [line, dpi] : {std::pair{"export a.png", 144.0},
                             {"export a.PNG 300", 300.0},
                             {"export a.png 37.5", 37.5}}) {
        auto cmd = parseScriptLine(line, 1, &reason);
        ASSERT_TRUE(cmd) << line;
        EXPECT_DOUBLE_EQ(cmd->dpi, dpi) << line;
    }
    auto wait = parseScriptLine("wait 0.75", 1, &reason);
    ASSERT_TRUE(wait);
    EXPECT_DOUBLE_EQ(wait->seconds, 0.75);
    auto theme = parseScriptLine("theme dark", 1, &reason);
    ASSERT_TRUE(theme);
    // One flag serves two commands: it is true for "theme dark" and false for "smartguides off".
    EXPECT_TRUE(theme->on);
    auto guides = parseScriptLine("smartguides off", 1, &reason);
    ASSERT_TRUE(guides);
    EXPECT_FALSE(guides->on);
    auto flyout = parseScriptLine("flyout 12", 1, &reason);
    ASSERT_TRUE(flyout);
    // The whole number of "flyout" and the index of "choose" arrive in the same field.
    EXPECT_EQ(flyout->number, 12);
    auto choose = parseScriptLine("choose PANmenuForme 3", 1, &reason);
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->number, 3);
    // The key is named by its editor command, including the closing colon, and arrives as an enum
    // value, not as text.
    auto key = parseScriptLine("key PANzoneCorps moveDownAndModifySelection:", 1, &reason);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->fieldCommand, FieldCommand::MoveDownAndModifySelection);
    auto moved = parseScriptLine("moveart 1 2 -3 4.5", 1, &reason);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->kind, CommandKind::MoveArt);
    // The first two numbers of "moveart" are the point and the last two the distance, which
    // travels in the width and height fields. Unlike a size, it may be negative.
    EXPECT_DOUBLE_EQ(moved->width, -3);
    EXPECT_DOUBLE_EQ(moved->height, 4.5);
    auto layer = parseScriptLine("layer hide Labels", 1, &reason);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->layerOp, LayerOp::Hide);
}

TEST(ScriptParser, BlankAndCommentLinesAreNoCommands) {
    // In the last line the quote is never closed, but it stands after the #, so it must not be
    // reported.
    for (const char* line : {"", "   ", "# only a comment", "  \t# \"unclosed"}) {
        // The reason starts out filled so that the check for an empty one proves that the parser
        // cleared it. That is how a caller tells a line with nothing to do from a bad one.
        QString reason = "x";
        EXPECT_FALSE(parseScriptLine(line, 1, &reason)) << line;
        EXPECT_TRUE(reason.isEmpty()) << line;
    }
}

struct BadLine {
    const char* line;
    const char* reason;
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, NameTheirFault) {
    QString reason;
    // The reason is compared whole, so a change to the wording of a message has to be made in the
    // table too. It holds no line number, which is kept apart from it.
    EXPECT_FALSE(parseScriptLine(QString::fromUtf8(GetParam().line), 1, &reason));
    EXPECT_EQ(reason.toStdString(), GetParam().reason);
}

// Faults in a command's arguments begin with the command's name; the last five rows are faults in
// splitting the line into words, found before any command is known, and have no such prefix. A
// single number after "click C" is not half a point but an unknown modifier, and "shift+" leaves
// an empty modifier after the plus. Several rows sit just past a limit: a resolution must be above
// 0 and at most 9600, so 0 and 9601 both fail. A window takes two numbers or four, so a third one
// alone lacks its height.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    ::testing::Values(
        BadLine{"jump 1 2", "unknown command \"jump\""},
        BadLine{"\"undo\"", "unknown command \"undo\""}, BadLine{"open", "open: missing file"},
        BadLine{"open a b", "open: unexpected argument \"b\""},
        BadLine{"new 10", "new: missing height"},
        BadLine{"new 0 10", "new: the page size must be positive"},
        BadLine{"move 10", "move: missing Y"},
        BadLine{"move x 10", "move: X \"x\" is not a number"},
        BadLine{"move 1 nan", "move: Y \"nan\" is not a number"},
        BadLine{"down 1 2 shift+alt",
                "down: unknown modifier \"alt\" (command, shift, option, control joined with +, "
                "or none)"},
        BadLine{"up 1 2 shift+", "up: unknown modifier \"\" (command, shift, option, control "
                                 "joined with +, or none)"},
        BadLine{"modifiers", "modifiers: missing modifiers"},
        BadLine{"wait -1", "wait: seconds must not be negative"},
        BadLine{"theme grey", "theme: theme must be dark or light, not \"grey\""},
        BadLine{"smartguides yes", "smartguides: setting must be on or off, not \"yes\""},
        BadLine{"flyout -1", "flyout: item \"-1\" is not a whole number from 0"},
        BadLine{"choose C 1.5", "choose: index \"1.5\" is not a whole number from 0"},
        BadLine{"set C", "set: missing text"},
        BadLine{"click C 3", "click: unknown modifier \"3\" (command, shift, option, control "
                             "joined with +, or none)"},
        BadLine{"click C 1 2 shift 4", "click: unexpected argument \"4\""},
        BadLine{"key C moveLeft:", "key: unknown field-editor command \"moveLeft:\""},
        BadLine{"layer rename \"A\"",
                "layer: operation must be new or lock or unlock or hide or show or current, not "
                "\"rename\""},
        BadLine{"layer new", "layer: missing layer title"},
        BadLine{"undo 2", "undo: unexpected argument \"2\""},
        BadLine{"export out.jpg", "export: \"out.jpg\" must end in .svg, .pdf, .png"},
        BadLine{"export out.pdf 300", "export: a resolution is only given for a PNG file"},
        BadLine{"export out.png 0",
                "export: resolution \"0\" is out of range (above 0, at most 9600 dpi)"},
        BadLine{"export out.png 9601",
                "export: resolution \"9601\" is out of range (above 0, at most 9600 dpi)"},
        BadLine{"export out.png fine", "export: resolution \"fine\" is not a number"},
        BadLine{"export out.png 300 2", "export: unexpected argument \"2\""},
        BadLine{"dump out.txt", "dump: \"out.txt\" must end in .json"},
        BadLine{"close", "close: missing window"}, BadLine{"window W 1", "window: missing Y"},
        BadLine{"window W 1 2 3", "window: missing height"},
        BadLine{"window W 1 2 0 5", "window: the window size must be positive"},
        BadLine{"moveart 1 2 3", "moveart: missing DY"},
        BadLine{"moveart 1 2 3 1e9", "moveart: DY \"1e9\" is out of range (at most 1e+07)"},
        BadLine{"select 1", "select: missing Y"},
        BadLine{"select all", "select: X \"all\" is not a number"},
        BadLine{"set C \"abc", "unterminated string"},
        BadLine{"set C \"a\\nb\"", "unknown escape \\n in a string"},
        BadLine{"set C \"a\\", "a backslash ends the line"},
        BadLine{"set C \"a\"b", "a space must follow the string \"a\""},
        BadLine{"set C ab\"c\"", "a quote inside the word \"ab\""}));

TEST(ScriptParser, StopsAtTheFirstBadLine) {
    const auto parsed = parseScript("new\r\n# comment\n\nlayer new \"A\"\rbogus\nundo\n");
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->line, 5);
    EXPECT_EQ(parsed.error->reason, "unknown command \"bogus\"");
    // The commands before the fault are kept, while the "undo" after it is not parsed. A caller
    // must therefore look at the error before it runs what it got.
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[1].line, 4);
}

TEST(ScriptParser, AcceptsAWholeScript) {
    // The last line has no line ending and still counts as a command.
    const auto parsed = parseScript("new\nundo\nredo");
    EXPECT_FALSE(parsed.error.has_value());
    EXPECT_EQ(parsed.commands.size(), 3u);
}

} // namespace
