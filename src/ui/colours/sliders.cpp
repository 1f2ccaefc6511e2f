/*
 * Draws the channel sliders and the coloured bars, and turns mouse and key input into channel
 * values. A slider holds its value as whole steps, and channelValue() and setChannelValue()
 * convert between steps and channel units. knobRect() maps the value to a position and moveTo()
 * maps a position back, so both must use the same track start and span. User input ends in
 * moved(), while setChannelValue() doesn't emit it. Strip colours and the knob's visibility are
 * read from the shared settings at each paint, so a change there shows only after a repaint.
 */
#include "ui/colours/sliders.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "construction/colours.h"
#include "ui/toolkit/drawing.h"

namespace zor::colours {
namespace {

// The track's frame runs from x = 10 to the bar's width - 11; the knob's centre follows it.
constexpr int kTrackStart = 10;
constexpr int kTrackInset = 21;
// The bar's top in the slider, so that the frame (bar y 2 to 7) sits in the slider's middle.
constexpr int kBarTop = 6;

// Built on first use and kept, so the returned reference stays valid between paints.
const QColor& frameGray() {
    static const QColor gray = tk::calibratedRGB(0.4, 0.4, 0.4);
    return gray;
}

} // namespace

Glissiere::Glissiere(Channel channel, QWidget* parent)
    : QAbstractSlider(parent), channel_(channel) {
    setOrientation(Qt::Horizontal);
    setRange(0, static_cast<int>(channelMaximum(channel) * stepsPerUnit()));
    setSingleStep(stepsPerUnit());
    setPageStep(10 * stepsPerUnit());
    setFocusPolicy(Qt::StrongFocus);
}

// QAbstractSlider holds only integers, so CMYK values are kept in hundredths: 12.34 is stored as
// 1234.
int Glissiere::stepsPerUnit() const {
    return channelType(channel_) == kColourCMYK ? 100 : 1;
}

double Glissiere::channelValue() const {
    return static_cast<double>(value()) / stepsPerUnit();
}

void Glissiere::setChannelValue(double value) {
    // NaN would pass through the clamp and has no defined integer result, so it becomes 0, as
    // infinities do.
    if (!std::isfinite(value))
        value = 0;
    const double steps = std::clamp(value, 0.0, channelMaximum(channel_)) * stepsPerUnit();
    setValue(static_cast<int>(std::lround(steps)));
    // setValue() does nothing when the value is the same, yet the knob may have to appear or
    // vanish with the settings, so a repaint is always requested.
    update();
}

void Glissiere::setTrackHeight(int height) {
    trackHeight_ = std::max(0, height);
    update();
}

bool Glissiere::knobShown() {
    return !(settings.ContourFondTexte == kTargetFill && !settings.AvecFondProv);
}

const QImage& Glissiere::knobImage() {
    static const QImage image = tk::resourceImage("GlissiereCurseur.png");
    return image;
}

QRect Glissiere::barRect() const {
    return QRect(0, kBarTop, width(), trackHeight_);
}

// The inverse of moveTo(). In a slider 151 wide the span is 130, so a value halfway along the
// range puts the knob's centre at 10 + 65 = 75. Without the picture a size of 11 by 15 stands in,
// so the rectangle is still usable.
QRect Glissiere::knobRect() const {
    const QImage& image = knobImage();
    const QSize size = image.isNull() ? QSize(11, 15) : image.size();
    // At least 1, so that a very narrow slider gives no zero or negative span; moveTo() divides by
    // the same span.
    const double span = std::max(1, width() - kTrackInset);
    const double fraction =
        maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0;
    const double centreX = kTrackStart + fraction * span;
    const double centreY = kBarTop + 4.5;
    return QRect(static_cast<int>(std::lround(centreX - size.width() / 2.0)),
                 static_cast<int>(std::lround(centreY - size.height() / 2.0)), size.width(),
                 size.height());
}

void Glissiere::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The bar goes first so that the knob lies over it.
    drawBarInside(painter, barRect());
    if (knobShown())
        drawKnob(painter, knobRect());
}

void Glissiere::drawBarInside(QPainter& painter, const QRect& bar) {
    painter.fillRect(bar, palette().color(QPalette::Window));
    painter.setPen(frameGray());
    painter.setBrush(Qt::NoBrush);
    // The rectangle from y 7 with height -5, that is y 2 to 7 of the bar.
    painter.drawRect(QRectF(bar.x() + 10, bar.y() + 2, bar.width() - kTrackInset, 5));
}

