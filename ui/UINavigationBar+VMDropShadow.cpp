/*
 * Attaches a shadow effect outlined by the bar's rectangle at the moment of the call; the outline
 * does not follow later resizes, and the new effect takes the place of any the bar already had.
 */
#include "ui/UINavigationBar+VMDropShadow.h"

#include "platform/widgets/LayerShadow.h"
#include "platform/widgets/NavigationBar.h"

void dropShadowWithOffset(NavigationBar *bar, const QSizeF &offset, double radius, const QColor &color, double opacity)
{
    auto *shadow = new LayerShadow(bar);
    QPainterPath path;
    path.addRect(QRectF(bar->rect()));
    shadow->setShadowPath(path);
    shadow->setColor(color);
    shadow->setOffset(QPointF(offset.width(), offset.height()));
    shadow->setRadius(radius);
    shadow->setOpacity(opacity);
    bar->setGraphicsEffect(shadow);
}
