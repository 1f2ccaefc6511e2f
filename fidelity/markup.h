// What a saved file lost of the markup that rovavu does not draw: the elements that are neither
// art nor definitions it models (descriptions, metadata, filters, animation, foreign content,
// style sheets) and the attributes of other vocabularies, counted by name in the original and
// in the saved file.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvfid {

// The kinds of such markup the saved file holds fewer of than the original, as "NAME -N"
// separated by spaces, and "#duplicate-id +N" when the saved file has more elements whose id
// an element before them has already (empty when all is well); `error` says why a file could
// not be read.
QString lostMarkup(const QByteArray& original, const QByteArray& saved, QString* error);

} // namespace rvfid
