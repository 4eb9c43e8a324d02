/*
 * Runs the command-line renderer. RunRenderCommand declares the options and checks every argument
 * and output target before anything is read. ReadFiles then loads each range file into a plot
 * scene, and each file's history when a chart is asked for. ViewChoiceOf resolves --record,
 * --envelope or --change against the longest file, and the scene is written as PNG, SVG, GeoJSON
 * or KML. Failures print through Complain and return RenderBadCommandLine or RenderBadFile. Order
 * matters: the view choice needs the record counts from reading, and --max-range must override
 * OverallMax only after ReadFiles sets it.
 */
#include "RenderCommand.h"

#include "DesignFont.h"
#include "ErrorHandler.h"
#include "FileHistory.h"
#include "FileIdentity.h"
#include "GeoSite.h"
#include "Geodesy.h"
#include "GisExport.h"
#include "GisFile.h"
#include "HistoryCsv.h"
#include "HistoryFile.h"
#include "Legend.h"
#include "MapLayer.h"
#include "PictureFile.h"
#include "PlotPicture.h"
#include "PolarFileReader.h"
#include "RangeExtent.h"
#include "RangeFileError.h"
#include "RawListing.h"
#include "Version.h"
#include "ViewScene.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace {

// As many links as the system follows in one name before it calls it a loop.
constexpr int MaxLinksFollowed = 40;

// Command-line words for the items of the window's two lists, by item.
const QStringList BlockingWords{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                                QStringLiteral("10")};
// ChoiceOf returns a word's position in its list, and that position is stored unchanged as the
// scene's index. So "5" becomes BlockingIndex 2 and "more" becomes SmoothingIndex 2.
const QStringList SmoothingWords{QStringLiteral("none"), QStringLiteral("smoothed"),
                                 QStringLiteral("more")};
// The units are only checked against these words; the text itself becomes scene.Units and the
// legend unit.
const QStringList UnitWords{QStringLiteral("nm"), QStringLiteral("km")};
// Position 1, "fit", is what turns on FitRings below.
const QStringList RingWords{QStringLiteral("design"), QStringLiteral("fit")};

