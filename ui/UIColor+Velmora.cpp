/*
 * Turns hex numbers and hex texts into colours and names the app's fixed colours. Every named
 * colour goes through colorWithHex, which splits the number into 8-bit channels and clamps the
 * alpha before rgba builds the colour.
 */
#include "ui/UIColor+Velmora.h"

namespace {

// Components outside 0..1 are handed over as they are, in the extended RGB space.
QColor rgba(double red, double green, double blue, double alpha)
{
    QColor color;
    color.setRgbF(float(red), float(green), float(blue));
    if (alpha >= 0.0 && alpha <= 1.0)
        color.setAlphaF(float(alpha));
    else
        color = QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
    return color;
}

// Only upper-case letters are recognised; colorWithString upper-cases its text before reading it.
int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The pair's leading hex digits ("1G" reads as 1); a pair that starts with no hex digit reads as 0.
int readPair(QStringView pair)
{
    int value = 0;
    for (QChar c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        // Example: "7B" reads 7, then 7 * 16 + 11 = 123.
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// Only the low 24 bits are read, so any higher byte is ignored. Example: 0x7BCCCD gives 123, 204
// and 205, each over 255.
QColor UIColor::colorWithHex(qint32 hexValue, double alpha)
{
    // An alpha outside 0..1 is clamped, as the phone's colour object does (Qt would make an invalid colour).
    return rgba(((hexValue >> 16) & 0xFF) / 255.0, ((hexValue >> 8) & 0xFF) / 255.0, (hexValue & 0xFF) / 255.0,
                qBound(0.0, alpha, 1.0));
}

QColor UIColor::colorWithHex(qint32 hexValue)
{
    return colorWithHex(hexValue, 1.0);
}

QColor UIColor::colorWithString(const QString &text)
{
    QString s = text.trimmed().toUpper();
    // The '#' is dropped only from a text of six or more characters, so "#ABCDE" loses it, is left
    // with five characters and gives white.
    if (s.size() > 5 && s.startsWith(QLatin1Char('#')))
        s.remove(0, 1);
    // Any other length, an empty text included, gives opaque white.
    if (s.size() != 6)
        return QColor(255, 255, 255);
    const QStringView view(s);
    // The pairs are read left to right as red, green and blue. A bad digit ends its pair early
    // rather than making the whole text white.
    const float red = float(readPair(view.mid(0, 2))) / 255.0f;
    const float green = float(readPair(view.mid(2, 2))) / 255.0f;
    const float blue = float(readPair(view.mid(4, 2))) / 255.0f;
    return QColor::fromRgbF(red, green, blue, 1.0f);
}

QColor UIColor::colorWithHexString(const QColor &, const QString &text)
{
    return colorWithString(text);
}

QColor UIColor::natureSeparateBackgroundColorWithIndex(unsigned int index)
{
    // Each step of the index darkens the grey by 5 of 255: index 0 is white and index 2 is
    // 245/255. From index 52 on, the component drops below 0 and is passed to rgba as it is.
    const double grey = (255.0 - 5.0 * double(index)) / 255.0;
    return rgba(grey, grey, grey, 1.0);
}

QColor UIColor::navigationbarColor()
{
    return colorWithHex(0x7BCCCD);
}
QColor UIColor::themeColor()
{
    return colorWithHex(0xFBA176);
}
QColor UIColor::backgroundColor()
{
    return colorWithHex(0xF1F1F1);
}
QColor UIColor::cardBackgroundColor()
{
    return colorWithHex(0xFFFFFF, 0.87);
}
QColor UIColor::shadowColor()
{
    return colorWithHex(0xBFBFBF);
}
QColor UIColor::confirmButtonColor()
{
    return colorWithHex(0xFD5B63, 0.87);
}
QColor UIColor::textColor()
{
    return colorWithHex(0x34495E, 0.87);
}
QColor UIColor::eventCountLableColor()
{
    return colorWithHex(0xF2F5F8);
}
QColor UIColor::titleColor()
{
    return colorWithHex(0x525253);
}
QColor UIColor::secondaryTextColor()
{
    return colorWithHex(0x999999);
}
QColor UIColor::priceColor()
{
    return colorWithHex(0xE4393C);
}

QString UIColor::css(const QColor &color)
{
    // Channels are written as 0..255 integers and the alpha as a 0..1 fraction.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}
