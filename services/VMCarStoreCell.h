#pragma once

#include "core/lists/ListRowCell.h"

#include <QString>
#include <QWidget>

class ImageView;
class QLabel;
struct VMCarStoreRow;

// The row of one partner store: picture, name, address over as many lines as it
// needs, rating and distance, with the mark of the chosen store.
class VMCarStoreCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMCarStoreCell(QWidget *parent = nullptr);

    // Shows a store row (VMCarStoreRow) in place of what the cell showed, as high as the
    // row's height, marked as the row says; the picture loads from its address.
    void showRow(const ListRow &row) override;

    ImageView *bgImgView() const { return m_bgImgView; }
    ImageView *storeImage() const { return m_storeImage; }
    QWidget *selectedMark() const { return m_selectedMark; }
    QLabel *storeName() const { return m_storeName; }
    QLabel *storeAdress() const { return m_storeAdress; }
    QLabel *highPriseRateLabel() const { return m_highPriseRateLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }

    QString storeID() const { return m_storeID; }
    double cellHeight() const { return m_cellHeight; }
    bool storeSelected() const { return m_storeSelected; }
    // Repaints the mark: the navigation bar's colour when chosen, clear otherwise.
    void setStoreSelected(bool selected);

private:
    void awakeFromNib();
    // The white card behind the row, `height` high (a new one: its shadow keeps its first size).
    void placeCard(int height);

    ImageView *m_bgImgView = nullptr;
    ImageView *m_storeImage = nullptr;
    QWidget *m_selectedMark = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_storeName = nullptr;
    QLabel *m_storeAdress = nullptr;
    QLabel *m_highPriseRateLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QString m_storeID;
    double m_cellHeight = 0;
    bool m_storeSelected = false;
};
