#pragma once

#include "core/lists/ListRow.h"

#include <QJsonObject>
#include <QString>

// One way of earning coins, read from an element of `memberInfo`'s `increaseCurve`:
// how often and how many coins, measured against the largest coins of the reply.
struct VMVirtualCoinIncreaseRow : ListRow
{
    static constexpr double rowHeight = 70;
    // The bubble's width and its place before the line grows.
    static constexpr double bubbleWidth = 74;
    static constexpr double bubbleStartX = -37;

    QString name;
    qint64 increaseTimes = 0;
    qint64 increaseCount = 0;
    double topValue = 0;

    double cellHeight() const override { return rowHeight; }
    QString cellKind() const override { return kind(); }
    static QString kind();

    // The row's share of the line, 0 to 1. A reply whose top value is 0 (or unreadable)
    // has no share to draw: every row then shows no line and the bubble at its start.
    double share() const;
    // The bubble's x on a board `boardWidth` wide once the line has grown.
    double bubbleX(double boardWidth) const { return bubbleXForShare(share(), boardWidth); }
    static double bubbleXForShare(double share, double boardWidth) { return share * (boardWidth - 20) + bubbleStartX; }
    // "3次 +30": how often, then the coins.
    QString timesText() const;
    QString coinsText() const;
};
