// A small illustration with every kind of art and style, for the screenshot.
#pragma once

#include "document/document.h"

namespace rvtest {

void drawSampleArt(rvhost::Document& doc);

} // namespace rvtest
