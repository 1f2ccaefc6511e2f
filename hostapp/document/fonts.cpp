/*
 * Lists the installed font faces, resolves full names to them and measures text with unhinted raw
 * fonts. A name passes through faceFor to a catalog entry, or to the first entry when it is
 * unknown; rawFontFor turns that entry into a raw font, and measureText adds up the advances of
 * its glyphs line by line. rawFontFor and rawFontOf share one cache, which lives no longer than
 * the application. Without a GUI application faceFor answers null and both lookups an invalid
 * font, so measureText then gives only line count and leading.
 */
#include "document/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace rvhost {

namespace {

bool isRegularStyle(const QString& style) {
    static const QStringList regular = {"Regular", "Book", "Normal", "Roman"};
    return regular.contains(style, Qt::CaseInsensitive);
}

// The family fontconfig gives for the generic sans-serif name.
QString defaultSansFamily() {
    QFont f(QStringLiteral("sans-serif"));
    f.setStyleHint(QFont::SansSerif);
    return QFontInfo(f).family();
}

// False both when there is no application at all and when it is a plain QCoreApplication, since
// the cast gives null for either.
bool hasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

std::vector<FontFace> listFaces() {
    std::vector<FontFace> defaults, others;
    const QString sans = defaultSansFamily();
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        QStringList styles = QFontDatabase::styles(family);
        // Regular faces first within a family, the others by name.
        std::sort(styles.begin(), styles.end(), [](const QString& a, const QString& b) {
            // With "Bold", "Book" and "Italic" the order becomes Book, Bold, Italic.
            return isRegularStyle(a) != isRegularStyle(b) ? isRegularStyle(a) : a < b;
        });
        // A family offered by two foundries ("C059 [urw]", "C059 [UKWN]") is one family.
        const QString name =
            QString(family).remove(QRegularExpression(QStringLiteral(" \\[[^]]*\\]$")));
        for (const QString& style : styles) {
            QString full = isRegularStyle(style) ? name : name + ' ' + style;
            // The family keeps its foundry suffix because QFontDatabase is asked for it later: the
            // bold of "C059 [urw]" is listed as "C059 Bold" but loaded from "C059 [urw]".
            FontFace face{full.toStdString(), family.toStdString(), style.toStdString()};
            (family == sans ? defaults : others).push_back(std::move(face));
        }
    }
    // Stable, so names that compare equal keep the order in which they were found, which decides
    // the entry that survives below.
    std::stable_sort(others.begin(), others.end(), [](const FontFace& a, const FontFace& b) {
        return QString::compare(QString::fromStdString(a.fullName),
                                QString::fromStdString(b.fullName), Qt::CaseInsensitive) < 0;
    });
    // The default family must lead, as defaultFace() is simply entry 0. When no listed family
    // equals the sans name, the first face by name takes that role.
    defaults.insert(defaults.end(), others.begin(), others.end());
    // One entry per full name.
    std::vector<FontFace> unique;
    for (FontFace& f : defaults) {
        // The first entry wins. A family with both "Book" and "Regular" yields its bare name
        // twice, and Book stays because it sorts first.
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const FontFace& u) { return u.fullName == f.fullName; });
        if (!seen)
            unique.push_back(std::move(f));
    }
    return unique;
}

} // namespace

FontCatalog::FontCatalog() {
    if (hasGuiApplication())
        faces_ = listFaces();
}

const FontCatalog& FontCatalog::instance() {
    // Built once a GUI application exists; before that an empty list is answered.
    static std::unique_ptr<FontCatalog> catalog;
    if (catalog == nullptr) {
        if (!hasGuiApplication()) {
            // Kept apart from catalog, which stays null, so a call made too early does not prevent
            // the real list from being built later.
            static const FontCatalog empty;
            return empty;
        }
        catalog.reset(new FontCatalog());
    }
    return *catalog;
}

const FontFace* FontCatalog::face(int32_t index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return &faces_[static_cast<size_t>(index)];
}

int32_t FontCatalog::find(const std::string& fullName) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].fullName == fullName)
            return static_cast<int32_t>(i);
    return -1;
}