void Print(std::FILE *stream, const QString &text) {
    // Converted to the local 8-bit encoding. Each message is flushed at once so that stdout and
    // stderr output appears in the order it was written.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void Complain(const QString &text) {
    Print(stderr,
          QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n'));
}

// Prints the message and a pointer to --help, and returns RenderBadCommandLine so that callers can
// return its result directly.
int BadCommandLine(const QString &text) {
    Complain(text);
    Print(stderr, QStringLiteral("Try '%1 --help' for more information.\n")
                      .arg(QCoreApplication::applicationName()));
    return RenderBadCommandLine;
}

// The item of `words` the option's value names, if any.
std::optional<int> ChoiceOf(const QString &value, const QStringList &words) {
    // An exact, case-sensitive match, so "KM" or "03" is refused.
    const qsizetype index = words.indexOf(value);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// Reads every file into the scene as the window's reload does, and with `charted` each file's
// history into `history` (which costs more than the read); `longest` is given the record count
// of the longest file. A name that is not a file is an error, so that a mistyped path in a script
// never publishes an empty plot; with `allowMissing` it is drawn empty, as in the window. Returns
// false, having said why, when one cannot be read.
bool ReadFiles(const QStringList &files, bool allowMissing, TPlotScene &scene,
               THistoryChartScene &history, bool charted, qint64 &longest) {
    // Reused for every file, because ReadPolarFile needs a listing to hand each opened file to. It
    // is dropped when this function returns.
    TRawListing listing;
    longest = 0;
    // Resized up front so that each file fills the slot at its own index. That index also picks
    // the file's legend colour.
    scene.Records.resize(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        TPolarRecord &record = scene.Records[std::size_t(i)];
        // A chart's buckets take 192 KiB a file: made only when the chart is written.
        TFileHistory *built = nullptr;
        if (charted) {
            // Pushed before the read so that `built` can point into the new series. Nothing else
            // is pushed until this file's read has ended.
            history.Series.push_back({files[i],
                                      scene.Options.SlotColours[std::size_t(LegendSlotFor(i))],
                                      TFileHistory(), QFileInfo(files[i]).lastModified()});
            built = &history.Series.back().History;
        }
        qint64 counted = 0;
        try {
            // The sink adds up records as the reader passes them, so `counted` ends as the file's
            // whole-record count without a second pass. With no chart, built is null and the sink
            // only counts.
            ReadPolarFile(files[i], record, listing, {},
                          [built, &counted](const double *records, qsizetype count) {
                              counted += count;
                              if (built)
                                  built->addRecords(records, count);
                          });
            // Reached only when the read succeeded; a skipped name counts 0 records.
            longest = std::max(longest, counted);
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
        if (record.NameState != TNameState::Missing && record.NameState != TNameState::NotAFile)
            continue;
        const QString reason = record.NameState == TNameState::NotAFile
                                   ? QStringLiteral("not a regular file")
                                   : QStringLiteral("no such file");
        if (!allowMissing) {
            Complain(files[i] + QStringLiteral(": ") + reason +
                     QStringLiteral(" (--allow-missing draws it empty)"));
            return false;
        }
        // With --allow-missing, the all-zero record stays in its slot, so later files keep their
        // colours.
        Complain(files[i] + QStringLiteral(": ") + reason + QStringLiteral(", drawn empty"));
    }
    // Scaled as in the window: to the largest finite range of the set.
    scene.OverallMax = SetMaxRange(scene.Records);
    return true;
}

// The choice of --record, --envelope or --change for files whose longest has `count` records;
// nothing, having said why, when it lies outside them.
std::optional<TViewChoice> ViewChoiceOf(const QCommandLineParser &parser,
                                        const QCommandLineOption &record,
                                        const QCommandLineOption &envelope,
                                        const QCommandLineOption &change, qint64 count) {
    // Filled in two steps: arg(name, value) fills %1 and %2, then arg(count) fills %3.
    const QString outside = QStringLiteral("%1 %2 lies outside the files, which hold %3 "
                                           "record(s) at most");
    const QString counting = QStringLiteral("; records count from 1 (-1 is the last)");
    if (parser.isSet(record)) {
        bool isNumber = false;
        const qint64 number = parser.value(record).toLongLong(&isNumber);
        // RecordIndexOf is asked only for a parsed number; a value that is not a number is
        // reported first, just below.
        const auto index = isNumber ? RecordIndexOf(number, count) : std::nullopt;
        if (!isNumber) {
            BadCommandLine(QStringLiteral("--record must be a whole number, not \"%1\"")
                               .arg(parser.value(record)));
            return std::nullopt;
        }
        if (!index) {
            BadCommandLine(
                outside.arg(QStringLiteral("--record"), parser.value(record)).arg(count) +
                counting);
            return std::nullopt;
        }
        // A single record is a span that starts and ends at that record.
        return TViewChoice{TViewKind::Record, *index, *index};
    }
    // Only the first of these options that is set is looked at; the caller has already refused
    // more than one.
    for (const auto &[option, kind] :
         {std::pair{&envelope, TViewKind::Envelope}, std::pair{&change, TViewKind::Change}}) {
        if (!parser.isSet(*option))
            continue;
        // The first name of each option is its long name, giving "--envelope" or "--change" in the
        // messages.
        const QString name = QStringLiteral("--") + option->names().first();
        const QString value = parser.value(*option);
        const QStringList parts = value.split(QLatin1Char(':'));
        bool firstOk = false;
        bool lastOk = false;
        // Needs exactly one colon with a whole number on each side. "3:" fails on its empty part,
        // and "1:2:3" fails by having three parts.
        if (parts.size() == 2) {
            parts[0].toLongLong(&firstOk);
            parts[1].toLongLong(&lastOk);
        }
        if (!firstOk || !lastOk) {
            BadCommandLine(QStringLiteral("%1 must be a span A:B of record numbers, not \"%2\"")
                               .arg(name, value));
            return std::nullopt;
        }
        // The third argument is true only for --envelope, whose message also names A lying after B
        // as a reason.
        const auto span = RecordSpanOf(value, count, kind == TViewKind::Envelope);
        if (!span) {
            BadCommandLine(
                outside.arg(name, value).arg(count) +
                (kind == TViewKind::Envelope ? QStringLiteral(", or A is after B") : QString()) +
                counting);
            return std::nullopt;
        }
        return TViewChoice{kind, span->first, span->second};
    }
    // With no view option set, a default-constructed choice is returned.
    return TViewChoice{};
}

// The range of --max-range, 0 when it is not given; nothing, having said why, when it is not a
// positive finite number.
std::optional<double> MaxRangeOf(const QCommandLineParser &parser,
                                 const QCommandLineOption &option) {
    // 0 stands for no override; the caller replaces OverallMax only with a positive value.
    if (!parser.isSet(option))
        return 0.0;
    bool isNumber = false;
    const double range = parser.value(option).toDouble(&isNumber);
    if (!isNumber || !std::isfinite(range) || range <= 0.0) {
        BadCommandLine(QStringLiteral("--max-range must be a positive number, not \"%1\"")
                           .arg(parser.value(option)));
        return std::nullopt;
    }
    return range;
}

// Where a write to `name` lands: the links at the name followed (as the writer follows them,
// dangling or not) and the folder made canonical. Empty for a link loop.
QString WrittenPath(const QString &name) {
    // Follows the chain one link at a time, resolving each target against the folder of the link
    // that names it. It gives up after MaxLinksFollowed links.
    QFileInfo info(name);
    for (int links = 0; info.isSymLink(); ++links) {
        if (links == MaxLinksFollowed)
            return {};
        info = QFileInfo(info.absoluteDir(), info.symLinkTarget());
    }
    // Only the folder is made canonical, since the file itself may not exist yet.
    // canonicalFilePath is empty when the folder is missing, and the absolute path is used then.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

// Whether the picture and the chart would be written to one file, the one replacing the other.
bool OneFileForBoth(const QString &outputName, const QString &historyName) {
    // With one of the two names not given, there is nothing to clash.
    if (outputName.isEmpty() || historyName.isEmpty())
        return false;
    const QString output = WrittenPath(outputName);
    // SameFile is asked first. The path comparison also covers targets that do not exist yet, such
    // as "out.png" and "./out.png" in the same folder.
    return SameFile(outputName, historyName) ||
           (!output.isEmpty() && output == WrittenPath(historyName));
}

} // namespace

int RunRenderCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    // The help names only the formats this build writes.
    const bool svg = SvgAvailable();
    parser.setApplicationDescription(
        QStringLiteral("Draws the polar plot of range files, as Vireon shows and saves it, into a "
                       "%1 file.")
            .arg(svg ? QStringLiteral("PNG or SVG") : QStringLiteral("PNG")));
    const QCommandLineOption output(
        QStringLiteral("o"),
        (svg ? QStringLiteral("Write the picture to <file>, PNG or SVG by its suffix (.png, .svg).")
             : QStringLiteral("Write the picture to <file>, a PNG file (.png).")) +
            QStringLiteral(" With a site, .geojson or .kml write the outlines on the ground."),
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
    const QCommandLineOption rings(
        QStringLiteral("rings"),
        QStringLiteral("Range rings: design (at 100, 200 and 300) or fit (at a round step, three "
                       "to six within the largest range) (default design)."),
        QStringLiteral("kind"), QStringLiteral("design"));
    const QCommandLineOption labels(QStringLiteral("labels"),
                                    QStringLiteral("Write each ring's range on it."));
    const QCommandLineOption bearings(QStringLiteral("bearings"),
                                      QStringLiteral("Write N, E, S and W at the rim."));
    const QCommandLineOption allowMissing(
        QStringLiteral("allow-missing"),
        QStringLiteral("Draw a file that does not exist (or is not a regular file) empty, as the "
                       "window does, instead of failing."));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Draw record N of each file (from 1; negative counts back from the last, "
                       "-1 being the last) in place of the last."),
        QStringLiteral("N"));
    const QCommandLineOption envelope(
        QStringLiteral("envelope"),
        QStringLiteral("Draw per bearing the largest range of records A to B."),
        QStringLiteral("A:B"));
    const QCommandLineOption change(
        QStringLiteral("change"),
        QStringLiteral("Draw record A and record B with the bearings where range was gained "
                       "and lost filled, and a summary."),
        QStringLiteral("A:B"));
    const QCommandLineOption history(
        QStringLiteral("history"),
        QStringLiteral("Write the chart of each file's reach and median range per record to "
                       "<file>, %1.")
            .arg(svg ? QStringLiteral("PNG or SVG by its suffix") : QStringLiteral("a PNG file")),
        QStringLiteral("file"));
    const QCommandLineOption historyCsv(
        QStringLiteral("history-csv"),
        QStringLiteral("Write the chart's numbers per record (largest, reach and median range of "
                       "each file, and the estimated time with --interval) to <file>, as CSV."),
        QStringLiteral("file"));
    const QCommandLineOption interval(
        QStringLiteral("interval"),
        QStringLiteral("The writer appends one record every <seconds>: the records' times are "
                       "estimated back from each file's last modification, on the chart and in "
                       "the CSV."),
        QStringLiteral("seconds"));
    // Options are added in groups; the help text lists them in the order they were added.
    parser.addOptions({output, size, blocking, smoothing, units, noLegend, rings, labels, bearings,
                       allowMissing, record, envelope, change, history, historyCsv, interval});
    const QCommandLineOption maxRange(
        QStringLiteral("max-range"),
        QStringLiteral("Draw as if R were the largest range of the files (the same scale for a "
                       "series of pictures); outlines beyond it run off the plot."),
        QStringLiteral("R"));
    parser.addOption(maxRange);
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("The receiver's latitude and longitude, north and east positive, in "
                       "decimal degrees (\"52.37,4.90\") or degrees, minutes and seconds "
                       "(\"52°22'12\"N 4°54'E\"). The map and GeoJSON (.geojson) or KML (.kml) "
                       "output, the outlines on the ground, need it."),
        QStringLiteral("site"));
    const QCommandLineOption map(
        QStringLiteral("map"),
        QStringLiteral("Draw the coastlines and borders around the site under the plot."));
    parser.addOptions({site, map});
    // Parsing uses parse() rather than process(), so help and version are printed and returned
    // from here instead of ending the program.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Range files to draw."),
                                 QStringLiteral("FILE…"));

    // Fails on an unknown option or a missing value; errorText says which.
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
    const QString historyName = parser.value(history);
    const QString csvName = parser.value(historyCsv);
    // At least one of the three outputs is needed. --history or --history-csv alone is accepted,
    // and then no picture is drawn at the end.
    if (outputName.isEmpty() && historyName.isEmpty() && csvName.isEmpty())
        return BadCommandLine(
            svg ? QStringLiteral("no output file given (-o OUT.png or -o OUT.svg)")
                : QStringLiteral("no output file given (-o OUT.png)"));
    // -o must name a picture suffix or a GIS suffix. GIS output also needs --site, which is
    // checked below once the site has been parsed.
    if (!outputName.isEmpty() && !PictureFormatOf(outputName) && !GisFormatOf(outputName))
        return BadCommandLine(UnknownPictureFormatMessage(outputName) +
                              QStringLiteral(" (or .geojson, .kml with --site)"));
    std::optional<TGeoSite> siteChosen;
    if (parser.isSet(site)) {
        const TSiteParse parse = ParseSite(parser.value(site));
        if (!parse.Site)
            return BadCommandLine(
                QStringLiteral("--site \"%1\": %2").arg(parser.value(site), parse.Error));
        siteChosen = parse.Site;
    }
    // A GIS suffix on -o decides between GIS and picture output when the files are written at the
    // end.
    const bool gisOutput = !outputName.isEmpty() && GisFormatOf(outputName);
    if (!siteChosen && (gisOutput || parser.isSet(map)))
        return BadCommandLine(
            gisOutput ? QStringLiteral("GeoJSON and KML need the receiver's site: give it with "
                                       "--site LAT,LON")
                      : QStringLiteral("--map needs the receiver's site: give it with --site "
                                       "LAT,LON"));
    if (!historyName.isEmpty() && !PictureFormatOf(historyName))
        return BadCommandLine(UnknownPictureFormatMessage(historyName));
    // The second write would replace the first, so such a pair is refused before anything is
    // drawn.
    if (OneFileForBoth(outputName, historyName))
        return BadCommandLine(QStringLiteral("-o and --history name the same file \"%1\"")
                                  .arg(QDir::toNativeSeparators(historyName)));
    // Counts the set flags, so any two of the three are refused before reading.
    if (int(parser.isSet(record)) + int(parser.isSet(envelope)) + int(parser.isSet(change)) > 1)
        return BadCommandLine(QStringLiteral("--record, --envelope and --change exclude each "
                                             "other"));
    const auto svgWanted = [](const QString &name) {
        return !name.isEmpty() && PictureFormatOf(name) == TPictureFormat::Svg;
    };
    // Checked for both names, so a build without SVG fails before any file is read.
    if ((svgWanted(outputName) || svgWanted(historyName)) && !svg)
        return BadCommandLine(QString::fromLatin1(SvgNotAvailableMessage));
    bool isNumber = false;
    // toInt accepts only a whole number, so "600px" fails; the number is then checked against the
    // allowed range.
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
    // Only validated here; the text itself is stored as scene.Units below.
    if (!ChoiceOf(parser.value(units), UnitWords))
        return BadCommandLine(
            QStringLiteral("--units must be nm or km, not \"%1\"").arg(parser.value(units)));
    const auto ringsIndex = ChoiceOf(parser.value(rings), RingWords);
    if (!ringsIndex)
        return BadCommandLine(
            QStringLiteral("--rings must be design or fit, not \"%1\"").arg(parser.value(rings)));
    // MaxRangeOf has already printed its message, so only the exit code is returned.
    const auto scaleRange = MaxRangeOf(parser, maxRange);
    if (!scaleRange)
        return RenderBadCommandLine;
    qint64 intervalSeconds = 0;
    if (parser.isSet(interval)) {
        // isNumber is reused from the --size check and is set afresh by this parse.
        intervalSeconds = parser.value(interval).toLongLong(&isNumber);
        if (!isNumber || intervalSeconds < 1)
            return BadCommandLine(QStringLiteral("--interval must be a whole number of seconds "
                                                 "from 1, not \"%1\"")
                                      .arg(parser.value(interval)));
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return BadCommandLine(QStringLiteral("no range file given"));

    // Refused before anything is read: the picture must replace neither a device nor an input.
    try {
        // Each output that is given is checked before reading, including against the list of
        // inputs, so an output named like a range file is refused rather than overwritten.
        for (const QString &name : {outputName, historyName, csvName}) {
            if (name.isEmpty())
                continue;
            CheckPictureTarget(name);
            CheckNotAnInput(name, files);
        }
    } catch (const TPictureError &error) {
        Complain(ErrorBoxText(QString::fromUtf8(error.what())));
        return RenderBadFile;
    }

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
    // Index 1 of RingWords is "fit".
    scene.Options.Marks.FitRings = *ringsIndex == 1;
    scene.Options.Marks.RangeLabels = parser.isSet(labels);
    scene.Options.Marks.BearingMarks = parser.isSet(bearings);
    scene.Options.Marks.Units = scene.Units;
    scene.Site = siteChosen;
    // The map is drawn only with both a site and --map; --map without a site was refused above.
    if (siteChosen && parser.isSet(map))
        scene.Options.Background = MapBackground(*siteChosen, MetresPerRangeUnit(scene.Units));
    THistoryChartScene chart;
    chart.Font = PictureFont();
    chart.Units = scene.Units;
    chart.IntervalSeconds = intervalSeconds;
    qint64 longest = 0;
    // Histories are built only when --history was given. The CSV writer is later handed the file
    // names, not `chart`.
    if (!ReadFiles(files, parser.isSet(allowMissing), scene, chart, !historyName.isEmpty(),
                   longest))
        return RenderBadFile;
    // ReadFiles has already set OverallMax from the files. A positive --max-range replaces it
    // here, and 0 keeps it.
    if (*scaleRange > 0.0)
        scene.OverallMax = *scaleRange;
    // Needs `longest`, so it can only come after reading. For files of 500 and 300 records, the
    // choice resolves against 500.
    const auto choice = ViewChoiceOf(parser, record, envelope, change, longest);
    if (!choice)
        return RenderBadCommandLine;

    try {
        // The view is applied to the scene's records before any output, so the picture and the GIS
        // file show the same view.
        ApplyView(*choice, scene.Records, scene.Options, scene.Units);
        if (!historyName.isEmpty()) {
            // The marked span is put low to high because --change A:B may name A after B, so 9:4
            // marks records 4..9.
            if (choice->Kind != TViewKind::Latest) {
                chart.MarkedFirst = std::min(choice->First, choice->Last);
                chart.MarkedLast = std::max(choice->First, choice->Last);
            }
            // The chart is 3/5 as tall as it is wide: --size 1000 gives 1000×600, using integer
            // division.
            SaveHistoryChart(historyName, chart, QSize(side, side * 3 / 5));
        }
        if (!csvName.isEmpty())
            WriteHistoryCsv(csvName, files, {}, intervalSeconds);
        // With only --history or --history-csv given, the work ends here.
        if (outputName.isEmpty())
            return RenderOk;
        // GIS is tested first. Otherwise -o was checked above to have a picture suffix, so
        // PictureFormatOf holds a value below.
        if (gisOutput)
            SaveGisFile(outputName, scene);
        else if (*PictureFormatOf(outputName) == TPictureFormat::Svg)
            SaveSvg(outputName, scene);
        else
            SavePng(outputName, RenderPictureImage(std::move(scene))); // no copy of the records
    } catch (const std::bad_alloc &) {
        Complain(ErrorBoxText(QStringLiteral("Out of memory")));
        return RenderBadFile;
    } catch (const std::exception &error) {
        Complain(ErrorBoxText(QString::fromUtf8(error.what())));
        return RenderBadFile;
    }
    return RenderOk;
}
