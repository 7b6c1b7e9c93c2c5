#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A colour record: the server's colour of a car model, or a row of the colour database.
class TNCarColorModel
{
public:
    virtual ~TNCarColorModel();

    QString code; // the colour's id; empty for the "不限" row
    QString name;
    QString hex; // "#RRGGBB", or two of them joined by "/" for a two-tone colour

    // Made from hex on the first read and kept; a later hex does not renew it.
    QColor rgb();
    void setRgb(const QColor &rgb) { m_rgb = rgb; }

    // "#RRGGBB", "0xRRGGBB" or "RRGGBB", any case, white space around allowed;
    // anything else is white.
    static QColor colorWithHexString(const QString &text);

private:
    std::optional<QColor> m_rgb;
};

// The colour database's records are the same kind of record under the name it uses.
using VMCarColorModel = TNCarColorModel;
