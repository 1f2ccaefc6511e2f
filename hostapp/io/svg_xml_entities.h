// The entities a document declares in its own DOCTYPE, replaced in the text before the element
// tree is read. Only internal entities are expanded; external ones (SYSTEM, PUBLIC) read as
// nothing, so reading never touches another file.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvhost::svg {

struct XmlLimits;

// Empty when the text may be read as it is now: `data` then holds the text with every declared
// entity replaced (unchanged when it refers to none). Else why not, with the line: too many
// declarations, an entity that expands past the limit (the "billion laughs"), one that refers to
// itself, or one never declared; also an XML declaration that is not at the start.
QString expandEntities(QByteArray& data, const XmlLimits& limits);

} // namespace rvhost::svg
