// The host's information values while the tool tracks the cursor: the position and a line that
// says what the next click will do.
#include <string>
#include <vector>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "tool/geometry.h"
#include "tool/tool.h"

namespace zor {
namespace {

// AfficheInfos builds its values in this same order, horizontal, vertical, then text, so a change
// here needs the same change there. The closing kInfoEndOfList has no value of its own.
constexpr int32_t kInfoVars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText, ai::kInfoEndOfList};

// A null panel reference or a failed query counts as hidden, so the option line then offers to
// show the panel.
bool panelShown(ai::Suites& s) {
    bool shown = false;
    return !PanneauRef.isNull() && s.panel->IsShown(PanneauRef, &shown) == ai::kNoErr && shown;
}

// A shape number outside the known ones gives an empty line.
std::string shapeText() {
    switch (settings.NumeroEtiq) {
    case kShapeNone:
        return "No label.";
    case kShapeRectangle:
        if (settings.Radius > 0)
            return "Rectangular label with convex corners.";
        if (settings.Radius < 0)
            return "Rectangular label with concave corners.";
        return "Rectangular label.";
    case kShapeEllipse:
        return "Round or oval label.";
    case kShapeTrapezoid:
        return "Triangular or trapezoid-shaped label.";
    case kShapeCustom:
        return "Customizable label.";
    default:
        return "";
    }
}

} // namespace

ai::Err AfficheInfos(ai::ToolMessage* message, bool option, bool shift) {
    ai::Suites& s = ai::suites();
    // Over an anchor the values show the anchor's own coordinates, not the cursor's, which may be
    // slightly off it.
    const ai::RealPoint position =
        label.SurPoint ? ai::RealPoint(label.SurPointClique) : message->cursor;
    std::string text;
    // With both keys held neither branch applies, and the text is that of a plain move.
    if (option && !shift)
        text = panelShown(s) ? "Hide QOR-Rovavu's panel." : "Show QOR-Rovavu's panel.";
    else if (shift && !option)
        text = "Next shape.";
    else
        text = shapeText();
    const std::vector<ai::ToolInfoValue> values{position.h, position.v, text};
    return s.tool->SetToolInfoVarValues(kInfoVars, values);
}

} // namespace zor