void Glissiere::drawKnob(QPainter& painter, const QRect& knob) {
    const QImage& image = knobImage();
    if (image.isNull())
        return;
    // The offsets are 0 for a rectangle from knobRect(), which has the picture's size; for another
    // size they are rounded to keep whole pixel steps.
    const double dx = std::round((knob.width() - image.width()) / 2.0);
    const double dy = std::round((knob.height() - image.height()) / 2.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    tk::drawImageAt(painter, image, QPointF(knob.x() + dx, knob.y() + dy));
}

// Positions beyond the track are held at its ends: with a width of 151, x 75 gives 65 / 130 = 0.5,
// and x 4 gives 0.
void Glissiere::moveTo(double x) {
    const double span = std::max(1, width() - kTrackInset);
    const double fraction = std::clamp((x - kTrackStart) / span, 0.0, 1.0);
    const int steps = static_cast<int>(std::lround(minimum() + fraction * (maximum() - minimum())));
    setSliderPosition(steps);
    // With tracking off, setSliderPosition() leaves the value unchanged while the slider is down,
    // so it is set here too. moved() comes last so that listeners read the new value.
    setValue(steps);
    update();
    emit moved();
}

void Glissiere::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    setSliderDown(true);
    moveTo(event->position().x());
}

void Glissiere::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !isEnabled())
        return;
    moveTo(event->position().x());
}

void Glissiere::keyPressEvent(QKeyEvent* event) {
    // The base class decides what each key does; comparing before and after keeps moved() for keys
    // that really changed the value.
    const int before = value();
    QAbstractSlider::keyPressEvent(event);
    if (value() != before)
        emit moved();
}

void GlissiereGris::drawBarInside(QPainter& painter, const QRect& bar) {
    painter.fillRect(bar, palette().color(QPalette::Window));
    for (int k = 0; k < kStripCount; ++k) {
        // Runs from white at k = 0 to black at k = 45. The frame is drawn after the strips so that
        // they don't cover it.
        const double g = 1.0 - k / 45.0;
        painter.fillRect(QRectF(bar.x() + 12 + k * kStripWidth, bar.y() + 2, kStripWidth, 4),
                         tk::calibratedRGB(g, g, g));
    }
    painter.setPen(frameGray());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(bar.x() + 10, bar.y() + 2, bar.width() - kTrackInset, 5));
}

QColor stripColour(Channel channel, int k) {
    const ColourSetting colour =
        provisionalColourSetting(static_cast<ColourTarget>(settings.ContourFondTexte));
    const double level = k / 45.0;
    if (channelType(channel) == kColourRGB) {
        double rgb[3] = {colour.red / 255, colour.green / 255, colour.blue / 255};
        // Needs red, green and blue to be consecutive channels in this order; the CMYK index below
        // relies on the same for its four.
        rgb[channel - kRouge] = level;
        return tk::calibratedRGB(rgb[0], rgb[1], rgb[2]);
    }
    // A channel that is neither RGB nor CMYK replaces nothing and gets the colour's own CMYK value
    // for each strip.
    double cmyk[4] = {colour.cyan / 100, colour.magenta / 100, colour.yellow / 100,
                      colour.black / 100};
    if (channelType(channel) == kColourCMYK)
        cmyk[channel - kCyan] = level;
    // The conversion takes parts from 0 to 1 and its results are scaled by 65535, hence the
    // division below.
    const RVB screen = CMJNenRVB(static_cast<float>(cmyk[0]), static_cast<float>(cmyk[1]),
                                 static_cast<float>(cmyk[2]), static_cast<float>(cmyk[3]));
    return tk::calibratedRGB(screen.red / 65535.0, screen.green / 65535.0, screen.blue / 65535.0);
}

GlissiereInterieur::GlissiereInterieur(Channel channel, QWidget* parent)
    : QWidget(parent), channel_(channel) {
    // The slider above it takes the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlissiereInterieur::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Strips at y 2 to 6 counted upwards from the bottom edge.
    const double top = height() - 6;
    for (int k = 0; k < kStripCount; ++k)
        painter.fillRect(QRectF(10 + k * kStripWidth, top, kStripWidth, 4),
                         stripColour(channel_, k));
}

} // namespace zor::colours
