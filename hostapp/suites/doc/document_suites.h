// The suites of the host application interface that work on the document: art, paths, path
// styles, layers, tags, Unicode strings, text frames, text ranges, fonts, real math, Bézier
// curves, art transformation and hit testing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rvhost {

class Document;

class DocumentSuites {
  public:
    explicit DocumentSuites(Document& doc);
    ~DocumentSuites();
    DocumentSuites(const DocumentSuites&) = delete;
    DocumentSuites& operator=(const DocumentSuites&) = delete;

    // One entry per suite; suite points to the suite's abstract class (ai::ArtSuite*, ...).
    struct Entry {
        const char* name;
        int32_t version;
        void* suite;
    };
    std::vector<Entry> entries();

    struct Impl;

  private:
    std::unique_ptr<Impl> d_;
};

} // namespace rvhost
