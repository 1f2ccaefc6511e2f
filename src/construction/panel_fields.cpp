#include "construction/panel_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "settings/settings.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

enum class FieldKind { Line, Combo, PopUp };

struct StandIn {
    const char* name;
    FieldKind kind;
};

constexpr StandIn kStandIns[] = {
    {kFieldTextBefore, FieldKind::Line},  {kFieldTextAuto, FieldKind::Line},
    {kFieldTextAfter, FieldKind::Line},   {kFieldSize, FieldKind::Line},
    {kFieldWeight, FieldKind::Line},      {kFieldIncrement, FieldKind::Combo},
    {kFieldFreeText, FieldKind::Combo},   {kFieldTie, FieldKind::Combo},
    {kFieldPoleLength, FieldKind::Combo}, {kFieldPoleAngle, FieldKind::Combo},
    {kFieldZoom, FieldKind::Combo},       {kFieldGapX, FieldKind::Combo},
    {kFieldGapY, FieldKind::Combo},       {kFieldMarginX, FieldKind::Combo},
    {kFieldMarginY, FieldKind::Combo},    {kListFonts, FieldKind::PopUp},
    {kListTextType, FieldKind::PopUp},
};

// The stand-ins' parent; never shown.
QPointer<QWidget>& standInHolder() {
    // QPointer turns null when the widget is destroyed, so createStandInFields can tell that it
    // must build a new holder after destroyStandInFields.
    static QPointer<QWidget> holder;
    return holder;
}

QString number(double value, const char* unit = "") {
    return QString::fromStdString(tk::withDecimalComma(tk::trimmedNumber(value)) + unit);
}

// What each stand-in shows first: the current settings, as the panel shows them.
QString initialText(const char* name) {
    // Wrapping the name makes the tests below compare characters; comparing two const char* values
    // would compare addresses.
    const std::string_view n(name);
    if (n == kFieldTextBefore)
        return tk::fromMacRoman(settings.PtrTexteAvant);
    if (n == kFieldTextAuto)
        return tk::fromMacRoman(settings.PtrTexteAuto);
    if (n == kFieldTextAfter)
        return tk::fromMacRoman(settings.PtrTexteApres);
    if (n == kFieldFreeText)
        return tk::fromMacRoman(settings.PtrTexteLibre);
    if (n == kFieldIncrement)
        return QString::number(settings.IncrementNbr);
    // The tie and pole lengths are divided by kPointsPerMillimetre for display in mm, while the
    // gaps and margins below are shown undivided in pt.
    if (n == kFieldTie)
        return number(settings.LongueurAttache / kPointsPerMillimetre, " mm");
    if (n == kFieldPoleLength)
        return number(label.LongueurHampe[0] / kPointsPerMillimetre, " mm");
    if (n == kFieldPoleAngle)
        return number(label.AngleHampe[0], "°");
    if (n == kFieldZoom)
        return number(settings.Zoom, "%");
    if (n == kFieldWeight)
        return number(settings.Epaisseur, " pt");
    if (n == kFieldSize)
        return number(settings.Corps, " pt");
    if (n == kFieldGapX)
        return number(settings.DecalageHorizTexteEtiquette, " pt");
    if (n == kFieldGapY)
        return number(settings.DecalageVertiTexteEtiquette, " pt");
    if (n == kFieldMarginX)
        return number(settings.MargeHoriz, " pt");
    if (n == kFieldMarginY)
        return number(settings.MargeVerti, " pt");
    // The two pop-up lists match no case above and start with an empty text.
    return {};
}

QWidget* makeStandIn(const StandIn& entry, QWidget* parent) {
    QWidget* field = nullptr;
    if (entry.kind == FieldKind::Line) {
        field = new QLineEdit(parent);
    } else {
        auto* combo = new QComboBox(parent);
        // A PopUp is the same widget as a Combo, but typing is refused, so its text can only come
        // from its list.
        combo->setEditable(entry.kind == FieldKind::Combo);
        field = combo;
    }
    // The outlet's name: the registry name with "PAN" in place of "G".
    field->setObjectName(QStringLiteral("PAN") + QString::fromLatin1(entry.name + 1));
    field->setProperty("standIn", true);
    tk::setFieldText(field, initialText(entry.name));
    return field;
}

} // namespace

int createStandInFields() {
    QPointer<QWidget>& holder = standInHolder();
    if (holder.isNull()) {
        holder = new QWidget();
        holder->setObjectName(QStringLiteral("ZororadavaStandInFields"));
        holder->hide();
    }
    int made = 0;
    for (const StandIn& entry : kStandIns) {
        // A live control keeps its name and its content; the count returned covers only the
        // widgets made by this call.
        if (tk::findControl(entry.name) != nullptr)
            continue;
        tk::registerControl(entry.name, makeStandIn(entry, holder));
        ++made;
    }
    return made;
}

void destroyStandInFields() {
    delete standInHolder().data();
}

bool readPanelField(const char* name, QString* text) {
    const QWidget* field = tk::findControl(name);
    // The output is left untouched here, so callers must test the result before using the text.
    if (field == nullptr)
        return false;
    *text = tk::fieldText(field);
    return true;
}

bool writePanelField(const char* name, const QString& text) {
    QWidget* field = tk::findControl(name);
    if (field == nullptr)
        return false;
    tk::setFieldText(field, text);
    return true;
}

std::string automaticLabelText() {
    // The setting replaces a missing field only: an empty field still counts and adds nothing.
    // Fields holding "Fig. ", "7" and an empty text give "Fig. 7".
    const auto part = [](const char* name, const std::string& setting) {
        QString text;
        return readPanelField(name, &text) ? tk::toMacRomanLossy(text) : setting;
    };
    return part(kFieldTextBefore, settings.PtrTexteAvant) +
           part(kFieldTextAuto, settings.PtrTexteAuto) +
           part(kFieldTextAfter, settings.PtrTexteApres);
}

} // namespace zor
