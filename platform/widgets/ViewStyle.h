#pragma once

#include <QColor>

class QFont;
class QWidget;

// The font and colours a phone view takes as plain properties, set on a Qt widget. The
// one place the app's looks are written: screens and cells describe a look here and
// write no CSS of their own.
namespace ViewStyle {

// The system font at `pixelSize` points.
QFont systemFont(int pixelSize);
QFont boldSystemFont(int pixelSize);
void setTextColor(QWidget *view, const QColor &color);
// Fills the view's background with `color`.
void setBackgroundColor(QWidget *view, const QColor &color);

// A control drawn flat, as on a phone: a fill, a title colour, maybe a border and
// rounded corners, and no bevel; a pressed or disabled control may change its fill.
struct FlatLook
{
    // A transparent fill lets what is behind show; an invalid text colour keeps the
    // palette's, an invalid border colour draws no border.
    FlatLook(const QColor &background = Qt::transparent, const QColor &text = QColor(),
             const QColor &border = QColor());

    QColor background;
    QColor text;
    QColor border;
    int borderWidth = 1;
    int cornerRadius = 0;
    QColor pressedBackground; // none keeps the fill while pressed
    QColor pressedText;
    QColor disabledBackground; // none keeps the fill while disabled
};
void setFlatLook(QWidget *view, const FlatLook &look);

} // namespace ViewStyle
