// The selection as the plug-ins see it: the main window's selection when there is a window
// (it installs the two hooks), a list of its own when the host runs headless.
#pragma once

#include <functional>
#include <vector>

#include "document/document.h"
#include "host/suites_app.h"
#include "suites/document_view.h"

namespace rvhost {

class ArtSelection : public ai::SelectionSuite {
  public:
    ArtSelection(Document& doc, DocumentView& view) : doc_(doc), view_(view) {}

    // The window's selection; without them the suite keeps its own list.
    std::function<std::vector<ai::ArtHandle>()> read;
    std::function<void(const std::vector<ai::ArtHandle>&)> write;

    // The outermost art holding art below its layer's art group; null for a layer's art group.
    ai::ArtHandle objectOf(ai::ArtHandle art) const;

    ai::Err GetSelectedArt(std::vector<ai::ArtHandle>* art) override;
    ai::Err SetSelectedArt(const std::vector<ai::ArtHandle>& art) override;
    ai::Err ShowArt(ai::ArtHandle art) override;

  private:
    Document& doc_;
    DocumentView& view_;
    std::vector<ai::ArtHandle> own_;
};

} // namespace rvhost
