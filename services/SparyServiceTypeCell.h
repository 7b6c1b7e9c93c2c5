#pragma once

#include "services/VMSprayServiceType.h"

#include <QWidget>

class ImageView;
class QLabel;

// One of the two service-type rows of a body-repair order: self-paid repair or an
// insurance claim. The chosen row carries a coloured mark.
class SparyServiceTypeCell : public QWidget
{
    Q_OBJECT
public:
    explicit SparyServiceTypeCell(QWidget *parent = nullptr);
    // A row with its text and code: "自费维修" "0", "保险理赔" "1".
    static SparyServiceTypeCell *cellWithServiceType(VMSprayServiceType type);

    QLabel *serviceTypeName() const { return m_serviceTypeName; }
    QWidget *selectedMarkView() const { return m_selectedMarkView; }
    ImageView *bgImg() const { return m_bgImg; }

    // "0" or "1", the code of VMSprayServiceType.
    QString serviceType() const { return m_serviceType; }
    void setServiceType(const QString &serviceType) { m_serviceType = serviceType; }
    bool serviceTypeSelected() const { return m_serviceTypeSelected; }
    void setServiceTypeSelected(bool selected);

private:
    void awakeFromNib();

    QLabel *m_serviceTypeName = nullptr;
    QWidget *m_selectedMarkView = nullptr;
    ImageView *m_bgImg = nullptr;
    QString m_serviceType;
    bool m_serviceTypeSelected = false;
};
