/*
 * The shared order card, fixed to the spray kind.
 */
#include "services/VMSparyOrderCell.h"

VMSparyOrderCell::VMSparyOrderCell(QWidget *parent)
    : VMServiceOrderCell(VMServiceOrderRow::Kind::Spray, parent)
{
}
