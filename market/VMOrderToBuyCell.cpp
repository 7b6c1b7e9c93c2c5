/*
 * Builds the fixed layout of an order cell once: a white card with time, pay and car labels at set
 * positions. It fills that layout from a VMOrderToBuyRow each time a row is shown. The cell takes
 * the row's height on every show, so the card and the detail sections laid out by m_sections fit
 * rows of different lengths. Subclasses call showOrderRow after their own row check and then fill
 * their extra labels.
 */
#include "market/VMOrderToBuyCell.h"

#include "market/VMOrderToBuyRow.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

VMOrderToBuyCell::VMOrderToBuyCell(QWidget *parent)
    : QWidget(parent)
    , m_sections(this)
{
    // Until a row is shown, the cell is the top part's height plus 10 points.
    resize(Window::Width, int(VMOrderToBuyRow::topHeight + 10));
    m_backGroundView = new QWidget(this);
    m_backGroundView->setObjectName(u"backGroundView"_s);
    ViewStyle::setBackgroundColor(m_backGroundView, Qt::white);

    // The order: time, state and payment; then the car: picture, brand, model, price,
    // registration, mileage and colour.
    const QColor text = UIColor::textColor();
    m_createTimeLabel = cellLabel(this, u"createTimeLabel"_s, {16, 8, 190, 18}, 12, UIColor::secondaryTextColor());
    m_payStateLabel = cellLabel(this, u"payStateLabel"_s, {236, 8, 70, 18}, 12, UIColor::themeColor());
    m_payStateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pay type sits right of the pay state, both in the 18-point strip above the divider at y
    // 30.
    m_payTypeLabel = cellLabel(this, u"payTypeLabel"_s, {308, 8, 50, 18}, 12, UIColor::navigationbarColor());
    m_payTypeLabel->setAlignment(Qt::AlignCenter);
    m_line1View = new QWidget(this);
    m_line1View->setObjectName(u"line1View"_s);
    m_line1View->setGeometry(16, 30, Window::Width - 32, 1);
    // The one-point divider is filled with the Line.png pattern.
    Images::fillWithPattern(m_line1View, Images::imageNamed(u"Line.png"_s));
    m_carImageView = new ImageView(this);
    m_carImageView->setObjectName(u"carImageView"_s);
    m_carImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_carImageView->setGeometry(16, 36, 88, 66);
    m_carBrandLabel = cellLabel(this, u"carBrandLabel"_s, {112, 36, 184, 18}, 15, text);
    m_carTypeLabel = cellLabel(this, u"carTypeLabel"_s, {300, 36, 58, 18}, 11, UIColor::navigationbarColor());
    m_carTypeLabel->setAlignment(Qt::AlignCenter);
    m_carModelLabel = cellLabel(this, u"carModelLabel"_s, {112, 56, 246, 16}, 12, UIColor::secondaryTextColor());
    m_priceLabel = cellLabel(this, u"priceLabel"_s, {112, 74, 120, 18}, 15, UIColor::priceColor());
    m_cardDateLabel = cellLabel(this, u"cardDateLabel"_s, {112, 94, 76, 14}, 11, UIColor::secondaryTextColor());
    m_milesLabel = cellLabel(this, u"milesLabel"_s, {190, 94, 84, 14}, 11, UIColor::secondaryTextColor());
    m_carColorView = new QWidget(this);
    m_carColorView->setObjectName(u"carColorView"_s);
    m_carColorView->setGeometry(278, 96, 10, 10);
    m_carColorLabel = cellLabel(this, u"carColorLabel"_s, {292, 94, 66, 14}, 11, UIColor::secondaryTextColor());
}

void VMOrderToBuyCell::showRow(const ListRow &row)
{
    if (const auto *order = dynamic_cast<const VMOrderToBuyRow *>(&row))
        showOrderRow(*order);
}

void VMOrderToBuyCell::showOrderRow(const VMOrderToBuyRow &row)
{
    // The height is read from the row on every show, because rows differ in their sections.
    resize(Window::Width, int(row.cellHeight()));
    // The card is inset 8 points on each side and 5 at top and bottom, so a 190-point row gives a
    // 180-point card.
    m_backGroundView->setGeometry(8, 5, Window::Width - 16, int(row.cellHeight()) - 10);
    m_createTimeLabel->setText(row.createTime);
    m_carTypeLabel->setText(row.carTypeText);
    m_payStateLabel->setText(row.payStateText);
    m_payTypeLabel->setText(row.payTypeText);
    m_carBrandLabel->setText(row.carBrand);
    m_carModelLabel->setText(row.carModel);
    m_priceLabel->setText(row.price);
    m_cardDateLabel->setText(row.cardDate);
    m_cardDateLabel->setHidden(row.cardDateHidden);
    m_milesLabel->setText(row.miles);
    m_milesLabel->setHidden(row.milesHidden);
    m_carColorLabel->setText(row.carColorName);
    // An invalid colour shows a transparent swatch, so a reused cell does not keep the previous
    // row's colour.
    ViewStyle::setBackgroundColor(m_carColorView, row.carColor.isValid() ? row.carColor : QColor(Qt::transparent));
    // Each case shown sets the image, so a reused cell never keeps the previous row's picture.
    // None clears it.
    switch (row.picture) {
    case VMOrderToBuyRow::Picture::None:
        m_carImageView->setImage({});
        break;
    case VMOrderToBuyRow::Picture::Url:
        m_carImageView->setImageWithURL(QUrl(row.carPicUrl));
        break;
    case VMOrderToBuyRow::Picture::Default:
        m_carImageView->setImage(Images::imageNamed(u"default_pic.png"_s));
        break;
    }
    // The row's whole section list is handed over on every show, after the cell and the card have
    // their new size.
    m_sections.show(row.sections);
}
