#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

// A row of joined segments of which one is selected, in the control's tint colour.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &titles, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(m_segments.size()); }
    QString titleForSegmentAtIndex(int index) const;
    // -1 when nothing is selected.
    int selectedSegmentIndex() const;
    void setSelectedSegmentIndex(int index);
    double widthForSegmentAtIndex(int index) const;
    void setWidthForSegmentAtIndex(double width, int index);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    // The segment's button, as a tap reaches it.
    QPushButton *segmentButton(int index) const { return m_segments.value(index); }

signals:
    void valueChanged(int index);

private:
    void restyle();
    QList<QPushButton *> m_segments;
    QButtonGroup *m_group = nullptr;
    QHBoxLayout *m_row = nullptr;
    QColor m_tint = QColor(0, 122, 255);
};
