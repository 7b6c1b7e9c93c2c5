/*
 * Lays out a fixed-size choice row: a hidden background image, a card lowered behind the rest, the
 * type's label, and a ring with a mark inside it. cellWithServiceType() fills in the label and the
 * numeric code. setServiceTypeSelected() keeps the stored flag and the mark's colour in step.
 */
#include "services/SparyServiceTypeCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = Window::Width;
constexpr int rowHeight = 60;
constexpr int cardHeight = 50;

} // namespace

SparyServiceTypeCell::SparyServiceTypeCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

SparyServiceTypeCell *SparyServiceTypeCell::cellWithServiceType(VMSprayServiceType type)
{
    auto *cell = new SparyServiceTypeCell;
    // A type outside these two leaves the label empty, but its number is still stored.
    switch (type) {
    case VMSprayServiceTypeSelfPaid:
        cell->m_serviceTypeName->setText(u"自费维修"_s);
        break;
    case VMSprayServiceTypeInsurance:
        cell->m_serviceTypeName->setText(u"保险理赔"_s);
        break;
    }
    // The code is the enum's integer: self-paid gives "0".
    cell->m_serviceType = QString::number(int(type));
    return cell;
}

void SparyServiceTypeCell::awakeFromNib()
{
    resize(rowWidth, rowHeight);
    m_bgImg = new ImageView(this);
    m_bgImg->setGeometry(rect());
    m_bgImg->hide();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(cardHeight);
    card->setParent(this);
    // Moved down 5, so the 50-high card leaves 5 above and 5 below in the 60-high row.
    changeOriginY(card, 5);
    ListRowCard::keepInsideScreen(card);
    // Lowered, so the label, ring and mark lie over it.
    card->lower();

    m_serviceTypeName = cellLabel(this, u"serviceTypeName"_s, {24, 5, 240, cardHeight}, 15, UIColor::textColor());

    // A ring around the mark shows where the choice goes while the row is not chosen.
    auto *ring = new QFrame(this);
    ring->setFrameStyle(QFrame::Box | QFrame::Plain);
    ring->setGeometry(rowWidth - 52, 20, 20, 20);
    ViewStyle::setTextColor(ring, UIColor::shadowColor());
    m_selectedMarkView = new QWidget(this);
    // The 14-point mark sits 3 points in from each side of the 20-point ring: 52 − 49 = 3 and 23 −
    // 20 = 3.
    m_selectedMarkView->setGeometry(rowWidth - 49, 23, 14, 14);
    // Clear while unchosen, so only the ring shows.
    ViewStyle::setBackgroundColor(m_selectedMarkView, Qt::transparent);
}

void SparyServiceTypeCell::setServiceTypeSelected(bool selected)
{
    m_serviceTypeSelected = selected;
    // Chosen rows take the navigation bar colour; others go clear again.
    ViewStyle::setBackgroundColor(m_selectedMarkView,
                                  selected ? UIColor::navigationbarColor() : QColor(Qt::transparent));
}
