// The document's slots, layers, page, observers and undo snapshots.
#include <algorithm>

#include "document/document_impl.h"
#include "document/kinds/group_body.h"
#include "host/mac_roman.h"

namespace rvhost {

namespace {

// Colours given to new layers in turn (8-bit components).
constexpr uint8_t kLayerColours[][3] = {
    {79, 128, 255}, {255, 79, 79},  {79, 255, 79},   {79, 79, 255}, {255, 255, 79},
    {255, 79, 255}, {79, 255, 255}, {128, 128, 128}, {0, 0, 0},     {255, 128, 0},
};

// Multiplying by 257 stretches 8 bits to the full 16-bit range: 255 becomes 65535 and 79 becomes
// 20303. The table has ten colours, so n = 10 starts again at the first.
ai::RGBColour16 nthLayerColour(uint32_t n) {
    const uint8_t* c = kLayerColours[n % std::size(kLayerColours)];
    return {uint16_t(c[0] * 257), uint16_t(c[1] * 257), uint16_t(c[2] * 257)};
}

ai::PathStyle defaultPathStyle() {
    ai::PathStyle s;
    s.fillPaint = true;
    s.fill = {ai::ColourKind::Gray, {0, 0, 0, 0}}; // white
    s.strokePaint = true;
    s.stroke = {ai::ColourKind::Gray, {1, 0, 0, 0}}; // black
    s.width = 1;
    return s;
}

} // namespace

// The loop ends because decodeUtf8 moves pos past each character it reads.
std::u32string toCodePoints(const std::string& utf8) {
    std::u32string out;
    size_t pos = 0;
    while (pos < utf8.size())
        out.push_back(ai::decodeUtf8(utf8, pos));
    return out;
}

std::string fromCodePoints(const std::u32string& text) {
    std::string out;
    for (char32_t c : text)
        ai::appendUtf8(out, c);
    return out;
}

// The current style lives beside the state and not in it, so clear() leaves it as it is.
Document::Impl::Impl() : currentStyle(defaultPathStyle()) {}

// Copy on write: a chunk that something else still holds, such as a snapshot, is cloned before the
// caller may change it. Go through here for every write to a node. A reference obtained earlier
// from node() may still point into the old chunk after this call.
Node& Document::Impl::mut(uint32_t slot) {
    std::shared_ptr<Chunk>& chunk = s.chunks[slot >> kChunkBits];
    if (chunk.use_count() > 1)
        chunk = std::make_shared<Chunk>(*chunk);
    return chunk->nodes[slot & (kChunkSize - 1)];
}

// Reuses the most recently freed slot before growing the slot range.
uint32_t Document::Impl::allocSlot() {
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = s.slotCount++;
        // A slot number that falls just past the last chunk needs a new chunk before mut can reach
        // it.
        if ((slot >> kChunkBits) >= s.chunks.size())
            s.chunks.push_back(std::make_shared<Chunk>());
    }
    Node& n = mut(slot);
    n = Node();
    // The new generation keeps handles to the slot's former art from matching the art that now
    // takes its place.
    n.generation = newGeneration();
    return slot;
}

// Clears just this node. Index entries have to go first, since unindexLeaf needs the body and
// bounds that are wiped here.
void Document::Impl::freeSlot(uint32_t slot) {
    Node& n = mut(slot);
    n = Node(); // generation 0: every handle to it is now stale
    s.freeSlots.push_back(slot);
}

// Generation 0 is turned away before the comparison, because freed slots hold 0 and a null handle
// would otherwise match them. The index is checked before node() is asked for it.
uint32_t Document::Impl::resolve(ArtHandle art) const {
    if (art.generation == 0 || art.index >= s.slotCount)
        return kNone;
    return node(art.index).generation == art.generation ? art.index : kNone;
}

ArtHandle Document::Impl::handleOf(uint32_t slot) const {
    if (slot == kNone)
        return {};
    return {slot, node(slot).generation};
}

// Works as resolve does, with layer slots. A layer slot is a fixed place in s.layers and says
// nothing about stacking, which s.order alone keeps.
uint32_t Document::Impl::resolveLayer(LayerHandle layer) const {
    if (layer.generation == 0 || layer.index >= s.layers.size())
        return kNone;
    return s.layers[layer.index].generation == layer.generation ? layer.index : kNone;
}

LayerHandle Document::Impl::layerHandleOf(uint32_t layerSlot) const {
    if (layerSlot == kNone)
        return {};
    return {layerSlot, s.layers[layerSlot].generation};
}

// Runs over the live list, so an observer must not add or remove observers from inside its
// callback.
void Document::Impl::notifyArea(const ai::RealRect& r) {
    for (DocumentObserver* o : observers)
        o->artChanged(r);
}

void Document::Impl::notifyLayers() {
    for (DocumentObserver* o : observers)
        o->layersChanged();
}

void Document::Impl::notifyReset() {
    for (DocumentObserver* o : observers)
        o->documentReset();
}

// Clearing at once gives a new document its first layer, so there is a current layer from the
// start.
Document::Document() : d_(std::make_unique<Impl>()) {
    clear();
}

