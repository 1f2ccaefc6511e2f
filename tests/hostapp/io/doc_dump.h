// A canonical text of everything a document holds, so that two documents compare with one
// EXPECT_EQ and a failure shows the difference.
#pragma once

#include <QByteArray>
#include <string>

#include "document/document.h"

std::string dumpDocument(const rvhost::Document& doc);

// The document as our own SVG, written into memory; empty when it cannot be written.
QByteArray svgOf(const rvhost::Document& doc);
