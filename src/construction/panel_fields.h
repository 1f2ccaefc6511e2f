// The panel's fields that label construction and the tool read, reached through the control
// registry. Until the panel publishes its own fields, createStandInFields() publishes hidden
// stand-ins under the same names, so that labels can be drawn (and tested) without the panel.
#pragma once

#include <QString>

#include <string>

namespace zor {

inline constexpr const char* kFieldTextBefore = "GzoneTexteAvant";
inline constexpr const char* kFieldTextAuto = "GzoneTexteAuto";
inline constexpr const char* kFieldTextAfter = "GzoneTexteApres";
inline constexpr const char* kFieldIncrement = "GzoneIncrement";
inline constexpr const char* kFieldFreeText = "GzoneTexteLibre";
inline constexpr const char* kFieldTie = "GzoneAttache";
inline constexpr const char* kFieldPoleLength = "GzoneLongueurHampe";
inline constexpr const char* kFieldPoleAngle = "GzoneAngleHampe";
inline constexpr const char* kFieldZoom = "GzoneZoom";
inline constexpr const char* kFieldWeight = "GzoneEpaisseur";
inline constexpr const char* kFieldSize = "GzoneCorps";
inline constexpr const char* kFieldGapX = "GzoneDecalageXSeg";
inline constexpr const char* kFieldGapY = "GzoneDecalageYSeg";
inline constexpr const char* kFieldMarginX = "GzoneMargeHoriz";
inline constexpr const char* kFieldMarginY = "GzoneMargeVerti";
inline constexpr const char* kListFonts = "GlistePolices";
inline constexpr const char* kListTextType = "GlisteTypeTexte";

// Publishes a hidden stand-in (a line edit for the text fields, an editable combo box for the
// others, a pop-up for the two lists) under every name above that has no live control yet, and
// fills it from the current settings. Returns how many were made.
int createStandInFields();
// Destroys the stand-ins (their registry entries then read as null).
void destroyStandInFields();

// The editing text of a registered field; false when no such field exists.
bool readPanelField(const char* name, QString* text);
// Sets the editing text of a registered field; false when no such field exists.
bool writePanelField(const char* name, const QString& text);

// The automatic text of the next label in Mac OS Roman bytes: the before, value and after
// fields joined (characters the set lacks are replaced). A missing field is taken from its
// setting (PtrTexteAvant, PtrTexteAuto, PtrTexteApres).
std::string automaticLabelText();

} // namespace zor
