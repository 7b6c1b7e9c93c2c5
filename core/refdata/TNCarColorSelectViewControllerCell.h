#pragma once

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;

// A colour row: a square swatch of the row's height less 4 at the left, framed by a
// hairline and split into an upper and a lower half for a two-tone colour, then the
// colour's name.
class TNCarColorSelectViewControllerCell : public QWidget
{
    Q_OBJECT
public:
    explicit TNCarColorSelectViewControllerCell(QWidget *parent = nullptr);

    QLabel *colorLabel() const { return m_colorLabel; }
    QWidget *colorImageView() const { return m_colorImageView; }
    QWidget *subColorImgView() const { return m_subColorImgView; }

    // One colour, or two for a two-tone colour (the second shown in the lower half).
    void setColors(const QColor &main, const std::optional<QColor> &second);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSwatches();

    QLabel *m_colorLabel = nullptr;
    QWidget *m_colorImageView = nullptr;
    QWidget *m_subColorImgView = nullptr;
    QFrame *m_swatchBorder = nullptr;
    bool m_twoTone = false;
};
