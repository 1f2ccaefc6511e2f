// The label's point text: its content and style, its box (the text's bounds plus the margins),
// and its place beside the end of the pole.
#pragma once

#include "host/plugin_globals.h"
#include "host/result.h"

namespace zor {

// With rebuild set, ParametresTexte and then (when it succeeded) MettreTexteEnPlace; without,
// MettreTexteEnPlace only.
ai::Err TraceTexte(bool rebuild);

// Rebuilds the text's content (automatic or free text) and style (colour, size, font, centred
// paragraph, baseline a third of the size down). 0 when the text no longer exists.
ai::Err ParametresTexte();

// Measures the text into LongueurEtiquette and HauteurEtiquette and moves it beside the
// reference pole's end.
void MettreTexteEnPlace();

// The label font: entry NumeroPolice + KPOLICE of the host's list. An entry past the list (a
// stale preference or a mistyped offset) falls back to the list's first face.
ai::Err labelFont(ai::Suites& s, ai::FontHandle* font);

} // namespace zor
