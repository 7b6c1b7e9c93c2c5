#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// A label of a list cell: named, so tests find it, in the system font of `pixelSize`,
// placed at `frame` when one is given. A one-line text too long for it ends in "…".
QLabel *cellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize, const QColor &color,
                  const QString &text = QString());
