// polargen: writes range files for samples, tests and benchmarks.
//
//   polargen FILE [--records N] [--base R] [--amplitude A] [--lobes K] [--phase DEG]
//   polargen FILE --receiver [--records N] [--base R] [--seed S]
//
// Every record is a smooth coverage outline; successive records turn slowly, as a receiver's
// coverage does over a day. With --receiver the records are as a receiver writes them: jitter,
// a day's drift, shadowed sectors, stray long reports, empty bearings and outages.

#include "PolarFileWriter.h"
#include "ReceiverLikeRecords.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a range file of generated records."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to write."));
    const QCommandLineOption records(QStringLiteral("records"), QStringLiteral("Record count."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("Mean range."),
                                  QStringLiteral("r"), QStringLiteral("150"));
    const QCommandLineOption amplitude(QStringLiteral("amplitude"), QStringLiteral("Lobe size."),
                                       QStringLiteral("a"), QStringLiteral("60"));
    const QCommandLineOption lobes(QStringLiteral("lobes"), QStringLiteral("Lobe count."),
                                   QStringLiteral("k"), QStringLiteral("3"));
    const QCommandLineOption phase(QStringLiteral("phase"), QStringLiteral("Turn, degrees."),
                                   QStringLiteral("deg"), QStringLiteral("0"));
    const QCommandLineOption receiver(QStringLiteral("receiver"),
                                      QStringLiteral("Records as a receiver writes them."));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the receiver-like records."),
                                  QStringLiteral("s"), QStringLiteral("1"));
    parser.addOptions({records, base, amplitude, lobes, phase, receiver, seed});
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString file = parser.positionalArguments().constFirst();
    if (parser.isSet(receiver)) {
        TReceiverLikeOptions options;
        options.Seed = parser.value(seed).toULongLong();
        options.Base = parser.value(base).toDouble();
        if (!WriteReceiverLikeFile(file, parser.value(records).toLongLong(), options)) {
            std::fprintf(stderr, "polargen: cannot write %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    }
    const int count = parser.value(records).toInt();
    std::vector<TFileRecord> generated;
    generated.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        generated.push_back(MakeSampleRecord(
            parser.value(base).toDouble(), parser.value(amplitude).toDouble(),
            parser.value(lobes).toInt(), parser.value(phase).toDouble() + 0.1 * i));
    }
    if (!WriteBytesFile(file, EncodePolarRecords(generated))) {
        std::fprintf(stderr, "polargen: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}
