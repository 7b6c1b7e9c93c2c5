/*
 * Builds a colour row from two swatch widgets, a border frame and a name label, all placed by hand
 * in layoutSwatches. setColors paints the swatches and records whether the colour is two-tone.
 * Both setColors and resizeEvent rerun the layout, so the swatch keeps following the row's height.
 */
#include "core/refdata/TNCarColorSelectViewControllerCell.h"

#include "platform/widgets/ViewStyle.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr int SwatchLeft = 16;
constexpr int SwatchInset = 2;
constexpr int LabelGap = 8;

QWidget *makeSwatch(QWidget *parent, const char *name)
{
    auto *swatch = new QWidget(parent);
    swatch->setObjectName(QLatin1StringView(name));
    // Without auto-fill, a plain QWidget does not paint its palette background, and the swatch
    // would stay invisible.
    swatch->setAutoFillBackground(true);
    return swatch;
}

void paint(QWidget *swatch, const QColor &color)
{
    ViewStyle::setBackgroundColor(swatch, color);
}
} // namespace

TNCarColorSelectViewControllerCell::TNCarColorSelectViewControllerCell(QWidget *parent)
    : QWidget(parent)
{
    m_colorImageView = makeSwatch(this, "colorImageView");
    m_subColorImgView = makeSwatch(this, "subColorImgView");
    // A hairline round the swatch, so that a white or very light colour still shows on the white row.
    m_swatchBorder = new QFrame(this);
    m_swatchBorder->setObjectName(QStringLiteral("swatchBorder"));
    m_swatchBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_swatchBorder->setLineWidth(1);
    ViewStyle::setTextColor(m_swatchBorder, QColor(0xC8, 0xC8, 0xC8));
    // Lets clicks on the frame pass through to the row underneath.
    m_swatchBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_colorLabel = new QLabel(this);
    m_colorLabel->setObjectName(QStringLiteral("colorLabel"));
    m_colorLabel->setFont(ViewStyle::systemFont(16));
    ViewStyle::setTextColor(m_colorLabel, Qt::black);
}

void TNCarColorSelectViewControllerCell::setColors(const QColor &main, const std::optional<QColor> &second)
{
    paint(m_colorImageView, main);
    // For a single colour, the lower swatch keeps whatever colour it had before, and the layout
    // hides it.
    m_twoTone = second.has_value();
    if (second)
        paint(m_subColorImgView, *second);
    layoutSwatches();
}

void TNCarColorSelectViewControllerCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSwatches();
}

void TNCarColorSelectViewControllerCell::layoutSwatches()
{
    // With height 44, the side is 40; a two-tone swatch splits into 20 and 20, and an odd side of
    // 41 gives 20 above and 21 below. A row shorter than 4 gives a side of 0.
    const int side = qMax(0, height() - 2 * SwatchInset);
    const int mainHeight = m_twoTone ? side / 2 : side;
    const int subHeight = m_twoTone ? side - mainHeight : 0;
    m_colorImageView->setGeometry(SwatchLeft, SwatchInset, side, mainHeight);
    m_subColorImgView->setGeometry(SwatchLeft, SwatchInset + mainHeight, side, subHeight);
    m_subColorImgView->setVisible(m_twoTone);
    m_swatchBorder->setGeometry(SwatchLeft, SwatchInset, side, side);
    // Keeps the frame above both swatches, so its line is not covered by them.
    m_swatchBorder->raise();
    const int labelLeft = SwatchLeft + side + LabelGap;
    // With height 44, the label starts at 16 + 40 + 8 = 64 and spans the rest of the width at full
    // height.
    m_colorLabel->setGeometry(labelLeft, 0, qMax(0, width() - labelLeft), height());
}
