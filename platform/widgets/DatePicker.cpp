/*
 * Keeps one chosen date within its bounds and rebuilds the three wheels' lists from it after every
 * change. Each setter passes the date through allowed. allowed moves it to the first of its month
 * in year-month mode and clamps it to the effective bounds, which are 1900-01-01 and 2100-12-31
 * where none is set. refreshWheels then runs. A wheel reports only a row index; its lambda adds
 * the wheel's first value and goes through wheelPicked to pickDate, the only path that emits
 * valueChanged.
 */
#include "platform/widgets/DatePicker.h"

#include "platform/widgets/DatePickerWheel.h"

#include <QHBoxLayout>

namespace {

// The wheels need some ends when the owner sets none.
const QDate earliest(1900, 1, 1);
const QDate latest(2100, 12, 31);

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

// Pads each number with zeros to `width`: numbered(8, 10, "%1", 2) gives "08", "09", "10".
QStringList numbered(int from, int to, const QString &format, int width)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts.append(format.arg(n, width, 10, QLatin1Char('0')));
    return texts;
}

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
{
    // Without autoFillBackground the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_yearWheel = new DatePickerWheel(this);
    m_yearWheel->setObjectName(QStringLiteral("yearWheel"));
    m_monthWheel = new DatePickerWheel(this);
    m_monthWheel->setObjectName(QStringLiteral("monthWheel"));
    m_dayWheel = new DatePickerWheel(this);
    m_dayWheel->setObjectName(QStringLiteral("dayWheel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    // The stretch factors give the year wheel 3 parts of the width and the month and day wheels 2
    // each.
    layout->addWidget(m_yearWheel, 3);
    layout->addWidget(m_monthWheel, 2);
    layout->addWidget(m_dayWheel, 2);
    // Each wheel changes only its own part and keeps the other two parts of the current date.
    connect(m_yearWheel, &DatePickerWheel::picked, this,
            [this](int index) { wheelPicked(m_firstYear + index, m_date.month(), m_date.day()); });
    connect(m_monthWheel, &DatePickerWheel::picked, this,
            [this](int index) { wheelPicked(m_date.year(), m_firstMonth + index, m_date.day()); });
    connect(m_dayWheel, &DatePickerWheel::picked, this,
            [this](int index) { wheelPicked(m_date.year(), m_date.month(), m_firstDay + index); });
    refreshWheels();
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    m_dayWheel->setVisible(mode == Mode::Date);
    // Switching to year-month moves the date to the first of its month, inside the bounds.
    m_date = allowed(m_date);
    refreshWheels();
}

void DatePicker::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_date = allowed(date);
    refreshWheels();
}

void DatePicker::setMinimumDate(const QDate &date)
{
    m_minimum = date;
    // Comparing needs both bounds; an invalid one is simply absent.
    if (m_minimum.isValid() && m_maximum.isValid() && m_maximum < m_minimum)
        m_maximum = m_minimum;
    // Pulls the current date inside the new bounds without emitting.
    m_date = allowed(m_date);
    refreshWheels();
}

void DatePicker::setMaximumDate(const QDate &date)
{
    m_maximum = date;
    if (m_minimum.isValid() && m_maximum.isValid() && m_minimum > m_maximum)
        m_minimum = m_maximum;
    m_date = allowed(m_date);
    refreshWheels();
}

void DatePicker::pickDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate chosen = allowed(date);
    // Compared after clamping, so a pick that clamps back to the current date emits nothing.
    const bool changed = chosen != m_date;
    m_date = chosen;
    refreshWheels();
    if (changed)
        emit valueChanged(m_date);
}

QDate DatePicker::effectiveMinimum() const
{
    const QDate minimum = m_minimum.isValid() ? m_minimum : earliest;
    // In year-month mode a minimum of 2020-03-15 counts as 2020-03-01, so March 2020, stored as
    // its first day, stays choosable.
    return m_mode == Mode::YearMonth ? firstOfMonth(minimum) : minimum;
}

QDate DatePicker::effectiveMaximum() const
{
    const QDate maximum = m_maximum.isValid() ? m_maximum : latest;
    return m_mode == Mode::YearMonth ? firstOfMonth(maximum) : maximum;
}

QDate DatePicker::allowed(const QDate &date) const
{
    const QDate inMode = m_mode == Mode::YearMonth ? firstOfMonth(date) : date;
    // qBound takes the minimum first: an earlier date becomes the minimum, a later one the
    // maximum.
    return qBound(effectiveMinimum(), inMode, effectiveMaximum());
}

void DatePicker::wheelPicked(int year, int month, int day)
{
    // A day beyond the new month's end becomes its last day, as a phone's wheels do.
    const int lastDay = QDate(year, month, 1).daysInMonth();
    pickDate(QDate(year, month, qMin(day, lastDay)));
}

void DatePicker::refreshWheels()
{
    const QDate minimum = effectiveMinimum();
    const QDate maximum = effectiveMaximum();
    m_firstYear = minimum.year();
    m_yearWheel->setItems(numbered(minimum.year(), maximum.year(), QStringLiteral("%1年"), 4));
    // The year wheel lists every year from the minimum's to the maximum's, so the row is the year
    // minus the first year.
    m_yearWheel->setCurrentIndex(m_date.year() - m_firstYear);

    // Only in the bound years does the month list start or end early. With a minimum of 2020-03-10
    // and the date in 2020, it starts at March, and row 0 stands for month 3.
    m_firstMonth = m_date.year() == minimum.year() ? minimum.month() : 1;
    const int lastMonth = m_date.year() == maximum.year() ? maximum.month() : 12;
    m_monthWheel->setItems(numbered(m_firstMonth, lastMonth, QStringLiteral("%1月"), 2));
    m_monthWheel->setCurrentIndex(m_date.month() - m_firstMonth);

    const bool minimumMonth = m_date.year() == minimum.year() && m_date.month() == minimum.month();
    const bool maximumMonth = m_date.year() == maximum.year() && m_date.month() == maximum.month();
    // Days are cut only in the bound months; otherwise the wheel lists the whole month, 28 to 31
    // days.
    m_firstDay = minimumMonth ? minimum.day() : 1;
    const int lastDay = maximumMonth ? maximum.day() : m_date.daysInMonth();
    m_dayWheel->setItems(numbered(m_firstDay, lastDay, QStringLiteral("%1日"), 2));
    m_dayWheel->setCurrentIndex(m_date.day() - m_firstDay);
}
