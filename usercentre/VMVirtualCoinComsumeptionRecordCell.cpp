/*
 * Builds a fixed-size spending-record cell: a background image picked by window width and three
 * labels at fixed positions. showRow copies a VMVirtualCoinConsumeRow's date, detail and count
 * into those labels as they are.
 */
#include "usercentre/VMVirtualCoinComsumeptionRecordCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/UIColor+Velmora.h"
#include "usercentre/VMVirtualCoinConsumeRow.h"

#include <QLabel>

using namespace Qt::StringLiterals;

VMVirtualCoinComsumeptionRecordCell::VMVirtualCoinComsumeptionRecordCell(QWidget *parent)
    : QWidget(parent)
{
    const int width = Window::Width;
    resize(width, int(VMVirtualCoinConsumeRow::rowHeight));
    // The image name carries the width: a window 375 wide loads virtualCoinConsumeCellBg-375.png.
    m_bgImg = new ImageView(Images::imageNamed(u"virtualCoinConsumeCellBg-%1.png"_s.arg(width)), this);
    m_bgImg->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_bgImg->setGeometry(rect());
    m_consumeDate = cellLabel(this, u"consumeDate"_s, {16, 8, 200, 18}, 12, UIColor::textColor());
    m_consumeDetail = cellLabel(this, u"consumeDetail"_s, {16, 30, 240, 22}, 15, UIColor::textColor());
    // The count's 100-point box starts 116 points from the right, so it ends 16 points before the
    // cell's right edge, matching the left margin.
    m_consumeCount =
        cellLabel(this, u"consumeCount"_s, {width - 116, 18, 100, 24}, 17, UIColor::colorWithHex(0xFBB32B));
    m_consumeCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void VMVirtualCoinComsumeptionRecordCell::showRow(const ListRow &row)
{
    // The static_cast does no check, so only VMVirtualCoinConsumeRow rows may be passed to this
    // cell.
    const auto &record = static_cast<const VMVirtualCoinConsumeRow &>(row);
    m_consumeDate->setText(record.consumeDate);
    m_consumeDetail->setText(record.consumeDetail);
    m_consumeCount->setText(record.consumeCount);
}
