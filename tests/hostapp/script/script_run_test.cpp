// Scripts run on a real host inside the event loop: layers, undo, failures, the clock, and
// controls driven as a user would, including a modal dialog that runs its own event loop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "document/document.h"
#include "script/run_script.h"
#include "script/script_parser.h"
#include "script/script_runner.h"
#include "script/script_session.h"
#include "suites/host.h"
#include "support/small_disk.h"

using namespace rvhost;

namespace {

// Runs short scripts against a real Host and checks the exit code, the failure text and the state
// left behind. A script is parsed, its commands go through a ScriptRunner to a ScriptSession while
// the Qt event loop turns, and the JSON that a dump command writes is read back and searched by
// path. The host, its document and the temporary folder are shared by all runs within one test, so
// a script that needs a fresh document begins with "new".
class ScriptRun : public ::testing::Test {
  protected:
    // The preferences go to the temporary folder, which keeps the user's own out of the test. The
    // clock is made manual before any script runs, so that time starts at a known value and moves
    // by commands instead of by the real time a test takes.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        HostOptions options;
        options.prefsFile = dir_.filePath("prefs.json");
        host_ = std::make_unique<Host>(options);
        host_->services().clock().makeManual(kScriptClockStart);
    }

    struct Result {
        int code = 0;
        QString failure;
    };

    // Expects a script that parses; scripts that cannot be read are tested through runScriptFile
    // instead. The session is declared before the runner because the runner's callback refers to
    // it, so it must be destroyed later. exec() blocks until the loop is told to quit, so the exit
    // code and failure are read only once the run is over. Relative file names in the script
    // resolve against the temporary folder.
    Result run(const QString& script) {
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error.has_value());
        ScriptSession session(*host_, QDir(dir_.path()));
        ScriptRunner runner("t.rvs", std::move(parsed.commands),
                            [&session](const ScriptCommand& c) { return session.execute(c); });
        runner.start();
        QCoreApplication::exec();
        return {runner.exitCode(), runner.failure()};
    }

    // A file that cannot be opened is recorded as a failure but still yields an empty object, so
    // later lookups give Undefined and the test goes on.
    QJsonObject readDump(const QString& name) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Follows a path such as "document/layers/0/title": a part is an index while the value is an
    // array and a key otherwise. A missing key, an index out of range or a step into a plain value
    // gives Undefined, so a wrong path fails a comparison and does not crash.
    static QJsonValue at(const QJsonObject& root, const QString& pointer) {
        QJsonValue v = root;
        for (const QString& part : pointer.split('/', Qt::SkipEmptyParts))
            v = v.isArray() ? v.toArray().at(part.toInt()) : v.toObject().value(part);
        return v;
    }

    // Declared before the host so that it is destroyed after it: the folder still exists while the
    // host shuts down.
    QTemporaryDir dir_;
    std::unique_ptr<Host> host_;
};

TEST_F(ScriptRun, LayerCommandsShowInTheDump) {
    const Result r = run("new 300 200\n"
                         "layer new \"Labels\"\n"
                         "layer lock \"Layer 1\"\n"
                         "layer hide \"Labels\"\n"
                         "layer current \"Layer 1\"\n"
                         "dump d.json\n");
    ASSERT_EQ(r.code, 0) << r.failure.toStdString();
    const QJsonObject d = readDump("d.json");
    EXPECT_EQ(at(d, "document/page"), QJsonArray({300, 200}));
    // The new layer comes before the existing one in the list, so "Labels" is index 0 and "Layer
    // 1" has moved to index 1.
    EXPECT_EQ(at(d, "document/layers/0/title"), "Labels");
    EXPECT_EQ(at(d, "document/layers/0/visible"), false);
    EXPECT_EQ(at(d, "document/layers/0/current"), false);
    EXPECT_EQ(at(d, "document/layers/1/title"), "Layer 1");
    EXPECT_EQ(at(d, "document/layers/1/locked"), true);
    EXPECT_EQ(at(d, "document/layers/1/current"), true);
    EXPECT_TRUE(at(d, "preferences").isObject());
    EXPECT_TRUE(at(d, "host/alerts").isArray());
    EXPECT_TRUE(at(d, "ui/controls").isObject());
}

