/*
 * Adds a right-aligned commission label to the order cell. The label is filled after the base
 * order fields each time a brokerage row is shown.
 */
#include "market/VMManagerOrderCell.h"

#include "market/VMManagerOrderRow.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

using namespace Qt::StringLiterals;

VMManagerOrderCell::VMManagerOrderCell(QWidget *parent)
    : VMOrderToBuyCell(parent)
{
    m_commissionLabel = new QLabel(this);
    m_commissionLabel->setObjectName(u"commissionLabel"_s);
    m_commissionLabel->setFont(ViewStyle::systemFont(12));
    ViewStyle::setTextColor(m_commissionLabel, UIColor::themeColor());
    m_commissionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_commissionLabel->setGeometry(236, 75, 122, 16);
}

void VMManagerOrderCell::showRow(const ListRow &row)
{
    // Unlike the base showRow, which takes any VMOrderToBuyRow, a row that is not a
    // VMManagerOrderRow leaves this cell unchanged.
    if (const auto *order = dynamic_cast<const VMManagerOrderRow *>(&row)) {
        showOrderRow(*order);
        m_commissionLabel->setText(order->commission);
    }
}
