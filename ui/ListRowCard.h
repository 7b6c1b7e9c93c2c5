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
// A label of the theme's text colour in the system font.
QLabel *addLabel(QWidget *parent, const QString &name, const QRect &frame, int pixelSize,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A separator drawn with the pattern image "Line.png".
QWidget *addLine(QWidget *parent, const QString &name, const QRect &frame);

} // namespace ListRowCard
