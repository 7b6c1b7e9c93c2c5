#pragma once

#include <QStringList>
#include <QWidget>

// One turning wheel of a picker: a column of texts with the chosen one in the band
// across the middle. The user turns it by dragging, with the mouse wheel or the arrow
// keys, or taps a row above or below the band to bring it there.
class DatePickerWheel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit DatePickerWheel(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // Keeps the chosen row where it still exists, else the nearest one.
    void setItems(const QStringList &items);
    int currentIndex() const { return m_current; }
    // Moves the wheel without telling anyone, as the owner's own changes do.
    void setCurrentIndex(int index);
    QString currentText() const { return m_items.value(m_current); }
    // The row index drawn at `y`, or -1 where no row is.
    int indexAt(int y) const;

    QSize sizeHint() const override;

signals:
    // The user brought another row into the band.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(int index);
    int bandTop() const;

    QStringList m_items;
    int m_current = -1;
    // Points the rows are dragged by while a finger is down.
    int m_dragOffset = 0;
    int m_pressY = 0;
    bool m_dragging = false;
    int m_wheelAngle = 0;
};
