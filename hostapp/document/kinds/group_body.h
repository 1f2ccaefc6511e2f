// A group: art that holds other art (a layer's art group is one too). Its bounds are its
// children's; it has no index entries or hit test of its own.
#pragma once

#include "document/art_body.h"

namespace rvhost {

class GroupBody : public ArtBody {
  public:
    ai::ArtType type() const override { return ai::ArtType::Group; }
    std::unique_ptr<ArtBody> clone() const override { return std::make_unique<GroupBody>(*this); }
    bool container() const override { return true; }
};

} // namespace rvhost
