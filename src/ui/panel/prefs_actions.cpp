// The actions of the preferences dialog's fields and buttons. Each writes only the provisional
// copy it names (the font offset aside) and makes no redraw request: the label under
// construction does not use the defaults.
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <optional>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "ui/panel/number_display.h"
#include "ui/panel/prefs_dialog.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/services.h"
#include "ui/toolkit/text.h"
#include "ui_prefs_dialog.h"

namespace zor {
namespace {

// The sound played when the sounds are switched on (the tool's sound of a further arrow).
constexpr const char* kSoundOn = "Tink.aiff";
// How far the font-problem section moves the buttons and the window's bottom edge.
constexpr int kFontSectionHeight = 50;
// Where the section's field and text go inside the band it opens (Qt's y, downwards).
constexpr int kFontFieldY = 322;
constexpr int kFontTextY = 312;

std::string text(const QWidget* field) {
    return tk::fieldText(field).toStdString();
}

void showValue(QWidget* field, const std::string& value) {
    tk::setFieldText(field, QString::fromStdString(value));
}

// Reads a point field by the decimal entry rule; a number that would overflow leaves the
// setting as it was. The field shows the setting, trimmed, with " pt".
void readPoints(QWidget* field, Sign sign, double& setting) {
    // The number arrives as a float and is widened, so a value of 0.1 is held as about
    // 0.1000000015. An empty result skips the store, and the line after it then replaces the
    // refused entry with the value still in force.
    if (const std::optional<float> value = decimalEntryChecked(text(field), sign))
        setting = *value;
    showValue(field, pointsText(setting, settings.VirguleOuPoint));
}

// The unit is appended before the separator is changed. PreferencesDialog::showNumbers builds the
// same text for the tie length by itself, so a change of format has to be made in both places.
std::string millimetres(double value) {
    const std::string mm = tk::trimmedNumber(value) + " mm";
    return settings.VirguleOuPoint == ',' ? tk::withDecimalComma(mm) : mm;
}

// The integer part of a finite value, within the int range.
int32_t truncated(double value) {
    // Without this test a NaN would pass through fmin as 2147483647, since fmin returns its other
    // operand; here NaN and the infinities give 0.
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined. 7.9 gives 7, -7.9 gives -7 and 3e9 gives 2147483647.
    return static_cast<int32_t>(
        std::trunc(std::fmax(-2147483648.0, std::fmin(value, 2147483647.0))));
}

} // namespace

// The characters are filtered first and the cut comes last, on the Mac Roman bytes that are
// stored, so the buffer limit applies to the final form of the name.
std::string filtreNomCalque(const QString& typed) {
    const std::string ascii = tk::utf8ToAsciiLossy(typed.toStdString());
    const std::string kept =
        tk::keepCharacters(ascii, tk::CharacterSet::of(" \u2022_-.!").withLetters().withDigits());
    return cutToBuffer(tk::toMacRomanLossy(QString::fromStdString(kept)), kLayerNameBuffer);
}

void PreferencesDialog::PREepaisCBP() {
    readPoints(ui->PREzoneEpaisseur, Sign::Unsigned, settings.EpaisseurProv);
}

void PreferencesDialog::PREzoomCBP() {
    Settings& s = settings;
    if (const std::optional<float> value = leadingFloatChecked(text(ui->PREzoneZoom)))
        s.ZoomProv = *value;
    showValue(ui->PREzoneZoom, zoomText(s.ZoomProv, s.VirguleOuPoint));
}

void PreferencesDialog::PREcorpsCBP() {
    readPoints(ui->PREzoneCorps, Sign::Unsigned, settings.CorpsProv);
}

// Written out instead of calling readPoints because this length is shown in millimetres; the rule
// is the same, a refused entry keeps the setting and the field shows it again.
void PreferencesDialog::PREattacheCBP() {
    Settings& s = settings;
    if (const std::optional<float> value =
            decimalEntryChecked(text(ui->PREzoneAttache), Sign::Signed))
        s.LongueurAttacheProv = *value;
    showValue(ui->PREzoneAttache, millimetres(s.LongueurAttacheProv));
}

// The gaps and margins pass Sign::Signed, as the tie length does, while the line weight and the
// text size pass Sign::Unsigned.
void PreferencesDialog::PREdecalageXCBP() {
    readPoints(ui->PREzoneDecalageX, Sign::Signed, settings.DecalageHorizTexteEtiquetteProv);
}

void PreferencesDialog::PREdecalageYCBP() {
    readPoints(ui->PREzoneDecalageY, Sign::Signed, settings.DecalageVertiTexteEtiquetteProv);
}

void PreferencesDialog::PREzoneMargeHorizCBP() {
    readPoints(ui->PREzoneMargeHoriz, Sign::Signed, settings.MargeHorizProv);
}

void PreferencesDialog::PREzoneMargeVertiCBP() {
    readPoints(ui->PREzoneMargeVerti, Sign::Signed, settings.MargeVertiProv);
}

// The radius also decides which of the three rectangle buttons is visible, hence the refresh at
// the end, after the store. Going from 0 to -3 replaces PREetiqRect with PREetiqRectMoins.
void PreferencesDialog::PREzoneArrondiCBP() {
    Settings& s = settings;
    if (const std::optional<float> value = leadingFloatChecked(text(ui->PREzoneArrondi)))
        s.RadiusProv = *value;
    showValue(ui->PREzoneArrondi, pointsText(s.RadiusProv, s.VirguleOuPoint));
    ui->PREarrondiNSView->update();
    ActiveZororadavaPrefs();
}

// The distance is kept as a whole number: 4.8 is stored as 4 and shown as "4 pt", so no decimal
// separator has to be chosen. An entry of -3 is stored as 0.
void PreferencesDialog::PREzoneMagnetismeCBP() {
    Settings& s = settings;
    // A negative tolerance would make the hit tests find nothing; it stops at 0.
    if (const std::optional<float> value = leadingFloatChecked(text(ui->PREzoneMagnetisme)))
        s.DistanceMagnetismeProv = std::max(0, truncated(*value));
    showValue(ui->PREzoneMagnetisme, tk::format("%d", s.DistanceMagnetismeProv) + " pt");
}

// The buttons are redrawn from the stored number, not from the click, so exactly one shape ends up
// selected even if the chosen one is clicked again.
void PreferencesDialog::chooseShape(int shape) {
    settings.NumeroEtiqProv = shape;
    ActiveZororadavaPrefs();
}

void PreferencesDialog::PREetiqSansCBP() {
    chooseShape(kShapeNone);
}
void PreferencesDialog::PREetiqRectCBP() {
    chooseShape(kShapeRectangle);
}
void PreferencesDialog::PREetiqCercleCBP() {
    chooseShape(kShapeEllipse);
}
// Connected to the PREetiqTrapeze button: the shape stored is the trapezoid, whatever the method's
// name says.
void PreferencesDialog::PREetiqTriangleCBP() {
    chooseShape(kShapeTrapezoid);
}
void PreferencesDialog::PREetiqEditableCBP() {
    chooseShape(kShapeCustom);
}

// One number serves both rows of buttons: FlechesPointsProv says whether it means an arrow or a
// point, and the four actions below are shared by the two rows.
void PreferencesDialog::chooseFigure(int figure) {
    settings.NumeroFlecheProv = figure;
    ActivePointesOuPointsPrefs();
}

void PreferencesDialog::PREFlElegantCBP() {
    chooseFigure(kFigureElegantOrDisc);
}
void PreferencesDialog::PREFlVecteurCBP() {
    chooseFigure(kFigureVectorOrCircle);
}
void PreferencesDialog::PREFlPleineCBP() {
    chooseFigure(kFigureTriangleOrSquare);
}
void PreferencesDialog::PREFlEditableCBP() {
    chooseFigure(kFigureCustomOrHollowSquare);
}

// The button reads "Free text.", so its state is the inverse of the flag: automatic text gives 0,
// free text gives 1. PREinitDialogue and PREdefaut use the same inversion.
void PreferencesDialog::PRELibreAutoCBP() {
    Settings& s = settings;
    s.FlagAutoProv = !s.FlagAutoProv;
    tk::setState(ui->PRELibreAuto, s.FlagAutoProv ? 0 : 1);
}

void PreferencesDialog::PREcalqueSepareCBP() {
    settings.CalqueSepareProv = !settings.CalqueSepareProv;
    showLayerChoice();
}

// The filtered name is stored without being written back, so the field goes on showing what was
// typed until PREinitDialogue or PREdefaut sets it from the setting.
void PreferencesDialog::PREnomCalqueCBP() {
    settings.NomDuCalqueProv = filtreNomCalque(ui->PREnomCalque->text());
}

// The notice about the next launch is visible only while the provisional choice differs from the
// one in force, so a second click hides it again.
void PreferencesDialog::PREoutilGroupeCBP() {
    Settings& s = settings;
    s.OutilsGroupeProv = !s.OutilsGroupeProv;
    tk::setState(ui->PREoutilGroupe, s.OutilsGroupeProv ? 1 : 0);
    ui->PREprochainLancement->setVisible(s.OutilsGroupeProv != s.OutilsGroupe);
}

void PreferencesDialog::PREsonCBP() {
    Settings& s = settings;
    s.SonProv = !s.SonProv;
    tk::setState(ui->PREson, s.SonProv ? 1 : 0);
    // Tested after the flip, so the sound is heard on switching on and not on switching off,
    // before OK has confirmed the choice.
    if (s.SonProv)
        tk::playSound(kSoundOn);
}

void PreferencesDialog::PREnomsPolicesCBP() {
    Settings& s = settings;
    const int index = ui->PRElistePolices->currentIndex();
    // An index of -1 means that no row is selected; the stored font then stays.
    if (index < 0)
        return;
    s.NumeroPoliceProv = index;
    // The row's text is only the fallback. The host's full name replaces it when both calls
    // succeed, and the && keeps GetFullFontName from running on a font that IndexFontList did not
    // fill in. The row number is passed to the host as it is, so the list's rows have to keep the
    // order of the host's fonts.
    std::string name = ui->PRElistePolices->itemText(index).toStdString();
    if (ai::gSuites != nullptr && ai::gSuites->font != nullptr) {
        ai::FontHandle font;
        std::string hostName;
        if (ai::gSuites->font->IndexFontList(index, &font) == ai::kNoErr &&
            ai::gSuites->font->GetFullFontName(font, &hostName) == ai::kNoErr)
            name = hostName;
    }
    s.NomPoliceProv = cutToBuffer(name, kFontNameBuffer);
}

// The offset takes effect in the setting at once. PREok adds it to the default font number to
// select the row of the panel's list: font 12 with offset 1 selects row 13.
void PreferencesDialog::PREPoliceVariableCBP() {
    Settings& s = settings;
    s.KPOLICE = tk::intValue(text(ui->PREpoliceVariable));
    showValue(ui->PREpoliceVariable, tk::format("%d", s.KPOLICE));
}

// State 0 means that the section is open. Opening adds 50 to the height and closing takes the same
// 50 away, so the two must alternate: a change of the button's state that bypassed this method
// would leave the window and the buttons displaced.
void PreferencesDialog::PREClefCBP() {
    int d = kFontSectionHeight;
    if (tk::state(ui->PREclefBT) == 0) {
        ui->PREpoliceVariable->show();
        ui->PREpoliceTexte->show();
        ui->PREpoliceVariable->move(ui->PREpoliceVariable->x(), kFontFieldY);
        ui->PREpoliceTexte->move(ui->PREpoliceTexte->x(), kFontTextY);
    } else {
        ui->PREpoliceVariable->hide();
        ui->PREpoliceTexte->hide();
        d = -kFontSectionHeight;
    }
    // The window keeps its top edge: its bottom and the three buttons move down by d.
    for (QPushButton* b : {ui->PREannulerBT, ui->PREdefautBT, ui->PREokBT})
        b->move(b->x(), b->y() + d);
    resize(width(), height() + d);
    update();
}

// Shows the arrow row or the point row and marks the chosen figure. State 0 is the selected look
// and 1 the plain one: with arrows and figure 2, PREFlPleine gets 0 and the other three get 1.
void PreferencesDialog::ActivePointesOuPointsPrefs() {
    const Settings& s = settings;
    tk::ChoiceButton* arrows[] = {ui->PREFlElegant, ui->PREFlVecteur, ui->PREFlPleine,
                                  ui->PREFlEditable};
    tk::ChoiceButton* points[] = {ui->PREPtRondPlein, ui->PREPtRondVide, ui->PREPtTrait,
                                  ui->PREPtCroix};
    tk::ChoiceButton* const(&shown)[4] = s.FlechesPointsProv ? arrows : points;
    tk::ChoiceButton* const(&hidden)[4] = s.FlechesPointsProv ? points : arrows;
    for (tk::ChoiceButton* b : hidden)
        b->hide();
    for (tk::ChoiceButton* b : shown)
        b->show();
    // The number indexes a row of four. Outside 0 to 3 the rows have already been exchanged, but
    // the buttons keep their earlier states.
    if (s.NumeroFlecheProv < 0 || s.NumeroFlecheProv > 3)
        return;
    for (int i = 0; i < 4; ++i)
        shown[i]->setState(i == s.NumeroFlecheProv ? 0 : 1);
}

void PreferencesDialog::ActiveZororadavaPrefs() {
    const Settings& s = settings;
    // The sign of the radius picks the rectangle button: 0 the plain one, 2.5 PREetiqRectPlus,
    // -2.5 PREetiqRectMoins.
    tk::ChoiceButton* rectangle = s.RadiusProv == 0  ? ui->PREetiqRect
                                  : s.RadiusProv > 0 ? ui->PREetiqRectPlus
                                                     : ui->PREetiqRectMoins;
    // Indexed by NumeroEtiqProv, so the order here must match the kShape numbering. For shape 1
    // and radius -2.5 the entry is PREetiqRectMoins, which gets state 0 while the other six
    // buttons get 1.
    tk::ChoiceButton* const byShape[] = {ui->PREetiqSans, rectangle, ui->PREetiqCercle,
                                         ui->PREetiqTrapeze, ui->PREetiqEditable};
    if (s.NumeroEtiqProv >= 0 && s.NumeroEtiqProv <= 4) {
        for (tk::ChoiceButton* b :
             {ui->PREetiqSans, ui->PREetiqRect, ui->PREetiqRectPlus, ui->PREetiqRectMoins,
              ui->PREetiqCercle, ui->PREetiqTrapeze, ui->PREetiqEditable})
            b->setState(b == byShape[s.NumeroEtiqProv] ? 0 : 1);
    }
    // Of the three rectangle buttons only the one of the radius's sign is shown.
    for (tk::ChoiceButton* b : {ui->PREetiqRect, ui->PREetiqRectPlus, ui->PREetiqRectMoins})
        b->setVisible(b == rectangle);
}

} // namespace zor
