// The colours dialog's sliders: eight slider cells with a framed track and a shared knob image,
// and the seven coloured bars drawn behind the RGB and CMYK sliders. Each shows one channel of
// the colour in edit; the bars show what the colour becomes along the channel.
#pragma once

#include <QAbstractSlider>
#include <QImage>
#include <QWidget>

#include "ui/colours/channels.h"

namespace zor::colours {

// A slider of one channel. Gray, red, green and blue move in whole steps, cyan, magenta, yellow
// and black in hundredths. moved() tells that the user moved it (mouse or keys); setting the
// value from the program says nothing.
class Glissiere : public QAbstractSlider {
    Q_OBJECT
    Q_PROPERTY(int trackHeight READ trackHeight WRITE setTrackHeight)
    Q_PROPERTY(double channelValue READ channelValue)

  public:
    Glissiere(Channel channel, QWidget* parent);

    Channel channel() const { return channel_; }
    double channelValue() const;
    void setChannelValue(double value);

    int trackHeight() const { return trackHeight_; }
    void setTrackHeight(int height);

    // The knob is left out while the fill is in edit and labels have no background.
    static bool knobShown();
    // The knob picture, loaded once from "GlissiereCurseur.png".
    static const QImage& knobImage();

    // Where the bar and the knob go, in the slider's coordinates.
    QRect barRect() const;
    QRect knobRect() const;

  signals:
    void moved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // drawBarInside:flipped: the bar's background and frame; the gray slider adds its strips.
    virtual void drawBarInside(QPainter& painter, const QRect& bar);
    // drawKnob: the knob picture centred in the knob rectangle.
    void drawKnob(QPainter& painter, const QRect& knob);

  private:
    int stepsPerUnit() const;
    void moveTo(double x);

    Channel channel_;
    int trackHeight_ = 2;
};

class GlissiereGris : public Glissiere {
  public:
    explicit GlissiereGris(QWidget* parent = nullptr) : Glissiere(kGris, parent) {}

  protected:
    void drawBarInside(QPainter& painter, const QRect& bar) override;
};

// The other seven sliders differ only in their channel.
#define ZOR_SLIDER(NAME, CHANNEL)                                                                  \
    class NAME : public Glissiere {                                                                \
      public:                                                                                      \
        explicit NAME(QWidget* parent = nullptr) : Glissiere(CHANNEL, parent) {}                   \
    };
ZOR_SLIDER(GlissiereRouge, kRouge)
ZOR_SLIDER(GlissiereVert, kVert)
ZOR_SLIDER(GlissiereBleu, kBleu)
ZOR_SLIDER(GlissiereCyan, kCyan)
ZOR_SLIDER(GlissiereMagenta, kMagenta)
ZOR_SLIDER(GlissiereJaune, kJaune)
ZOR_SLIDER(GlissiereNoir, kNoir)
#undef ZOR_SLIDER

// The number of strips of a bar, and where strip k lies along it.
constexpr int kStripCount = 46;
constexpr double kStripWidth = 130.0 / 46.0;

// The colour of strip k of a bar: the colour in edit with the bar's channel at k / 45.
QColor stripColour(Channel channel, int k);

// A coloured bar behind a slider: 46 strips from the channel at 0 to the channel at its full.
class GlissiereInterieur : public QWidget {
    Q_OBJECT
  public:
    GlissiereInterieur(Channel channel, QWidget* parent);
    Channel channel() const { return channel_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Channel channel_;
};

// The seven bars differ only in their channel.
#define ZOR_BAR(NAME, CHANNEL)                                                                     \
    class NAME : public GlissiereInterieur {                                                       \
      public:                                                                                      \
        explicit NAME(QWidget* parent = nullptr) : GlissiereInterieur(CHANNEL, parent) {}          \
    };
ZOR_BAR(GlissiereInterieurRouge, kRouge)
ZOR_BAR(GlissiereInterieurVert, kVert)
ZOR_BAR(GlissiereInterieurBleu, kBleu)
ZOR_BAR(GlissiereInterieurCyan, kCyan)
ZOR_BAR(GlissiereInterieurMagenta, kMagenta)
ZOR_BAR(GlissiereInterieurJaune, kJaune)
ZOR_BAR(GlissiereInterieurNoir, kNoir)
#undef ZOR_BAR

} // namespace zor::colours
