// A whole reload of arbitrary bytes in the main window, offscreen: the reader, the Raw Data view,
// the plot with every blocking and smoothing option, the legend and the mouse readout. Whatever a
// file holds, the window lists and draws it or fails with "Read beyond end of file", keeps the
// earlier plot after a failure, and never shows a box that would wait for the user.

#include "FuzzCheck.h"
#include "FuzzInputFile.h"
#include "FuzzReference.h"
#include "RangeFileError.h"
#include "RawDataView.h"
#include "RegistryVariables.h"
#include "ValueFormat.h"
#include "VireonForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A modal box in a fuzz run would wait for a click forever.
class TModalTrap : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched))
            FuzzFailure("a dialog box was shown");
        return false;
    }
};

// The application and one window for the whole run, with the settings in a temporary folder.
struct TReloadFixture {
    TReloadFixture() {
        FuzzCheck(Settings.isValid(), "cannot create a temporary folder");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, Settings.path());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        Application = std::make_unique<QApplication>(ArgumentCount, Arguments);
        Application->installEventFilter(&Trap);
        InitRegistryVariables(QStringLiteral("fuzz_reload"));
        Form = std::make_unique<TFormVireon>(QStringList());
        Blocking = Form->findChild<QComboBox *>(QStringLiteral("ComboBoxBlocking"));
        Smoothed = Form->findChild<QComboBox *>(QStringLiteral("ComboBoxSmoothed"));
        Units = Form->findChild<QCheckBox *>(QStringLiteral("CheckBoxUnits"));
        Memo = Form->findChild<TRawDataView *>(QStringLiteral("MemoRawData"));
        Legend = Form->findChild<QLabel *>(QStringLiteral("LabelBlue"));
        Mouse = Form->findChild<QLabel *>(QStringLiteral("LabelMouse"));
        Image = Form->findChild<QWidget *>(QStringLiteral("ImagePolarPlot"));
        FuzzCheck(Blocking && Smoothed && Units && Memo && Legend && Mouse && Image, "controls");
        // One whole reload before the first input: the font machinery keeps what it sets up on
        // first use for the rest of the run, which is no leak of any one input.
        const std::vector<std::uint8_t> record(std::size_t(RecordBytes), 0);
        Form->ProcessFileList(File.write(record.data(), record.size()));
    }

    static inline char ProgramName[] = "fuzz_reload";
    static inline char *Arguments[] = {ProgramName, nullptr};
    static inline int ArgumentCount = 1;

    QTemporaryDir Settings;
    TModalTrap Trap;
    std::unique_ptr<QApplication> Application;
    std::unique_ptr<TFormVireon> Form;
    QComboBox *Blocking = nullptr;
    QComboBox *Smoothed = nullptr;
    QCheckBox *Units = nullptr;
    TRawDataView *Memo = nullptr;
    QLabel *Legend = nullptr;
    QLabel *Mouse = nullptr;
    QWidget *Image = nullptr;
    TFuzzInputFile File;
};

std::unique_ptr<TReloadFixture> Fixture;

// The choices an input makes besides its bytes, taken from its size and first bytes so that one
// input always takes the same road.
struct TChoices {
    int BlockingIndex;
    int SmoothingIndex;
    bool Kilometres;
    int ListShape; // 0: the file; 1: the file twice; 2: the file and an empty name
};

TChoices ChoicesFor(const std::uint8_t *data, std::size_t size) {
    quint32 hash = quint32(size);
    for (std::size_t i = 0; i < size && i < 8; ++i)
        hash = hash * 31 + data[i];
    return {int(hash % 4), int(hash / 4 % 3), hash / 12 % 2 == 1, int(hash / 24 % 3)};
}

QString ListText(const QString &name, int shape) {
    switch (shape) {
    case 1:
        return name + u'|' + name;
    case 2:
        return name + u'|';
    default:
        return name;
    }
}

