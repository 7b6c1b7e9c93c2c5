#pragma once

#include <QWidget>

class QAbstractScrollArea;
class QTimer;

// The thin bar a phone shows over the right edge of a list while it scrolls, in place
// of the desktop's scroll bar: it appears when the content moves and goes again
// shortly after it stops. It takes no touches.
class ScrollIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int thickness = 3;
    // How long the indicator stays after the last movement.
    static constexpr int lingerMilliseconds = 600;

    // Hides `area`'s vertical scroll bar and shows an indicator over it instead.
    static ScrollIndicator *attach(QAbstractScrollArea *area);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScrollIndicator(QAbstractScrollArea *area);
    void moved();
    void place();

    // The indicator is the area's child and goes with it.
    QAbstractScrollArea *m_area = nullptr;
    QTimer *m_linger = nullptr;
};
