// Reading labels back from arbitrary art trees: the input builds groups, paths and texts in the
// host core, shaped like a label or damaged in any way (parts missing, extra, misnamed, mistagged,
// paths too short), picks the art that was "clicked", and the reader takes the label over. A
// label it accepts is then drawn again, as the tool does on the next drag step.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include "construction/assembly.h"
#include "construction/structure.h"
#include "document/document.h"
#include "host/plugin_globals.h"
#include "settings/figures.h"
#include "settings/settings.h"
#include "suites/host.h"
#include "targets.h"

namespace rvfuzz {
namespace {

// The input read as a stream of small values; past its end every value is 0.
class Bytes {
  public:
    // The buffer is not copied, so it has to outlive the stream.
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // `n` must be positive. One byte is drawn, so the result stays below 256 even for a larger
    // `n`.
    int below(int n) { return byte() % n; }
    bool flag() { return byte() & 1; }
    // A coordinate of the page's scale, with now and then an extreme one.
    float coordinate() {
        const uint8_t b = byte();
        if (b == 255)
            return 1e30f;
        if (b == 254)
            return -1e30f;
        // The byte is read as signed and scaled by 4, giving -512 to 508: 128 becomes -512 and 253
        // becomes -12. The two values taken by the extremes above would have been -8 and -4.
        return static_cast<float>(static_cast<int8_t>(b)) * 4.0f;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct World {
    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    ai::Suites suites;
};

World& world() {
    // Made once and kept to the end of the process (the host lives as long as the application);
    // its folder is removed when the process exits.
    static World* w = [] {
        ensureApplication();
        auto* made = new World;
        // atexit takes a plain function pointer, so its lambda cannot capture; the static copy
        // makes the object reachable from it. The object is not deleted, so no destructor would
        // remove the folder.
        static World* made_ = made;
        std::atexit([] { made_->dir.remove(); });
        rvhost::HostOptions options;
        options.prefsFile = made->dir.filePath(QStringLiteral("prefs.json"));
        made->host = std::make_unique<rvhost::Host>(options);
        // The suites are acquired once from this host and reused for each input, which is why the
        // host must stay alive.
        ai::forEachSuite(made->suites,
                         [&](auto& suite) { ai::acquire(&made->host->basic(), suite); });
        return made;
    }();
    return *w;
}

// Starts from a reset so that nothing of the previous input carries over, then takes some settings
// from the input and fixes the others. The order of the reads is part of the input format: moving
// one changes what an existing input means.
void chooseSettings(Bytes& in, ai::Suites& s) {
    zor::Settings& set = zor::settings;
    zor::resetSettings();
    set.TypeHampes = in.below(3);
    set.LongueurAttache = in.below(40);
    set.FlechesPoints = in.flag();
    set.NumeroFleche = in.below(4);
    static constexpr double zooms[] = {0, 50, 100, 150, 400};
    set.Zoom = zooms[in.below(5)];
    set.AnglePointe1 = 17;
    set.AnglePointe2 = 17;
    set.FlagFlechePleinCreuxCreuse = in.flag();
    // Uses the arrow number chosen above, so that has to be set first.
    zor::PointesParDefaut(set.NumeroFleche, s.realMath);
    zor::loadFactoryCornerFigure();
    set.NumeroEtiq = in.below(6);
    set.Radius = in.below(3) * 4;
    set.MargeHoriz = 8;
    set.MargeVerti = 8;
    set.AvecFond = in.flag();
    set.FlagAuto = in.flag();
    set.PtrTexteAuto = "1";
    set.IncrementNbr = 1;
    set.Corps = 12;
    set.Epaisseur = 1;
    set.NomDuCalqueDefaut = "Rovavu";
    set.DistanceMagnetisme = 8;
    set.StyleHampe.strokePaint = true;
    set.StyleEtiquette.fillPaint = true;
    set.StylePointePleine.fillPaint = true;
}

// Gives a path 0 to 6 corner points with handles on the anchor, so its segments are straight. With
// a count of 0 the segments are left untouched, which yields a path too short for a pole or a
// head.
void fillPath(Bytes& in, ai::Suites& s, ai::ArtHandle path) {
    const int count = in.below(7);
    std::vector<ai::PathSegment> segments;
    for (int k = 0; k < count; ++k) {
        const ai::RealPoint p{in.coordinate(), in.coordinate()};
        segments.push_back({p, p, p, true});
    }
    if (count > 0)
        s.path->SetPathSegments(path, 0, static_cast<int16_t>(count), segments.data());
    s.path->SetPathClosed(path, in.flag());
    static constexpr const char* tags[] = {zor::kTagPole, zor::kTagTipFirst, zor::kTagTipSecond,
                                           zor::kTagTipCentre};
    // The low four bits choose the tags independently: 5 sets the pole tag and the second tip tag,
    // 0 sets none, and the high bits are ignored.
    const int tagBits = in.byte();
    for (int t = 0; t < 4; ++t)
        if (tagBits & (1 << t))
            s.tag->SetTag(path, tags[t], ai::TagSuite::kStringType, zor::kTagValue);
}

// The art a later step may pick: groups as parents or for disposal, paths for disposal or as the
// clicked art. Handles stay listed after their art is disposed of.
struct Tree {
    std::vector<ai::ArtHandle> groups, paths;
};

ai::ArtHandle newArt(Bytes& in, ai::Suites& s, Tree& tree, ai::ArtType type, ai::ArtHandle parent,
                     const char* name) {
    ai::ArtHandle art;
    const ai::PaintOrder order =
        in.flag() ? ai::PaintOrder::InsideOnTop : ai::PaintOrder::InsideOnBottom;
    // Point text is made through the text suite, the other types through the art suite. If the
    // host refuses, the null handle returned is not entered in the tree.
    if (type == ai::ArtType::Text) {
        if (s.textFrame->NewPointText(order, parent, ai::TextOrientation::Horizontal,
                                      {in.coordinate(), in.coordinate()}, &art) != ai::kNoErr)
            return {};
    } else if (s.art->NewArt(type, order, parent, &art) != ai::kNoErr) {
        return {};
    }
    if (name != nullptr)
        s.art->SetArtName(art, name);
    if (type == ai::ArtType::Group)
        tree.groups.push_back(art);
    if (type == ai::ArtType::Path) {
        fillPath(in, s, art);
        tree.paths.push_back(art);
    }
    return art;
}

// A label as the tool draws it: text on top, the shape, "Poles", "Arrows".
void buildLabel(Bytes& in, ai::Suites& s, Tree& tree, ai::ArtHandle root) {
    const ai::ArtHandle group = newArt(in, s, tree, ai::ArtType::Group, root, "Rectangle");
    ai::ArtHandle arrows, poles, shape, text;
    // Each part is put on top of the previous one, so the stacking from the bottom is arrows,
    // poles, shape, text. Both groups exist before their contents, which the loop below adds pair
    // by pair.
    s.art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, group, &arrows);
    s.art->SetArtName(arrows, zor::kNameArrows);
    s.art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, group, &poles);
    s.art->SetArtName(poles, zor::kNamePoles);
    tree.groups.push_back(arrows);
    tree.groups.push_back(poles);
    // The shape may be left out. When present it is not entered in the tree, so it is neither
    // clicked nor disposed of by itself.
    if (in.flag()) {
        s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &shape);
        s.art->SetArtName(shape, zor::kNameShape);
        fillPath(in, s, shape);
    }
    s.textFrame->NewPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal,
                              {in.coordinate(), in.coordinate()}, &text);
    // Gives 0 to 33 poles. An input that has run out gives 0, so the loop cannot go on for long on
    // missing data.
    const int n = in.below(34);
    for (int i = 0; i < n; ++i) {
        ai::ArtHandle pole, head;
        s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, poles, &pole);
        fillPath(in, s, pole);
        s.tag->SetTag(pole, zor::kTagPole, ai::TagSuite::kStringType, zor::kTagValue);
        tree.paths.push_back(pole);
        // A quarter of the byte values leave the head out, so "Arrows" can hold fewer items than
        // "Poles" and the two no longer pair up by position.
        if (in.below(4) != 0) {
            s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, arrows, &head);
            fillPath(in, s, head);
            tree.paths.push_back(head);
        }
    }
}

