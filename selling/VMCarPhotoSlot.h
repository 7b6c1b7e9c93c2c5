#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// One of the six views of a car that the sell form asks for, numbered row by row on
// the 3 × 2 board: its guide image and the request keys of its image and thumbnail.
struct VMCarPhotoSlot
{
    static constexpr int Count = 6;
    static constexpr int Columns = 3;
    static constexpr int Rows = 2;

    int index = 0;
    int row = 0;
    int column = 0;
    QString guideImage;
    QString imageKey;
    QString thumbImageKey;

    // Slots 0 to 5, in order.
    static const QList<VMCarPhotoSlot> &all();
    // The slot under `position` on a board of `boardSize`; none outside the board, so
    // a tap beside or below the grid chooses nothing. A tap on the line between two
    // slots belongs to the right or lower one.
    static std::optional<int> slotAt(const QPointF &position, const QSizeF &boardSize);
};
