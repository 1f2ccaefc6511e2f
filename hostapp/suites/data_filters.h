// Reading a plug-in's own resources. They are Qt resources of the plug-in's module: type T
// (four characters), number N and name S is the file ":/<plug-in name>/<T>/<S>", or
// ":/<plug-in name>/<T>/<N>" when S is empty.
#pragma once

#include <memory>

#include <QFile>
#include <QString>

#include "host/suites_ui.h"
#include "suites/plugins.h"

namespace rvhost {

// The resource path of a plug-in's resource; empty when the type is not four printable
// characters.
QString resourcePath(const std::string& pluginName, int32_t type, int32_t number, const char* name);

class DataFilters : public ai::DataFilterSuite {
  public:
    explicit DataFilters(Plugins& plugins);

    ai::Err NewResourceDataFilter(ai::PluginHandle plugin, int32_t type, int32_t number,
                                  const char* name, ai::DataFilterHandle* filter) override;
    ai::Err ReadDataFilter(ai::DataFilterHandle filter, char* buffer, size_t* count) override;
    ai::Err UnlinkDataFilter(ai::DataFilterHandle filter) override;

  private:
    Plugins& plugins_;
    HandleTable<ai::DataFilterTag, QFile> table_;
};

} // namespace rvhost
