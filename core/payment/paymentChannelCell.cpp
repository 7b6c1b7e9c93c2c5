#include "core/payment/paymentChannelCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

constexpr int cardHeight = 50;
constexpr int screenWidth = Window::Width;

} // namespace

paymentChannelCell::paymentChannelCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void paymentChannelCell::awakeFromNib()
{
    resize(screenWidth, cardHeight + 10);
    m_bgImgView = new ImageView(this);
    m_bgImgView->setGeometry(0, 0, screenWidth, cardHeight + 10);
    m_bgImgView->hide();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(cardHeight);
    card->setParent(this);
    card->setGeometry(8, 5, card->width(), card->height());
    card->lower();

    m_payTypeImageView = new ImageView(this);
    m_payTypeImageView->setGeometry(24, 15, 30, 30);
    m_payTypeImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_paymentChannelNameLabel = new QLabel(this);
    m_paymentChannelNameLabel->setGeometry(66, 15, 240, 30);
    ViewStyle::setTextColor(m_paymentChannelNameLabel, UIColor::textColor());
    // A ring around the mark, so that an unchosen row shows where the choice goes.
    auto *ring = new QFrame(this);
    ring->setFrameStyle(QFrame::Box | QFrame::Plain);
    ring->setGeometry(screenWidth - 52, 20, 20, 20);
    ViewStyle::setTextColor(ring, UIColor::shadowColor());
    m_selectedMark = new QWidget(this);
    m_selectedMark->setGeometry(screenWidth - 49, 23, 14, 14);
    ViewStyle::setBackgroundColor(m_selectedMark, Qt::transparent);

    m_canSelect = true;
}

void paymentChannelCell::setStyle(PaymentChannelStyle style)
{
    m_style = style;
    if (style == PaymentChannelStyleAlipay) {
        m_payTypeImageView->setImage(Images::imageNamed(u"alipay.png"_s));
        m_paymentChannelNameLabel->setText(u"支付宝支付"_s);
    } else if (style == PaymentChannelStyleWechat) {
        m_payTypeImageView->setImage(Images::imageNamed(u"wechat.png"_s));
        m_paymentChannelNameLabel->setText(u"微信支付"_s);
    } else {
        // The coin row writes its balance right after its style.
        m_payTypeImageView->setImage(Images::imageNamed(u"gold.png"_s));
        m_paymentChannelNameLabel->setText(u"微信支付"_s);
    }
}

void paymentChannelCell::setPaymentSelected(bool selected)
{
    if (!m_canSelect)
        return;
    m_paymentSelected = selected;
    ViewStyle::setBackgroundColor(m_selectedMark, selected ? UIColor::navigationbarColor() : QColor(Qt::transparent));
}

void paymentChannelCell::setUserRestGoldNumber(qint64 number)
{
    m_userRestGoldNumber = number;
    m_paymentChannelNameLabel->setText(u"您还剩余 %1 个虚拟币"_s.arg(number));
    if (number == 0)
        m_canSelect = false;
}

void paymentChannelCell::setDeductionGoldNumber(qint64 number)
{
    m_deductionGoldNumber = number;
    const bool enough = m_userRestGoldNumber >= number;
    m_paymentChannelNameLabel->setText(
        (enough ? u"您还剩余 %1 个虚拟币"_s : u"您还剩余 %1 个虚拟币,不足支付"_s).arg(m_userRestGoldNumber));
    m_canSelect = enough;
    // Nothing to spend, no coin row. Showing it again is its table's: only the table knows
    // whether the row is on screen, and where.
    if (number == 0)
        hide();
}