TEST_F(ScriptRun, UndoAndRedoStepThroughTheCommands) {
    const Result r = run("new\n"
                         "layer new \"A\"\n"
                         "layer new \"B\"\n"
                         "undo\n"
                         "dump undone.json\n"
                         "redo\n"
                         "dump redone.json\n"
                         "undo\nundo\nundo\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.failure, "t.rvs:10: there is nothing to undo");
    // With B undone, A and the layer the document began with remain.
    EXPECT_EQ(at(readDump("undone.json"), "document/layers").toArray().size(), 2);
    EXPECT_EQ(at(readDump("redone.json"), "document/layers/0/title"), "B");
    // The undos before the failing one keep their effect: only the first layer is left.
    EXPECT_EQ(host_->document().layerCount(), 1);
}

TEST_F(ScriptRun, AFailingCommandStopsTheRunWithItsLine) {
    struct Case {
        const char* line;
        const char* failure;
    };
    const Case cases[] = {
        {"click Nope", "t.rvs:2: no control named \"Nope\""},
        {"tool \"No Such Tool\"", "t.rvs:2: no tool named \"No Such Tool\""},
        {"layer lock \"Missing\"", "t.rvs:2: no layer titled \"Missing\""},
        {"menu \"No Such Item\"", "t.rvs:2: no menu item \"No Such Item\""},
        {"flyout 3", "t.rvs:2: there is no panel"},
        {"open missing.svg", "t.rvs:2: no file "},
        {"redo", "t.rvs:2: there is nothing to redo"},
    };
    for (const Case& c : cases) {
        const Result r = run(QStringLiteral("new\n%1\nlayer new \"after\"\n").arg(c.line));
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_TRUE(r.failure.startsWith(c.failure)) << r.failure.toStdString();
        EXPECT_TRUE(host_->document().findLayer("after").isNull()) << c.line;
    }
}

TEST_F(ScriptRun, AScriptThatCannotBeReadDoesNotRun) {
    // Exit code 2 means the script was never started, while 1 means that a command failed on the
    // way.
    EXPECT_EQ(runScriptFile(*host_, dir_.filePath("missing.rvs")), 2);
    QFile latin1(dir_.filePath("latin1.rvs"));
    ASSERT_TRUE(latin1.open(QIODevice::WriteOnly));
    // The byte e9 followed by a quote is not valid UTF-8, so the file is refused for its encoding
    // although the command is well formed.
    latin1.write("layer new \"Caf\xe9\"\n");
    latin1.close();
    EXPECT_EQ(runScriptFile(*host_, latin1.fileName()), 2);
    QFile bad(dir_.filePath("bad.rvs"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("layer new \"A\"\nlayer new \"B\n");
    bad.close();
    EXPECT_EQ(runScriptFile(*host_, bad.fileName()), 2);
    EXPECT_TRUE(host_->document().findLayer("A").isNull()); // nothing ran
}

// A script that only makes, opens and exports documents runs without starting the plug-ins (and
// writes no preferences); any other command starts them first, as a save does.
TEST_F(ScriptRun, OnlyScriptsThatNeedThePluginsStartThem) {
    // One command that needs the plug-ins is enough to start them: the third script differs from
    // the kinds above it only by its save.
    const struct {
        const char* script;
        bool starts;
    } cases[] = {
        {"new 200 100\nexport a.png\nexport a.pdf\nwait 1\nopen a.svg\n", false},
        {"prefs p.txt\nnew\nexport b.svg\n", false},
        {"new\nexport c.png\nsave c.svg\n", true},
        {"new\ntool \"Adobe Select Tool\"\n", true},
        {"new\ndump d.json\n", true},
    };
    // The first script opens this file, so it has to exist before the loop.
    QFile drawn(dir_.filePath("a.svg"));
    ASSERT_TRUE(drawn.open(QIODevice::WriteOnly));
    drawn.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    drawn.close();
    for (const auto& c : cases) {
        HostOptions options;
        options.prefsFile = dir_.filePath("prefs.json");
        // Removed before each host is made, otherwise a file written in an earlier round would
        // spoil the check that nothing was written.
        QFile::remove(options.prefsFile);
        // A new host for each script, because running() would stay true once an earlier script had
        // started the plug-ins.
        Host host(options);
        QFile file(dir_.filePath("s.rvs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.script);
        file.close();
        EXPECT_EQ(runScriptFile(host, file.fileName()), 0) << c.script;
        EXPECT_EQ(host.running(), c.starts) << c.script;
        if (!c.starts) {
            EXPECT_FALSE(QFile::exists(options.prefsFile)) << c.script;
        }
        host.shutdown();
    }
    // Exporting has to produce real files even though that script never started the plug-ins.
    EXPECT_TRUE(QFileInfo(dir_.filePath("a.png")).size() > 0);
    EXPECT_TRUE(QFileInfo(dir_.filePath("a.pdf")).size() > 0);
}

TEST_F(ScriptRun, WaitAdvancesTheClockWithoutSleeping) {
    // The manual clock moves by the sum, 2.5 + 0.25 = 2.75 seconds, and the dump must report the
    // same time as the service.
    const Result r = run("wait 2.5\nwait 0.25\ndump d.json\n");
    ASSERT_EQ(r.code, 0) << r.failure.toStdString();
    EXPECT_DOUBLE_EQ(host_->services().clock().now(), kScriptClockStart + 2.75);
    EXPECT_DOUBLE_EQ(at(readDump("d.json"), "host/clock").toDouble(), kScriptClockStart + 2.75);
}

// Records what a control received.
class Recorder : public QObject {
  public:
    // Writes a key press as "key/modifiers" and a mouse press as "x,y/modifiers", with the
    // position in the control's own coordinates. Returning false lets the event go on to the
    // control, so recording does not change what it does.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            keys << QStringLiteral("%1/%2").arg(k->key()).arg(int(k->modifiers()));
        } else if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            clicks << QStringLiteral("%1,%2/%3")
                          .arg(m->position().x())
                          .arg(m->position().y())
                          .arg(int(m->modifiers()));
        }
        return false;
    }
    QStringList keys, clicks;
};

TEST_F(ScriptRun, KeysAndClicksReachTheControl) {
    // The window is never shown; the script finds the controls by their object names.
    QWidget window;
    window.setObjectName("TSTwindow");
    auto* field = new QLineEdit(&window);
    field->setObjectName("TSTfield");
    auto* view = new QWidget(&window);
    view->setObjectName("TSTview");
    view->resize(50, 50);
    Recorder recorder;
    field->installEventFilter(&recorder);
    view->installEventFilter(&recorder);
    // The key command takes Cocoa-style selector names and turns them into key events:
    // moveUpAndModifySelection: arrives as Up with Shift, insertBacktab: as Backtab with Shift. On
    // the click, option arrives as Alt.
    const Result r = run("key TSTfield moveUpAndModifySelection:\n"
                         "key TSTfield insertBacktab:\n"
                         "click TSTview 3 4 option+shift\n");
    ASSERT_EQ(r.code, 0) << r.failure.toStdString();
    EXPECT_EQ(
        recorder.keys,
        QStringList({QStringLiteral("%1/%2").arg(Qt::Key_Up).arg(int(Qt::ShiftModifier)),
                     QStringLiteral("%1/%2").arg(Qt::Key_Backtab).arg(int(Qt::ShiftModifier))}));
    EXPECT_EQ(
        recorder.clicks,
        QStringList({QStringLiteral("3,4/%1").arg(int(Qt::AltModifier | Qt::ShiftModifier))}));
}

TEST_F(ScriptRun, DrivesAModalDialogFromItsOwnEventLoop) {
    QWidget window;
    window.setObjectName("TSTwindow");
    auto* open = new QPushButton("Open", &window);
    open->setObjectName("TSTopen");
    QStringList finished;
    int result = -1;
    // The handler does not return until the dialog closes, so the click command is still on the
    // stack while the dialog is open. The commands that follow must be run from the dialog's own
    // loop; if they waited for the click to finish, nothing would ever press OK and the test would
    // hang.
    QObject::connect(open, &QPushButton::clicked, [&] {
        QDialog dialog;
        dialog.setObjectName("TSTdialog");
        dialog.setWindowTitle("Test dialog");
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        field->setObjectName("TSTfield");
        auto* combo = new QComboBox(&dialog);
        combo->setObjectName("TSTcombo");
        combo->addItems({"a", "b", "c"});
        auto* ok = new QPushButton("OK", &dialog);
        ok->setObjectName("TSTok");
        // Return in a dialog's field presses the default button, so a set command that ended the
        // edit with a plain Return would close the dialog before the combo box is reached.
        ok->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(combo);
        layout->addWidget(ok);
        QObject::connect(field, &QLineEdit::editingFinished,
                         [&finished, field] { finished << field->text(); });
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        result = dialog.exec();
    });
    auto* other = new QLineEdit(&window);
    other->setObjectName("TSTbehind");
    // The index for choose counts from 0, so 2 selects "c". The first dump is taken while the
    // dialog is open, the second after OK has closed it.
    const Result r = run("click TSTopen\n"
                         "set TSTfield \"hello\"\n"
                         "choose TSTcombo 2\n"
                         "dump inside.json\n"
                         "click TSTok\n"
                         "dump after.json\n");
    ASSERT_EQ(r.code, 0) << r.failure.toStdString();
    // result starts at -1, so Accepted proves that exec() returned and that OK was the way out.
    EXPECT_EQ(result, QDialog::Accepted);
    // Exactly one entry: setting the text counts as one finished edit, and neither the later
    // commands nor closing the dialog reports it again.
    EXPECT_EQ(finished, QStringList({"hello"}));
    const QJsonObject inside = readDump("inside.json");
    EXPECT_EQ(at(inside, "ui/windows/TSTdialog/shown"), true); // Return did not press OK
    EXPECT_EQ(at(inside, "ui/windows/TSTdialog/title"), "Test dialog");
    EXPECT_EQ(at(inside, "ui/controls/TSTfield/text"), "hello");
    EXPECT_EQ(at(inside, "ui/focus"), "TSTfield");
    EXPECT_EQ(at(inside, "ui/controls/TSTcombo/text"), "c");
    EXPECT_EQ(at(inside, "ui/controls/TSTcombo/items"), QJsonArray({"a", "b", "c"}));
    // The dialog is a local of the click handler, so its field is gone from the dump only once the
    // handler has returned.
    EXPECT_EQ(at(readDump("after.json"), "ui/controls/TSTfield"),
              QJsonValue(QJsonValue::Undefined));
}

} // namespace

namespace {

struct SpecialCase {
    const char* command; // %1 is the special file
    const char* suffix;  // the one the command asks for
    const char* refusal; // what the failure says
};

// A pipe would block for ever, a device never end or be replaced by a regular file: every
// command that names a file refuses them and leaves them as they are. The device is made in the
// test's folder where this user may make one.
TEST_F(ScriptRun, FileCommandsRefuseDevicesAndPipes) {
    // The suffix goes with the kind of file each command handles; export appears twice because the
    // suffix selects the format. Three commands share ".svg" and therefore one special file, so a
    // command that replaced it would also upset the ones after it.
    const SpecialCase cases[] = {
        {"open %1", ".svg", "Cannot open"},     {"prefs %1", ".json", "as the preference file"},
        {"save %1", ".svg", "Cannot save"},     {"export %1", ".png", "Cannot export"},
        {"export %1", ".svg", "Cannot export"}, {"dump %1", ".json", "cannot write"},
    };
    for (const char* kind : {"pipe", "device"}) {
        for (const SpecialCase& c : cases) {
            const QString file = dir_.filePath(QLatin1String(kind) + QLatin1String(c.suffix));
            const QByteArray name = QFile::encodeName(file);
            // Makes the file only for the first case that needs it. Creating a device node usually
            // takes privileges, so a failure skips the case instead of failing the test.
            if (!QFileInfo::exists(file) &&
                (kind == std::string("pipe") ? ::mkfifo(name, 0600)
                                             : ::mknod(name, S_IFCHR | 0600, makedev(1, 7))) != 0)
                continue;
            SCOPED_TRACE(QString::fromLatin1(c.command).arg(file).toStdString());
            struct stat before {};
            ASSERT_EQ(::stat(name, &before), 0);
            // A command that opened the pipe and waited for its other end would hang here.
            const Result r = run("new\n" + QString::fromLatin1(c.command).arg(file) + "\n");
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.failure.contains(QLatin1String(c.refusal)) &&
                        r.failure.contains(QLatin1String("not a regular file")))
                << r.failure.toStdString();
            struct stat after {};
            ASSERT_EQ(::stat(name, &after), 0);
            // Saving through a temporary file and a rename would give the name a new inode, and
            // the type bits would show a regular file in its place. Both must be unchanged.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }
    }
    // This device exists already, so refusing one is tested even where the user may not create
    // nodes.
    const Result zero = run("open /dev/zero\n");
    EXPECT_EQ(zero.code, 1);
    EXPECT_TRUE(zero.failure.contains(QLatin1String("a device, not a regular file")))
        << zero.failure.toStdString();
}

TEST_F(ScriptRun, ADumpOnAFullDiskFailsTheCommand) {
    rvtest::SmallDisk disk;
    // Skips the test where such a disk cannot be set up.
    RV_SMALL_DISK_OR_SKIP(disk);
    disk.fill(4096); // room for the start of the dump only
    const QString file = disk.filePath("d.json");
    // A hundred titled layers make the dump larger than the 4096 bytes left, so writing starts
    // well and runs out of room partway.
    QString script = "new\n";
    for (int i = 0; i < 100; ++i)
        script += QStringLiteral("layer new \"Layer number %1\"\n").arg(i);
    const Result r = run(script + "dump " + file + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.failure.contains("cannot write " + file)) << r.failure.toStdString();
    // The failed dump has to clean up after itself, so that no reader takes half a JSON file for a
    // whole one.
    EXPECT_FALSE(QFile::exists(file)) << "no file cut short";
}

} // namespace
