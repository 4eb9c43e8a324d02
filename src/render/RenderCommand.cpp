#include "RenderCommand.h"

#include "DesignFont.h"
#include "ErrorHandler.h"
#include "Legend.h"
#include "PictureFile.h"
#include "PlotPicture.h"
#include "PolarFileReader.h"
#include "RangeExtent.h"
#include "RangeFileError.h"
#include "RawListing.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

namespace {

// Command-line words for the items of the window's two lists, by item.
const QStringList BlockingWords{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                QStringLiteral("10")};
const QStringList SmoothingWords{QStringLiteral("none"), QStringLiteral("smoothed"),
                                 QStringLiteral("more")};
const QStringList UnitWords{QStringLiteral("nm"), QStringLiteral("km")};

void Print(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void Complain(const QString &text) {
    Print(stderr,
          QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

int BadCommandLine(const QString &text) {
    Complain(text);
    Print(stderr, QStringLiteral("Try '%1 --help' for more information.\n")
                      .arg(QCoreApplication::applicationName()));
    return RenderBadCommandLine;
}

// The item of `words` the option's value names, if any.
std::optional<int> ChoiceOf(const QString &value, const QStringList &words) {
    const qsizetype index = words.indexOf(value);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// Reads every file into the scene as the window's reload does; a file that does not exist is
// drawn empty, as in the window. Returns false, having said why, when one cannot be read.
bool ReadFiles(const QStringList &files, TPlotScene &scene) {
    TRawListing listing;
    scene.Records.resize(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        TPolarRecord &record = scene.Records[std::size_t(i)];
        try {
            ReadPolarFile(files[i], record, listing);
        } catch (const std::bad_alloc &) {
            Complain(files[i] + QStringLiteral(": ") +
                     ErrorBoxText(QStringLiteral("Out of memory")));
            return false;
        } catch (const std::exception &error) {
            Complain(files[i] + QStringLiteral(": ") +
                     ErrorBoxText(QString::fromUtf8(error.what())));
            return false;
        }
        // The reader has already looked at the name: no second look at the disk.
        if (record.NameState == TNameState::NotAFile)
            Complain(files[i] + QStringLiteral(": not a regular file, drawn empty"));
        else if (record.NameState == TNameState::Missing)
            Complain(files[i] + QStringLiteral(": no such file, drawn empty"));
    }
    // Scaled as in the window: to the largest finite range of the set.
    scene.OverallMax = SetMaxRange(scene.Records);
    return true;
}

} // namespace

int RunRenderCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the polar plot of range files, as Vireon shows and saves it, into a "
                       "PNG or SVG file."));
    const QCommandLineOption output(QStringLiteral("o"),
                                    QStringLiteral("Write the picture to <file>, PNG or SVG by "
                                                   "its suffix (.png, .svg)."),
                                    QStringLiteral("file"));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("The plot's width and height in pixels, %1 to %2 (default %3); the legend "
                       "adds its lines below.")
            .arg(RenderMinSize)
            .arg(RenderMaxSize)
            .arg(RenderDefaultSize),
        QStringLiteral("N"), QString::number(RenderDefaultSize));
    const QCommandLineOption blocking(
        QStringLiteral("blocking"),
        QStringLiteral("Degrees per block of the outlines: 1, 3, 5 or 10 (default 3)."),
        QStringLiteral("degrees"), QStringLiteral("3"));
    const QCommandLineOption smoothing(
        QStringLiteral("smoothing"),
        QStringLiteral("Smoothing of the outlines: none, smoothed or more (default none)."),
        QStringLiteral("mode"), QStringLiteral("none"));
    const QCommandLineOption units(QStringLiteral("units"),
                                   QStringLiteral("Unit named in the legend: nm or km (default "
                                                  "nm). Ranges are never converted."),
                                   QStringLiteral("unit"), QStringLiteral("nm"));
    const QCommandLineOption noLegend(
        QStringLiteral("no-legend"),
        QStringLiteral("Leave out the legend captions below the plot."));
    parser.addOptions({output, size, blocking, smoothing, units, noLegend});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Range files to draw."),
                                 QStringLiteral("FILE…"));

    if (!parser.parse(arguments))
        return BadCommandLine(parser.errorText());
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        return RenderOk;
    }
    if (parser.isSet(version)) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return RenderOk;
    }

    const QString outputName = parser.value(output);
    if (outputName.isEmpty())
        return BadCommandLine(QStringLiteral("no output file given (-o OUT.png or -o OUT.svg)"));
    if (!PictureFormatOf(outputName))
        return BadCommandLine(UnknownPictureFormatMessage(outputName));
    if (*PictureFormatOf(outputName) == TPictureFormat::Svg && !SvgAvailable())
        return BadCommandLine(QString::fromLatin1(SvgNotAvailableMessage));
    bool isNumber = false;
    const int side = parser.value(size).toInt(&isNumber);
    if (!isNumber || side < RenderMinSize || side > RenderMaxSize)
        return BadCommandLine(QStringLiteral("--size must be a whole number from %1 to %2, not "
                                             "\"%3\"")
                                  .arg(RenderMinSize)
                                  .arg(RenderMaxSize)
                                  .arg(parser.value(size)));
    const auto blockingIndex = ChoiceOf(parser.value(blocking), BlockingWords);
    if (!blockingIndex)
        return BadCommandLine(QStringLiteral("--blocking must be 1, 3, 5 or 10, not \"%1\"")
                                  .arg(parser.value(blocking)));
    const auto smoothingIndex = ChoiceOf(parser.value(smoothing), SmoothingWords);
    if (!smoothingIndex)
        return BadCommandLine(QStringLiteral("--smoothing must be none, smoothed or more, not "
                                             "\"%1\"")
                                  .arg(parser.value(smoothing)));
    if (!ChoiceOf(parser.value(units), UnitWords))
        return BadCommandLine(
            QStringLiteral("--units must be nm or km, not \"%1\"").arg(parser.value(units)));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return BadCommandLine(QStringLiteral("no range file given"));

    TPlotScene scene;
    // The names on the plot in the window's typeface, so that the picture is the window's.
    InstallDesignFont();
    scene.Options.NameFont = DesignFont();
    scene.Options.SlotColours = LegendColours;
    scene.Options.BlockingIndex = *blockingIndex;
    scene.Options.SmoothingIndex = *smoothingIndex;
    scene.Units = parser.value(units);
    scene.PlotSize = QSize(side, side);
    scene.ShowLegend = !parser.isSet(noLegend);
    if (!ReadFiles(files, scene))
        return RenderBadFile;

    try {
        if (*PictureFormatOf(outputName) == TPictureFormat::Svg)
            SaveSvg(outputName, scene);
        else
            SavePng(outputName, RenderPictureImage(scene));
    } catch (const std::bad_alloc &) {
        Complain(ErrorBoxText(QStringLiteral("Out of memory")));
        return RenderBadFile;
    } catch (const std::exception &error) {
        Complain(ErrorBoxText(QString::fromUtf8(error.what())));
        return RenderBadFile;
    }
    return RenderOk;
}
