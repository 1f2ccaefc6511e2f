/*
 * Runs scripts against a host living in the test's own process and gives back its state for
 * checking. SetUp starts the host with the plug-in and a preference file in the test's folder. run
 * parses the whole script, then a runner passes each command to a session, except a `set` whose
 * name ends in *, which goes to typeEverywhere. dump returns the state as JSON, which badNumbers
 * searches for values that are not finite. The names of the fields typed into gather in `typed`.
 */
#include "robust_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>

#include <cmath>

#include "construction/panel_fields.h"
#include "script/controls.h"
#include "script/script_parser.h"
#include "script/script_runner.h"
#include "script/script_session.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"

namespace robust {

namespace {

bool isNumberField(QWidget* w) {
    // allWidgets lists an editable combo and its inner line edit separately; counting only the
    // combo avoids typing into it twice.
    if (qobject_cast<QLineEdit*>(w) != nullptr)
        return qobject_cast<QComboBox*>(w->parentWidget()) == nullptr; // a combo's own editor
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo != nullptr && combo->isEditable();
}

// Types `text` into every usable field named PREFIX…; the first failure is the reason.
QString typeEverywhere(const QString& prefix, const QString& text, QStringList* typed) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->objectName().startsWith(prefix) || !isNumberField(w))
            continue;
        // Visible relative to its window: a field hidden inside the window is skipped, but a
        // window that is not shown does not rule its fields out.
        if (!w->isEnabled() || !w->isVisibleTo(w->window()))
            continue;
        const QString why = rvhost::setControlText(w, text);
        if (!why.isEmpty())
            return w->objectName() + QStringLiteral(": ") + why;
        typed->append(w->objectName());
    }
    // Also the result when no field matched, so a caller must look at `typed` to know that
    // something was reached.
    return QString();
}

// Keys whose null in the dump is not a number: no bounds, no stroke, no focus, no panel.
bool nullMeansNothing(const QString& pointer) {
    static const QStringList keys{"bounds", "stroke", "fill", "focus", "panel"};
    // The last part of the pointer decides: "/layers/0/bounds" gives "bounds". A null array
    // element ends in its index and is therefore reported.
    const QString last = pointer.section(QLatin1Char('/'), -1);
    return keys.contains(last);
}

} // namespace

void RobustTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    zor::resetSettings();
    host = std::make_unique<rvhost::Host>(
        rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
    host->services().clock().makeManual(800000000);
    host->addPlugin("Zororadava", PluginMain);
    host->start();
}

void RobustTest::TearDown() {
    // The host goes first, while the fields and settings still exist.
    host.reset();
    zor::destroyStandInFields();
    zor::resetSettings();
}

RobustTest::Result RobustTest::run(const QString& script) {
    rvhost::ParsedScript parsed = rvhost::parseScript(script);
    // A parse error ends the run before any command executes: with a bad third line, the first two
    // do not run either.
    if (parsed.error)
        return {2,
                QStringLiteral("t.rvs:%1: %2").arg(parsed.error->line).arg(parsed.error->reason)};
    rvhost::ScriptSession session(*host, QDir(dir.path()));
    auto execute = [&session, this](const rvhost::ScriptCommand& c) {
        // "PAN*" becomes the prefix "PAN". An empty string means success.
        if (c.kind == rvhost::CommandKind::Set && c.name.endsWith(QLatin1Char('*')))
            return typeEverywhere(c.name.chopped(1), c.text, &typed);
        return session.execute(c);
    };
    rvhost::ScriptRunner runner(QStringLiteral("t.rvs"), std::move(parsed.commands), execute);
    runner.start();
    // The session and the runner are locals used from inside the event loop; the exit code is read
    // once the loop has ended.
    QCoreApplication::exec();
    return {runner.exitCode(), runner.failure()};
}

QJsonObject RobustTest::dump() {
    rvhost::ScriptSession session(*host, QDir(dir.path()));
    return session.dump();
}

QStringList badNumbers(const QJsonValue& value, const QString& pointer) {
    QStringList bad;
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        bad << pointer;
    // JSON has no notation for NaN or infinity, so an unexpected null is taken for such a number.
    if (value.isNull() && !nullMeansNothing(pointer))
        bad << pointer + QStringLiteral(" (null)");
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            bad << badNumbers(a.at(i), pointer + QLatin1Char('/') + QString::number(i));
    }
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            bad << badNumbers(it.value(), pointer + QLatin1Char('/') + it.key());
    }
    return bad;
}

} // namespace robust
