#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

// The pieces of a list row drawn as a card: the white shadowed card under the row, its
// labels and its separator lines.
namespace ListRowCard {

// A card at (8, 5) under `cell`, as high as a row of `rowHeight`.
QWidget *addCard(QWidget *cell, double rowHeight);
// Sizes the card, and its shadow, to a row of `rowHeight`: the screen's width less 16,
// the row's height less 10.
void fitCard(QWidget *card, double rowHeight);
// Narrows a screen-wide card from the control factory, placed at x 8, so that it keeps
// 8 points from the right edge of the screen too; its shadow and separators follow.
void keepInsideScreen(QWidget *card);
// The same for every card lying directly on `view`.
void keepCardsInsideScreen(QWidget *view);
// A label of the theme's text colour in the system font.
QLabel *addLabel(QWidget *parent, const QString &name, const QRect &frame, int pixelSize,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A separator drawn with the pattern image "Line.png".
QWidget *addLine(QWidget *parent, const QString &name, const QRect &frame);

} // namespace ListRowCard
