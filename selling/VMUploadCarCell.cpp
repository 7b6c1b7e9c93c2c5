/*
 * Builds a fixed-layout card for one published car and refills it from a VMUploadCarRow on every
 * showRow call. The constructor places the photo and labels at absolute positions sized for the
 * short row. buildMerchantPanel then adds a hidden panel with four detail rows below them. showRow
 * resizes the cell and its card to the row's own height, fills every label and shows the panel
 * only when the row says the car is sold.
 */
#include "selling/VMUploadCarCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "selling/VMUploadCarRow.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/singelServiceDetail.h"

#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The merchant rows sit at 140, 178, 216 and 254, so the last ends at 292, inside the 302 of a
// sold car's row.
constexpr int detailRowHeight = 38;
constexpr int detailRowsTop = 140;
// The address's value starts this far from the cell's left edge and wraps.
constexpr int addressValueLeft = 80;
// With the left edge at 80, the address value is Window::Width - 103 wide.
constexpr int addressValueRightInset = 23;

} // namespace

VMUploadCarCell::VMUploadCarCell(QWidget *parent)
    : QWidget(parent)
{
    // The cell starts at the short height; showRow resizes it to each row's own height.
    resize(Window::Width, int(VMUploadCarRow::rowHeight));
    m_backGroundView = ListRowCard::addCard(this, VMUploadCarRow::rowHeight);

    // The right-hand labels end 24 in from the cell's right edge.
    const int right = Window::Width - 24;
    m_createTimeLabel = ListRowCard::addLabel(this, u"createTimeLabel"_s, {24, 10, 200, 18}, 12);
    m_payStateLabel = ListRowCard::addLabel(this, u"payStateLabel"_s, {right - 100, 10, 100, 18}, 12,
                                            Qt::AlignRight | Qt::AlignVCenter);
    ViewStyle::setTextColor(m_payStateLabel, UIColor::confirmButtonColor());
    m_line1View = ListRowCard::addLine(this, u"line1View"_s, {16, 32, Window::Width - 32, 1});
    m_carImageView = new ImageView(this);
    m_carImageView->setObjectName(u"carImageView"_s);
    m_carImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_carImageView->setGeometry(24, 40, 88, 66);
    m_carBrandLabel = ListRowCard::addLabel(this, u"carBrandLabel"_s, {120, 38, right - 120, 20}, 15);
    m_carModelLabel = ListRowCard::addLabel(this, u"carModelLabel"_s, {120, 58, right - 120, 16}, 12);
    m_priceLabel = ListRowCard::addLabel(this, u"priceLabel"_s, {120, 76, 110, 18}, 14);
    ViewStyle::setTextColor(m_priceLabel, UIColor::confirmButtonColor());
    m_cardDateLabel = ListRowCard::addLabel(this, u"cardDateLabel"_s, {120, 94, 100, 16}, 11);
    // The date label ends at 220, so the mileage starts 4 to its right.
    m_milesLabel = ListRowCard::addLabel(this, u"milesLabel"_s, {224, 94, right - 224, 16}, 11);
    buildMerchantPanel();
}

void VMUploadCarCell::buildMerchantPanel()
{
    m_merchantPanel = new QWidget(this);
    m_merchantPanel->setObjectName(u"merchantPanel"_s);
    m_merchantPanel->setGeometry(0, 0, Window::Width, int(VMUploadCarRow::merchantRowHeight));
    // The panel covers the cell from its top, so mouse events must pass through it to the widgets
    // beneath.
    m_merchantPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ListRowCard::addLine(m_merchantPanel, u"merchantLine"_s, {8, 110, Window::Width - 16, 2});
    QLabel *heading = ListRowCard::addLabel(m_merchantPanel, u"merchantHeading"_s, {18, 120, 200, 18}, 13);
    heading->setText(u"商家信息"_s);
    const QStringList names = {u"店铺名称"_s, u"地址"_s, u"联系人"_s, u"联系电话"_s};
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *row = new singelServiceDetail(m_merchantPanel);
        // Row i starts at 140 + 38·i, for example 216 for the contact row.
        row->setGeometry(8, detailRowsTop + int(i) * detailRowHeight, Window::Width - 16, detailRowHeight);
        row->serviceNameLabel()->setText(names.at(i));
        m_merchantRows.append(row);
    }
    // A long address wraps onto further lines.
    QLabel *address = m_merchantRows.at(1)->countLabel();
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The geometry is relative to its detail row: x is 72 and the height is one pixel short of the
    // row.
    address->setGeometry(addressValueLeft - 8, 0, Window::Width - addressValueLeft - addressValueRightInset,
                         detailRowHeight - 1);
    // The telephone row is last and draws no line under itself.
    m_merchantRows.last()->setShowLineView(false);
    m_merchantPanel->hide();
}

void VMUploadCarCell::showRow(const ListRow &row)
{
    // A row of any other kind leaves the cell showing what it showed before.
    const auto *car = dynamic_cast<const VMUploadCarRow *>(&row);
    if (!car)
        return;
    const double height = car->cellHeight();
    resize(Window::Width, int(height));
    ListRowCard::fitCard(m_backGroundView, height);
    m_createTimeLabel->setText(car->sendTime);
    m_payStateLabel->setText(car->stateText);
    // The previous image is cleared so a reused cell never keeps another car's photo when there is
    // no URL or while a new one loads.
    m_carImageView->setImage({});
    if (!car->carImageUrl.isEmpty())
        m_carImageView->setImageWithURL(QUrl(car->carImageUrl));
    m_carBrandLabel->setText(car->brandAndSeries);
    m_carModelLabel->setText(car->modelName);
    m_priceLabel->setText(car->price);
    m_cardDateLabel->setText(car->licenceTime);
    m_milesLabel->setText(car->drivingRange);
    // These values are in the same order as the names in buildMerchantPanel; for an unsold car
    // they are empty and the panel stays hidden.
    const QStringList values = {car->carStoreName, car->carStoreAddress, car->merchantName, car->merchantPhoneNo};
    for (qsizetype i = 0; i < values.size(); ++i)
        m_merchantRows.at(i)->countLabel()->setText(values.at(i));
    m_merchantPanel->setVisible(car->showsMerchant);
}
