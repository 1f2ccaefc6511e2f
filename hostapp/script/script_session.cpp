/*
 * Carries out the parsed commands of a script one at a time on a running host. ScriptRunner calls
 * execute() for each command; it brings the host and the undo history up to date, turns away
 * commands that a modal window blocks, and hands the rest to one function per kind. An empty
 * string means success, and other text ends the run, so an error code from a plug-in goes through
 * answered(), which keeps it for the dump and lets the script go on. Held modifiers, the undo
 * history and the recorded answers last from one command to the next, and dump() gathers them with
 * the host's state into one JSON object.
 */
#include "script/script_session.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "document/document.h"
#include "io/export.h"
#include "io/file_kind.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "script/controls.h"
#include "script/script_parser.h"
#include "suites/host.h"

namespace rvhost {

namespace {

// For messages only: quotes inside the text are not escaped.
QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString codeOf(ai::Err e) {
    return QString::fromStdString(codeText(e));
}

// A message a plug-in did not handle is no failure of the script.
bool failed(ai::Err e) {
    return e != ai::kNoErr && e != ai::kUnhandledMsgErr;
}

// Makes the folder that is to hold the file, with any missing parents; a folder that is already
// there counts as success. The callers do not look at the result and leave it to the write that
// follows to report a problem.
bool makeParent(const QString& file) {
    return QFileInfo(file).absoluteDir().mkpath(QStringLiteral("."));
}

// Commands of the document window, its menus and the panel's flyout menu, which a modal window
// keeps the user from.
bool needsTheDocumentWindow(CommandKind kind) {
    switch (kind) {
    case CommandKind::New:
    case CommandKind::Open:
    case CommandKind::Save:
    case CommandKind::Export:
    case CommandKind::Tool:
    case CommandKind::Move:
    case CommandKind::Down:
    case CommandKind::Drag:
    case CommandKind::Up:
    case CommandKind::MoveArt:
    case CommandKind::Select:
    case CommandKind::SmartGuides:
    case CommandKind::Menu:
    case CommandKind::Flyout:
    case CommandKind::Layer:
    case CommandKind::Undo:
    case CommandKind::Redo:
        return true;
    // Controls, keys, `close` and `window` must get through, since they are how a script drives a
    // modal window and ends it. `wait`, `dump`, `theme`, `modifiers` and `prefs` pass too. A new
    // command kind that is not listed above is allowed while a modal window is open.
    default:
        return false;
    }
}

} // namespace

// Looks at the whole script before the run, not at one command at a time. `new`, `wait`, `export`
// gives false; with a `dump` added at the end it gives true, and the host is then started before
// the `new`. An empty script gives false, and a command kind not listed here counts as needing the
// plug-ins.
bool scriptNeedsPlugins(const std::vector<ScriptCommand>& commands) {
    return std::any_of(commands.begin(), commands.end(), [](const ScriptCommand& cmd) {
        switch (cmd.kind) {
        case CommandKind::Prefs:
        case CommandKind::New:
        case CommandKind::Open:
        case CommandKind::Export:
        case CommandKind::Wait:
            return false;
        default:
            return true;
        }
    });
}

ScriptSession::ScriptSession(Host& host, const QDir& base) : host_(host), base_(base) {
    // The history is tied to the host's document object. createDocument() and open() change that
    // same object in place and then call reset(), so the history is made just once.
    undo_ = std::make_unique<UndoHistory>(host_.document());
}

void ScriptSession::setStderrCapture(StderrCapture* capture) {
    capture_ = capture;
    // Remembers how many log lines came before the capture. dump() cuts the log back to this
    // count, so call this right after the capture starts and before the first command.
    logLinesBeforeCapture_ = host_.log().lines().size();
}

// The order of the steps before the switch matters: output written since the last command is
// collected first, then the host is started if need be, then the undo history settles, and only
// then may the command be refused.
QString ScriptSession::execute(const ScriptCommand& cmd) {
    if (capture_ != nullptr)
        capture_->poll();
    // `prefs` is left out so that the preference file is in place before the plug-ins start. Any
    // other kind starts the host, but only once, as running() is then true.
    if (cmd.kind != CommandKind::Prefs && pluginsNeeded_ && !host_.running())
        host_.start();
    // Comes before the modal check, so it happens for a refused command too, and before `undo` and
    // `redo` use the history.
    undo_->settle();
    if (const QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && needsTheDocumentWindow(cmd.kind))
        return QStringLiteral("the modal window %1 is open").arg(quoted(modal->objectName()));
    switch (cmd.kind) {
    case CommandKind::Prefs:
        return prefs(cmd);
    case CommandKind::New:
        return createDocument(cmd);
    case CommandKind::Open:
        return open(cmd);
    case CommandKind::Tool:
        return tool(cmd);
    case CommandKind::Move:
    case CommandKind::Down:
    case CommandKind::Drag:
    case CommandKind::Up:
        return mouse(cmd);
    case CommandKind::MoveArt:
        return moveArt(cmd);
    case CommandKind::Select:
        return select(cmd);
    case CommandKind::Modifiers:
        // Kept for later mouse and click lines that name no modifiers of their own, whatever the
        // host answers here.
        heldModifiers_ = cmd.modifiers;
        return answered(cmd, host_.setModifiers(cmd.modifiers));
    case CommandKind::Wait:
        host_.advanceClock(cmd.seconds);
        return {};
    case CommandKind::Theme:
        host_.setDarkInterface(cmd.on);
        return {};
    case CommandKind::SmartGuides:
        host_.setSmartGuides(cmd.on);
        return {};
    case CommandKind::Menu:
        return menu(cmd);
    case CommandKind::Flyout:
        return flyout(cmd);
    case CommandKind::Set:
    case CommandKind::Type:
    case CommandKind::Choose:
    case CommandKind::Click:
    case CommandKind::Key:
        return control(cmd);
    case CommandKind::Layer:
        return layer(cmd);
    case CommandKind::Undo:
    case CommandKind::Redo:
        return undoRedo(cmd);
    case CommandKind::Save:
        return save(cmd);
    case CommandKind::Export:
        return exportFile(cmd);
    case CommandKind::Dump:
        return writeDumpFile(cmd);
    case CommandKind::Close:
    case CommandKind::Window:
        return window(cmd);
    }
    // Every kind returns from the switch. It has no default, so that a compiler can warn when a
    // new kind is not handled.
    return QStringLiteral("unknown command");
}

QString ScriptSession::prefs(const ScriptCommand& cmd) {
    const QString file = path(cmd.name);
    // Checked before the preferences are touched, so a refused path leaves them as they were.
    if (const QString refusal = fileRefusal(file, FileUse::Write); !refusal.isEmpty())
        return QStringLiteral("cannot use %1 as the preference file: %2").arg(file, refusal);
    host_.preferences().open(file);
    return {};
}

QString ScriptSession::createDocument(const ScriptCommand& cmd) {
    Document& doc = host_.document();
    const double width = cmd.hasPoint ? cmd.x : 612, height = cmd.hasPoint ? cmd.y : 792;
    if (const ai::Err e = rvhost::newDocument(doc, width, height); e != ai::kNoErr)
        return QStringLiteral("the page size %1 x %2 is refused (%3)")
            .arg(width)
            .arg(height)
            .arg(codeOf(e));
    // From here on the document has changed. The page size is read back from the document, and the
    // host is told last, when the view and the history already fit the new page.
    host_.view().fitPage(doc.pageWidth(), doc.pageHeight());
    undo_->reset();
    host_.documentOpened();
    return {};
}

QString ScriptSession::save(const ScriptCommand& cmd) {
    const QString file = path(cmd.name);
    if (const QString refusal = fileRefusal(file, FileUse::Write); !refusal.isEmpty())
        return QStringLiteral("Cannot save \"%1\": %2").arg(file, refusal);
    makeParent(file);
    const IoResult r = saveSvg(host_.document(), file);
    return r.ok() ? QString() : r.message;
}

QString ScriptSession::writeDumpFile(const ScriptCommand& cmd) {
    const QString file = path(cmd.name);
    if (const QString refusal = fileRefusal(file, FileUse::Write); !refusal.isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(file, refusal);
    makeParent(file);
    QString error;
    return writeDump(file, dump(), &error) ? QString() : error;
}

QString ScriptSession::answered(const ScriptCommand& cmd, ai::Err e) {
    if (failed(e))
        answers_.append(QJsonObject{
            {"line", cmd.line}, {"command", commandWord(cmd.kind)}, {"code", codeOf(e)}});
    return {};
}

QJsonObject ScriptSession::dump() {
    // Done before anything is read, so that what the flush changes is part of this dump.
    host_.flushAnnotations();
    PanelDumpInfo panel;
    // Called for what it fills in; the returned view is not needed. Without a panel, the info
    // keeps its default values.
    panelView(&panel);
    HostRecording recording = host_.recording();
    if (capture_ != nullptr && capture_->active()) {
        // execute() has polled already, but only before this command; this takes in what was
        // written since, the flush above included. A last line with no newline yet stays in the
        // capture and is not in this dump.
        capture_->poll();
        // Log lines added after the capture was set give way to the captured ones. With 3 lines
        // before the capture, 5 now and 4 captured, the dump gets 3 + 4 = 7. The minimum keeps
        // resize from adding empty lines when the log is shorter than the remembered count.
        recording.stderrLines.resize(
            std::min(recording.stderrLines.size(), logLinesBeforeCapture_));
        for (const std::string& line : capture_->lines())
            recording.stderrLines.push_back(line);
    }
    QJsonObject hostPart = dumpHost(recording);
    hostPart["clock"] = host_.services().clock().now();
    hostPart["theme"] = host_.theme().dark() ? QStringLiteral("dark") : QStringLiteral("light");
    hostPart["smartGuides"] = host_.cursorSnap().smartGuides();
    hostPart["answers"] = answers_;
    QJsonObject out{
        {"preferences", dumpPreferences(host_.preferences().sections())},
        {"host", hostPart},
        {"ui", dumpUi(panel)},
    };
    out["document"] = dumpDocument(host_.document());
    return out;
}

QString ScriptSession::tool(const ScriptCommand& cmd) {
    const ai::Err e = host_.selectTool(cmd.name.toStdString());
    // An unknown name gets its own message, apart from a tool that exists but could not be
    // selected. Both stop the script, unlike the errors of mouse and menu commands.
    if (e == ai::kNotFoundErr)
        return QStringLiteral("no tool named %1").arg(quoted(cmd.name));
    return failed(e) ? QStringLiteral("selecting the tool %1 failed (%2)")
                           .arg(quoted(cmd.name), codeOf(e))
                     : QString();
}

QString ScriptSession::mouse(const ScriptCommand& cmd) {
    const ai::RealPoint p{cmd.x, cmd.y};
    // The flag, not the value, decides: after `modifiers shift` a plain `down` sends 0x200, while
    // a line whose own modifiers are 0 sends 0.
    const int32_t mods = cmd.hasModifiers ? cmd.modifiers : heldModifiers_;
    ai::Err e = ai::kNoErr;
    switch (cmd.kind) {
    case CommandKind::Move:
        e = host_.trackCursor(p, mods);
        break;
    case CommandKind::Down:
        // Set before the press and cleared after the release, so that whatever the host does in
        // both calls falls inside the gesture. It is cleared even when mouseUp answers an error.
        undo_->setGesture(true);
        e = host_.mouseDown(p, mods);
        break;
    case CommandKind::Drag:
        e = host_.mouseDrag(p, mods);
        break;
    default:
        e = host_.mouseUp(p, mods);
        undo_->setGesture(false);
        break;
    }
    return answered(cmd, e);
}

QString ScriptSession::menu(const ScriptCommand& cmd) {
    Menus& menus = host_.menus();
    // Brings the items up to date first, as the enabled flag read below depends on the present
    // state.
    menus.update();
    const ai::MenuItemHandle item = menus.findItemByText(cmd.name.toStdString());
    const MenuItemRecord* rec = menus.item(item);
    if (rec == nullptr)
        return QStringLiteral("no menu item %1").arg(quoted(cmd.name));
    if (!rec->enabled)
        return QStringLiteral("the menu item %1 is disabled").arg(quoted(cmd.name));
    return answered(cmd, menus.go(item));
}

// Returns the view of the first panel that still has a record and, when info is given, describes
// that panel and its flyout menu there. Returns null and leaves info alone when there is none.
QWidget* ScriptSession::panelView(PanelDumpInfo* info) {
    Panels& panels = host_.panels();
    for (const ai::PanelHandle h : panels.handles()) {
        const PanelRecord* rec = panels.find(h);
        if (rec == nullptr)
            continue;
        if (info != nullptr) {
            info->exists = true;
            info->shown = rec->shown;
            info->width = rec->size.width;
            info->height = rec->size.height;
            info->view = rec->view.get();
            if (const FlyoutMenuRecord* menu = host_.flyoutMenus().find(rec->flyout)) {
                for (const FlyoutItem& item : menu->items)
                    info->flyout.push_back({item.number, item.text, item.enabled, item.separator});
            }
        }
        return rec->view.get();
    }
    return nullptr;
}

QString ScriptSession::flyout(const ScriptCommand& cmd) {
    Panels& panels = host_.panels();
    const auto handles = panels.handles();
    if (handles.empty())
        return QStringLiteral("there is no panel");
    const PanelRecord* rec = panels.find(handles.front());
    const FlyoutMenuRecord* menu = host_.flyoutMenus().find(rec->flyout);
    const auto n = static_cast<uint32_t>(cmd.number);
    // The item is looked up in the menu itself, so that the pointer stays valid after the loop.
    const FlyoutItem* found = nullptr;
    if (menu != nullptr) {
        for (const FlyoutItem& item : menu->items) {
            // Separators never match, even if they carry the number. The loop does not stop at a
            // match, so the last of several items with the same number is taken.
            if (item.number == n && !item.separator)
                found = &item;
        }
    }
    // Also the answer when the panel has no flyout menu at all.
    if (found == nullptr)
        return QStringLiteral("the panel's flyout menu has no item %1").arg(n);
    if (!found->enabled)
        return QStringLiteral("the flyout item %1 (%2) is disabled")
            .arg(n)
            .arg(quoted(QString::fromStdString(found->text)));
    return answered(cmd, panels.chooseFlyoutItem(handles.front(), n));
}

QString ScriptSession::control(const ScriptCommand& cmd) {
    // The panel's view is passed along as a place to search, and may be null when there is no
    // panel.
    QObject* target = findControl(cmd.name, panelView());
    if (target == nullptr)
        return QStringLiteral("no control named %1").arg(quoted(cmd.name));
    switch (cmd.kind) {
    case CommandKind::Set:
        return setControlText(target, cmd.text);
    case CommandKind::Type:
        return typeControlText(target, cmd.text);
    case CommandKind::Choose:
        return chooseControlIndex(target, cmd.number);
    case CommandKind::Click:
        return clickControl(target, cmd.hasPoint, cmd.x, cmd.y,
                            cmd.hasModifiers ? cmd.modifiers : heldModifiers_);
    default:
        return sendFieldCommand(target, cmd.fieldCommand);
    }
}

QString ScriptSession::window(const ScriptCommand& cmd) {
    QWidget* target = findWindow(cmd.name);
    if (target == nullptr)
        return QStringLiteral("no window named %1").arg(quoted(cmd.name));
    if (cmd.kind == CommandKind::Close)
        return closeWindow(target);
    // hasSize says whether the width and height were given; without it they are just zeros.
    return placeWindow(target, cmd.x, cmd.y, cmd.hasSize, cmd.width, cmd.height);
}

QString ScriptSession::layer(const ScriptCommand& cmd) {
    Document& doc = host_.document();
    const std::string title = cmd.name.toStdString();
    // Handled before the lookup below, because a new layer's title need not exist yet. Each step
    // runs only if the one before succeeded, so the first error is the one reported.
    if (cmd.layerOp == LayerOp::New) {
        // As in the layers panel, a new layer goes on top and becomes the current one.
        ai::LayerHandle layer;
        ai::Err e = doc.insertLayer({}, ai::PaintOrder::Above, &layer);
        if (e == ai::kNoErr)
            e = doc.setLayerTitle(layer, title);
        if (e == ai::kNoErr)
            e = doc.setCurrentLayer(layer);
        return e == ai::kNoErr ? QString()
                               : QStringLiteral("making the layer failed (%1)").arg(codeOf(e));
    }
    const ai::LayerHandle layer = doc.findLayer(title);
    if (layer.isNull())
        return QStringLiteral("no layer titled %1").arg(quoted(cmd.name));
    ai::Err e = ai::kNoErr;
    switch (cmd.layerOp) {
    case LayerOp::Lock:
    case LayerOp::Unlock:
        // The comparison gives the flag: Unlock makes it true (editable), Lock false. Hide and
        // Show work the same way below.
        e = doc.setLayerEditable(layer, cmd.layerOp == LayerOp::Unlock);
        break;
    case LayerOp::Hide:
    case LayerOp::Show:
        e = doc.setLayerVisible(layer, cmd.layerOp == LayerOp::Show);
        break;
    // Only Current gets here, since New has returned above.
    default:
        e = doc.setCurrentLayer(layer);
        break;
    }
    return e == ai::kNoErr ? QString()
                           : QStringLiteral("changing the layer %1 failed (%2)")
                                 .arg(quoted(cmd.name), codeOf(e));
}

QString ScriptSession::undoRedo(const ScriptCommand& cmd) {
    if (cmd.kind == CommandKind::Undo)
        return undo_->undo() ? QString() : QStringLiteral("there is nothing to undo");
    return undo_->redo() ? QString() : QStringLiteral("there is nothing to redo");
}

QString ScriptSession::open(const ScriptCommand& cmd) {
    const QString file = path(cmd.name);
    if (!QFileInfo::exists(file))
        return QStringLiteral("no file %1").arg(file);
    if (const QString refusal = fileRefusal(file, FileUse::Read); !refusal.isEmpty())
        return QStringLiteral("Cannot open \"%1\": %2").arg(file, refusal);
    Document& doc = host_.document();
    const IoResult r = openSvg(file, doc);
    // A failed read returns before the view, the history and the host's notice of an opened
    // document are touched.
    if (!r.ok())
        return r.message;
    host_.view().fitPage(doc.pageWidth(), doc.pageHeight());
    undo_->reset();
    host_.documentOpened();
    return {};
}

// The object hit at the point, as the selection tool picks it (the layer's child that holds
// the art hit), moved by the offset.
QString ScriptSession::moveArt(const ScriptCommand& cmd) {
    Document& doc = host_.document();
    ai::HitData hit;
    doc.hitTest({cmd.x, cmd.y}, ai::kAllHitRequest, 2, &hit);
    if (!hit.hit)
        return QStringLiteral("there is no art at %1 %2").arg(cmd.x).arg(cmd.y);
    const ArtHandle object = host_.selection().objectOf(hit.art);
    // The matrix has no scaling or rotation, only the offset, which the command carries in width
    // and height. `moveart 100 200 10 -5` looks for art at (100, 200) and moves it by 10 in x and
    // -5 in y.
    if (!host_.transformObjects({object}, ai::RealMatrix{1, 0, 0, 1, cmd.width, cmd.height}))
        return QStringLiteral("the art at %1 %2 cannot be moved").arg(cmd.x).arg(cmd.y);
    return {};
}

QString ScriptSession::select(const ScriptCommand& cmd) {
    ArtSelection& selection = host_.selection();
    std::vector<ArtHandle> items;
    // With a point, the list starts from what is selected now and the art hit is added, so two
    // selected objects become three. For `select none` the list stays empty, which clears the
    // selection. A miss returns before the selection is changed.
    if (cmd.hasPoint) {
        selection.GetSelectedArt(&items);
        ai::HitData hit;
        host_.document().hitTest({cmd.x, cmd.y}, ai::kAllHitRequest, 2, &hit);
        if (!hit.hit)
            return QStringLiteral("there is no art at %1 %2").arg(cmd.x).arg(cmd.y);
        items.push_back(hit.art);
    }
    const ai::Err e = selection.SetSelectedArt(items);
    return failed(e) ? QStringLiteral("the selection is refused (%1)").arg(codeOf(e)) : QString();
}

QString ScriptSession::exportFile(const ScriptCommand& cmd) {
    const QString file = path(cmd.name);
    makeParent(file);
    ExportOptions options;
    // 144 unless the line gave another value; it matters for PNG files.
    options.dpi = cmd.dpi;
    const IoResult r = exportDocument(host_.document(), file, options);
    return r.ok() ? QString() : r.message;
}

} // namespace rvhost
