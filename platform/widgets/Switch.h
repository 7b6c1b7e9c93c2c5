#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QVariantAnimation;

// The phone's on/off switch: a rounded track, filled with the on tint when on, and a
// white knob that slides across when tapped. It is checkable: isChecked() is its state
// and toggled() reports a change.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int switchWidth = 51;
    static constexpr int switchHeight = 31;

    explicit Switch(QWidget *parent = nullptr);

    QColor onTintColor() const { return m_onTintColor; }
    void setOnTintColor(const QColor &color);
    // Where the knob is: 0 at the off end, 1 at the on end.
    double knobPosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;

private:
    void slideTo(bool on);

    QColor m_onTintColor = QColor(0x4C, 0xD9, 0x64);
    double m_position = 0;
    QPointer<QVariantAnimation> m_slide;
};
