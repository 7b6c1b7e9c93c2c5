#pragma once

#include "market/VMOrderToBuyCell.h"

// The cell of a brokerage order (VMManagerOrderRow): the order cell with the broker's
// commission beside the price.
class VMManagerOrderCell : public VMOrderToBuyCell
{
    Q_OBJECT
public:
    explicit VMManagerOrderCell(QWidget *parent = nullptr);

    void showRow(const ListRow &row) override;

    QLabel *commissionLabel() const { return m_commissionLabel; }

private:
    QLabel *m_commissionLabel = nullptr;
};
