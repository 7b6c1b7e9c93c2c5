#include "usercentre/VMVirtualCoinIncreaseCell.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int boardLeft = 50;
// The board lies under the title: the bubble above the line starts where the title ends.
constexpr int boardTop = 16;
constexpr int boardHeight = 46;
// At the end of a full line the bubble reaches this far past the board's right edge; the
// board keeps it that much, and 8 points more, inside the row's card.
constexpr int bubbleOverhang = 17;
constexpr int cardInset = 8;
constexpr double lineY = 40;
constexpr double lineInset = 37; // the line ends this far from the board's right edge
constexpr int growMilliseconds = 500;

} // namespace

VMVirtualCoinIncreaseCell::VMVirtualCoinIncreaseCell(QWidget *parent)
    : QWidget(parent)
{
    const int width = Window::Width;
    resize(width, int(VMVirtualCoinIncreaseRow::rowHeight));
    m_bgImg = new ImageView(Images::imageNamed(u"virtualCoinIncreaseCellBg-%1.png"_s.arg(width)), this);
    m_bgImg->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_bgImg->setGeometry(rect());
    m_typeName = new QLabel(this);
    m_typeName->setGeometry(16, 4, width - 32, 20);
    m_typeName->setFont(ViewStyle::systemFont(14));
    ViewStyle::setTextColor(m_typeName, UIColor::textColor());
    m_layerBoard = new QWidget(this);
    m_layerBoard->setGeometry(boardLeft, boardTop, width - boardLeft - bubbleOverhang - 2 * cardInset, boardHeight);
    m_layerBoard->installEventFilter(this);
    // The bubble rides along the board's line but is the cell's own: it reaches beyond the
    // board's ends, and a child would be cut off there.
    m_detailView = new QWidget(this);
    m_detailView->setGeometry(m_layerBoard->x() + int(VMVirtualCoinIncreaseRow::bubbleStartX), m_layerBoard->y() + 8,
                              int(VMVirtualCoinIncreaseRow::bubbleWidth), 27);
    auto *bubble = new ImageView(Images::imageNamed(u"virtualCoinDetailViewBg.png"_s), m_detailView);
    bubble->setContentMode(ImageView::ContentMode::AspectFill);
    bubble->setGeometry(0, 0, int(VMVirtualCoinIncreaseRow::bubbleWidth), 30);
    m_detailLabel = new QLabel(m_detailView);
    m_detailLabel->setGeometry(0, 2, int(VMVirtualCoinIncreaseRow::bubbleWidth), 18);
    m_detailLabel->setAlignment(Qt::AlignCenter);
    m_detailLabel->setTextFormat(Qt::RichText);
    m_detailLabel->setFont(ViewStyle::systemFont(12));
}

void VMVirtualCoinIncreaseCell::showRow(const ListRow &row)
{
    m_row = static_cast<const VMVirtualCoinIncreaseRow &>(row);
    m_typeName->setText(m_row.name);
    displayIncreaseDataWithTopValue(m_row.topValue);
}

void VMVirtualCoinIncreaseCell::displayIncreaseDataWithTopValue(double topValue)
{
    // How often in the text colour; the coins with their leading space in gold.
    m_detailLabel->setText(u"<span style=\"color:%1\">%2</span><span style=\"color:%3\">%4</span>"_s.arg(
        UIColor::css(UIColor::textColor()), m_row.timesText().toHtmlEscaped(),
        UIColor::css(UIColor::colorWithHex(0xFBB32B)), m_row.coinsText().toHtmlEscaped().replace(u' ', u"&nbsp;"_s)));
    VMVirtualCoinIncreaseRow measured = m_row;
    measured.topValue = topValue;
    m_share = measured.share();
    if (m_animation)
        m_animation->stop();
    const int duration = Animations::duration(true, growMilliseconds);
    if (duration <= 0) {
        setProgress(1);
        return;
    }
    setProgress(0);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(duration);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toDouble()); });
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void VMVirtualCoinIncreaseCell::setProgress(double progress)
{
    // The line and the bubble grow together from the start to the row's share.
    m_strokeEnd = m_share * progress;
    const double x = VMVirtualCoinIncreaseRow::bubbleXForShare(m_strokeEnd, m_layerBoard->width());
    m_detailView->move(m_layerBoard->x() + int(std::lround(x)), m_layerBoard->y() + 8);
    m_layerBoard->update();
}

bool VMVirtualCoinIncreaseCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_layerBoard && event->type() == QEvent::Paint) {
        QPainter painter(m_layerBoard);
        painter.setRenderHint(QPainter::Antialiasing);
        const double end = m_layerBoard->width() - lineInset;
        QPen pen(UIColor::colorWithHex(0xD8D8D8, 0.3), 4, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, lineY), QPointF(end, lineY));
        if (m_strokeEnd > 0) {
            pen.setColor(UIColor::colorWithHex(0x7BCCCD, 0.87));
            painter.setPen(pen);
            painter.drawLine(QPointF(0, lineY), QPointF(end * m_strokeEnd, lineY));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
