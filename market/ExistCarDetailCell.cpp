/*
 * Lays out the stock-car row as fixed-position labels over a card and fills them from an
 * ExistCarDetailRow. The constructor builds the labels once. showRow runs whenever the table gives
 * the cell a row: it copies the row's values into the cell's own fields and sets the label texts.
 * The getters therefore return the values of the last row shown.
 */
#include "market/ExistCarDetailCell.h"

#include "core/lists/ReplyValue.h"
#include "market/ExistCarDetailRow.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The label is a child of the cell, so it is deleted with it. It uses the system font at the given
// pixel size and is left-aligned unless another alignment is passed.
QLabel *makeLabel(QWidget *cell, const QRect &frame, int pixelSize, const QColor &color,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(cell);
    label->setGeometry(frame);
    label->setFont(ViewStyle::systemFont(pixelSize));
    label->setAlignment(alignment);
    ViewStyle::setTextColor(label, color);
    return label;
}

} // namespace

ExistCarDetailCell::ExistCarDetailCell(QWidget *parent)
    : QWidget(parent)
{
    // The cell takes the row's fixed height so that the table's row height and the cell agree.
    resize(Window::Width, int(ExistCarDetailRow::rowHeight));
    QWidget *card = VMControlsFactory::backGroundViewWithHeight(70);
    card->setParent(this);
    changeOriginY(card, 5);
    // Kept beneath every other child so that the labels draw over the card.
    card->lower();
    // Right-aligned labels end 24 pixels from the right edge, matching the 24-pixel left margin;
    // the fee label spans right - 120 to right.
    const int right = Window::Width - 24;
    m_storeNameLabel = makeLabel(this, QRect(24, 14, 200, 20), 15, UIColor::titleColor());
    m_feeLabel = makeLabel(this, QRect(right - 120, 14, 120, 20), 14, UIColor::confirmButtonColor(),
                           Qt::AlignRight | Qt::AlignVCenter);
    m_carColorView = new QWidget(this);
    m_carColorView->setGeometry(24, 50, 12, 12);
    m_carColorNameLabel = makeLabel(this, QRect(42, 46, 140, 20), 13, UIColor::textColor());
    m_priceInfoLabel =
        makeLabel(this, QRect(right - 160, 46, 160, 20), 13, UIColor::textColor(), Qt::AlignRight | Qt::AlignVCenter);
}

void ExistCarDetailCell::showRow(const ListRow &row)
{
    // Only an ExistCarDetailRow may be passed here, since the cast does not check the row's kind.
    const auto &car = static_cast<const ExistCarDetailRow &>(row);
    m_carId = car.carId;
    m_merchantName = car.merchantName;
    // Commission and price are kept as text for the order form, while the labels show the row's
    // preformatted texts.
    m_commission = ReplyValue::text(car.commission);
    m_minPrice = ReplyValue::text(car.minPrice);
    m_carColorId = car.carColorId;
    m_carColorname = car.carColorname;
    m_storeNameLabel->setText(car.merchantName);
    m_feeLabel->setText(car.feeText);
    m_carColorNameLabel->setText(car.carColorname);
    m_priceInfoLabel->setText(car.priceInfoText);
}
