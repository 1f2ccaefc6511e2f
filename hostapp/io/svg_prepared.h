// The path data of a file's paths, read on every core before the walk that makes the art; the
// walk then takes each path's data in its own order.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "svg_path_data.h"
#include "svg_xml.h"

namespace rvhost::svg {

class PreparedPaths {
  public:
    PreparedPaths() = default;
    // Reads the d attribute of every <path> under root.
    explicit PreparedPaths(const XmlNode& root);

    // The data of the path's d attribute: the one read before, the first time it is asked for;
    // read now after that (a path that <use> draws again) or when it was not read before.
    PathData take(const XmlNode& path, std::string_view d);

  private:
    struct Entry {
        const XmlNode* node;
        PathData data;
        bool taken = false;
    };
    std::vector<Entry> entries_; // by node address
};

} // namespace rvhost::svg
