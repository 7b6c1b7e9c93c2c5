/*
 * Paints a soft shadow shape under its source and then draws the source on top. Setters that move
 * or grow the shadow call updateBoundingRect so the effect's area is recomputed through
 * boundingRectFor; colour and opacity only change the paint and just call update. With the default
 * opacity of 0, draw paints the source alone.
 */
#include "platform/widgets/LayerShadow.h"

#include <QPainter>

LayerShadow::LayerShadow(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void LayerShadow::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void LayerShadow::setOffset(const QPointF &offset)
{
    m_offset = offset;
    updateBoundingRect();
}

void LayerShadow::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void LayerShadow::setRadius(double radius)
{
    m_radius = radius;
    updateBoundingRect();
}

void LayerShadow::setShadowPath(const QPainterPath &path)
{
    m_path = path;
    updateBoundingRect();
}

QRectF LayerShadow::boundingRectFor(const QRectF &rect) const
{
    // A shadow path is in the view's coordinates, hence moved by the source's top-left. Example:
    // rect (0,0,100,40), offset (0,-3), radius 3 gives a shadow at (0,-3,100,40), grown to
    // (-3,-6,106,46), which already contains rect.
    const QRectF shadow =
        (hasShadowPath() ? m_path.boundingRect().translated(rect.topLeft()) : rect).translated(m_offset);
    return rect.united(shadow.adjusted(-m_radius, -m_radius, m_radius, m_radius));
}

void LayerShadow::draw(QPainter *painter)
{
    if (m_opacity > 0 && m_color.alpha() > 0) {
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const QPainterPath shape = hasShadowPath() ? m_path.translated(source.topLeft()) : [&] {
            QPainterPath p;
            p.addRect(source);
            return p;
        }();
        // A blur of this small radius reads well as a few widening, fading outlines.
        const int steps = qMax(1, qCeil(m_radius));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->translate(m_offset);
        // Widest ring first: radius 3 gives strokes 6, 4 and 2 wide, then the bare shape. Each
        // layer carries alpha times opacity over steps + 1 (opacity 0.5 at full alpha: 0.125
        // each), and the layers overlap, so the shadow darkens towards the shape.
        for (int i = steps; i >= 0; --i) {
            QColor c = m_color;
            c.setAlphaF(float(m_color.alphaF() * m_opacity / (steps + 1)));
            painter->setBrush(c);
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * i * m_radius / steps);
            painter->drawPath(i == 0 ? shape : stroker.createStroke(shape).united(shape));
        }
        painter->restore();
    }
    // The source is drawn whether or not a shadow was painted.
    drawSource(painter);
}
