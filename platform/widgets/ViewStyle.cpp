/*
 * Sets fonts and colours on widgets through their palettes, and builds a style sheet for one
 * widget class from a FlatLook. Fonts start from the application font, so only size and weight
 * change.
 */
#include "platform/widgets/ViewStyle.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace ViewStyle {

namespace {

QString css(const QColor &color)
{
    // HexArgb keeps the alpha, so a transparent fill stays transparent in the sheet.
    return color.name(QColor::HexArgb);
}

} // namespace

QFont systemFont(int pixelSize)
{
    QFont font = QApplication::font();
    // Setting a pixel size replaces any point size the application font had.
    font.setPixelSize(pixelSize);
    return font;
}

QFont boldSystemFont(int pixelSize)
{
    QFont font = systemFont(pixelSize);
    font.setBold(true);
    return font;
}

void setTextColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, color);
    // The Text and ButtonText roles are set as well, so labels, editors and buttons all take the
    // colour.
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    view->setPalette(palette);
}

void setBackgroundColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Without auto-fill, the Window colour is not painted behind the widget.
    view->setAutoFillBackground(true);
}

FlatLook::FlatLook(const QColor &background, const QColor &text, const QColor &border)
    : background(background)
    , text(text)
    , border(border)
{
}

void setFlatLook(QWidget *view, const FlatLook &look)
{
    // Qt draws a button without its bevel, with a border and rounded corners, only from a
    // style sheet: this is the one that the looks above are written into.
    const QString type = QString::fromLatin1(view->metaObject()->className());
    QString sheet =
        QStringLiteral("%1 { background: %2; border: %3; border-radius: %4px;")
            .arg(type, css(look.background),
                 look.border.isValid() ? QStringLiteral("%1px solid %2").arg(look.borderWidth).arg(css(look.border))
                                       : QStringLiteral("none"))
            .arg(look.cornerRadius);
    if (look.text.isValid())
        sheet += QStringLiteral(" color: %1;").arg(css(look.text));
    sheet += QStringLiteral(" }");
    if (look.pressedBackground.isValid() || look.pressedText.isValid()) {
        sheet += QStringLiteral(" %1:pressed {").arg(type);
        if (look.pressedBackground.isValid())
            sheet += QStringLiteral(" background: %1;").arg(css(look.pressedBackground));
        if (look.pressedText.isValid())
            sheet += QStringLiteral(" color: %1;").arg(css(look.pressedText));
        sheet += QStringLiteral(" }");
    }
    if (look.disabledBackground.isValid())
        sheet += QStringLiteral(" %1:disabled { background: %2; }").arg(type, css(look.disabledBackground));
    view->setStyleSheet(sheet);
}

} // namespace ViewStyle
