#include "usercentre/VMVirtualCoinComsumeptionRecordCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "usercentre/VMVirtualCoinConsumeRow.h"

#include <QLabel>

using namespace Qt::StringLiterals;

VMVirtualCoinComsumeptionRecordCell::VMVirtualCoinComsumeptionRecordCell(QWidget *parent)
    : QWidget(parent)
{
    const int width = Window::Width;
    resize(width, int(VMVirtualCoinConsumeRow::rowHeight));
    m_bgImg = new ImageView(Images::imageNamed(u"virtualCoinConsumeCellBg-%1.png"_s.arg(width)), this);
    m_bgImg->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_bgImg->setGeometry(rect());
    const QString text = u"color: %1;"_s.arg(UIColor::css(UIColor::textColor()));
    m_consumeDate = new QLabel(this);
    m_consumeDate->setGeometry(16, 8, 200, 18);
    m_consumeDate->setStyleSheet(text + u"font-size: 12px;"_s);
    m_consumeDetail = new QLabel(this);
    m_consumeDetail->setGeometry(16, 30, 240, 22);
    m_consumeDetail->setStyleSheet(text + u"font-size: 15px;"_s);
    m_consumeCount = new QLabel(this);
    m_consumeCount->setGeometry(width - 116, 18, 100, 24);
    m_consumeCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_consumeCount->setStyleSheet(u"font-size: 17px; color: %1;"_s.arg(UIColor::css(UIColor::colorWithHex(0xFBB32B))));
}

void VMVirtualCoinComsumeptionRecordCell::showRow(const ListRow &row)
{
    const auto &record = static_cast<const VMVirtualCoinConsumeRow &>(row);
    m_consumeDate->setText(record.consumeDate);
    m_consumeDetail->setText(record.consumeDetail);
    m_consumeCount->setText(record.consumeCount);
}
