#pragma once

class QColor;
class QFont;
class QWidget;

// The font and colours a phone view takes as plain properties, set on a Qt widget.
namespace ViewStyle {

// The system font at `pixelSize` points.
QFont systemFont(int pixelSize);
void setTextColor(QWidget *view, const QColor &color);
// Fills the view's background with `color`.
void setBackgroundColor(QWidget *view, const QColor &color);

} // namespace ViewStyle