Document::~Document() = default;

// The index is emptied together with the state, since its entries name slots of the old art.
// Observers hear layersChanged from insertLayer first and documentReset last.
void Document::clear() {
    d_->s = State();
    d_->index.clear();
    LayerHandle first;
    insertLayer({}, ai::PaintOrder::Above, &first);
    d_->s.current = first.index;
    d_->changed();
    d_->notifyReset();
}

double Document::pageWidth() const {
    return d_->s.pageWidth;
}
double Document::pageHeight() const {
    return d_->s.pageHeight;
}

ai::Err Document::setPageSize(double width, double height) {
    // Written as a negated comparison so that NaN is refused too; the upper limit also keeps out
    // infinity, while exactly 1e7 is accepted.
    if (!(width > 0) || !(height > 0) || width > 1e7 || height > 1e7)
        return ai::kBadParameterErr;
    d_->s.pageWidth = width;
    d_->s.pageHeight = height;
    d_->changed();
    d_->notifyReset();
    return ai::kNoErr;
}

// ---- Layers ----

int32_t Document::layerCount() const {
    return static_cast<int32_t>(d_->s.order.size());
}

size_t Document::artCount() const {
    // Freed slots stay within slotCount until they are reused: 12 slots with 3 of them free hold 9
    // pieces of art.
    return d_->s.slotCount - d_->s.freeSlots.size();
}

LayerHandle Document::layerAt(int32_t index) const {
    if (index < 0 || index >= layerCount())
        return {};
    return d_->layerHandleOf(d_->s.order[static_cast<size_t>(index)]);
}

int32_t Document::layerIndex(LayerHandle layer) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return -1;
    // A live layer is always found, because insertLayer and deleteLayer change s.layers and
    // s.order together.
    auto it = std::find(d_->s.order.begin(), d_->s.order.end(), slot);
    return static_cast<int32_t>(it - d_->s.order.begin());
}

bool Document::validLayer(LayerHandle layer) const {
    return d_->resolveLayer(layer) != kNone;
}

LayerHandle Document::currentLayer() const {
    return d_->layerHandleOf(d_->s.current);
}

ai::Err Document::setCurrentLayer(LayerHandle layer) {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    // Choosing the current layer is no change of the document itself.
    if (slot != d_->s.current) {
        d_->s.current = slot;
        d_->notifyLayers();
    }
    return ai::kNoErr;
}

// Takes a layer slot, gives it a new group as the root of its art, and enters it in the stacking
// order. On failure the handle stays null and the document is unchanged.
ai::Err Document::insertLayer(LayerHandle relative, ai::PaintOrder order, LayerHandle* layer) {
    if (layer == nullptr)
        return ai::kBadParameterErr;
    *layer = {};
    if (order != ai::PaintOrder::Above && order != ai::PaintOrder::Below)
        return ai::kBadParameterErr;
    size_t at;
    if (relative.isNull()) {
        at = order == ai::PaintOrder::Above ? 0 : d_->s.order.size();
    } else {
        int32_t i = layerIndex(relative);
        if (i < 0)
            return ai::kBadHandleErr;
        // The order runs from the top down, so Above takes the relative's own index and pushes it
        // down, while Below takes the next one: for a relative at 2 these are 2 and 3.
        at = static_cast<size_t>(order == ai::PaintOrder::Above ? i : i + 1);
    }
    State& s = d_->s;
    uint32_t layerSlot = static_cast<uint32_t>(s.layers.size());
    // Generation 0 marks a slot left by a deleted layer; the first such slot is reused before the
    // list grows.
    for (uint32_t i = 0; i < s.layers.size(); ++i)
        if (s.layers[i].generation == 0) {
            layerSlot = i;
            break;
        }
    if (layerSlot == s.layers.size())
        s.layers.emplace_back();
    // This reference is taken after emplace_back, which may move the list. The calls that follow
    // leave s.layers at its size, so it stays valid.
    LayerData& data = s.layers[layerSlot];
    data = LayerData();
    data.generation = d_->newGeneration();
    // The counter does not go down when layers are deleted: after three layers are made and one is
    // deleted, the next is "Layer 4" with the colour at index 3.
    data.title = "Layer " + std::to_string(++s.layersMade);
    data.colour = nthLayerColour(s.layersMade - 1);
    uint32_t group = d_->allocSlot();
    Node& g = d_->mut(group);
    g.body = std::make_shared<GroupBody>();
    g.layer = layerSlot;
    data.group = group;
    s.order.insert(s.order.begin() + static_cast<std::ptrdiff_t>(at), layerSlot);
    if (s.current == kNone)
        s.current = layerSlot;
    *layer = d_->layerHandleOf(layerSlot);
    d_->changed();
    d_->notifyLayers();
    return ai::kNoErr;
}

