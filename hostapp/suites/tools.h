// The toolbox: the host's own tools and the plug-ins' tools, their groups and toolsets, the
// current tool, its info values, and the tool messages the host sends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/suites_ui.h"
#include "suites/plugins.h"

namespace rvhost {

constexpr const char* kSelectToolName = "Adobe Select Tool";
constexpr const char* kEyedropperToolName = "Adobe Eyedropper Tool";

struct ToolRecord {
    ai::PluginHandle plugin; // null for the host's own tools
    std::string name;
    ai::ToolData data;
    int32_t options = 0;
    int16_t number = 0;
    int32_t group = 0;   // toolbox group: tools of one group sit together
    int32_t toolset = 0; // toolset: tools sharing one toolbox slot
    std::vector<int32_t> infoVars;
    bool gone = false; // its plug-in failed to start: the number stays taken, the tool is gone
};

class Tools : public ai::ToolSuite {
  public:
    explicit Tools(Plugins& plugins);

    // Tools by number (their registration order).
    const std::vector<ToolRecord>& tools() const { return tools_; }
    const ToolRecord* find(ai::ToolHandle tool) const;
    const ToolRecord* current() const { return find(current_); }
    ai::ToolHandle currentHandle() const { return current_; }

    // Tool events for the current tool. The cursor and the modifiers are kept, so that a
    // modifier change or a redraw request can repeat "AI Track Cursor" at the same place.
    ai::Err sendToolEvent(const char* selector, const ai::RealPoint& cursor, int32_t modifiers);
    // "AI Track Cursor" at the kept cursor, when the current tool tracks the cursor.
    ai::Err retrackCursor();
    const ai::RealPoint& cursor() const { return cursor_; }
    int32_t modifiers() const { return modifiers_; }
    // "AI Edit Options" to the current tool (a double click on its icon).
    ai::Err editOptions();

    // The current tool's info values, by variable.
    const std::map<int32_t, ai::ToolInfoValue>& infoValues() const { return info_; }

    Observers<> toolsChanged;
    Observers<> selectionChanged;
    Observers<> infoChanged;

    ai::Err AddTool(ai::PluginHandle plugin, const char* name, const ai::ToolData& data,
                    int32_t options, ai::ToolHandle* tool) override;
    ai::Err GetToolNumberFromName(const char* name, int16_t* number) override;
    ai::Err GetToolNumberFromHandle(ai::ToolHandle tool, int16_t* number) override;
    ai::Err GetToolHandleFromNumber(int16_t number, ai::ToolHandle* tool) override;
    ai::Err GetSelectedTool(ai::ToolHandle* tool) override;
    ai::Err SetSelectedTool(ai::ToolHandle tool) override;
    ai::Err SetToolInfoVars(ai::ToolHandle tool, const int32_t* infoVars) override;
    ai::Err SetToolInfoVarValues(const int32_t* infoVars,
                                 const std::vector<ai::ToolInfoValue>& values) override;

  private:
    ai::ToolHandle handleOf(int16_t number) const;
    ToolRecord* findMutable(ai::ToolHandle tool);
    void addHostTool(const char* name, const char* title);
    ai::Err sendTo(ai::ToolHandle tool, const char* selector);
    void forgetPlugin(ai::PluginHandle plugin);

    Plugins& plugins_;
    // Tools are never removed while the host runs (a plug-in that fails to start loses its
    // tools by turning them into dead entries), so a number keeps naming the same tool.
    std::vector<ToolRecord> tools_;
    int32_t nextGroup_ = 0;
    int32_t nextToolset_ = 0;
    ai::ToolHandle current_;
    ai::RealPoint cursor_;
    int32_t modifiers_ = 0;
    std::map<int32_t, ai::ToolInfoValue> info_;
};

} // namespace rvhost
