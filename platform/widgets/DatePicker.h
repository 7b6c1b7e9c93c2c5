#pragma once

#include <QDate>
#include <QWidget>

class DatePickerWheel;

// A wheel date picker as the phone shows it: year, month and day wheels, or only year
// and month. The chosen date always lies within the minimum and maximum dates; the
// wheels list only what lies within them. `valueChanged` tells of the user's changes
// only, never of the owner's own settings.
class DatePicker : public QWidget
{
    Q_OBJECT
public:
    enum class Mode {
        Date,      // year, month, day
        YearMonth, // year and month; the date is the first of the month
    };

    explicit DatePicker(QWidget *parent = nullptr);

    Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);

    QDate date() const { return m_date; }
    // Moved within the bounds; tells nobody.
    void setDate(const QDate &date);
    // An invalid date lifts the bound. A minimum after the maximum moves the maximum to it.
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate &date);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate &date);

    // Turns the wheels to `date` (moved within the bounds) as the user would.
    void pickDate(const QDate &date);

    DatePickerWheel *yearWheel() const { return m_yearWheel; }
    DatePickerWheel *monthWheel() const { return m_monthWheel; }
    DatePickerWheel *dayWheel() const { return m_dayWheel; }

signals:
    void valueChanged(const QDate &date);

private:
    // The date nearest `date` that the mode and the bounds allow.
    QDate allowed(const QDate &date) const;
    // Bounds as the mode compares them: by month in year-month mode.
    QDate effectiveMinimum() const;
    QDate effectiveMaximum() const;
    void wheelPicked(int year, int month, int day);
    void refreshWheels();

    Mode m_mode = Mode::Date;
    QDate m_date;
    QDate m_minimum;
    QDate m_maximum;
    DatePickerWheel *m_yearWheel = nullptr;
    DatePickerWheel *m_monthWheel = nullptr;
    DatePickerWheel *m_dayWheel = nullptr;
    // What the first row of each wheel stands for.
    int m_firstYear = 0;
    int m_firstMonth = 1;
    int m_firstDay = 1;
};
