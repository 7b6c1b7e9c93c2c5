#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPainterPath>
#include <QPointF>

// A soft shadow under a view, as a phone view's layer casts it: colour, offset,
// opacity and radius, and optionally a fixed shadow path in the view's coordinates
// (without one the shadow follows the view's current bounds).
class LayerShadow : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit LayerShadow(QObject *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QPointF offset() const { return m_offset; }
    void setOffset(const QPointF &offset);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QPainterPath shadowPath() const { return m_path; }
    bool hasShadowPath() const { return !m_path.isEmpty(); }
    void setShadowPath(const QPainterPath &path);

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QColor m_color = QColor(0, 0, 0);
    QPointF m_offset = QPointF(0, -3);
    double m_opacity = 0;
    double m_radius = 3;
    QPainterPath m_path;
};
