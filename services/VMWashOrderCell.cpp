/*
 * A service-order card fixed to the wash kind of order row.
 */
#include "services/VMWashOrderCell.h"

VMWashOrderCell::VMWashOrderCell(QWidget *parent)
    : VMServiceOrderCell(VMServiceOrderRow::Kind::Wash, parent)
{
}