namespace {

using RawFontCache = std::map<std::pair<std::string, double>, QRawFont>;

// Raw fonts hold font engines of the GUI application: the cache empties when it goes.
RawFontCache& rawFontCache() {
    static RawFontCache cache;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Runs while the application is being destroyed. Clearing the flag lets the next
        // application register the routine again.
        qAddPostRoutine([] {
            cache.clear();
            registered = false;
        });
    }
    return cache;
}

} // namespace

const FontFace* faceFor(const std::string& fullName) {
    if (!hasGuiApplication())
        return nullptr;
    const FontCatalog& catalog = FontCatalog::instance();
    // An unknown name gives -1 from find(), which face() turns into null, and that leads to the
    // default.
    const FontFace* face = catalog.face(catalog.find(fullName));
    return face != nullptr ? face : catalog.defaultFace();
}

namespace {

QRawFont loadRawFace(const QString& family, const QString& style, double pixelSize) {
    // The 12 only serves to obtain the font; setPixelSize below sets the real size. Without
    // merging, glyphs come from this face alone, not from substitutes.
    QFont font = QFontDatabase::font(family, style, 12);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    return raw;
}

} // namespace

QRawFont rawFontOf(const QString& family, const QString& style, double pixelSize) {
    if (!hasGuiApplication())
        return QRawFont();
    // The cache has no lock, so other threads bypass it and load a font of their own.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return loadRawFace(family, style, pixelSize);
    auto& cache = rawFontCache();
    // The line break keeps "A B" + "C" distinct from "A" + "B C", and these keys distinct from the
    // bare full names rawFontFor stores.
    const auto key = std::make_pair((family + QLatin1Char('\n') + style).toStdString(), pixelSize);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // Emptied as a whole rather than by age. Fonts already handed out are copies and stay usable.
    if (cache.size() > 256)
        cache.clear();
    return cache.emplace(key, loadRawFace(family, style, pixelSize)).first->second;
}

QRawFont loadRawFont(const FontFace& face, double pixelSize) {
    QFont font = QFontDatabase::font(QString::fromStdString(face.family),
                                     QString::fromStdString(face.style), 12);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    return raw;
}

QRawFont rawFontFor(const std::string& fullName, double pixelSize) {
    const FontFace* face = faceFor(fullName);
    if (face == nullptr)
        return QRawFont();
    auto& cache = rawFontCache();
    // Keyed by the resolved face, not the requested name, so all unknown names share the default
    // face's entry.
    auto key = std::make_pair(face->fullName, pixelSize);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 256)
        cache.clear();
    QRawFont raw = loadRawFont(*face, pixelSize);
    cache.emplace(key, raw);
    return raw;
}

namespace {

double lineAdvance(const QRawFont& raw, const QString& line, const CharStyle& style) {
    if (line.isEmpty())
        return 0;
    QList<quint32> glyphs = raw.glyphIndexesForString(line);
    QList<QPointF> advances =
        raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    double width = 0;
    for (const QPointF& a : advances)
        width += a.x();
    qsizetype chars = line.toUcs4().size();
    // Tracking is in thousandths of the size and falls between characters, not after the last:
    // "abc" at size 10 with tracking 100 gains 0.1 * 10 * 2 = 2. Code points are counted, so a
    // surrogate pair is one character. Strong negative tracking stops at width 0.
    width += style.tracking / 1000.0 * style.size * double(chars - 1);
    return std::max(0.0, width);
}

} // namespace

TextMetrics measureText(const std::string& utf8, const CharStyle& style) {
    TextMetrics m;
    // Written as a negation so that a NaN size is turned away too.
    if (utf8.empty() || !(style.size > 0))
        return m;
    QRawFont raw = rawFontFor(style.font, style.size);
    // Compiled once: every label redraw measures its text.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // "\r\n" comes first in the pattern, so it makes one break, not two. Empty parts are kept:
    // "a\n" counts as two lines.
    QStringList lines = QString::fromUtf8(utf8).split(lineBreak);
    m.lines = static_cast<int32_t>(lines.size());
    m.leading = style.size * 1.2; // auto leading
    if (!raw.isValid())
        return m;
    m.ascent = raw.ascent();
    m.descent = raw.descent();
    for (const QString& line : lines)
        m.width = std::max(m.width, lineAdvance(raw, line, style));
    return m;
}

} // namespace rvhost
