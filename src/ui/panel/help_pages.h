// The help pages shown beside the controls while the help is shown: thirteen fixed pages, a
// page counter and the previous and next page buttons.
#pragma once

#include <cstdint>
#include <string_view>

namespace zor {

// The page shown, 1 to NbrPages, and the number of pages.
inline int16_t PageAide = 1;
inline int16_t NbrPages = 13;

// The text of a page (lines separated by "\r"); empty outside 1 to 13.
std::string_view helpPageText(int page);

} // namespace zor
