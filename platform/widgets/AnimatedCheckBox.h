#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// A check box that animates between ticked and not: a tap flips it. Its look and
// its two animations are set like the phone's check box views: the box's shape, the
// animation going on and going off, its duration and the colours.
class AnimatedCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    enum BoxType : int { BoxTypeCircle = 0, BoxTypeSquare = 1 };
    // Stroke draws the mark in; Fill grows the filled box; Bounce overshoots and settles;
    // Fade cross-fades.
    enum AnimationType : int {
        AnimationTypeStroke = 0,
        AnimationTypeFill = 1,
        AnimationTypeBounce = 2,
        AnimationTypeFade = 3
    };

    explicit AnimatedCheckBox(QWidget *parent = nullptr);

    bool on() const { return m_on; }
    // Sets the state without reporting it as a tap.
    void setOn(bool on, bool animated = false);

    BoxType boxType() const { return m_boxType; }
    void setBoxType(BoxType type);
    AnimationType onAnimationType() const { return m_onAnimationType; }
    void setOnAnimationType(AnimationType type) { m_onAnimationType = type; }
    AnimationType offAnimationType() const { return m_offAnimationType; }
    void setOffAnimationType(AnimationType type) { m_offAnimationType = type; }
    // Seconds, as the phone's check box takes them.
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    QColor onTintColor() const { return m_onTintColor; }
    void setOnTintColor(const QColor &color);
    QColor onFillColor() const { return m_onFillColor; }
    void setOnFillColor(const QColor &color);
    QColor onCheckColor() const { return m_onCheckColor; }
    void setOnCheckColor(const QColor &color);

    bool isAnimating() const;
    QSize sizeHint() const override;

signals:
    // A tap changed the state.
    void didTapCheckBox(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void flip();
    void animateTo(bool on, bool animated);

    bool m_on = false;
    BoxType m_boxType = BoxTypeCircle;
    AnimationType m_onAnimationType = AnimationTypeStroke;
    AnimationType m_offAnimationType = AnimationTypeStroke;
    double m_animationDuration = 0.5;
    QColor m_tintColor = QColor(0xD3, 0xD3, 0xD3);
    QColor m_onTintColor = QColor(0x00, 0x7A, 0xFF);
    QColor m_onFillColor = Qt::transparent;
    QColor m_onCheckColor = QColor(0x00, 0x7A, 0xFF);
    QVariantAnimation *m_animation = nullptr;
    double m_progress = 0; // 0 off, 1 on; a bounce passes beyond 1 on its way
};
