/*
 * Fills the label's text frame, measures it and moves it to its place beside the pole or inside
 * the shape. TraceTexte first rebuilds content and style when asked, because the measured bounds
 * depend on them. MettreTexteEnPlace then stores the label's length and height, margins included,
 * and textTarget works from those and the reference pole. A missing text frame makes both steps do
 * nothing.
 */
#include "construction/label_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "construction/host_access.h"
#include "construction/panel_fields.h"
#include "construction/poles.h"
#include "settings/settings.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

struct Anchor {
    double x = 0, y = 0;
};

// Where the text's anchor goes, so that with a shape the text's centre is the shape's centre
// (shifted by the gaps), and without one the text stands beside the pole's end.
Anchor textTarget(const ai::RealPoint& p, const ai::RealPoint& q) {
    const double L = label.LongueurEtiquette, H = label.HauteurEtiquette;
    const double dX = settings.DecalageHorizTexteEtiquette;
    const double dY = settings.DecalageVertiTexteEtiquette;
    const double T = settings.LongueurAttache;
    const double A = label.AngleHampe[0];
    // True when the pole runs to the right; exactly 90 and 270 degrees count as right. The test
    // expects an angle from 0 to 360.
    const bool right = A <= 90 || A >= 270;
    // Half the horizontal run of a side sloping at 60 degrees over height H: H = 30 gives about
    // 8.66. It shifts the text's centre for the trapezoid.
    const double s3 = H / (2 * std::sqrt(3.0));
    // Adding U times a height to p.v moves away from q: U is 1 when p.v is above q.v, else -1.
    const double U = p.v <= q.v ? -1 : 1;
    const PointF cur = label.PositionCurseur;
    const bool orientation = label.FlagOrientation;
    const int shape = settings.NumeroEtiq;
    const bool trapezoid = shape == kShapeTrapezoid;
    const bool withShape = shape >= kShapeRectangle && shape <= kShapeCustom;
    const int poles = settings.TypeHampes;

    if (withShape) {
        if (poles == kPolesHorizontal)
            return {U < 0 ? p.h + dX : p.h - dX, p.v + U * H / 2 + dY};
        // Vertical poles place the text from the cursor, half a label length to the side given by
        // the orientation flag: cursor h 200 and L 60 give 230 or 170 before the gaps.
        if (poles == kPolesVertical) {
            const double t = trapezoid ? s3 : 0;
            return {orientation ? cur.h + L / 2 - t - dX : cur.h - L / 2 + t + dX, cur.v + dY};
        }
        const double t = trapezoid ? s3 : 0;
        // A positive tie length puts the centre on the side the pole runs to, any other on the
        // opposite side. For a rightward pole with p.h 100 and L 60 that is 130 or 70 before the
        // gap, and t brings it nearer to p in both cases.
        if (T > 0)
            return {right ? p.h + L / 2 - t + dX : p.h - L / 2 + t - dX, p.v + dY};
        return {right ? p.h - L / 2 + t + dX : p.h + L / 2 - t - dX, p.v + dY};
    }

    // No shape.
    if (T < 0)
        return {right ? p.h - L / 2 + dX : p.h + L / 2 - dX, p.v + dY};
    // From here on T is 0 or more. A tie line raises the text by its full height, without one by
    // half of it.
    if (poles == kPolesHorizontal) {
        const double rise = T > 0 ? H : H / 2;
        const double x = T > 0 ? (U < 0 ? p.h + dX : p.h - dX) : p.h + dX;
        return {x, p.v + U * rise + dY};
    }
    if (poles == kPolesVertical) {
        if (T > 0)
            return {orientation ? cur.h + L / 2 - dX : cur.h - L / 2 + dX, cur.v + dY};
        // With no tie line the side comes from where the tip lies: text goes right of p when the
        // tip is at or left of it.
        const PointF tip = label.Clic[0];
        return {tip.h <= p.h ? p.h + L / 2 + dX : p.h - L / 2 - dX, p.v + dY};
    }
    if (T > 0)
        return {right ? p.h + L / 2 + dX : p.h - L / 2 - dX, p.v + dY};
    // No tie line: the text's anchor lies on the pole's line, a margin beyond its end.
    const PointF tip = label.Clic[0];
    // With a pole of length 80, a margin of 5 and an angle of 0, the anchor lands 85 to the right
    // of the tip, before the gaps.
    const double R = static_cast<double>(label.LongueurHampe[0]) + settings.MargeHoriz;
    const double a = A * std::numbers::pi / 180.0;
    return {tip.h + R * std::cos(a) + dX, tip.v + R * std::sin(a) + dY};
}

} // namespace

