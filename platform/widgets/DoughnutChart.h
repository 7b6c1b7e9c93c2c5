#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A ring filled clockwise from the top to a percentage, with the percentage
// written in its middle. Changes of the percentage animate.
class DoughnutChart : public QWidget
{
    Q_OBJECT
public:
    explicit DoughnutChart(QWidget *parent = nullptr);

    // A fraction from 0 to 1.
    double percentage() const { return m_percentage; }
    void setPercentage(double percentage);
    // What the ring shows right now (moves towards percentage() while animating).
    double shownPercentage() const { return m_shown; }
    // The text in the middle, e.g. "50.0%".
    QString percentageText() const;

    // Ring thickness as a share of the radius.
    void setLineWidthRatio(double ratio);
    // Seconds a change of the percentage takes to show.
    void setAnimationDuration(double seconds) { m_animationSeconds = seconds; }
    // Whether the first percentage set animates up from zero.
    void setAnimatesBegining(bool animates) { m_animatesBegining = animates; }
    void setDecimalPlaces(int places);
    void setShowsText(bool shows);
    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setFillColor(const QColor &color);
    void setUnfillColor(const QColor &color);
    // The unfilled part of the ring fades from `from`, where the fill ends, to `to`.
    void setGradientColors(const QColor &from, const QColor &to);

    static QColor defaultUnfillColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_percentage = 0.0;
    double m_shown = 0.0;
    bool m_begun = false;
    double m_lineWidthRatio = 0.15;
    double m_animationSeconds = 1.0;
    bool m_animatesBegining = true;
    int m_decimalPlaces = 0;
    bool m_showsText = true;
    QFont m_textFont;
    QColor m_textColor = Qt::black;
    QColor m_fillColor = QColor(0x00, 0x7A, 0xFF);
    QColor m_unfillColor = defaultUnfillColor();
    QColor m_gradientFrom;
    QColor m_gradientTo;
    QPointer<QVariantAnimation> m_animation;
};
