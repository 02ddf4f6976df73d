// Text colours readable on light and dark palettes, and tool pictures that grey out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

#include "ui/widgets/ReadableColours.h"
#include "ui/widgets/ToolIcons.h"

using namespace sonavis;

namespace {

TEST(ReadableColours, TheDesignsColourOnLightPalettesALighterToneOnDarkOnes) {
    const QColor navy(0, 0, 128), maroon(0x80, 0, 0);
    const struct {
        QColor design, background;
        bool kept;
    } cases[] = {
        {navy, Qt::white, true},
        {maroon, Qt::white, true},
        {navy, QColor(0xF0, 0xF0, 0xF0), true},
        {navy, QColor(0x20, 0x20, 0x20), false},
        {maroon, QColor(0x2B, 0x2B, 0x2B), false},
        {navy, QColor(0x31, 0x36, 0x3B), false},
        {maroon, Qt::black, false},
    };
    for (const auto& c : cases) {
        const QColor tone = ReadableTone(c.design, c.background);
        // Both kinds of case must reach 4.5, the WCAG minimum for normal text, so a colour that is
        // kept has to pass unaided.
        EXPECT_GE(ContrastRatio(tone, c.background), 4.5) << c.background.name().toStdString();
        if (c.kept) {
            EXPECT_EQ(tone, c.design);
        } else {
            // hslHue() gives whole degrees, so the margin of 2 leaves room for rounding.
            EXPECT_NEAR(tone.hslHue(), c.design.hslHue(), 2) << "the same hue";
            EXPECT_GT(tone.lightness(), c.design.lightness());
        }
    }
    // The ends of the scale: (1 + 0.05) / (0 + 0.05) = 21 for black on white, and 1 for a colour
    // on itself.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(navy, navy), 1.0, 1e-9);
}

TEST(ToolIcons, ADisabledButtonsPictureIsGreyAndFaint) {
    const QIcon icon = ToolIcon("no-such-icon-name", QStyle::SP_DialogOpenButton, *QApplication::style());
    const QImage normal = icon.pixmap(22, 22, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(22, 22, QIcon::Disabled).toImage();
    ASSERT_FALSE(normal.isNull());
    // The loop reads both images at the same coordinates, so it needs equal sizes.
    ASSERT_EQ(normal.size(), disabled.size());
    int normalAlpha = 0, disabledAlpha = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            const QColor d = disabled.pixelColor(x, y);
            normalAlpha += normal.pixelColor(x, y).alpha();
            disabledAlpha += d.alpha();
            // A fully transparent pixel shows no colour, so only visible ones must be grey.
            if (d.alpha() > 0) {
                EXPECT_EQ(d.hslSaturation(), 0) << x << "," << y;
            }
        }
    // Strictly less than half, so a wholly transparent normal picture fails too: 0 < 0 is false.
    EXPECT_LT(disabledAlpha, normalAlpha / 2);
}

} // namespace