// The steps depend on their order: the painted area and the index entries are worked out from the
// art, so both come before it is disposed of. Observers are told last, when the document is whole
// again.
ai::Err Document::deleteLayer(LayerHandle layer) {
    int32_t index = layerIndex(layer);
    if (index < 0)
        return ai::kBadHandleErr;
    if (layerCount() == 1)
        return ai::kBadParameterErr;
    State& s = d_->s;
    uint32_t slot = layer.index;
    ai::RealRect area;
    bool hasArea = d_->paintArea(s.layers[slot].group, &area);
    d_->unindexSubtree(s.layers[slot].group);
    d_->disposeSubtree(s.layers[slot].group);
    s.layers[slot] = LayerData();
    s.order.erase(s.order.begin() + index);
    // After the erase, the same index names the layer that was just beneath. If the bottom one of
    // three goes, index 2 is cut to 1, the new bottom layer.
    if (s.current == slot)
        s.current = s.order[std::min<size_t>(static_cast<size_t>(index), s.order.size() - 1)];
    d_->changed();
    if (hasArea)
        d_->notifyArea(area);
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::moveLayer(LayerHandle layer, int32_t index) {
    int32_t from = layerIndex(layer);
    if (from < 0)
        return ai::kBadHandleErr;
    if (index < 0 || index >= layerCount())
        return ai::kBadParameterErr;
    State& s = d_->s;
    // The index counts places after the layer has been taken out: moving A to 2 in A, B, C, D
    // gives B, C, A, D. The last index then means the end of the shortened list.
    s.order.erase(s.order.begin() + from);
    s.order.insert(s.order.begin() + index, layer.index);
    ai::RealRect area;
    d_->changed();
    // The art keeps its place on the page and only the stacking changes, so one area covers both
    // before and after.
    if (d_->paintArea(s.layers[layer.index].group, &area))
        d_->notifyArea(area);
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::layerTitle(LayerHandle layer, std::string* title) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    if (title == nullptr)
        return ai::kBadParameterErr;
    *title = d_->s.layers[slot].title;
    return ai::kNoErr;
}

// Titles need not be unique. The change touches no art, so no area is reported.
ai::Err Document::setLayerTitle(LayerHandle layer, const std::string& title) {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    d_->s.layers[slot].title = title;
    d_->changed();
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::layerEditable(LayerHandle layer, bool* editable) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    if (editable == nullptr)
        return ai::kBadParameterErr;
    *editable = d_->s.layers[slot].editable;
    return ai::kNoErr;
}

ai::Err Document::setLayerEditable(LayerHandle layer, bool editable) {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    d_->s.layers[slot].editable = editable;
    d_->changed();
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::layerVisible(LayerHandle layer, bool* visible) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    if (visible == nullptr)
        return ai::kBadParameterErr;
    *visible = d_->s.layers[slot].visible;
    return ai::kNoErr;
}

ai::Err Document::setLayerVisible(LayerHandle layer, bool visible) {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    // Setting the value it already has is no change: the change count stays and nothing is
    // repainted.
    if (d_->s.layers[slot].visible == visible)
        return ai::kNoErr;
    d_->s.layers[slot].visible = visible;
    d_->changed();
    ai::RealRect area;
    // Hiding and showing both need the area of the layer's art redrawn; when there is none, only
    // the layer notice goes out.
    if (d_->paintArea(d_->s.layers[slot].group, &area))
        d_->notifyArea(area);
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::layerColour(LayerHandle layer, ai::RGBColour16* colour) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    if (colour == nullptr)
        return ai::kBadParameterErr;
    *colour = d_->s.layers[slot].colour;
    return ai::kNoErr;
}

ai::Err Document::setLayerColour(LayerHandle layer, const ai::RGBColour16& colour) {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    d_->s.layers[slot].colour = colour;
    d_->changed();
    d_->notifyLayers();
    return ai::kNoErr;
}

ai::Err Document::layerArtGroup(LayerHandle layer, ArtHandle* group) const {
    uint32_t slot = d_->resolveLayer(layer);
    if (slot == kNone)
        return ai::kBadHandleErr;
    if (group == nullptr)
        return ai::kBadParameterErr;
    *group = d_->handleOf(d_->s.layers[slot].group);
    return ai::kNoErr;
}

ai::Err Document::layerOfArt(ArtHandle art, LayerHandle* layer) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (layer == nullptr)
        return ai::kBadParameterErr;
    *layer = d_->layerHandleOf(d_->node(d_->rootOf(slot)).layer);
    return ai::kNoErr;
}

LayerHandle Document::findLayer(const std::string& title) const {
    // Goes through s.order and not s.layers, so the topmost of several layers with the same title
    // wins.
    for (uint32_t slot : d_->s.order)
        if (d_->s.layers[slot].title == title)
            return d_->layerHandleOf(slot);
    return {};
}

// ---- Observers ----

void Document::addObserver(DocumentObserver* observer) {
    // Null and repeated observers are ignored, so each is called once per notice. The document
    // keeps a bare pointer and does not own it: an observer has to be removed before it is
    // destroyed.
    if (observer != nullptr &&
        std::find(d_->observers.begin(), d_->observers.end(), observer) == d_->observers.end())
        d_->observers.push_back(observer);
}

void Document::removeObserver(DocumentObserver* observer) {
    std::erase(d_->observers, observer);
}

uint64_t Document::changeCount() const {
    return d_->changes;
}

} // namespace rvhost
