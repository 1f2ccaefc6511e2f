// The table of art kinds the document makes.

#include "document/art_body.h"
#include "document/kind_table.h"
#include "document/kinds/group_body.h"
#include "document/kinds/image_body.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"

namespace rvhost {

namespace {

// One instantiation per kind gives each class a plain function matching ArtBodyFactory, so the
// table stores bare pointers.
template <class Body> std::unique_ptr<ArtBody> make() {
    return std::make_unique<Body>();
}

// The table is built on the first call, so registerArtKind works even during static initialisation
// and finds the built-in kinds already present.
KindTable<ArtBodyFactory>& kinds() {
    static KindTable<ArtBodyFactory> table{
        {ai::ArtType::Group, &make<GroupBody>},
        {ai::ArtType::Path, &make<PathBody>},
        {ai::ArtType::Text, &make<TextBody>},
        {ai::ArtType::Image, &make<ImageBody>},
    };
    return table;
}

} // namespace

std::unique_ptr<ArtBody> makeArtBody(ai::ArtType type) {
    // An unlisted type yields a null body, which newArt reports as kBadParameterErr.
    const ArtBodyFactory* make = kinds().find(type);
    return make != nullptr ? (*make)() : nullptr;
}

void registerArtKind(ai::ArtType type, ArtBodyFactory make) {
    kinds().set(type, make);
}

} // namespace rvhost
