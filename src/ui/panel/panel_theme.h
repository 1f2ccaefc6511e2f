// The host interface's brightness and theme colours as the panel keeps them, and how the panel
// follows them: the edit fields' colours, the page counter's colour, the light or dark word
// pictures and plus signs.
#pragma once

#include "host/result.h"

namespace zor {

// The host's interface is dark.
inline bool InterfaceSombre = false;
// Theme colours, components 0 to 1: the panel, the theme's text, the edit fields' background
// and the edit fields' text.
inline float RougeTheme = 0.93f, VertTheme = 0.93f, BleuTheme = 0.93f, AlphaTheme = 1;
inline float RougeTexteTheme = 0, VertTexteTheme = 0, BleuTexteTheme = 0, AlphaTexteTheme = 1;
inline float RougeFondTheme = 1, VertFondTheme = 1, BleuFondTheme = 1, AlphaFondTheme = 1;
inline float RougeTexteEditTheme = 0, VertTexteEditTheme = 0, BleuTexteEditTheme = 0,
             AlphaTexteEditTheme = 1;

// Reads the brightness and the four theme colours from the host (a failing colour request
// leaves that colour as it was) and returns the code of the last colour request.
ai::Err readHostTheme();

// The edit fields take the field background and text colours, the page counter the theme's
// text colour.
void applyThemeColours();
// The word pictures of the current brightness are shown, the others hidden; the plus sign of
// the current brightness is shown only with the automatic text.
void applyThemePictures();

} // namespace zor
