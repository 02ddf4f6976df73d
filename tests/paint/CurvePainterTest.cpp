// What the curve view draws, read from its off-screen image.
#include <gtest/gtest.h>

#include "OwnedState.h"
#include "paint/CurvePainter.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

struct Pixel {
    int x, y;
    QRgb colour;
};

class CurvePainter : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override { NewProgram(app.Program); }
    static CurveScale View(const ProgramParameter& parameter) { return ScaleFor(parameter, 600, 5, 589, 258); }
};

TEST_F(CurvePainter, ContinuousCurveMarkersLinesAndPosition) {
    ProgramParameter volume = Parameters[kParamVolume];
    volume.StartValue = 0;
    volume.EndValue = 100;
    volume.BreakPoints = {{300000, 50}};
    const QImage image = PaintCurve(volume, View(volume), 594, 150000);
    ASSERT_EQ(image.size(), QSize(594, 258));
    const Pixel expected[] = {
        {5, 257, kMarkerColour},    // the start point (y = H is below the image; its marker reaches up)
        {297, 129, kMarkerColour},  // the break point
        {589, 0, kMarkerColour},    // the end point
        {151, 40, kPositionColour}, // the position line at 150000 ms
        {5, 60, kFrameColour},      // the frame at time 0
        {589, 60, kFrameColour},    // and at the end
        {400, 86, kFrameColour},    // a grid line: 258 - Round(4 x 258 / 6)
        {100, 257, kFrameColour},   // the last row
        {400, 100, kBackgroundColour},
    };
    for (const Pixel& p : expected)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The line half way from the point to the end passes value 75 (y 64.5).
    EXPECT_TRUE(image.pixel(443, 64) == kCurveColour || image.pixel(443, 65) == kCurveColour);
    // The marker is a disc of Round(258 / 30) = 9 pixels: (292..301) x (124..133) for the point.
    EXPECT_EQ(image.pixel(297, 125), kMarkerColour);
    EXPECT_NE(image.pixel(297, 122), kMarkerColour);
}

TEST_F(CurvePainter, DiscreteCurveWithoutPointsIsOneBarAndOneMarker) {
    const ProgramParameter& effect = Parameters[kParamAudioEffect]; // band 1 of seven
    const QImage image = PaintCurve(effect, View(effect), 594, 0);
    int markers = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            markers += image.pixel(x, y) == kMarkerColour;
    EXPECT_GT(markers, 0);
    EXPECT_EQ(image.pixel(5, 203), kMarkerColour);  // the marker at the start, in band 1
    EXPECT_EQ(image.pixel(300, 203), kCurveColour); // the bar across the span
    EXPECT_EQ(image.pixel(588, 190), kCurveColour);
    EXPECT_EQ(image.pixel(300, 150), kBackgroundColour); // band 2 is empty
    for (int x = 20; x < image.width(); ++x)
        ASSERT_NE(image.pixel(x, 203), kMarkerColour) << x; // no marker at the end
}

TEST_F(CurvePainter, TenThousandPointsKeepTheirMarkers) {
    ProgramParameter freq = Parameters[kParamFreq];
    for (uint32_t j = 1; j <= 10000; ++j)
        freq.BreakPoints.push_back({j * 59, static_cast<int32_t>(1 + (j * 7919) % 3000)});
    const CurveScale scale = View(freq);
    const QImage image = PaintCurve(freq, scale, 594, 0);
    // Markers are drawn after the line and are wholly yellow, so every point's centre
    // shows the marker colour, whichever marker lies on top.
    for (std::size_t j = 0; j < freq.BreakPoints.size(); j += 97) {
        const BreakPoint& point = freq.BreakPoints[j];
        EXPECT_EQ(image.pixel(TimeToX(scale, point.Time), std::min(ValueToY(scale, point.Value), 257)), kMarkerColour)
            << j;
    }
}

} // namespace

namespace {

// The curve keeps its weight as the view grows: a level line is one pixel thick in a view
// of the design's size and thicker in a large one.
TEST_F(CurvePainter, TheLineGrowsWithTheView) {
    ProgramParameter volume = Parameters[kParamVolume];
    volume.StartValue = volume.EndValue = 50;
    volume.BreakPoints.clear();
    const struct {
        int height;
        int thickness;
    } cases[] = {{258, 1}, {449, 1}, {600, 2}, {900, 3}, {1400, 4}, {3000, 4}};
    for (const auto& c : cases) {
        const CurveScale scale = ScaleWithMarkerRoom(volume, 600, 10, 1190, c.height);
        const QImage image = PaintCurve(volume, scale, 1200, 0);
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(600, y) == kCurveColour) ++rows;
        EXPECT_EQ(rows, c.thickness) << c.height;
        EXPECT_EQ(CurveThickness(c.height), c.thickness) << c.height;
    }
}

} // namespace

namespace {

// The command line's pictures draw the editor's view: on an image, wherever it stands,
// the same pixels as the editor's (the position line at 0 lies under the frame).
TEST_F(CurvePainter, APictureOnAnImageShowsTheEditorsView) {
    ProgramParameter volume = Parameters[kParamVolume];
    volume.BreakPoints = {{120000, 10}, {300000, 90}};
    ProgramParameter effect = Parameters[kParamAudioEffect];
    for (const ProgramParameter* parameter : {&volume, &effect}) {
        const CurveScale scale = View(*parameter);
        const QImage view = PaintCurve(*parameter, scale, 594, 0);
        QImage picture(700, 300, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        {
            QPainter painter(&picture);
            DrawCurve(painter, QPoint(40, 21), *parameter, scale, 594);
        }
        EXPECT_EQ(picture.copy(QRect(QPoint(40, 21), view.size())), view) << Utf8FromCp1251(parameter->Name);
        EXPECT_EQ(picture.pixel(39, 21), QColor(Qt::blue).rgb()) << "nothing drawn outside the view";
    }
}

} // namespace
