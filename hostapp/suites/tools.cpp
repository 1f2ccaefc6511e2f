/*
 * Keeps the tools in a list that only grows, where a tool's number is its index and its handle is
 * that number with generation 1. The host's two tools go in first, so number 0 is there as the
 * fallback selection. Lookups by handle go through find, which treats a record marked gone like an
 * unknown handle. Messages to a plug-in's tool leave through sendTo, which adds the cursor and
 * modifiers kept by the last tool event. Observers are told after the state they follow has been
 * written.
 */
#include "suites/tools.h"

#include <limits>
#include <utility>

namespace rvhost {

Tools::Tools(Plugins& plugins) : plugins_(plugins) {
    addHostTool(kSelectToolName, "Selection");
    addHostTool(kEyedropperToolName, "Eyedropper");
    // Number 0 is the tool added first, so the order of the two calls above decides the starting
    // tool and the one forgetPlugin falls back to.
    current_ = handleOf(0);
    plugins_.removed.add([this](ai::PluginHandle plugin) { forgetPlugin(plugin); });
}

// The record's plug-in stays null, which makes sendTo skip the host's tools. The number is the
// list size before the record goes in: 0 for the first tool, 1 for the second.
void Tools::addHostTool(const char* name, const char* title) {
    ToolRecord rec;
    rec.name = name;
    rec.data.title = title;
    rec.data.tooltip = title;
    rec.number = static_cast<int16_t>(tools_.size());
    rec.group = nextGroup_++;
    rec.toolset = nextToolset_++;
    tools_.push_back(std::move(rec));
}

// Does not check the number. A negative one turns into a huge index (-1 becomes 4294967295), which
// find rejects as out of range.
ai::ToolHandle Tools::handleOf(int16_t number) const {
    return ai::ToolHandle{static_cast<uint32_t>(number), 1};
}

// The pointer leads into tools_, so it must not be kept past a later AddTool, which may move the
// records.
const ToolRecord* Tools::find(ai::ToolHandle tool) const {
    if (tool.generation != 1 || tool.index >= tools_.size() || tools_[tool.index].gone)
        return nullptr;
    return &tools_[tool.index];
}

ToolRecord* Tools::findMutable(ai::ToolHandle tool) {
    return const_cast<ToolRecord*>(std::as_const(*this).find(tool));
}

void Tools::forgetPlugin(ai::PluginHandle plugin) {
    for (ToolRecord& rec : tools_) {
        if (rec.plugin == plugin)
            rec.gone = true;
    }
    // When the current tool was the plug-in's, current_ is set directly instead of through
    // SetSelectedTool, so no deselect message goes to that plug-in.
    if (find(current_) == nullptr) {
        current_ = handleOf(0);
        selectionChanged.notify();
    }
    toolsChanged.notify();
}

// All checks come before the first write, so a refused call leaves the list and both counters as
// they were.
ai::Err Tools::AddTool(ai::PluginHandle plugin, const char* name, const ai::ToolData& data,
                       int32_t options, ai::ToolHandle* tool) {
    return guarded([&] {
        if (plugins_.find(plugin) == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr || *name == '\0' || tool == nullptr)
            return ai::kBadParameterErr;
        // The lookup skips dead records, so the name of a gone tool can be taken again while a
        // live tool's name cannot.
        int16_t existing = 0;
        if (GetToolNumberFromName(name, &existing) == ai::kNoErr)
            return ai::kBadParameterErr;
        // The new number is the current size and has to fit an int16_t: the last tool accepted
        // gets number 32766.
        if (tools_.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            return ai::kBadParameterErr;
        const ToolRecord* group = nullptr;
        const ToolRecord* toolset = nullptr;
        if (data.sameGroupAs != ai::kNoTool &&
            (group = find(handleOf(data.sameGroupAs))) == nullptr)
            return ai::kBadParameterErr;
        if (data.sameToolsetAs != ai::kNoTool &&
            (toolset = find(handleOf(data.sameToolsetAs))) == nullptr)
            return ai::kBadParameterErr;
        ToolRecord rec;
        rec.plugin = plugin;
        rec.name = name;
        rec.data = data;
        rec.options = options;
        rec.number = static_cast<int16_t>(tools_.size());
        // Joining copies the other tool's group and leaves the counter alone. With the host's
        // tools in groups 0 and 1, a first plug-in tool naming no partner gets group 2, and one
        // naming tool 0 gets group 0. The toolset is chosen separately in the same way. Both
        // pointers must be read before push_back, which may move the records they lead to.
        rec.group = group != nullptr ? group->group : nextGroup_++;
        rec.toolset = toolset != nullptr ? toolset->toolset : nextToolset_++;
        tools_.push_back(std::move(rec));
        *tool = handleOf(tools_.back().number);
        toolsChanged.notify();
        return ai::kNoErr;
    });
}

ai::Err Tools::GetToolNumberFromName(const char* name, int16_t* number) {
    if (name == nullptr || number == nullptr)
        return ai::kBadParameterErr;
    for (const ToolRecord& rec : tools_) {
        if (!rec.gone && rec.name == name) {
            *number = rec.number;
            return ai::kNoErr;
        }
    }
    return ai::kNotFoundErr;
}

ai::Err Tools::GetToolNumberFromHandle(ai::ToolHandle tool, int16_t* number) {
    const ToolRecord* rec = find(tool);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (number == nullptr)
        return ai::kBadParameterErr;
    *number = rec->number;
    return ai::kNoErr;
}

ai::Err Tools::GetToolHandleFromNumber(int16_t number, ai::ToolHandle* tool) {
    if (tool == nullptr)
        return ai::kBadParameterErr;
    if (number < 0 || find(handleOf(number)) == nullptr)
        return ai::kNotFoundErr;
    *tool = handleOf(number);
    return ai::kNoErr;
}

ai::Err Tools::GetSelectedTool(ai::ToolHandle* tool) {
    if (tool == nullptr)
        return ai::kBadParameterErr;
    *tool = current_;
    return ai::kNoErr;
}

// A host tool, a dead record or a plug-in that is not live has nobody to receive the message, and
// that counts as success.
ai::Err Tools::sendTo(ai::ToolHandle tool, const char* selector) {
    const ToolRecord* rec = find(tool);
    if (rec == nullptr || rec->plugin.isNull() || !plugins_.live(rec->plugin))
        return ai::kNoErr;
    ai::ToolMessage message;
    message.tool = tool;
    message.cursor = cursor_;
    message.modifiers = modifiers_;
    return plugins_.send(rec->plugin, ai::kCallerAITool, selector, message);
}

// Choosing the current tool again sends a reselect message and leaves the info values and
// observers alone.
ai::Err Tools::SetSelectedTool(ai::ToolHandle tool) {
    return guarded([&] {
        if (find(tool) == nullptr)
            return ai::kBadHandleErr;
        if (tool == current_)
            return sendTo(tool, ai::kSelectorAIReselectTool);
        const ai::ToolHandle old = current_;
        // The old tool is told while current_ still names it, and the new one after current_ has
        // changed, so GetSelectedTool agrees with the message being handled. The info values are
        // cleared before the select message, so values the new tool sets while handling it are
        // kept.
        const ai::Err deselected = sendTo(old, ai::kSelectorAIDeselectTool);
        current_ = tool;
        info_.clear();
        selectionChanged.notify();
        infoChanged.notify();
        const ai::Err selected = sendTo(tool, ai::kSelectorAISelectTool);
        // A failed deselect does not stop the switch. Its code is returned in preference to the
        // select's.
        return deselected != ai::kNoErr ? deselected : selected;
    });
}

ai::Err Tools::sendToolEvent(const char* selector, const ai::RealPoint& cursor, int32_t modifiers) {
    // Kept before any check, so retrackCursor repeats the latest position even when this event is
    // not sent.
    cursor_ = cursor;
    modifiers_ = modifiers;
    const ToolRecord* rec = current();
    if (rec == nullptr)
        return ai::kNoErr;
    const bool tracking = std::string_view(selector) == ai::kSelectorAITrackToolCursor;
    if (tracking && (rec->options & ai::kToolWantsToTrackCursorOption) == 0)
        return ai::kNoErr;
    return sendTo(current_, selector);
}

ai::Err Tools::retrackCursor() {
    return sendToolEvent(ai::kSelectorAITrackToolCursor, cursor_, modifiers_);
}

ai::Err Tools::editOptions() {
    return sendTo(current_, ai::kSelectorAIEditToolOptions);
}

ai::Err Tools::SetToolInfoVars(ai::ToolHandle tool, const int32_t* infoVars) {
    return guarded([&] {
        ToolRecord* rec = findMutable(tool);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (infoVars == nullptr)
            return ai::kBadParameterErr;
        std::vector<int32_t> vars;
        for (const int32_t* v = infoVars; *v != ai::kInfoEndOfList; ++v) {
            // Up to 64 variables are accepted. The record's old list is replaced after the end
            // marker is found, so a refused call leaves it unchanged.
            if (vars.size() >= 64)
                return ai::kBadParameterErr; // no end marker in sight
            vars.push_back(*v);
        }
        rec->infoVars = std::move(vars);
        return ai::kNoErr;
    });
}

ai::Err Tools::SetToolInfoVarValues(const int32_t* infoVars,
                                    const std::vector<ai::ToolInfoValue>& values) {
    return guarded([&] {
        if (infoVars == nullptr)
            return ai::kBadParameterErr;
        std::vector<int32_t> vars;
        // Copying stops once there is one variable more than there are values, which is enough for
        // the size check to refuse the call: with 2 values it stops at 3 variables.
        for (const int32_t* v = infoVars; *v != ai::kInfoEndOfList && vars.size() <= values.size();
             ++v)
            vars.push_back(*v);
        if (vars.size() != values.size())
            return ai::kBadParameterErr;
        // Values are merged into info_: variables not named keep theirs, and for one named twice
        // the last value wins.
        for (size_t i = 0; i < vars.size(); ++i)
            info_[vars[i]] = values[i];
        infoChanged.notify();
        return ai::kNoErr;
    });
}

} // namespace rvhost
