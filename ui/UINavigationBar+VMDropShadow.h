#pragma once

class NavigationBar;
class QColor;
class QSizeF;

// Gives the bar a drop shadow the shape of its bounds, falling outside the bar.
void dropShadowWithOffset(NavigationBar *bar, const QSizeF &offset, double radius, const QColor &color, double opacity);