// Damage: art added anywhere, art disposed of.
void damage(Bytes& in, ai::Suites& s, Tree& tree) {
    const int steps = in.below(12);
    for (int k = 0; k < steps && !in.empty(); ++k) {
        // 0 to 3 add a group, a path, a path or a text, so paths come up twice as often; 4
        // disposes of something.
        const int what = in.below(5);
        if (what == 4) {
            // The pool keeps the handle after disposal, so a later step can pick it again, and
            // disposing of a group also leaves the handles of its children listed.
            std::vector<ai::ArtHandle>& pool = in.flag() ? tree.groups : tree.paths;
            if (!pool.empty())
                s.art->DisposeArt(pool[in.below(static_cast<int>(pool.size()))]);
            continue;
        }
        if (tree.groups.empty())
            return;
        const ai::ArtHandle parent = tree.groups[in.below(static_cast<int>(tree.groups.size()))];
        static constexpr const char* names[] = {nullptr, zor::kNameArrows, zor::kNamePoles,
                                                zor::kNameShape};
        const char* name = names[in.below(4)];
        static constexpr ai::ArtType types[] = {ai::ArtType::Group, ai::ArtType::Path,
                                                ai::ArtType::Path, ai::ArtType::Text};
        newArt(in, s, tree, types[what], parent, name);
    }
}

