/*
 * Runs the command line's plot and info commands on small programs and checks what they draw and
 * print. The fixture writes a JSON program with known curves and converts it to the binary format,
 * and each plotting test renders that file and looks at single pixels. Expected pixel positions
 * come from the layout functions and constants in PlotLayout.h, so a change of margins moves the
 * drawing and the expectation together. The last test builds its own program, because it needs
 * times that do not fall on whole minutes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "CliRunner.h"
#include "cli/PlotLayout.h"

using namespace sonavis::cli;

namespace {

const QColor kGreen(0, 128, 0), kYellow(255, 255, 0), kBlack(0, 0, 0);

class PlotCommand : public ::testing::Test {
protected:
    // The length is in seconds and break point times are in milliseconds, so 300000 is 5:00, the
    // middle of the 600 s program. A failed ASSERT here keeps the test body from running on a
    // missing program file.
    void SetUp() override {
        // A ten-minute program: the volume falls from 100 through 50 at 5:00 to 0; the
        // sound effect is 1 until 5:00, then 4.
        const QString json = Path("p.json");
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"name": "Plot", "date": "15.12.2026", "author": "", "description": "", "long": 600,
            "repeating": false, "parameters": [
            {"name": "Громкость", "start": 100, "end": 0, "breakpoints": [{"time": 300000, "value": 50}]},
            {"name": "Вид звукового воздействия", "start": 1, "end": 1,
             "breakpoints": [{"time": 300000, "value": 4}]}]})");
        // Closing flushes the text to disk; the convert command opens the file by its path and
        // would otherwise find it incomplete.
        file.close();
        ASSERT_EQ(RunCli({QStringLiteral("convert"), json, program_}).exitCode, 0);
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // An image that was not written loads as a null QImage of size 0x0, so a failed run also shows
    // up in the size checks of the callers.
    QImage Plot(const char* name, const QStringList& options) const {
        const CliResult result =
            RunCli(QStringList{QStringLiteral("plot"), program_, QStringLiteral("-o"), Path(name)} + options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return QImage(Path(name));
    }
    // Whether `colour` is within a pixel of (x, y).
    static bool Near(const QImage& image, int x, int y, const QColor& colour) {
        // Tries the nine pixels around the point. Rounding in the drawing and in the expectation
        // may differ by one, while the exact colour match still rejects blended edge pixels.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(x + dx, y + dy) == colour) return true;
        return false;
    }
    // Must stay declared before program_, whose initialiser asks this folder for its path.
    QTemporaryDir dir_;
    QString program_ = dir_.filePath(QStringLiteral("p.snv"));
};

TEST_F(PlotCommand, TheCurveIsWhereTheEditorDrawsIt) {
    const QImage image = Plot("volume.png", {QStringLiteral("--parameter"), QStringLiteral("2")});
    ASSERT_EQ(image.size(), QSize(kDefaultPlotWidth, kDefaultPlotHeight));
    const PlotPanel panel = LayOutPanel(image.rect());
    const int h = panel.curve.height();
    // Minutes become a fraction of the ten-minute span between graphLeft and graphRight, which
    // count from the curve's left edge: 2.5 minutes lands a quarter of the way along.
    const auto x = [&](double minutes) {
        return panel.curve.left() + panel.graphLeft +
               static_cast<int>(std::lround(minutes / 10 * (panel.graphRight - panel.graphLeft)));
    };
    // Image rows grow downwards, so the height is subtracted from the bottom: with h = 200, volume
    // 75 gives top + 200 - 150 = top + 50.
    const auto y = [&](double volume) {
        return panel.curve.top() + h - static_cast<int>(std::lround(volume * h / 100));
    };
    const struct {
        double minutes, volume;
        QColor colour;
    } cases[] = {
        {2.5, 75, kGreen}, // the line down to the break point
        {5, 50, kYellow},  // the break point's marker
        {7.5, 25, kGreen}, // on to the end
        {2.5, 25, kBlack}, // nothing drawn off the curve
    };
    for (const auto& c : cases)
        EXPECT_EQ(Near(image, x(c.minutes), y(c.volume), c.colour), true)
            << c.minutes << " min, volume " << c.volume << ": "
            << image.pixelColor(x(c.minutes), y(c.volume)).name().toStdString();
}

TEST_F(PlotCommand, ADiscreteParameterIsARowOfSteps) {
    const QImage image = Plot("effect.png", {QStringLiteral("--parameter"), QStringLiteral("3")});
    const int top = kPlotTitleHeight, h = image.height() - kPlotTitleHeight - kPlotTimeAxisHeight;
    // The middle row of a value's band, with seven bands of h / 7 counted from the bottom. For h =
    // 700, band(1) is top + 550 and band(4) is top + 250. Adding belowMarker, here 46, moves the
    // probe to 4 pixels above the band's lower edge.
    const auto band = [&](int value) { return top + h - static_cast<int>((value + 0.5) * h / 7); };
    // The value axis is as wide as the items' names, so the span of the program is found
    // from the bars (below the markers): effect 1 from the start, effect 4 to the end.
    const int belowMarker = h / 14 - 4;
    // Stays -1 when no green is found, which the assertions after the scans then report.
    int start = -1, end = -1;
    for (int x = 0; x < image.width() && start < 0; ++x)
        if (image.pixelColor(x, band(1) + belowMarker) == kGreen) start = x;
    for (int x = image.width() - 1; x > 0 && end < 0; --x)
        if (image.pixelColor(x, band(4) + belowMarker) == kGreen) end = x;
    ASSERT_GT(start, image.width() / 10) << "the item names stand left of the curve";
    ASSERT_GT(end, start + image.width() / 2);
    // Interpolates between the two ends just found, so the test does not depend on the width of
    // the item names.
    const auto at = [&](double minutes) { return start + static_cast<int>(minutes / 10 * (end - start)); };
    EXPECT_EQ(image.pixelColor(at(2.5), band(1)), kGreen) << "effect 1 before 5:00";
    EXPECT_EQ(image.pixelColor(at(7.5), band(4)), kGreen) << "effect 4 after";
    EXPECT_EQ(image.pixelColor(at(7.5), band(1)), kBlack);
    EXPECT_EQ(image.pixelColor(at(2.5), band(4)), kBlack);
    // Together with the next check this places the end of the first bar between 3 pixels before
    // and 8 pixels after the computed middle.
    EXPECT_EQ(image.pixelColor(at(5) - 3, band(1)), kGreen) << "the step is at 5:00";
    EXPECT_EQ(image.pixelColor(at(5) + 8, band(1)), kBlack);
}

TEST_F(PlotCommand, AllTwelveAsPngOrSvg) {
    const QImage grid = Plot("all.png", {});
    EXPECT_EQ(grid.size(), QSize(kDefaultGridWidth, kDefaultGridHeight));
    // The volume is the second cell: at 2:30 its curve is three quarters up its view.
    const PlotPanel volume = LayOutPanel(GridCell(1, grid.width(), grid.height()));
    // 2:30 is a quarter of ten minutes, hence a quarter of the graph's width.
    const int x = volume.curve.left() + volume.graphLeft + (volume.graphRight - volume.graphLeft) / 4;
    // Volume 75 lies a quarter of the height below the top. The integer division can lose part of
    // a pixel, so the check also accepts the neighbourhood of the next row.
    const int y = volume.curve.top() + volume.curve.height() / 4;
    EXPECT_TRUE(Near(grid, x, y, kGreen) || Near(grid, x, y + 1, kGreen));

    const CliResult svg = RunCli({QStringLiteral("plot"), program_, QStringLiteral("-o"), Path("all.svg"),
                                  QStringLiteral("--size"), QStringLiteral("900x600")});
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    QFile file(Path("all.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // kGreen written in hexadecimal: 128 is 0x80.
    EXPECT_TRUE(text.contains("#008000")) << "the curves' green";
    EXPECT_TRUE(text.contains("Volume")) << "titles are text, in English as the command line speaks";
}

TEST_F(PlotCommand, BadRequestsAreRefused) {
    const struct {
        QStringList options;
        const char* mentions;
    } cases[] = {
        {{QStringLiteral("-o"), QStringLiteral("x.jpg")}, ".png or .svg"},
        {{QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--parameter"), QStringLiteral("13")},
         "--parameter takes 1 to 12"},
        {{QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--size"), QStringLiteral("big")}, "--size"},
    };
    for (const auto& c : cases) {
        // The options follow a valid program file, so the refusal comes from the option under
        // test.
        const CliResult result = RunCli(QStringList{QStringLiteral("plot"), program_} + c.options);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    }
}

TEST(ProgramInfo, TimesReadAsMinutesAndSeconds) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("p.json")), snv = dir.filePath(QStringLiteral("p.snv"));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "T", "date": "", "author": "", "description": "", "long": 3661, "repeating": false,
        "parameters": [{"name": "Громкость", "start": 10, "end": 10, "breakpoints": [{"time": 754250, "value": 50}]}]})");
    file.close();
    ASSERT_EQ(RunCli({QStringLiteral("convert"), json, snv}).exitCode, 0);
    const CliResult info = RunCli({QStringLiteral("info"), snv});
    // Minutes are not carried over into hours: 3661 s is 61 * 60 + 1.
    EXPECT_NE(info.out.find("3661 s (61:01)"), std::string::npos) << info.out;
    // 754250 ms is 754 s and 250 ms, and 754 is 12 * 60 + 34.
    EXPECT_NE(info.out.find("at 754250 ms (12:34.250)"), std::string::npos) << info.out;
}

} // namespace