ai::Err labelFont(ai::Suites& s, ai::FontHandle* font) {
    // The sum is made in 64 bits so that it cannot overflow. An index outside the host's list
    // falls back to font 0.
    const int64_t index = static_cast<int64_t>(settings.NumeroPolice) + settings.KPOLICE;
    int32_t count = 0;
    if (const ai::Err e = s.font->CountFonts(&count))
        return e;
    const bool inList = index >= 0 && index < count;
    return s.font->IndexFontList(inList ? static_cast<int32_t>(index) : 0, font);
}

ai::Err TraceTexte(bool rebuild) {
    if (rebuild) {
        // A failed rebuild, including a font that could not be found, returns here and leaves the
        // text where it is.
        if (const ai::Err e = ParametresTexte())
            return e;
    }
    MettreTexteEnPlace();
    return ai::kNoErr;
}

ai::Err ParametresTexte() {
    ai::Suites* s = hostSuites();
    if (s == nullptr || !artExists(*s, label.AHTexte))
        return ai::kNoErr;
    ai::TextRange range;
    if (const ai::Err e = s->textFrame->GetTextRange(label.AHTexte, &range))
        return e;
    // A finished label keeps what it says; only its style follows the settings.
    std::string ownText;
    // The contents must be read before RemoveText below. If reading fails, the text comes from the
    // settings instead.
    const bool keep =
        label.keepsOwnText && s->textRange->GetContents(range, &ownText) == ai::kNoErr;
    s->textRange->RemoveText(range);
    range.end = range.start;

    ai::CharFeatures chars;
    // CouleurTexte is a stored result, so TrouveAICouleur has to run after a change of the text
    // colour settings for it to show here.
    chars.fillColour = settings.CouleurTexte;
    chars.fontSize = static_cast<float>(settings.Corps);
    chars.tracking = 0;
    chars.baselineShift = -settings.Corps / 3; // centres the capitals on the anchor's height
    ai::FontHandle font;
    // A font failure does not stop the rebuild: the text is still written, without a font being
    // set, and the code is returned at the end.
    const ai::Err fontResult = labelFont(*s, &font);
    if (fontResult == ai::kNoErr)
        chars.font = font;

    ai::ParaFeatures paragraph;
    paragraph.leadingType = 0;
    paragraph.startIndent = 0;
    paragraph.firstLineIndent = 0;
    // Centring makes the anchor the middle of the line, which the half-length steps in textTarget
    // rely on.
    paragraph.justification = ai::Justification::Centre;

    s->textRange->SetLocalCharFeatures(range, chars);
    s->textRange->SetLocalParaFeatures(range, paragraph);
    const std::string content = keep ? tk::toMacRomanLossy(QString::fromStdString(ownText))
                                : settings.FlagAuto ? automaticLabelText()
                                                    : settings.PtrTexteLibre;
    if (!content.empty())
        s->textRange->InsertAfter(range, content);
    return fontResult;
}

void MettreTexteEnPlace() {
    ai::Suites* s = hostSuites();
    if (s == nullptr || !artExists(*s, label.AHTexte))
        return;
    ai::RealRect bounds;
    if (s->art->GetArtBounds(label.AHTexte, &bounds) != ai::kNoErr)
        return;
    // A text 50 wide with a horizontal margin of 5 gives a length of 60. This must precede
    // textTarget, which reads both sizes.
    label.LongueurEtiquette = 2 * settings.MargeHoriz + (bounds.right - bounds.left);
    label.HauteurEtiquette = 2 * settings.MargeVerti + (bounds.top - bounds.bottom);

    ai::RealPoint anchor, p, q;
    if (s->textFrame->GetPointTextAnchor(label.AHTexte, &anchor) != ai::kNoErr ||
        !referencePole(*s, &p, &q))
        return;
    const Anchor target = textTarget(p, q);
    ai::RealMatrix move;
    // The move is the difference between target and present anchor, so text already in place is
    // moved by zero.
    s->realMath->MatrixSetTranslate(&move, target.x - anchor.h, target.y - anchor.v);
    s->transformArt->TransformArt(label.AHTexte, move, 1, ai::kTransformObjects);
}

} // namespace zor
