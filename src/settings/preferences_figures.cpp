// The custom figures in the store: point keys, and the figure keys read at start-up and written
// by the factory writers and the editors' OK.
#include <cstdio>

#include "settings/figures.h"
#include "settings/preferences.h"
#include "settings/preferences_io.h"
#include "settings/settings.h"

namespace zor {
namespace {

// Points are stored in blocks of ten: the first block always, the second when the figure has
// ten points or more.
constexpr int kPointBlock = 10;

// A view of one figure's count and six coordinate arrays in the global settings, so that the same
// loops read and write both figures.
struct FigureArrays {
    int32_t& count;
    FigureArray* coordinates[6]; // in FigureCoordinate order
};

FigureArrays arraysOf(StoredFigure figure) {
    Settings& s = settings;
    if (figure == StoredFigure::CustomArrowhead)
        return {s.NbPtsFlecheEditDefaut,
                {&s.PtsFlecheEditXDefaut, &s.PtsFlecheEditYDefaut, &s.PtsFlecheEditInHDefaut,
                 &s.PtsFlecheEditInVDefaut, &s.PtsFlecheEditOutHDefaut,
                 &s.PtsFlecheEditOutVDefaut}};
    return {s.NbPtsArrondiDefaut,
            {&s.PtsArrondiXDefaut, &s.PtsArrondiYDefaut, &s.PtsArrondiInHDefaut,
             &s.PtsArrondiInVDefaut, &s.PtsArrondiOutHDefaut, &s.PtsArrondiOutVDefaut}};
}

// Counts are rounded up to whole blocks: 3 or 9 points give 10, 10 or 15 give 20. With six
// coordinates each, a figure of 3 points takes 60 keys, the points past its count included.
int storedPointCount(int32_t count) {
    return count >= kPointBlock ? 2 * kPointBlock : kPointBlock;
}

// Same order as the arrays in arraysOf: index c picks both the array and the key, so a change in
// one alone would store a coordinate under another one's key.
constexpr FigureCoordinate kCoordinates[] = {FigureCoordinate::X,    FigureCoordinate::Y,
                                             FigureCoordinate::InH,  FigureCoordinate::InV,
                                             FigureCoordinate::OutH, FigureCoordinate::OutV};

ai::Err writePoints(ai::PreferenceSuite* p, StoredFigure figure) {
    const FigureArrays a = arraysOf(figure);
    const int points = storedPointCount(a.count);
    for (int k = 0; k < points; ++k) {
        for (int c = 0; c < 6; ++c) {
            // Widened to double before the offset is added; a coordinate of -2.5 is stored as 3.5,
            // and readPoints takes the 6 off again.
            const double stored = static_cast<double>((*a.coordinates[c])[k]) + kPointKeyOffset;
            const std::string key = figurePointKey(figure, kCoordinates[c], k);
            if (const ai::Err e = prefs_io::put(p, key.c_str(), stored))
                return e;
        }
    }
    return ai::kNoErr;
}

// The count must already hold the stored number, because the blocks to read follow from it: with
// 12 stored points but an old count of 5, only points 0 to 9 would be read.
void readPoints(ai::PreferenceSuite* p, StoredFigure figure) {
    const FigureArrays a = arraysOf(figure);
    const int points = storedPointCount(a.count);
    for (int k = 0; k < points; ++k) {
        for (int c = 0; c < 6; ++c) {
            const std::string key = figurePointKey(figure, kCoordinates[c], k);
            double stored = 0;
            // A missing or unusable key leaves that one coordinate as it was; the others are still
            // read.
            if (prefs_io::get(p, key.c_str(), stored))
                (*a.coordinates[c])[k] = static_cast<float>(stored - kPointKeyOffset);
        }
    }
}

// The three outcomes are treated differently: Missing writes the factory figure to the store,
// Untrusted puts it in memory only, Usable goes on to read the stored points.
enum class StoredCount { Missing, Untrusted, Usable };

// The point count under key: 0 (or no key) means no stored figure; a count outside 1 to 20 is
// not trusted, and said once on the error stream, so that no array is read past its end.
StoredCount readPointCount(ai::PreferenceSuite* p, const char* key, const char* what,
                           int32_t& count) {
    int32_t stored = 0;
    // A key of another type fails the read and so counts as missing as well.
    if (!prefs_io::get(p, key, stored) || stored == 0)
        return StoredCount::Missing;
    // Zero is gone by now, so this rejects -1 and 21 and lets 1 to 20 pass. The caller's count is
    // not touched unless the result is Usable.
    if (stored < 0 || stored > kMaxFigurePoints) {
        std::fprintf(stderr,
                     "Rovavu: the stored %s has %d points (\"%s\"; 1 to %d expected); the "
                     "factory figure is used.\n",
                     what, static_cast<int>(stored), key, static_cast<int>(kMaxFigurePoints));
        return StoredCount::Untrusted;
    }
    count = stored;
    return StoredCount::Usable;
}

void readCornerFlags(ai::PreferenceSuite* p) {
    Settings& s = settings;
    prefs_io::get(p, "CoinHG", s.CoinHG);
    prefs_io::get(p, "CoinBG", s.CoinBG);
    prefs_io::get(p, "CoinBD", s.CoinBD);
    prefs_io::get(p, "CoinHD", s.CoinHD);
}

} // namespace

// Cuts a sample key down to its fixed prefix and adds the letters and the index, which is not
// padded. CornerFigure, InV and 7 give "ArINOUTEdit", then 'I', 'Y' and "7": "ArINOUTEditIY7".
// Reader and writer both build their keys here, so changing a prefix would orphan points already
// stored.
std::string figurePointKey(StoredFigure figure, FigureCoordinate coordinate, int index) {
    const bool arrow = figure == StoredFigure::CustomArrowhead;
    std::string key;
    switch (coordinate) {
    case FigureCoordinate::X:
    case FigureCoordinate::Y:
        // "PtFlEditX99" / "PtArEditX99": the ninth character is the axis.
        key = arrow ? "PtFlEditX99" : "PtArEditX99";
        key.resize(8);
        key += coordinate == FigureCoordinate::X ? 'X' : 'Y';
        break;
    default:
        // "PtINOUTEditXX99" / "ArINOUTEditXX99": the twelfth character tells in or out, the
        // thirteenth the axis.
        key = arrow ? "PtINOUTEditXX99" : "ArINOUTEditXX99";
        key.resize(11);
        key +=
            coordinate == FigureCoordinate::InH || coordinate == FigureCoordinate::InV ? 'I' : 'O';
        key +=
            coordinate == FigureCoordinate::InH || coordinate == FigureCoordinate::OutH ? 'X' : 'Y';
        break;
    }
    key += std::to_string(index);
    return key;
}

ai::Err storeCustomArrowhead(ai::PreferenceSuite* p) {
    const Settings& s = settings;
    // The count comes first; at the next start it decides how many points readCustomArrowhead asks
    // for.
    if (const ai::Err e = prefs_io::put(p, "NbPtsFlEdit", s.NbPtsFlecheEditDefaut))
        return e;
    if (const ai::Err e = prefs_io::put(p, "FouOEdit", s.FlagFlecheEditableFermee))
        return e;
    if (const ai::Err e = prefs_io::put(p, "CouPEdit", s.FlagFlecheEditableCreuse))
        return e;
    if (const ai::Err e = prefs_io::put(p, "SymetriEdit", s.SymetriEditeur))
        return e;
    // Written as it is, without the kPointKeyOffset that writePoints adds, and read back the same
    // way.
    const ai::RealPoint start = s.DebutTraitEditableSegment;
    if (const ai::Err e = prefs_io::put(p, "DebEditSegX", start.h))
        return e;
    if (const ai::Err e = prefs_io::put(p, "DebEditSegY", start.v))
        return e;
    return writePoints(p, StoredFigure::CustomArrowhead);
}

ai::Err storeCornerFigure(ai::PreferenceSuite* p) {
    const Settings& s = settings;
    if (const ai::Err e = prefs_io::put(p, "NbPtsArrondi", s.NbPtsArrondiDefaut))
        return e;
    if (const ai::Err e = prefs_io::put(p, "SymetrieArrondiEdit", s.SymetriEditeurArrondi))
        return e;
    const std::pair<const char*, bool> corners[] = {
        {"CoinHG", s.CoinHG}, {"CoinBG", s.CoinBG}, {"CoinBD", s.CoinBD}, {"CoinHD", s.CoinHD}};
    for (const auto& [key, flag] : corners) {
        if (const ai::Err e = prefs_io::put(p, key, flag))
            return e;
    }
    return writePoints(p, StoredFigure::CornerFigure);
}

ai::Err EcritFlecheEditDefaut(ai::PreferenceSuite* p) {
    // Memory first: storeCustomArrowhead takes what it writes from the settings.
    loadFactoryCustomArrowhead();
    return storeCustomArrowhead(p);
}

ai::Err EcritArrondiDefaut(ai::PreferenceSuite* p) {
    loadFactoryCornerFigure();
    return storeCornerFigure(p);
}

ai::Err storeFreeTexts(ai::PreferenceSuite* p) {
    for (int k = 1; k <= 10; ++k) {
        // The key must match the one readTexts builds, numbered from 1 and not from 0.
        const std::string key = "TexteLibre" + std::to_string(k);
        if (const ai::Err e = prefs_io::put(p, key.c_str(), *texteLibre(k)))
            return e;
    }
    return ai::kNoErr;
}

namespace prefs_io {

ai::Err readCustomArrowhead(ai::PreferenceSuite* p) {
    Settings& s = settings;
    int32_t count = 0;
    switch (readPointCount(p, "NbPtsFlEdit", "custom arrowhead", count)) {
    case StoredCount::Missing:
        // Reading can thus write: the returned error is that of storing the factory figure.
        return EcritFlecheEditDefaut(p);
    case StoredCount::Untrusted:
        // The store keeps what it holds; only memory takes the factory figure.
        loadFactoryCustomArrowhead();
        return ai::kNoErr;
    case StoredCount::Usable:
        break;
    }
    s.NbPtsFlecheEditDefaut = count;
    get(p, "FouOEdit", s.FlagFlecheEditableFermee);
    get(p, "CouPEdit", s.FlagFlecheEditableCreuse);
    get(p, "SymetriEdit", s.SymetriEditeur);
    get(p, "DebEditSegX", s.DebutTraitEditableSegment.h);
    get(p, "DebEditSegY", s.DebutTraitEditableSegment.v);
    readPoints(p, StoredFigure::CustomArrowhead);
    return ai::kNoErr;
}

ai::Err readCornerFigure(ai::PreferenceSuite* p) {
    Settings& s = settings;
    int32_t count = 0;
    // Only the Missing case can change this, since it is the one that writes.
    ai::Err result = ai::kNoErr;
    switch (readPointCount(p, "NbPtsArrondi", "corner figure", count)) {
    case StoredCount::Missing:
        result = EcritArrondiDefaut(p);
        break;
    case StoredCount::Untrusted:
        loadFactoryCornerFigure();
        break;
    case StoredCount::Usable:
        s.NbPtsArrondiDefaut = count;
        get(p, "SymetrieArrondiEdit", s.SymetriEditeurArrondi);
        readPoints(p, StoredFigure::CornerFigure);
        break;
    }
    // Runs in all three cases, so stored corner flags win even over the factory ones that come
    // with an untrusted count. After a successful factory write it reads back the same flags.
    readCornerFlags(p);
    return result;
}

} // namespace prefs_io
} // namespace zor
