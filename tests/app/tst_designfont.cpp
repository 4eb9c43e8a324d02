/*
 * Checks that the design font is installed and used by the main form: labels come out near their
 * designed widths, drop-down items fit their text field, and legend captions of growing width stay
 * inside the legend column. On screen a caption may be shortened, but the label's text and its
 * accessible name keep it whole. initTestCase skips everything when the font file is absent.
 * missingFileFailsNothing must run first, because it installs the real font and creates the
 * shared, shown form that every later slot reads.
 */
#include "AccessibleLegend.h"
#include "DesignFont.h"
#include "Legend.h"
#include "LegendLabel.h"
#include "VireonForm.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include <memory>

class TestDesignFont : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void missingFileFailsNothing();
    void labelsAsDesigned_data();
    void labelsAsDesigned();
    void listItemsFit();
    void captionsAgainstTheColumn_data();
    void captionsAgainstTheColumn();

private:
    // Created and shown in missingFileFailsNothing; the later slots depend on it being there.
    std::unique_ptr<TFormVireon> FForm;
};

void TestDesignFont::initTestCase() {
    if (!QFile::exists(QString::fromLatin1(DesignFontFile)))
        QSKIP("fonts-wine is not installed (scripts/install-deps.sh installs it)");
}

void TestDesignFont::missingFileFailsNothing() {
    // Runs first, before the real file is added.
    const bool systemHasIt = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    // A path that cannot be loaded returns true only if the system already has the family;
    // otherwise the family falls back to the application font. The pixel size is 11 either way.
    QCOMPARE(InstallDesignFont(QStringLiteral("/nonexistent/tahoma.ttf")), systemHasIt);
    if (!systemHasIt)
        QCOMPARE(DesignFont().family(), QGuiApplication::font().family());
    QCOMPARE(DesignFont().pixelSize(), 11);

    // Without an argument the font comes from DesignFontFile; the repeated call must still report
    // success.
    QVERIFY(InstallDesignFont());
    QVERIFY(InstallDesignFont()); // a second call adds nothing twice
    const QFont font = DesignFont();
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
    FForm = std::make_unique<TFormVireon>(QStringList());
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
}

void TestDesignFont::labelsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    // The design's label widths at 8-point Tahoma.
    QTest::newRow("LabelBlue") << "LabelBlue" << 27;
    QTest::newRow("LabelRed") << "LabelRed" << 23;
    QTest::newRow("LabelGreen") << "LabelGreen" << 33;
    QTest::newRow("LabelBlack") << "LabelBlack" << 28;
    QTest::newRow("LabelOlive") << "LabelOlive" << 28;
    QTest::newRow("LabelOrange") << "LabelOrange" << 40;
    QTest::newRow("LabelMagenta") << "LabelMagenta" << 46;
    QTest::newRow("LabelGrey") << "LabelGrey" << 27;
    QTest::newRow("LabelSmoothing") << "LabelSmoothing" << 88;
    QTest::newRow("LabelMouse") << "LabelMouse" << 38;
    QTest::newRow("LabelNote") << "LabelNote" << 199;
}

// For LabelNote, designed at 199, the accepted width runs from 197 up to 199 * 1.05 + 2 = 210.95,
// so 210 pixels at most.
void TestDesignFont::labelsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(int, width);
    const auto *label = FForm->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
    const QSize size = label->sizeHint();
    // The free Tahoma runs a little wider than the one the design was made with: within 5 per
    // cent and 2 pixels.
    QVERIFY2(size.width() >= width - 2 && size.width() <= width * 1.05 + 2,
             qPrintable(QStringLiteral("%1 wide, designed %2").arg(size.width()).arg(width)));
    // 13 in the design; this Tahoma's line is 11 high. Either fits the legend's 19-pixel rows.
    QVERIFY2(size.height() >= 11 && size.height() <= 13,
             qPrintable(QString::number(size.height())));
}

void TestDesignFont::listItemsFit() {
    for (const char *name : {"ComboBoxBlocking", "ComboBoxSmoothed"}) {
        const auto *list = FForm->findChild<QComboBox *>(QString::fromLatin1(name));
        QVERIFY(list);
        const QFontMetrics metrics(list->font());
        // The item's text area: the control less its frame and drop-down arrow.
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(metrics.horizontalAdvance(list->itemText(i)) <= field.width(),
                     qPrintable(list->itemText(i)));
    }
}

void TestDesignFont::captionsAgainstTheColumn_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("whole");
    // Every digit is as wide as any other in Tahoma.
    for (const double max : {9.9, 99.9, 999.9, 9999.9}) {
        // Adding 0.1 turns 9.9 into 10 and 9999.9 into 10000, so log10 gives the whole-digit
        // counts 1 to 4 for the row names. A negative caption is whole only up to three digits,
        // because the sign makes the four-digit one too wide. Five digits and ±1e308 are never
        // whole, while the infinities fit.
        const QByteArray digits = QByteArray::number(qRound(std::log10(max + 0.1)));
        QTest::newRow(digits + " digits") << max << max << true;
        QTest::newRow(digits + " digits, negative") << -max << max << (max < 1000);
    }
    QTest::newRow("5 digits") << 99999.9 << 99999.9 << false;
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity()
                              << std::numeric_limits<double>::infinity() << true;
    QTest::newRow("1e308") << -1e308 << 1e308 << false;
}

void TestDesignFont::captionsAgainstTheColumn() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, whole);
    for (const char *units : {"nm", "km"}) {
        const QString caption = LegendCaption(min, max, QString::fromLatin1(units));
        for (const char *name : {"LabelBlue", "LabelOlive"}) {
            auto *label = FForm->findChild<TLegendLabel *>(QString::fromLatin1(name));
            QVERIFY(label);
            label->setText(caption);
            label->adjustSize();
            // right() is x + width - 1, so the check demands that the label ends at least two
            // pixels before the column's end.
            const int columnEnd = label->x() + TLegendLabel::ColumnWidth;
            QVERIFY2(
                label->geometry().right() < columnEnd - 1,
                qPrintable(
                    QStringLiteral("%1 ends at %2").arg(caption).arg(label->geometry().right())));
            // The painted text stays inside the label.
            QVERIFY(label->fontMetrics().horizontalAdvance(label->shownText()) <= label->width());
            // The shown text equals the caption exactly in the rows marked whole, while text()
            // always keeps the full caption.
            QCOMPARE(label->shownText() == caption, whole);
            QCOMPARE(label->text(), caption);
            // As every reload does: the accessible name says the colour and the whole caption.
            DescribeLegendLabel(label);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
            QVERIFY(accessible);
            const QString accessibleName = accessible->text(QAccessible::Name);
            QVERIFY2(accessibleName.endsWith(caption), qPrintable(accessibleName));
        }
    }
}

QTEST_MAIN(TestDesignFont)
#include "tst_designfont.moc"
