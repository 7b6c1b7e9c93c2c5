#pragma once

#include <QWidget>

class ImageView;
class QLabel;

enum PaymentChannelStyle : int {
    PaymentChannelStyleWechat = 0,
    PaymentChannelStyleAlipay = 1,
    PaymentChannelStyleGold = 2,
};

// The row with which a paying screen offers one way to pay: WeChat Pay, Alipay
// or the user's virtual coins. The coin row refuses to be chosen when the coins
// cannot pay.
class paymentChannelCell : public QWidget
{
    Q_OBJECT
public:
    explicit paymentChannelCell(QWidget *parent = nullptr);

    ImageView *payTypeImageView() const { return m_payTypeImageView; }
    QLabel *paymentChannelNameLabel() const { return m_paymentChannelNameLabel; }
    QWidget *selectedMark() const { return m_selectedMark; }
    ImageView *bgImgView() const { return m_bgImgView; }

    PaymentChannelStyle style() const { return m_style; }
    void setStyle(PaymentChannelStyle style);
    bool paymentSelected() const { return m_paymentSelected; }
    // Ignored while the row cannot be selected.
    void setPaymentSelected(bool selected);
    bool canSelect() const { return m_canSelect; }
    void setCanSelect(bool canSelect) { m_canSelect = canSelect; }
    qint64 userRestGoldNumber() const { return m_userRestGoldNumber; }
    void setUserRestGoldNumber(qint64 number);
    qint64 deductionGoldNumber() const { return m_deductionGoldNumber; }
    void setDeductionGoldNumber(qint64 number);

private:
    void awakeFromNib();

    ImageView *m_payTypeImageView = nullptr;
    QLabel *m_paymentChannelNameLabel = nullptr;
    QWidget *m_selectedMark = nullptr;
    ImageView *m_bgImgView = nullptr;
    PaymentChannelStyle m_style = PaymentChannelStyleWechat;
    bool m_paymentSelected = false;
    bool m_canSelect = true;
    qint64 m_userRestGoldNumber = 0;
    qint64 m_deductionGoldNumber = 0;
};
