/*
 * Tests a date picker made of year, month and day wheels, driven the way a user would drive it:
 * taps, a drag and key presses. Each slot gets a fresh 375 x 220 picker that is already shown,
 * with a spy on valueChanged; cleanup destroys both after the slot. The checks cover three things:
 * the date the picker holds, the items each wheel lists, and how many changes were reported. The
 * tests expect that setDate, mode changes and bound setters report nothing, while user moves and a
 * pickDate that alters the date do.
 */
#include "platform/widgets/DatePicker.h"
#include "platform/widgets/DatePickerWheel.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Taps the row `rows` below (negative: above) the wheel's band.
void tapRowsAway(DatePickerWheel *wheel, int rows)
{
    // The band is the row centred in the wheel, so its top is (height - rowHeight) / 2. Adding
    // whole rows moves to the row wanted, and half a row more puts the tap in that row's middle.
    const int y = (wheel->height() - DatePickerWheel::rowHeight) / 2 + rows * DatePickerWheel::rowHeight
        + DatePickerWheel::rowHeight / 2;
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(wheel->width() / 2, y));
}

} // namespace

class DatePickerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DatePicker> picker;
    std::unique_ptr<QSignalSpy> changes;

    // Returns an invalid date when nothing was reported, so comparing it fails the check instead
    // of reading past an empty list.
    QDate lastChange() const { return changes->isEmpty() ? QDate() : changes->last().at(0).toDate(); }

