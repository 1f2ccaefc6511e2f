// The preference store of the label settings: section "QOREtiq" of the host's store.
#pragma once

#include <cstdint>
#include <string>

#include "host/result.h"

namespace ai {
struct Suites;
class FontSuite;
class PreferenceSuite;
class RealMathSuite;
} // namespace ai

namespace zor {

inline constexpr const char* kPrefsSection = "QOREtiq";

// The host suites the store's reader and writers use: the store itself, the font list (the
// factory font is the first font's name) and the host's sine and cosine (the figures).
struct PrefsSuites {
    ai::PreferenceSuite* prefs = nullptr;
    ai::FontSuite* fonts = nullptr;
    ai::RealMathSuite* math = nullptr;
};

// The suites the store needs, taken from the plug-in's suites holder.
PrefsSuites prefsSuitesOf(const ai::Suites& suites);

// Reads the store into the default copies and the stored current copies; on the first start
// (no "PanneauVisible") writes the factory values instead. Missing keys, values of another type
// and values out of range leave their setting as it was. Returns the first failing write, if
// any; the settings in memory are complete either way.
ai::Err LitPrefs(const PrefsSuites& suites);

// Writes the factory values of the first start, each setting taking its value in memory just
// before its key is written. A failing write stops the sequence, except for the few keys whose
// result is not looked at.
ai::Err EcritPrefs(const PrefsSuites& suites);

// Puts the factory custom arrowhead, respectively the factory corner figure and corner flags,
// into the committed copies and writes them.
ai::Err EcritFlecheEditDefaut(ai::PreferenceSuite* prefs);
ai::Err EcritArrondiDefaut(ai::PreferenceSuite* prefs);

// Writes the committed custom arrowhead ("NbPtsFlEdit", its flags, pole start and point keys),
// respectively the committed corner figure, as the editors' OK does. Stops at the first failure.
ai::Err storeCustomArrowhead(ai::PreferenceSuite* prefs);
ai::Err storeCornerFigure(ai::PreferenceSuite* prefs);

// Writes the ten free texts ("TexteLibre1" to "TexteLibre10"), as the free texts dialog's OK does.
ai::Err storeFreeTexts(ai::PreferenceSuite* prefs);

// The custom figures kept in the store and the six coordinates of each point.
enum class StoredFigure { CustomArrowhead, CornerFigure };
enum class FigureCoordinate { X, Y, InH, InV, OutH, OutV };

// The key of one coordinate of point index: "PtFlEditX3", "PtINOUTEditIY12", "PtArEditX3",
// "ArINOUTEditOX0".
std::string figurePointKey(StoredFigure figure, FigureCoordinate coordinate, int index);

// Stored point coordinates are offset by this amount.
inline constexpr double kPointKeyOffset = 6.0;

} // namespace zor
