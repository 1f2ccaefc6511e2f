#include "svg_writer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "document/filter.h"
#include "document/kind_table.h"
#include "document/matrix.h"
#include "document/picture.h"
#include "io/picture_load.h"
#include "save_file.h"
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_gzip.h"
#include "svg_kept.h"
#include "svg_number.h"
#include "svg_path_data.h"
#include "svg_style.h"
#include "svg_xml.h"
#include "work_ticker.h"

namespace rvhost {

namespace {

using namespace svg;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void writeGroupArt(ArtWriter& w, ArtHandle art) {
    // A link or a switch read as a group is written as what it was.
    ArtProps props;
    w.doc().artProps(art, &props);
    const bool own = props.kept && !props.kept->element.empty();
    w.xml().writeStartElement(QLatin1String(kSvgNs),
                              own ? q(props.kept->element) : QStringLiteral("g"));
    w.writeCommon(art);
    w.writeChildren(art);
    w.xml().writeEndElement();
}

// How each kind of art is written.
KindTable<ArtWriteFn>& artWriters() {
    static KindTable<ArtWriteFn> table{
        {ai::ArtType::Group, &writeGroupArt},       {ai::ArtType::Path, &writePathArt},
        {ai::ArtType::CompoundPath, &writePathArt}, {ai::ArtType::Text, &writeTextArt},
        {ai::ArtType::Image, &writeImageArt},
    };
    return table;
}

class Writer : public ArtWriter {
  public:
    Writer(const Document& doc, QIODevice& device, SvgFlavour flavour, const QString& folder)
        : doc_(doc), ownXml_(&device), x_(ownXml_), ids_(ownIds_), rootKept_(doc.keptMarkup()),
          kept_(x_, rootKept_.get()), explicit_(rootKept_ && rootKept_->sheets),
          native_(flavour == SvgFlavour::Native), height_(doc.pageHeight()), folder_(folder) {}
    // Writes the art of another document (a pattern's content) into `outer`'s file, in the
    // plain flavour.
    Writer(const Document& doc, Writer& outer)
        : doc_(doc), x_(outer.x_), ids_(outer.ids_), rootKept_(outer.rootKept_),
          kept_(x_, rootKept_.get()), explicit_(outer.explicit_), native_(false), content_(true),
          height_(doc.pageHeight()), folder_(outer.folder_) {}

    void writeContentOf(const Document& content, bool clipContent) override {
        Writer inner(content, *this);
        inner.clipContent_ = clipContent;
        for (int32_t i = content.layerCount() - 1; i >= 0; --i) {
            ArtHandle group;
            content.layerArtGroup(content.layerAt(i), &group);
            inner.writeChildren(group);
        }
    }

    IoResult run() {
        x_.setAutoFormatting(true);
        x_.setAutoFormattingIndent(1);
        kept_.setPictureLinks(filterPictureLinks());
        x_.writeStartDocument();
        kept_.prolog();
        x_.writeDefaultNamespace(QLatin1String(kSvgNs));
        x_.writeNamespace(QLatin1String(kInkscapeNs), QStringLiteral("inkscape"));
        x_.writeNamespace(QLatin1String(kSodipodiNs), QStringLiteral("sodipodi"));
        x_.writeNamespace(QLatin1String(kXLinkNs), QStringLiteral("xlink"));
        if (native_)
            x_.writeNamespace(QLatin1String(kRovavuNs), QStringLiteral("rv"));
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("svg"));
        const std::string w = formatNumber(doc_.pageWidth()), h = formatNumber(height_);
        x_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
        x_.writeAttribute(QStringLiteral("width"), q(w + "pt"));
        x_.writeAttribute(QStringLiteral("height"), q(h + "pt"));
        x_.writeAttribute(QStringLiteral("viewBox"), q("0 0 " + w + " " + h));
        rv("version", "1");
        kept_.rootNamespaces();
        writeStyle(false, rootKept_.get());
        kept_.attributes(rootKept_.get());
        endAttributes();
        writeAllMarkerDefinitions(*this);
        // SVG paints its first child at the bottom; the document lists layers topmost first.
        size_t nextKept = 0;
        for (int32_t i = doc_.layerCount() - 1; i >= 0; --i) {
            kept_.childrenUpTo(rootKept_.get(), nextKept, uint32_t(doc_.layerCount() - 1 - i));
            writeLayer(doc_.layerAt(i), i);
        }
        kept_.childrenUpTo(rootKept_.get(), nextKept, UINT32_MAX);
        x_.writeEndElement();
        x_.writeEndDocument();
        if (x_.hasError())
            return IoResult::failure(QStringLiteral("writing failed"));
        if (workCancelled())
            return IoResult::failure(QStringLiteral("cancelled"));
        return {};
    }

