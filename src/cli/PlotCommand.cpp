/*
 * Draws a program's curves into a picture held in memory and writes the file only once that
 * picture is complete. PlotCommand checks the output name, the parameter number and the size
 * before it loads the program, so a bad option is reported without reading the file. PNG and SVG
 * differ only in the paint device: both go through Draw, which gives the whole picture to one
 * parameter or lays all of them out in a grid.
 */
#include "cli/PlotCommand.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "cli/CliSupport.h"
#include "cli/CurvePlot.h"
#include "cli/PlotLayout.h"
#include "cli/ProgramCommands.h"
#include "programs/ProgramModel.h"

namespace sonavis::cli {
namespace {

// The grid flag picks only the default size; a size given by the user holds for either form.
QSize PictureSize(const QCommandLineParser& parser, bool grid) {
    if (!parser.isSet(QStringLiteral("size")))
        return grid ? QSize(kDefaultGridWidth, kDefaultGridHeight) : QSize(kDefaultPlotWidth, kDefaultPlotHeight);
    const QString text = parser.value(QStringLiteral("size"));
    // "800x400" splits into two parts. "800" or "800x400x2" does not, so both ok flags stay false
    // and the check below refuses it like a bad number.
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okWidth = false, okHeight = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    if (!okWidth || !okHeight || width < 300 || height < 200 || width > 10000 || height > 10000)
        throw CliError("--size takes WIDTHxHEIGHT in pixels, from 300x200 to 10000x10000 (got '" + text.toStdString() +
                       "')");
    return QSize(width, height);
}

// A parameter of 0 or more is an index into model.Parameters; a negative one asks for the grid.
void Draw(const ProgramModel& model, QPainter& painter, const QSize& size, int parameter) {
    if (parameter >= 0) {
        DrawParameter(painter, QRect(QPoint(0, 0), size), parameter, model.Parameters[parameter], model.Header.Long);
        return;
    }
    // The cells are sized by whole division and may not reach the edges: at width 1000 three
    // columns of 333 leave one pixel over. A new QImage is also uninitialised, so without this
    // fill such pixels would hold stray data.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    for (int p = 0; p < kParameterCount; ++p)
        DrawParameter(painter, GridCell(p, size.width(), size.height()), p, model.Parameters[p], model.Header.Long);
}

} // namespace

int PlotCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.snv"), QStringLiteral("The program file to draw."));
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("The picture to write: .png or .svg."),
                                        QStringLiteral("OUT")));
    parser.addOption(QCommandLineOption(QStringLiteral("parameter"),
                                        QStringLiteral("Draw one parameter, 1 to 12 in the order 'info' lists them "
                                                       "(default: all twelve in a grid)."),
                                        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("size"),
                                        QStringLiteral("Picture size in pixels (default 800x400 for one parameter, "
                                                       "1500x1000 for all)."),
                                        QStringLiteral("WxH")));
    if (!ParseCommand(parser, arguments, "Draws a stimulation program's curves as the program editor shows them."))
        return 0;
    const std::string in = RequirePositional(parser, 0, "the program file");
    const std::string out = RequireOption(parser, "o", "the picture file");
    const bool svg = EndsWith(out, ".svg");
    if (!svg && !EndsWith(out, ".png")) throw CliError(out + ": the name must end in .png or .svg");
    int parameter = -1;
    if (parser.isSet(QStringLiteral("parameter"))) {
        bool ok = false;
        // Users count from 1 and the model from 0, so "12" becomes 11. "0" becomes -1 and must be
        // refused here, or Draw would take it for the grid.
        parameter = parser.value(QStringLiteral("parameter")).toInt(&ok) - 1;
        if (!ok || parameter < 0 || parameter >= kParameterCount)
            throw CliError("--parameter takes 1 to 12 (got '" +
                           parser.value(QStringLiteral("parameter")).toStdString() + "')");
    }
    const QSize size = PictureSize(parser, parameter < 0);
    ProgramModel model;
    LoadProgramFile(model, in);

    QByteArray bytes;
    if (svg) {
        QBuffer buffer(&bytes);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        // With the view box equal to the size, one drawing unit is one pixel, and the layout
        // matches the PNG's.
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(QStringLiteral("Sonavis program"));
        QPainter painter(&generator);
        Draw(model, painter, size, parameter);
        // Ending the painter completes the SVG text in bytes while the generator and its buffer
        // still exist.
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        {
            // The inner block destroys the painter, and so ends the painting, before the image is
            // saved.
            QPainter painter(&image);
            Draw(model, painter, size, parameter);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) throw CliError(out + ": cannot make the PNG picture");
    }
    WriteWholeFile(out, bytes.toStdString());
    return 0;
}

} // namespace sonavis::cli
