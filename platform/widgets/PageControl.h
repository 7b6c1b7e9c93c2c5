#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current one highlighted.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    // A single page shows no dot.
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = true;
    QColor m_dot = QColor(255, 255, 255, 128);
    QColor m_currentDot = QColor(255, 255, 255);
};
