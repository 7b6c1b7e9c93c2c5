/*
 * Declares the spending-record cell as both a QWidget and a ListRowCell, so a table can create it
 * for a row kind and fill it through showRow. Its image and labels are child widgets of the cell,
 * exposed through the accessors.
 */
#pragma once

#include "core/lists/ListRowCell.h"

#include <QWidget>

class ImageView;
class QLabel;

// One spending record: its date, what it paid for and the coins spent.
class VMVirtualCoinComsumeptionRecordCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMVirtualCoinComsumeptionRecordCell(QWidget *parent = nullptr);

    void showRow(const ListRow &row) override;

    ImageView *bgImg() const { return m_bgImg; }
    QLabel *consumeDate() const { return m_consumeDate; }
    QLabel *consumeDetail() const { return m_consumeDetail; }
    QLabel *consumeCount() const { return m_consumeCount; }

private:
    ImageView *m_bgImg = nullptr;
    QLabel *m_consumeDate = nullptr;
    QLabel *m_consumeDetail = nullptr;
    QLabel *m_consumeCount = nullptr;
};