    static std::string rgbaText(const QColor& c) {
        return "rgba(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
               std::to_string(c.blue()) + "," + formatNumber(c.alphaF()) + ")";
    }

    // The pictures of the filters' feImage primitives, by the link the file gave them: those
    // kept filters name them by.
    std::map<std::string, std::string> filterPictureLinks() const {
        std::map<std::string, std::string> links;
        for (ResourceHandle h : doc_.resources())
            if (const auto filter = std::dynamic_pointer_cast<const Filter>(doc_.resource(h)))
                for (const FilterPrimitive& p : filter->primitives)
                    if (p.picture)
                        links[p.picture->href] = linkFrom(*p.picture, folder_);
        return links;
    }

    const Document& doc() const override { return doc_; }
    QString folder() const override { return folder_; }
    QXmlStreamWriter& xml() override { return x_; }
    void attr(const char* name, const std::string& value) override {
        if (styleOpen_ && isStyleProperty(name)) {
            style_ += (style_.empty() ? "" : ";") + std::string(name) + ":" + value;
            return;
        }
        x_.writeAttribute(QLatin1String(name), q(value));
        if (keptPending_)
            written_.emplace_back(name);
    }
    bool explicitStyle() const override { return explicit_; }
    void beginStyle() override {
        if (!explicit_)
            return;
        styleOpen_ = true;
        style_.clear();
    }
    void endAttributes() override {
        if (styleOpen_) {
            styleOpen_ = false;
            if (!style_.empty())
                x_.writeAttribute(QStringLiteral("style"), q(style_));
            style_.clear();
        }
        if (!keptPending_)
            return;
        // Last, so that an attribute the art's kind wrote from the document is not written
        // twice.
        const std::shared_ptr<const KeptMarkup> kept = std::move(keptPending_);
        keptPending_ = nullptr;
        kept_.attributes(kept.get(), [this](const KeptAttribute& a) {
            return (a.uri.empty() &&
                    std::find(written_.begin(), written_.end(), a.name) != written_.end()) ||
                   repeatsId(a);
        });
        written_.clear();
    }
    void rv(const char* name, const std::string& value) override {
        if (native_)
            x_.writeAttribute(QLatin1String(kRovavuNs), QLatin1String(name), q(value));
    }

  private:
    // A readable copy for other programs (inkscape:label) and the exact bytes for us.
    void writeLabel(const std::string& name) {
        if (name.empty())
            return;
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("label"), readableCopy(name));
        rv("name", encodeBytes(name));
    }

