#pragma once

#include <QColor>
#include <QString>

// The app's named colours and the ways it makes colours from hex values and texts.
struct UIColor
{
    static QColor colorWithHex(qint32 hexValue, double alpha);
    static QColor colorWithHex(qint32 hexValue);
    // A six-digit hex text, with or without a leading "#"; anything else is white.
    static QColor colorWithString(const QString &text);
    // The same reading as colorWithString; the receiving colour plays no part.
    static QColor colorWithHexString(const QColor &receiver, const QString &text);
    static QColor natureSeparateBackgroundColorWithIndex(unsigned int index);

    static QColor navigationbarColor();
    static QColor themeColor();
    static QColor backgroundColor();
    static QColor cardBackgroundColor();
    static QColor shadowColor();
    static QColor confirmButtonColor();
    static QColor textColor();
    static QColor eventCountLableColor();
    static QColor titleColor();
    // The grey of a row's second line, and the red of prices.
    static QColor secondaryTextColor();
    static QColor priceColor();

    // A colour as a style-sheet value, alpha included.
    static QString css(const QColor &color);
};
