/*
 * Works out the name of an undo step by comparing the document before and after a tool gesture.
 * gestureStart() must run before the gesture changes anything: it records the existing objects and
 * the one under the press. gestureStepName() later looks for objects missing from that record,
 * then falls back to the pressed object and at last to the tool's title.
 */
#include "gui/undo_names.h"

#include <algorithm>

#include "io/art_copy.h"
#include "suites/host.h"

namespace rvhost {

namespace {

// Null for a layer's art group itself and for art whose parent cannot be read.
ArtHandle outermost(const Document& doc, ArtHandle art) {
    ArtHandle up;
    for (;;) {
        if (doc.parent(art, &up) != ai::kNoErr || up.isNull())
            return {};
        ArtHandle above;
        doc.parent(up, &above);
        if (above.isNull())
            return art;
        art = up;
    }
}

QString nameOf(const Document& doc, ArtHandle art) {
    std::string name;
    if (!doc.validArt(art) || doc.artName(art, &name) != ai::kNoErr)
        return {};
    return stepNameOfObject(name);
}

} // namespace

QString stepNameOfObject(const std::string& objectName) {
    // Cuts at the first space followed by a parenthesis. A name that starts that way gives an
    // empty result, and the caller moves on to its next candidate.
    return QString::fromStdString(objectName).section(QStringLiteral(" ("), 0, 0).trimmed();
}

GestureStart gestureStart(const Document& doc, const ai::RealPoint& pressedAt, double tolerance) {
    GestureStart start;
    start.objects = allObjects(doc, false);
    ai::HitData hit;
    if (doc.hitTest(pressedAt, ai::kAllHitRequest, tolerance, &hit) == ai::kNoErr && hit.hit)
        start.pressed = outermost(doc, hit.art);
    return start;
}

QString gestureStepName(Host& host, const GestureStart& start) {
    const ToolRecord* tool = host.tools().current();
    if (tool == nullptr)
        return {};
    if (tool->plugin.isNull())
        return tool->name == kSelectToolName ? QObject::tr("Move") : QObject::tr("Eyedropper");
    const Document& doc = host.document();
    // The topmost object the gesture made names the step; else the one it began on.
    std::vector<ArtHandle> now = allObjects(doc, false);
    // allObjects() lists bottom-most first, so walking backwards meets the topmost new object
    // first. New objects without a usable name are passed over.
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (std::find(start.objects.begin(), start.objects.end(), *it) != start.objects.end())
            continue;
        if (const QString name = nameOf(doc, *it); !name.isEmpty())
            return name;
    }
    if (const QString name = nameOf(doc, start.pressed); !name.isEmpty())
        return name;
    QString title =
        QString::fromStdString(tool->data.title.empty() ? tool->name : tool->data.title);
    // " Tool" is five characters: "Line Tool" becomes "Line".
    if (title.endsWith(QLatin1String(" Tool")))
        title.chop(5);
    return title;
}

} // namespace rvhost