// A null handle passes, since a part may be absent; a handle that is set must refer to art still
// in the document.
void checkHandle(ai::Suites& s, const ai::ArtHandle& art) {
    if (!art.isNull() && !s.art->ValidArt(art, true))
        fail("the label read back keeps a handle to art that no longer exists");
}

} // namespace

// Runs one input from start to end: clear the document, choose settings, build and damage the art,
// click a path, read the label back, check it and draw its arrows. The host is shared between
// inputs, so the document, the settings and the label state are each reset before use.
int labelReader(const uint8_t* data, size_t size) {
    World& w = world();
    ai::Suites& s = w.suites;
    ai::gSuites = &s;
    w.host->document().clear();
    Bytes in(data, size);
    chooseSettings(in, s);

    Tree tree;
    ai::LayerHandle layer;
    ai::ArtHandle root;
    s.layer->GetCurrentLayer(&layer);
    s.layer->GetFirstArtOfLayer(layer, &root);
    // The layer's own root group comes first in the pool, so damage can add art outside any label
    // or try to dispose of the root itself.
    tree.groups.push_back(root);
    const int labels = 1 + in.below(2);
    for (int k = 0; k < labels; ++k)
        buildLabel(in, s, tree, root);
    damage(in, s, tree);
    if (tree.paths.empty())
        return 0;

    ai::HitData hit;
    // The hit is filled in by hand instead of by a hit test, so the clicked path can be one that
    // damage has already disposed of.
    hit.hit = true;
    hit.type = ai::kSegmentHitType;
    hit.art = tree.paths[in.below(static_cast<int>(tree.paths.size()))];
    ai::ToolMessage message;
    message.cursor = {in.coordinate(), in.coordinate()};
    // Cleared so that handles left from the previous input cannot be mistaken for what this
    // reading found.
    zor::label = zor::LabelState{};
    // Refusing the art is a valid result for a damaged tree; the checks below apply only to a
    // label that was accepted.
    if (zor::RecuperationTraces(hit, in.flag() ? &message : nullptr) != ai::kNoErr)
        return 0;

    zor::LabelState& lab = zor::label;
    // Checked before the count bounds the loops below, which index the arrays of the label with
    // it.
    if (lab.NombrePointesMultiples < 0 || lab.NombrePointesMultiples > zor::kMaxArrows)
        fail("the label read back has an impossible number of arrows");
    for (const ai::ArtHandle* art :
         {&lab.AHGroupe, &lab.AHGroupePointes, &lab.AHGroupeTraits, &lab.AHTexte, &lab.AHEtiquette})
        checkHandle(s, *art);
    for (int i = 0; i < lab.NombrePointesMultiples; ++i) {
        checkHandle(s, lab.AHHampe[i]);
        checkHandle(s, lab.AHBout[i]);
    }
    // The next drag step draws every arrow again.
    for (int8_t i = 0; i < lab.NombrePointesMultiples; ++i) {
        // New angles and lengths replace those read back, as a drag would change them, while the
        // click point stays as the reader set it. A length of 0 is among the cases.
        lab.AngleHampe[i] = static_cast<float>(in.below(360));
        lab.LongueurHampe[i] = static_cast<float>(in.below(200));
        zor::TraceFleche(i, 1, lab.Clic[i], lab.AngleHampe[i]);
    }
    return 0;
}

} // namespace rvfuzz
