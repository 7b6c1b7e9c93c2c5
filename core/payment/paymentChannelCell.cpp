#include "core/payment/paymentChannelCell.h"

#include "platform/base/Paths.h"
#include "ui/UIColor+Velmora.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

constexpr int cardHeight = 50;
constexpr int cardWidth = 375;

QPixmap image(const QString &name)
{
    return QPixmap(Paths::resourcePath(u"images/"_s + name));
}

void fill(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

} // namespace

paymentChannelCell::paymentChannelCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void paymentChannelCell::awakeFromNib()
{
    resize(cardWidth, cardHeight + 10);
    m_bgImgView = new QLabel(this);
    m_bgImgView->setGeometry(0, 0, cardWidth, cardHeight + 10);
    m_bgImgView->hide();

    // The card runs one screen width from x 8, past the right edge, like every card of the app.
    auto *card = new QWidget(this);
    card->setObjectName(u"paymentChannelCard"_s);
    card->setGeometry(8, 5, cardWidth, cardHeight);
    fill(card, UIColor::cardBackgroundColor());
    card->lower();

    m_payTypeImageView = new QLabel(this);
    m_payTypeImageView->setGeometry(24, 15, 30, 30);
    m_payTypeImageView->setScaledContents(true);
    m_paymentChannelNameLabel = new QLabel(this);
    m_paymentChannelNameLabel->setGeometry(66, 15, 240, 30);
    QPalette text = m_paymentChannelNameLabel->palette();
    text.setColor(QPalette::WindowText, UIColor::textColor());
    m_paymentChannelNameLabel->setPalette(text);
    // A ring around the mark, so that an unchosen row shows where the choice goes.
    auto *ring = new QFrame(this);
    ring->setFrameStyle(QFrame::Box | QFrame::Plain);
    ring->setGeometry(cardWidth - 52, 20, 20, 20);
    QPalette ringColour = ring->palette();
    ringColour.setColor(QPalette::WindowText, UIColor::shadowColor());
    ring->setPalette(ringColour);
    m_selectedMark = new QWidget(this);
    m_selectedMark->setGeometry(cardWidth - 49, 23, 14, 14);
    fill(m_selectedMark, Qt::transparent);

    m_canSelect = true;
}

void paymentChannelCell::setStyle(PaymentChannelStyle style)
{
    m_style = style;
    if (style == PaymentChannelStyleAlipay) {
        m_payTypeImageView->setPixmap(image(u"alipay.png"_s));
        m_paymentChannelNameLabel->setText(u"支付宝支付"_s);
    } else if (style == PaymentChannelStyleWechat) {
        m_payTypeImageView->setPixmap(image(u"wechat.png"_s));
        m_paymentChannelNameLabel->setText(u"微信支付"_s);
    } else {
        // The coin row writes its balance right after its style.
        m_payTypeImageView->setPixmap(image(u"gold.png"_s));
        m_paymentChannelNameLabel->setText(u"微信支付"_s);
    }
}

void paymentChannelCell::setPaymentSelected(bool selected)
{
    if (!m_canSelect)
        return;
    m_paymentSelected = selected;
    fill(m_selectedMark, selected ? UIColor::navigationbarColor() : QColor(Qt::transparent));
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
    // Nothing to spend, no coin row. A row outside any table is not made a window of its own.
    if (number == 0)
        hide();
    else if (parentWidget())
        show();
}
