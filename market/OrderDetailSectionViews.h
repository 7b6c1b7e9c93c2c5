#pragma once

#include "market/OrderDetailSection.h"

#include <QList>

class QLabel;
class QWidget;
class singelServiceDetail;

// The sections of an order row laid out in its cell: a separator, a header and line
// rows per section. A cell shows many rows as the list scrolls, so the views are kept
// and shown again for the next row; those a row does not need are hidden.
class OrderDetailSectionViews
{
public:
    explicit OrderDetailSectionViews(QWidget *cell);

    void show(const QList<OrderDetailSection> &sections);
    // The line rows shown, in order (for tests and the benchmark's checks).
    QList<singelServiceDetail *> shownLines() const;

private:
    QWidget *m_cell;
    QList<QWidget *> m_separators;
    QList<QLabel *> m_headers;
    QList<singelServiceDetail *> m_lines;
    qsizetype m_linesShown = 0;
};
