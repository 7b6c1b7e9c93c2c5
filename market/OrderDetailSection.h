#pragma once

#include <QList>
#include <QString>

// A named value under an order row's top part ("车龄区间", "店铺名称", …).
struct OrderDetailLine
{
    QString name;
    QString value;
    bool showLine = true; // the section's last line hides its separator, unless said otherwise
    bool wraps = false;   // a long value (the address) wraps over several lines
};

// A section of an order row: a separator at `top`, a header 10 below it, then lines
// of 38 points from `top` + 30 on.
struct OrderDetailSection
{
    static constexpr double headerHeight = 30;
    static constexpr double lineHeight = 38;

    double top = 0;
    QString header;
    QList<OrderDetailLine> lines;

    double bottom() const { return top + headerHeight + lineHeight * double(lines.size()); }
};