    void writeLayer(LayerHandle layer, int32_t index) {
        keptPending_ = nullptr;
        std::string title;
        bool editable = true, visible = true;
        ai::RGBColour16 colour;
        doc_.layerTitle(layer, &title);
        doc_.layerEditable(layer, &editable);
        doc_.layerVisible(layer, &visible);
        doc_.layerColour(layer, &colour);
        ArtHandle group;
        doc_.layerArtGroup(layer, &group);
        ArtProps props;
        doc_.artProps(group, &props);
        const ClipMaskIds ids = writeClipAndMask(*this, props);
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
        attr("id", "layer" + std::to_string(doc_.layerCount() - index));
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("groupmode"),
                          QStringLiteral("layer"));
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("label"), readableCopy(title));
        rv("title", encodeBytes(title));
        if (!editable)
            x_.writeAttribute(QLatin1String(kSodipodiNs), QStringLiteral("insensitive"),
                              QStringLiteral("true"));
        writeStyle(!visible, props.kept.get());
        if (doc_.currentLayer() == layer)
            rv("current", "true");
        rv("colour", std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
                         std::to_string(colour.blue));
        writeProps(props, ids);
        kept_.attributes(props.kept.get(), [this](const KeptAttribute& a) { return repeatsId(a); });
        writeChildren(group);
        x_.writeEndElement();
    }

    void writeChildren(ArtHandle group) override {
        endAttributes();
        ArtProps props;
        doc_.artProps(group, &props);
        const KeptMarkup* kept = props.kept.get();
        size_t nextKept = 0;
        uint32_t index = 0;
        doc_.forEachChildBottomUp(group, [&](ArtHandle child) {
            kept_.childrenUpTo(kept, nextKept, index++);
            writeArt(child);
        });
        kept_.childrenUpTo(kept, nextKept, UINT32_MAX);
    }

    void writeKeptAttributes(const std::vector<KeptAttribute>& attributes) override {
        if (attributes.empty())
            return;
        KeptMarkup kept;
        kept.attributes = attributes;
        kept_.attributes(&kept, [this](const KeptAttribute& a) { return repeatsId(a); });
    }
    void writeKeptNodes(const KeptMarkup& kept) override {
        size_t next = 0;
        kept_.childrenUpTo(&kept, next, UINT32_MAX);
    }
    void writeKeptChildren(ArtHandle art) override {
        endAttributes();
        ArtProps props;
        doc_.artProps(art, &props);
        size_t next = 0;
        kept_.childrenUpTo(props.kept.get(), next, UINT32_MAX);
    }

    // The style attribute: hiding, and the declarations kept with the element. With explicit
    // styles it stays open for the style properties of the element until endAttributes.
    void writeStyle(bool hidden, const KeptMarkup* kept) {
        styleOpen_ = false;
        std::string style = hidden      ? "display:none"
                            : explicit_ ? "display:inline;visibility:visible"
                                        : "";
        // Explicit styles hold the art's compositing from the document (writeCompositing).
        bool (*compositing)(std::string_view) = [](std::string_view name) {
            return name == "mix-blend-mode" || name == "isolation" || name == "paint-order";
        };
        const std::string own = keptStyle(kept, explicit_ ? compositing : nullptr);
        if (!own.empty())
            style += (style.empty() ? "" : ";") + own;
        if (explicit_) {
            style_ = style;
            styleOpen_ = true;
            return;
        }
        if (!style.empty())
            attr("style", style);
    }

    void writeCommon(ArtHandle art) override {
        keptPending_ = nullptr;
        written_.clear();
        std::string name;
        doc_.artName(art, &name);
        writeLabel(name);
        uint32_t attrs = 0;
        doc_.artAttributes(art, &attrs);
        if (attrs & ai::kArtLocked)
            x_.writeAttribute(QLatin1String(kSodipodiNs), QStringLiteral("insensitive"),
                              QStringLiteral("true"));
        ArtProps props;
        doc_.artProps(art, &props);
        writeStyle((attrs & ai::kArtHidden) != 0, props.kept.get());
        writeProps(props, pendingArt_ == art ? pending_ : ClipMaskIds());
        if (explicit_)
            writeCompositing(props, art);
        pendingArt_ = {};
        if (clipContent_) {
            const auto* path = bodyAs<PathBody>(doc_.artBody(art).get());
            if (path != nullptr && path->fillRule == FillRule::EvenOdd)
                attr("clip-rule", "evenodd");
        }
        std::vector<std::pair<std::string, std::string>> tags;
        doc_.tags(art, &tags);
        if (!tags.empty())
            rv("tags", encodeTags(tags));
        keptPending_ = props.kept; // endAttributes writes them
    }

    // With explicit styles, how the art is laid onto what is beneath it: elsewhere those
    // properties are kept markup, written where the file gave them, but a sheet's rule may no
    // longer match the element written (a rect written as a path) or may match it anew.
    void writeCompositing(const ArtProps& props, ArtHandle art) {
        const std::shared_ptr<const ArtBody> body = doc_.artBody(art);
        const bool group = body && body->container();
        attr("mix-blend-mode", std::string(kBlendModeNames[int(props.blend)]));
        if (group)
            attr("isolation", props.isolate ? "isolate" : "auto");
        else
            attr("paint-order", paintOrderText(props.paintOrder));
    }

    // Opacity, and the clip and mask written before the element under these ids.
    void writeProps(const ArtProps& props, const ClipMaskIds& ids) {
        if (props.opacity < 1 || explicit_)
            attr("opacity", formatNumber(props.opacity));
        if (!ids.clip.empty())
            attr("clip-path", "url(#" + ids.clip + ")");
        if (!ids.mask.empty())
            attr("mask", "url(#" + ids.mask + ")");
        // The filter is kept as the file had it, in the user space the art had then: our own
        // files say where that space is, since the art is written in page points.
        if (const auto filter =
                std::dynamic_pointer_cast<const Filter>(doc_.resource(props.filter))) {
            rv("filter-space", matrixText(filter->space * toQt(props.placement) *
                                          QTransform(1, 0, 0, -1, 0, height_)));
            rv("filter-viewport", formatNumber(filter->viewport.width()) + " " +
                                      formatNumber(filter->viewport.height()));
            rv("filter-paints", rgbaText(filter->fill) + " " + rgbaText(filter->stroke));
        }
    }

    void writeArt(ArtHandle art) {
        if (!workGoesOn())
            return;             // the user cancelled: what is written goes
        keptPending_ = nullptr; // a kind that never ended its attributes leaves nothing behind
        ai::ArtType type = ai::ArtType::Unknown;
        doc_.artType(art, &type);
        // The clip and mask are defined before the element that uses them.
        ArtProps props;
        doc_.artProps(art, &props);
        // A copy written as its reference, before its clip: a symbol's reference clips itself.
        if (props.use && type == ai::ArtType::Group && writeUseArt(*this, art, *props.use))
            return;
        if (props.clip || props.mask) {
            pending_ = writeClipAndMask(*this, props);
            pendingArt_ = art;
        }
        if (const ArtWriteFn* write = artWriters().find(type))
            (*write)(*this, art);
    }

    ai::RealPoint flip(ai::RealPoint p) const override { return {p.h, height_ - p.v}; }
    std::string resourceId(ResourceHandle resource, const std::string& variant,
                           bool* first) override {
        auto [it, added] =
            ids_.resources.emplace(std::make_tuple(&doc_, resource.index, variant), "");
        if (added)
            it->second = "rvpaint" + std::to_string(ids_.resources.size());
        *first = added;
        return it->second;
    }
    std::string newId(const char* prefix) override { return prefix + std::to_string(++ids_.made); }
    std::string& definitionId(const std::string& key) override { return ids_.definitions[key]; }

  private:
    // Ids the whole file shares, whatever document the art written comes from.
    struct Ids {
        std::map<std::tuple<const Document*, uint32_t, std::string>, std::string> resources;
        std::map<std::string, std::string> definitions;
        int made = 0;
        std::set<std::string> contentIds; // the ids written in the content of definitions
    };

    // Whether the attribute is an id the content of a definition has written already: content
    // written more than once (a pattern, marker or clip written for each space it is used in)
    // keeps its ids in the first copy only. The document's own art keeps every id it has.
    bool repeatsId(const KeptAttribute& a) {
        return content_ && a.uri.empty() && a.name == "id" &&
               !ids_.contentIds.insert(a.value).second;
    }

    const Document& doc_;
    Ids ownIds_;
    QXmlStreamWriter ownXml_;
    QXmlStreamWriter& x_;
    Ids& ids_;
    std::shared_ptr<const KeptMarkup> rootKept_; // of the document the file is written for
    KeptWriter kept_;
    bool explicit_;          // styles in style attributes, defaults included (explicitStyle)
    bool styleOpen_ = false; // the current element's style attribute is not written yet
    std::string style_;      // its declarations so far
    // The kept attributes of the current element, and the plain attributes written on it.
    std::shared_ptr<const KeptMarkup> keptPending_;
    std::vector<std::string> written_;
    bool native_;
    bool content_ = false; // writing the content of a definition (see repeatsId)
    double height_;
    bool clipContent_ = false;
    // The ids of the clip and mask written for the art whose element comes next.
    ArtHandle pendingArt_;
    ClipMaskIds pending_;
    QString folder_;
};

} // namespace

