// A canonical text of everything a document holds, so that two documents compare with one
// EXPECT_EQ and a failure shows the difference.
#pragma once

#include <string>

#include "document/document.h"

std::string dumpDocument(const rvhost::Document& doc);
