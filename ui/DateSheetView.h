#pragma once

#include <QWidget>

class DatePicker;
class QLabel;

// The date sheet the forms show in a pop-up container: screen width by 250, a title
// ("选择日期") over a date picker of screen width by 220. The form listens to the picker.
class DateSheetView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetHeight = 250;

    explicit DateSheetView(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    DatePicker *datePicker() const { return m_datePicker; }

private:
    QLabel *m_titleLabel = nullptr;
    DatePicker *m_datePicker = nullptr;
};
