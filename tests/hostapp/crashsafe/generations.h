// What the crash-safety test writes, generation after generation: a large document and a
// preference store, each telling its generation everywhere in it, so that a file mixing two
// generations or cut short is told apart from a whole one.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

#include "document/document.h"

namespace crashsafe {

// A document of many paths whose layer title and coordinates depend on the generation.
void buildDocument(rvhost::Document& document, int generation);
// The document's file as the writer saves it.
QByteArray documentBytes(int generation);
// The generation a saved document names in its layer title, or -1.
int documentGeneration(const QByteArray& file);

inline constexpr const char* kSection = "crashsafe";
inline constexpr const char* kKey = "payload";
// The preference value of a generation: its number, then a long text made from it.
std::string preferencePayload(int generation);
// The generation a payload starts with, or -1.
int payloadGeneration(const std::string& payload);

} // namespace crashsafe
