/*
 * Builds the sell form with `pubilshCarOrder` as its publishing endpoint.
 */
#include "selling/publishUsedCarOrderViewController.h"

using namespace Qt::StringLiterals;

publishUsedCarOrderViewController::publishUsedCarOrderViewController(QWidget *parent)
    : VMSaleCarViewController(u"pubilshCarOrder"_s, parent)
{
}