void CheckShown(TReloadFixture &f, const std::uint8_t *data, std::size_t size,
                const QString &units) {
    const TExpectedRead expected = ExpectedRead(data, size);
    const TPolarRecord &record = f.Form->PolarRecords().front();
    FuzzCheck(SameBits(record.MinRange, expected.MinRange), "smallest range");
    FuzzCheck(SameBits(record.MaxRange, expected.MaxRange), "largest range");

    const QChar point = LocaleDecimalPoint();
    FuzzCheck(f.Memo->lineCount() == expected.Records * BearingCount, "lines in the view");
    const qsizetype lastLine = f.Memo->lineCount() - 1;
    const qsizetype lastRecord = expected.Records - 1;
    FuzzCheckEqual(f.Memo->lineText(0),
                   ExpectedLine(0, StoredValue(data, 0), StoredValue(data, BearingCount), point),
                   "first line");
    FuzzCheckEqual(
        f.Memo->lineText(lastLine),
        ExpectedLine(BearingCount - 1,
                     StoredValue(data, lastRecord * ValuesPerRecord + BearingCount - 1),
                     StoredValue(data, lastRecord * ValuesPerRecord + ValuesPerRecord - 1), point),
        "last line");
    (void)f.Memo->visibleLines();

    // "Ranges from: %.1f to %.1f" and the unit.
    FuzzCheckEqual(f.Legend->text(),
                   QStringLiteral("Ranges from: ") + ExpectedFixed1(expected.MinRange, point) +
                       QStringLiteral(" to ") + ExpectedFixed1(expected.MaxRange, point) + u' ' +
                       units,
                   "legend");

    // The readout over the corners and the middle of the plot.
    const int right = f.Image->width() - 1;
    const int bottom = f.Image->height() - 1;
    for (const QPoint at : {QPoint(0, 0), QPoint(right, bottom), QPoint(right / 2, bottom / 2),
                            QPoint(right / 2, 0)}) {
        f.Form->ImagePolarPlotMouseMove(at.x(), at.y());
        FuzzCheck(f.Mouse->text().startsWith(QStringLiteral("Range: ")), "mouse readout");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Fixture = std::make_unique<TReloadFixture>();
    // The window saves its placement when it goes, through Qt's own globals: it must go before
    // them, so before the exit handlers Qt registered while the window was being made.
    std::atexit([] { Fixture.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TReloadFixture &f = *Fixture;
    const TChoices choices = ChoicesFor(data, size);
    {
        // The handlers of these controls reload through the error box; the reload is called
        // directly below instead.
        const QSignalBlocker blockBlocking(f.Blocking);
        const QSignalBlocker blockSmoothed(f.Smoothed);
        const QSignalBlocker blockUnits(f.Units);
        f.Blocking->setCurrentIndex(choices.BlockingIndex);
        f.Smoothed->setCurrentIndex(choices.SmoothingIndex);
        f.Units->setChecked(!choices.Kilometres);
    }
    const QString &name = f.File.write(data, size);
    const QString text = ListText(name, choices.ListShape);
    const TPlotGeometry before = f.Form->PlotGeometry();
    try {
        f.Form->ProcessFileList(text);
        // The units box reloads the same set once more.
        f.Form->CheckBoxUnitsClick();
    } catch (const TRangeFileError &error) {
        FuzzCheck(qsizetype(size) < RecordBytes, "a failure for a file with a whole record");
        FuzzCheck(std::strcmp(error.what(), "Read beyond end of file") == 0, error.what());
        FuzzCheckEqual(f.Form->FileListText(), text, "the set after a failure");
        const TPlotGeometry after = f.Form->PlotGeometry();
        FuzzCheck(SameBits(before.ScaleX, after.ScaleX) && SameBits(before.CentreX, after.CentreX),
                  "a failed reload keeps the plot");
        FuzzCheck(f.Memo->lineCount() == 0, "a failed reload leaves the view empty");
        return 0;
    }
    FuzzCheck(qsizetype(size) >= RecordBytes, "no failure for a file without a whole record");
    CheckShown(f, data, size, choices.Kilometres ? QStringLiteral("km") : QStringLiteral("nm"));
    return 0;
}
