// Copying a whole document into another one (the reader fills a fresh document and copies it into
// the caller's only when the file was read without error).
#pragma once

#include "document/document.h"

namespace rvhost {

// Replaces everything of `to` (page, layers, art, names, tags, styles, texts, the current layer)
// by a copy of `from`. Handles of `to` given out before become invalid.
void copyDocument(const Document& from, Document& to);

} // namespace rvhost
