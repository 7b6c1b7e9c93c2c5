/*
 * Places the view at x 8 and the rounded y, keeping its size.
 */
#include "ui/UIView+changeOrigin.h"

#include <QWidget>

void changeOriginY(QWidget *view, double y)
{
    view->move(8, qRound(y));
}
