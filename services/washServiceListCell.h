#pragma once

#include "core/lists/ListRowCell.h"

#include <QString>
#include <QWidget>

class ImageView;
class QLabel;
class TruncatingLabel;
struct VMWashServiceRow;

// The row of one wash service: name, description, current price, list price struck
// through and, when the service takes coins, how many yuan of coins it takes; the mark
// shows whether the service is chosen.
class washServiceListCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit washServiceListCell(QWidget *parent = nullptr);

    // Shows a service row (VMWashServiceRow) in place of what the cell showed, chosen as the row says.
    void showRow(const ListRow &row) override;

    ImageView *bgImgView() const { return m_bgImgView; }
    QWidget *selectedMarkView() const { return m_selectedMarkView; }
    QLabel *serviceName() const { return m_serviceName; }
    TruncatingLabel *serviceDescrition() const { return m_serviceDescrition; }
    QLabel *servicePrice() const { return m_servicePrice; }
    QLabel *serviceOriginalPrice() const { return m_serviceOriginalPrice; }
    QLabel *goldToMoneyLabel() const { return m_goldToMoneyLabel; }

    QString serviceNo() const { return m_serviceNo; }
    qint64 goldNumber() const { return m_goldNumber; }
    bool serviceSelected() const { return m_serviceSelected; }
    // Repaints the mark: the navigation bar's colour when chosen, clear otherwise.
    void setServiceSelected(bool selected);

private:
    void awakeFromNib();

    ImageView *m_bgImgView = nullptr;
    QWidget *m_selectedMarkView = nullptr;
    QLabel *m_serviceName = nullptr;
    TruncatingLabel *m_serviceDescrition = nullptr;
    QLabel *m_servicePrice = nullptr;
    QLabel *m_serviceOriginalPrice = nullptr;
    QLabel *m_goldToMoneyLabel = nullptr;
    QString m_serviceNo;
    qint64 m_goldNumber = 0;
    bool m_serviceSelected = false;
};
