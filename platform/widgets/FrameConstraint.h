#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

// Keeps a view at a frame computed from its parent's size, on every resize of the
// parent: the laid-out constraints (edges, centres) of the phone's views.
class FrameConstraint : public QObject
{
    Q_OBJECT
public:
    using Place = std::function<QRect(const QSize &parentSize, const QSize &viewSize)>;

    // Places `view` now and whenever its parent resizes; lives as long as the view.
    static FrameConstraint *keep(QWidget *view, Place place);
    // `view` held `left`, `top`, `right` and `bottom` points inside its parent's edges.
    static FrameConstraint *pinEdges(QWidget *view, int left, int top, int right, int bottom);
    // `view` at its own size hint, `left` from the parent's left edge, centred vertically.
    static FrameConstraint *pinLeftCentreY(QWidget *view, int left);

    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrameConstraint(QWidget *view, Place place);
    QPointer<QWidget> m_view;
    Place m_place;
};
