#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QMouseEvent;
class QTimer;
class QVariantAnimation;
class QWheelEvent;
class QWidget;

// Pages a scroll area sideways, one viewport width a page, as a paged scroll view on a
// phone: a sideways drag that starts anywhere on the area (on a row of a list in it too)
// moves the pages with the finger and, released, goes on to the next page once moved a
// fifth of a page, or back; a sideways wheel or touchpad turns the pages as well. The
// desktop scroll bar is hidden. An up-and-down drag is left to what lies under it.
class PageSwiper : public QObject
{
    Q_OBJECT
public:
    // Gives `area` paging for its lifetime.
    static PageSwiper *attach(QAbstractScrollArea *area);

    int pageWidth() const;
    // The page nearest to what the area shows.
    int currentPage() const;
    bool isDragging() const { return m_state == State::Dragging; }
    // Moves to `page` (kept within the pages) and then reports it settled.
    void scrollToPage(int page, bool animated);
    // Ends a slide under way where it is, without a report: the owner places the pages.
    void stop();

signals:
    // The area has come to rest on `page`.
    void settled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Pressed, Dragging, Ignored };

    explicit PageSwiper(QAbstractScrollArea *area);
    bool inside(const QWidget *widget) const;
    bool mouse(QWidget *receiver, QMouseEvent *event);
    bool wheel(QWheelEvent *event);
    int lastPage() const;

    QAbstractScrollArea *m_area = nullptr;
    State m_state = State::Idle;
    QPointer<QWidget> m_pressedWidget;
    QPoint m_pressGlobal;
    int m_pressOffset = 0;
    int m_targetPage = 0;
    bool m_cancelling = false;
    int m_wheelTurn = 0; // eighths of a degree turned sideways and not yet a page
    QTimer *m_touchpadRest = nullptr;
    QVariantAnimation *m_slide = nullptr;
};
