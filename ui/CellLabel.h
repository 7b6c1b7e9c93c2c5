#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class TruncatingLabel;

// A label of a list cell: named, so tests find it, in the system font of `pixelSize`,
// placed at `frame` when one is given.
QLabel *cellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize, const QColor &color,
                  const QString &text = QString());
// The same, for a one-line text that may run too long: cut at the end with "…".
TruncatingLabel *truncatingCellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize,
                                     const QColor &color);
