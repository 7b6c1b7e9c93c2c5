/*
 * Keeps the fixed table of the six photo slots and maps a point on the photo board to a slot
 * index, counting row by row. The board is split into three equal columns and two equal rows.
 */
#include "selling/VMCarPhotoSlot.h"

#include <cmath>

using namespace Qt::StringLiterals;

const QList<VMCarPhotoSlot> &VMCarPhotoSlot::all()
{
    // Each entry's index equals its place in the list and equals column + 3 × row, so slotAt's
    // result indexes this table directly.
    static const QList<VMCarPhotoSlot> table = {
        {0, 0, 0, u"front.png"_s, u"forwardImage"_s, u"forwardThumbImage"_s},
        {1, 0, 1, u"front45.png"_s, u"obliqueFrontImage"_s, u"obliqueFrontThumbImage"_s},
        {2, 0, 2, u"side.png"_s, u"sideImage"_s, u"sideThumbImage"_s},
        {3, 1, 0, u"engine.png"_s, u"engineImage"_s, u"engineThumbImage"_s},
        {4, 1, 1, u"middle.png"_s, u"middleControlImage"_s, u"middleControlThumbImage"_s},
        {5, 1, 2, u"seat.png"_s, u"chairImage"_s, u"chairThumbImage"_s},
    };
    return table;
}

std::optional<int> VMCarPhotoSlot::slotAt(const QPointF &position, const QSizeF &boardSize)
{
    if (boardSize.width() <= 0 || boardSize.height() <= 0)
        return std::nullopt;
    const double x = position.x();
    const double y = position.y();
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x >= boardSize.width() || y >= boardSize.height())
        return std::nullopt;
    // For a 300 × 200 board and a point at (150, 150): column = int(150 / 100) = 1 and row =
    // int(150 / 100) = 1, giving slot 1 + 3 × 1 = 4. qMin keeps a rounding result at the far edge
    // inside the grid.
    const int column = qMin(int(x / (boardSize.width() / Columns)), Columns - 1);
    const int row = qMin(int(y / (boardSize.height() / Rows)), Rows - 1);
    return column + Columns * row;
}
