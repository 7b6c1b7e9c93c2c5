/*
 * Turns a colour record's hex text into a QColor and keeps the result after the first conversion.
 * colorWithHexString strips one prefix, requires exactly six digits, and reads each pair with
 * leadingHexValue.
 */
#include "core/refdata/TNCarColorModel.h"

namespace {
// Reads upper-case hex digits up to the first character that is not one: "1G" reads 1.
int leadingHexValue(QStringView digits)
{
    int value = 0;
    for (const QChar ch : digits) {
        // Only upper-case digits match, which is why colorWithHexString upper-cases the text
        // first.
        const qsizetype digit = QStringView(u"0123456789ABCDEF").indexOf(ch);
        if (digit < 0)
            break;
        value = value * 16 + int(digit);
    }
    return value;
}
} // namespace

TNCarColorModel::~TNCarColorModel() = default;

QColor TNCarColorModel::rgb()
{
    if (!m_rgb)
        m_rgb = colorWithHexString(hex);
    return *m_rgb;
}

QColor TNCarColorModel::colorWithHexString(const QString &text)
{
    QString digits = text.trimmed().toUpper();
    // A prefix is stripped only from text longer than five characters. For example, "0xff8000"
    // becomes "FF8000", giving red 255/255 = 1.0, green 128/255 ≈ 0.502 and blue 0.
    if (digits.size() > 5) {
        if (digits.startsWith(QStringLiteral("0X")))
            digits.remove(0, 2);
        else if (digits.startsWith(QLatin1Char('#')))
            digits.remove(0, 1);
    }
    // Any other length, such as a short "#FFF" or a two-tone "#RRGGBB/#RRGGBB", yields opaque
    // white.
    if (digits.size() != 6)
        return QColor(255, 255, 255);
    // A bad character ends its pair early instead of rejecting the text: "G0" reads 0.
    const float red = float(leadingHexValue(QStringView(digits).mid(0, 2))) / 255.0f;
    const float green = float(leadingHexValue(QStringView(digits).mid(2, 2))) / 255.0f;
    const float blue = float(leadingHexValue(QStringView(digits).mid(4, 2))) / 255.0f;
    return QColor::fromRgbF(red, green, blue, 1.0f);
}
