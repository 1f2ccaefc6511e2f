// The comparison rule of the fidelity measurement on drawings made here: what two good renderers
// do differently (a pixel's shift, a slightly other colour, a transparent background) matches,
// and what a wrong drawing does (a missing or wrongly coloured area, a wrong page shape) differs.
#include <gtest/gtest.h>

#include <QPainter>

#include "compare.h"

namespace {

using rvfid::Verdict;

// A drawing of 400 x 300 pixels: a transparent page with a dark disc and a bar.
QImage drawing(QPointF offset = {}, QColor disc = QColor(20, 40, 160)) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(150, 150), 90, 90);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRectF(280, 40, 60, 220));
    return image;
}

QImage withBlock(QImage image, QRect block, QColor colour) {
    QPainter(&image).fillRect(block, colour);
    return image;
}

TEST(FidelityCompare, ReducesToTheLongSideKeepingTheAspect) {
    EXPECT_EQ(rvfid::reducedSize(QSize(960, 720)), QSize(200, 150));
    EXPECT_EQ(rvfid::reducedSize(QSize(96, 192)), QSize(100, 200));
    EXPECT_EQ(rvfid::reducedSize(QSize(48, 48)), QSize(200, 200));
    EXPECT_EQ(rvfid::reducedSize(QSize(5000, 1)), QSize(200, 1));
    EXPECT_TRUE(rvfid::reducedSize(QSize(0, 10)).isEmpty());
}

struct Case {
    const char* what;
    QImage other;
    Verdict expected;
};

TEST(FidelityCompare, MatchesWhatRenderersDoDifferentlyAndNothingElse) {
    const QImage reference = drawing();
    QImage onWhite(reference.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, reference);
    const Case cases[] = {
        {"the same drawing", drawing(), Verdict::Match},
        {"the same drawing over white", onWhite, Verdict::Match},
        {"shifted by one pixel", drawing({1, 1}), Verdict::Match},
        {"shifted by half a pixel", drawing({0.5, 0}), Verdict::Match},
        {"shifted by a pixel of the reduced size", drawing({2, -2}), Verdict::Match},
        {"the disc 30/255 lighter", drawing({}, QColor(50, 70, 190)), Verdict::Match},
        {"the same drawing at twice the size", drawing().scaled(800, 600), Verdict::Match},
        {"shifted by six pixels", drawing({6, 0}), Verdict::Differ},
        {"the disc in another colour", drawing({}, QColor(20, 160, 40)), Verdict::Differ},
        {"a grey block on the page", withBlock(drawing(), {20, 200, 30, 30}, Qt::gray),
         Verdict::Differ},
        {"a white hole in the disc", withBlock(drawing(), {130, 130, 24, 24}, Qt::white),
         Verdict::Differ},
        {"a page of another shape", drawing().copy(0, 0, 400, 200), Verdict::Differ},
        {"no drawing at all", QImage(), Verdict::Missing},
    };
    for (const Case& c : cases) {
        const rvfid::Comparison forth = rvfid::compareImages(reference, c.other);
        EXPECT_EQ(forth.verdict, c.expected)
            << c.what << ": " << forth.differing << " of " << forth.total << " pixels differ";
        EXPECT_EQ(rvfid::compareImages(c.other, reference).verdict, c.expected)
            << c.what << ", the other way round";
    }
}

TEST(FidelityCompare, CountsAPixelThatOnlyOneSideLacks) {
    // A thin dark line on one side only: the line's pixels lie outside the white
    // neighbourhood of the other image, while the other image's white lies within the line's
    // neighbourhood (its edges are white). Only checking both ways finds it.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QImage line = withBlock(blank, {20, 50, 160, 1}, Qt::black);
    const rvfid::Comparison result = rvfid::compareImages(blank, line);
    EXPECT_EQ(result.verdict, Verdict::Differ);
    EXPECT_EQ(result.differing, 160);
}

} // namespace