namespace svg {
// The table is shared by the whole program, so a function registered here serves later writes of
// any document.
void registerSvgArtWriter(ai::ArtType type, ArtWriteFn write) {
    artWriters().set(type, write);
}
} // namespace svg

IoResult writeSvg(const Document& document, QIODevice& device, SvgFlavour flavour,
                  const svg::WriteLimits& limits, const QString& folder) {
    if (const QString refusal = svg::writeRefusal(document, limits); !refusal.isEmpty())
        return IoResult::failure(refusal);
    svg::CappedDevice capped(device, limits.maxFileSize);
    IoResult r = Writer(document, capped, flavour, folder).run();
    if (capped.exceeded())
        return IoResult::failure(capped.errorString() +
                                 QStringLiteral(", more than can be opened"));
    return r;
}

namespace {

// The file written whole, then compressed, then put in place as every save is.
IoResult saveCompressedSvg(const Document& document, const QString& path, SvgFlavour flavour,
                           const QString& verb) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const IoResult written =
        writeSvg(document, buffer, flavour, {}, QFileInfo(path).absolutePath());
    if (!written.ok())
        return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(verb, path, written.message));
    return writeWholeFile(path, svg::gzipBytes(bytes), verb);
}

} // namespace

IoResult saveSvg(const Document& document, const QString& path, SvgFlavour flavour) {
    const QString verb = QStringLiteral("Cannot save");
    if (svg::savesCompressed(path))
        return saveCompressedSvg(document, path, flavour, verb);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(file, verb);
    const IoResult written = writeSvg(document, file, flavour, {}, QFileInfo(path).absolutePath());
    if (!written.ok() && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        const IoResult r = saveFailure(file, verb, written.message);
        file.commit(); // throws the temporary file away
        return r;
    }
    return finishSave(file, verb);
}

} // namespace rvhost
