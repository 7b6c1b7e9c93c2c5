/*
 * A used-car order form on PurchaseOrderForm with two shapes, chosen by isExistCar(). A listed car
 * shows its copied row, four customer rows, payment channels and a deposit. A wanted model shows
 * colours, age, mileage and price ranges and the customer. setIntentCarCell sets the shape and
 * re-lays out once the view exists, and setCarId writes carId into the shared paraDic. The layout,
 * taps, endpoint and parameters all test isExistCar() each time, so changing the row switches all
 * of them together.
 */
#include "market/createUsedCarOrderViewController.h"

#include "core/payment/paymentChannelCell.h"
#include "market/PurchaseOrderParameters.h"
#include "market/VMCarListCell.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr double formRowHeight = 44;
constexpr double channelRowHeight = 60;

} // namespace

// The three range controls come from the base form once and are read again whenever an order is
// built.
createUsedCarOrderViewController::createUsedCarOrderViewController(QWidget *parent)
    : PurchaseOrderForm(PurchaseOrderParameters::usedCarDefaults(), parent)
    , m_ageRangeSeg(segment(FormRow::AgeRange))
    , m_milesRanegSeg(segment(FormRow::MilesRange))
    , m_priceRangeSeg(segment(FormRow::PriceRange))
{
    // This form's own prompts, shorter than the new-car form's.
    customerNameField()->setPlaceholderText(u"客户姓名"_s);
    customerNumerField()->setPlaceholderText(u"客户电话号码"_s);
    finnalPriceField()->setPlaceholderText(u"期望价格"_s);
}

createUsedCarOrderViewController::~createUsedCarOrderViewController() = default;

// The old copy is deleted first. A null cell leaves no row, so section 0 is empty and the model
// shape is used.
void createUsedCarOrderViewController::setIntentCarCell(const VMCarListCell *cell)
{
    delete m_intentCarCell.data();
    if (!cell)
        return;
    m_intentCarCell = cell->copy();
    m_intentCarCell->setParent(this);
    m_intentCarCell->hide();
    // Before the view exists nothing is laid out, so no layout is forced.
    if (isViewLoaded())
        updateLayout();
}

void createUsedCarOrderViewController::setCarId(const QString &carId)
{
    m_carId = carId;
    // Also stored apart from paraDic: orderParameters removes carId and adds it back, preferring
    // this id to the row's.
    mutableParaDic().insert(u"carId"_s, carId);
}

bool createUsedCarOrderViewController::isExistCar() const
{
    // A row whose carId is empty still shows in section 0, but the form takes the model shape.
    return m_intentCarCell && !m_intentCarCell->carId().isEmpty();
}

void createUsedCarOrderViewController::startRequests()
{
    // No stock request: the car, if any, comes in through setIntentCarCell.
    loadColours();
}

void createUsedCarOrderViewController::updateLayout()
{
    setTitle(u"二手车订单"_s);
    if (isExistCar())
        showCard(4, {}, 150);
    else
        showCard(9, {0, 1}, 150);
    // Giving a chosen channel back takes the button away until a channel is chosen again.
    if (isExistCar() && channelUnchosen())
        removeFooter();
    else
        showFooter(u"确认订单"_s);
    tableView()->reloadData();
}

QString createUsedCarOrderViewController::sectionTitle(int section) const
{
    static const QStringList titles{u"意向车辆"_s, u"完善信息"_s, u"付款方式"_s};
    return titles.value(section);
}

int createUsedCarOrderViewController::numberOfSectionsInTableView(TableView *)
{
    return isExistCar() ? 3 : 2;
}

int createUsedCarOrderViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case 0:
        // Section 0 depends only on the row being there, not on isExistCar().
        return m_intentCarCell ? 1 : 0;
    case 1:
        return isExistCar() ? 4 : 9;
    default:
        return int(paymentArray().size());
    }
}

QWidget *createUsedCarOrderViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    using Row = std::pair<FormRow, QString>;
    static const std::array<Row, 4> carRows{Row{FormRow::Name, u"购车客户"_s}, Row{FormRow::Sex, u"称呼"_s},
                                            Row{FormRow::Phone, u"联系电话"_s}, Row{FormRow::Price, u"意向价格"_s}};
    static const std::array<Row, 9> modelRows{Row{FormRow::BodyColour, u"外观颜色"_s},
                                              Row{FormRow::InteriorColour, u"内饰颜色"_s},
                                              Row{FormRow::AgeRange, u"车龄区间"_s},
                                              Row{FormRow::MilesRange, u"里程区间"_s},
                                              Row{FormRow::PriceRange, u"价格区间"_s},
                                              Row{FormRow::Name, u"购车客户"_s},
                                              Row{FormRow::Sex, u"称呼"_s},
                                              Row{FormRow::Phone, u"联系电话"_s},
                                              Row{FormRow::Price, u"期望价格"_s}};
    switch (indexPath.section) {
    case 0:
        return m_intentCarCell.data();
    case 1: {
        // A negative row becomes a huge size_t and fails the size check, so nullptr is returned.
        const auto row = std::size_t(indexPath.row);
        if (isExistCar())
            return row < carRows.size() ? formCell(carRows.at(row).first, carRows.at(row).second) : nullptr;
        return row < modelRows.size() ? formCell(modelRows.at(row).first, modelRows.at(row).second) : nullptr;
    }
    default:
        return paymentArray().value(indexPath.row);
    }
}

double createUsedCarOrderViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case 0:
        return VMCarListCell::listRowHeight;
    case 1:
        return formRowHeight;
    default:
        return channelRowHeight;
    }
}

void createUsedCarOrderViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Colour pickers open only in the model shape, and channels only exist in the car shape; other
    // rows take their input in place.
    if (indexPath.section == 1 && !isExistCar()) {
        if (indexPath.row == 0)
            pickColour(FormRow::BodyColour);
        else if (indexPath.row == 1)
            pickColour(FormRow::InteriorColour);
    } else if (indexPath.section == 2 && isExistCar()) {
        paymentRowTapped(indexPath.row);
    }
}

QString createUsedCarOrderViewController::orderEndpoint() const
{
    // A car uses the same endpoint whether or not the order is personal.
    if (isExistCar())
        return u"createOldBuyCary"_s;
    return isPersonalOrder() ? u"createPersonalOldBuyCarn"_s : u"createOldBuyCarn"_s;
}

QJsonObject createUsedCarOrderViewController::orderParameters() const
{
    QJsonObject parameters = paraDic();
    parameters.remove(u"carId"_s);
    if (isExistCar()) {
        // The range keys keep their texts: a car needs no wished ranges.
        parameters.insert(u"carId"_s, m_carId.isEmpty() ? m_intentCarCell->carId() : m_carId);
        return parameters;
    }
    // In the model shape each range key from the segment indexes is written over the same key in
    // paraDic, since QJsonObject::insert replaces.
    const QJsonObject ranges = PurchaseOrderParameters::rangesBySegment(m_ageRangeSeg->selectedSegmentIndex(),
                                                                        m_milesRanegSeg->selectedSegmentIndex(),
                                                                        m_priceRangeSeg->selectedSegmentIndex());
    for (auto it = ranges.constBegin(); it != ranges.constEnd(); ++it)
        parameters.insert(it.key(), it.value());
    return parameters;
}

QString createUsedCarOrderViewController::depositProductName() const
{
    return u"二手车经纪订金"_s;
}