private slots:
    void init()
    {
        picker = std::make_unique<DatePicker>();
        picker->setGeometry(0, 0, 375, 220);
        picker->show();
        // The spy is made after setup, so it records only what later calls report.
        changes = std::make_unique<QSignalSpy>(picker.get(), &DatePicker::valueChanged);
    }

    void cleanup()
    {
        // The spy is dropped before the picker it listens to, the reverse of the order init made
        // them in.
        changes.reset();
        picker.reset();
    }

    void wheelsShowTheDateAndOnlyTheUserChangesTell()
    {
        picker->setDate(QDate(2015, 3, 7));
        QCOMPARE(picker->yearWheel()->currentText(), u"2015年"_s);
        QCOMPARE(picker->monthWheel()->currentText(), u"03月"_s);
        QCOMPARE(picker->dayWheel()->currentText(), u"07日"_s);
        // March lists 31 days.
        QCOMPARE(picker->monthWheel()->items().size(), 12);
        QCOMPARE(picker->dayWheel()->items().size(), 31);
        QVERIFY(changes->isEmpty());

        // A tap on the row under the band brings it in; one above goes back.
        tapRowsAway(picker->dayWheel(), 1);
        QCOMPARE(lastChange(), QDate(2015, 3, 8));
        // Two rows above March is January, and the day 8 carries over.
        tapRowsAway(picker->monthWheel(), -2);
        QCOMPARE(lastChange(), QDate(2015, 1, 8));
        // Dragging two rows up turns the year wheel on by two.
        QWidget *years = picker->yearWheel();
        const QPoint band(years->width() / 2, years->height() / 2);
        QTest::mousePress(years, Qt::LeftButton, {}, band);
        // The move's buttons state includes LeftButton, so the wheel sees it as a drag, not a
        // hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(band - QPoint(0, 2 * DatePickerWheel::rowHeight)),
                         years->mapToGlobal(QPointF(band)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(years, &move);
        QTest::mouseRelease(years, Qt::LeftButton, {}, band - QPoint(0, 2 * DatePickerWheel::rowHeight));
        // 2015 plus two rows is 2017; the month and day are kept.
        QCOMPARE(lastChange(), QDate(2017, 1, 8));
        // Up on the day wheel steps back one day, from 8 to 7.
        QTest::keyClick(picker->dayWheel(), Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2017, 1, 7));
        // Four changes: the day tap, the month tap, the year drag and the key press.
        QCOMPARE(changes->size(), 4);
        // Picking what is shown already changes nothing.
        picker->pickDate(QDate(2017, 1, 7));
        QCOMPARE(changes->size(), 4);
    }

    void aDayBeyondTheNewMonthsEndBecomesItsLast()
    {
        picker->setDate(QDate(2016, 1, 31));
        tapRowsAway(picker->monthWheel(), 1);
        // 2016 is a leap year, so 31 clamps to 29.
        QCOMPARE(picker->date(), QDate(2016, 2, 29));
        QCOMPARE(picker->dayWheel()->items().size(), 29);
        tapRowsAway(picker->yearWheel(), -1);
        // 2015 is not a leap year, so 29 clamps to 28.
        QCOMPARE(picker->date(), QDate(2015, 2, 28));
    }

    // The bounds set in the test are 2010-05-20 and 2020-08-10. Before the minimum, the month
    // wheel starts at May and the day wheel counts May 20 to 31, which is 12 days. At the
    // maximum's August the days run 1 to 10. In year-month mode, days is unused and the date is
    // the first of its month, even when that first is before the minimum's day.
    void boundsLimitTheDateAndTheWheels_data()
    {
        QTest::addColumn<DatePicker::Mode>("mode");
        QTest::addColumn<QDate>("wanted");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QStringList>("months"); // the month wheel's ends for the date shown
        QTest::addColumn<int>("days");
        QTest::newRow("inside") << DatePicker::Mode::Date << QDate(2012, 6, 15) << QDate(2012, 6, 15)
                                << QStringList{u"01月"_s, u"12月"_s} << 30;
        QTest::newRow("before the minimum") << DatePicker::Mode::Date << QDate(1999, 1, 1) << QDate(2010, 5, 20)
                                            << QStringList{u"05月"_s, u"12月"_s} << 12;
        QTest::newRow("after the maximum") << DatePicker::Mode::Date << QDate(2030, 1, 1) << QDate(2020, 8, 10)
                                           << QStringList{u"01月"_s, u"08月"_s} << 10;
        QTest::newRow("year-month, the minimum's month") << DatePicker::Mode::YearMonth << QDate(2010, 5, 3)
                                                         << QDate(2010, 5, 1) << QStringList{u"05月"_s, u"12月"_s} << 0;
        QTest::newRow("year-month, after the maximum") << DatePicker::Mode::YearMonth << QDate(2021, 3, 3)
                                                       << QDate(2020, 8, 1) << QStringList{u"01月"_s, u"08月"_s} << 0;
    }

    void boundsLimitTheDateAndTheWheels()
    {
        QFETCH(DatePicker::Mode, mode);
        QFETCH(QDate, wanted);
        QFETCH(QDate, shown);
        QFETCH(QStringList, months);
        QFETCH(int, days);
        picker->setDatePickerMode(mode);
        picker->setMinimumDate(QDate(2010, 5, 20));
        picker->setMaximumDate(QDate(2020, 8, 10));
        // Starting from a date inside the bounds, different from every wanted date, makes each
        // pickDate a change, so lastChange has a value to compare.
        picker->setDate(QDate(2015, 1, 1));
        picker->pickDate(wanted);
        QCOMPARE(picker->date(), shown);
        QCOMPARE(lastChange(), shown);
        const QStringList years = picker->yearWheel()->items();
        QCOMPARE(QStringList({years.first(), years.last()}), QStringList({u"2010年"_s, u"2020年"_s}));
        const QStringList monthItems = picker->monthWheel()->items();
        QCOMPARE(QStringList({monthItems.first(), monthItems.last()}), months);
        // The day wheel is shown only in Date mode.
        QCOMPARE(picker->dayWheel()->isVisible(), mode == DatePicker::Mode::Date);
        if (mode == DatePicker::Mode::Date)
            QCOMPARE(picker->dayWheel()->items().size(), days);
    }

    void wheelsStopAtTheBounds()
    {
        picker->setMinimumDate(QDate(2010, 5, 20));
        picker->setMaximumDate(QDate(2020, 8, 10));
        picker->setDate(QDate(2020, 1, 31));
        // Past the last year there is no row; within it the month wheel ends at August.
        tapRowsAway(picker->yearWheel(), 1);
        // The year wheel ends at 2020, so tapping below it moves nothing and reports nothing.
        QVERIFY(changes->isEmpty());
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(picker->monthWheel(), Qt::Key_Down);
        // From January 31, ten Down presses reach August and stop there. The day is clamped to the
        // maximum's 10.
        QCOMPARE(picker->date(), QDate(2020, 8, 10));
        // Back a year: the month and the day are free again.
        QTest::keyClick(picker->yearWheel(), Qt::Key_Up);
        QCOMPARE(picker->date(), QDate(2019, 8, 10));
        // In 2019 August is not bounded, so all 31 days return and the day 10 stays.
        QCOMPARE(picker->dayWheel()->items().size(), 31);
        // Bounds set later move the date inside them without telling.
        const qsizetype told = changes->size();
        picker->setMaximumDate(QDate(2018, 2, 3));
        // A maximum below the date pulls the date down to it.
        QCOMPARE(picker->date(), QDate(2018, 2, 3));
        picker->setMinimumDate(QDate(2019, 1, 1));
        QCOMPARE(picker->maximumDate(), QDate(2019, 1, 1));
        // A minimum above the maximum raises the maximum to match it, and the date moves to that
        // single allowed day.
        QCOMPARE(picker->date(), QDate(2019, 1, 1));
        QCOMPARE(changes->size(), told);
    }

    void yearMonthModeKeepsTheFirstOfTheMonth()
    {
        picker->setDate(QDate(2015, 3, 7));
        picker->setDatePickerMode(DatePicker::Mode::YearMonth);
        // Switching to year-month mode sets the day to 1.
        QCOMPARE(picker->date(), QDate(2015, 3, 1));
        tapRowsAway(picker->monthWheel(), 1);
        QCOMPARE(lastChange(), QDate(2015, 4, 1));
    }
};

VELMORA_TEST_MAIN(DatePickerTest)
#include "tst_date_picker.moc"
