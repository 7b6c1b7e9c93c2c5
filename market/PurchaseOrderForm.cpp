/*
 * Builds the shared purchase-order form on a table whose data source and delegate are the form
 * itself. Every answer is kept in one parameter object, which becomes the order body. Controls are
 * made once, hidden, and moved into cached row cells on demand. Colour lists come from a request
 * keyed by the model id and feed the colour pickers. Subclasses supply the layout, the endpoint,
 * the parameters and the deposit rules. Placing an order runs from the button through a busy guard
 * and an optional match with a pending deposit confirmation. It then sends the order request and
 * finally pays the deposit on the chosen channel.
 */
#include "market/PurchaseOrderForm.h"

#include "core/app/OrderListEntries.h"
#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/PaymentConfirmations.h"
#include "core/payment/paymentChannelCell.h"
#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarColorModel.h"
#include "market/PurchaseOrderParameters.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTouchTableView.h"

#include <QJsonArray>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int segmentWidth = 60;
constexpr int sectionHeaderHeight = 20;

QWidget *blankView(int height)
{
    auto *view = new QWidget;
    view->resize(Window::Width, height);
    return view;
}

} // namespace

// Gives the titles for the segmented rows. Sex, and any row that is not one of the three ranges,
// gets the two forms of address.
QStringList PurchaseOrderForm::segmentTitles(FormRow row)
{
    switch (row) {
    case FormRow::AgeRange:
        return {u"0~2年"_s, u"2~5年"_s, u"5年以上"_s};
    case FormRow::MilesRange:
        return {u"0~5万"_s, u"5~10万"_s, u"10万以上"_s};
    case FormRow::PriceRange:
        return {u"0~10万"_s, u"10~20万"_s, u"20万以上"_s};
    default:
        return {u"先生"_s, u"女士"_s};
    }
}

PurchaseOrderForm::PurchaseOrderForm(const QJsonObject &defaults, QWidget *parent)
    : Screen(parent)
    , m_paraDic(defaults)
    , m_payment(new CheckoutPayment(this))
{
    // A paid deposit clears the created order's id, so a later order starts without it.
    connect(m_payment, &CheckoutPayment::paid, this, [this] { m_unpaidOrderId.clear(); });
    m_tableView = new VMTouchTableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The table's touches-ended block calls endEditing, which stores every field and drops the
    // keyboard focus.
    m_tableView->setTouchesEndedBlock([this] { endEditing(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    m_customerNameField = makeField(u"请输入客户的姓名"_s, false);
    m_customerNumerField = makeField(u"请输入联系方式"_s, true);
    m_finnalPriceField = makeField(u"请输入期望价格"_s, true, u"万"_s);
    m_sexSeg = segment(FormRow::Sex);
    m_carColorLabel = VMControlsFactory::detailLableOfTableViewCell();
    m_carInnerColorLabel = VMControlsFactory::detailLableOfTableViewCell();
    // The controls wait hidden until their row's cell takes them: a road without their rows
    // would otherwise leave them lying over the table, taking its taps.
    for (QLabel *label : {m_carColorLabel, m_carInnerColorLabel}) {
        label->setParent(this);
        label->hide();
    }

    m_alipayRow = new paymentChannelCell(this);
    m_alipayRow->setStyle(PaymentChannelStyleAlipay);
    m_wechatRow = new paymentChannelCell(this);
    m_wechatRow->setStyle(PaymentChannelStyleWechat);
    for (paymentChannelCell *row : {m_alipayRow, m_wechatRow})
        row->hide();
}

PurchaseOrderForm::~PurchaseOrderForm() = default;

TableView *PurchaseOrderForm::tableView() const
{
    return m_tableView;
}

TextField *PurchaseOrderForm::makeField(const QString &placeholder, bool numbers, const QString &unit)
{
    // A unit puts a titled right view after the text, for example "万" for the expected price;
    // otherwise the right view is blank. The 200 × 30 size matches what formCell's constraint
    // gives a text field.
    TextField *field = unit.isEmpty() ? VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(placeholder)
                                      : VMControlsFactory::fieldWithTitledRightView(unit, placeholder);
    field->setParent(this);
    field->hide();
    field->resize(200, 30);
    if (numbers)
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

void PurchaseOrderForm::setNorBrandId(const QString &norBrandId)
{
    // The id is kept both as a member and in paraDic, so the order body carries it. A second call
    // overwrites the first.
    m_norBrandId = norBrandId;
    m_paraDic.insert(u"norBrandId"_s, norBrandId);
}

void PurchaseOrderForm::setNorSeriesId(const QString &norSeriesId)
{
    m_norSeriesId = norSeriesId;
    m_paraDic.insert(u"norSeriesId"_s, norSeriesId);
}

void PurchaseOrderForm::setNorModelId(const QString &norModelId)
{
    m_norModelId = norModelId;
    m_paraDic.insert(u"norModelId"_s, norModelId);
}

void PurchaseOrderForm::setIsPersonalOrder(bool isPersonalOrder)
{
    m_isPersonalOrder = isPersonalOrder;
    // Before the view loads there is nothing to lay out; the updateLayout call in viewDidLoad
    // picks the value up.
    if (isViewLoaded())
        updateLayout();
}

void PurchaseOrderForm::viewDidLoad()
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    m_tableView->setSeparatorsVisible(false);
    m_tableView->setTableHeaderView(blankView(sectionHeaderHeight));
    // Each field writes its text into paraDic under its order key when its editing finishes.
    // Pressing Return only clears the field's focus.
    connect(m_customerNameField, &TextField::editingFinished, this,
            [this] { storeField(m_customerNameField, u"name"_s); });
    connect(m_customerNumerField, &TextField::editingFinished, this,
            [this] { storeField(m_customerNumerField, u"phoneNo"_s); });
    connect(m_finnalPriceField, &TextField::editingFinished, this,
            [this] { storeField(m_finnalPriceField, u"expectPrice"_s); });
    for (TextField *field : {m_customerNameField, m_customerNumerField, m_finnalPriceField})
        connect(field, &TextField::returnPressed, field, &TextField::clearFocus);
    updateLayout();
}

void PurchaseOrderForm::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // This runs once: later appearances neither lay out the form again nor repeat the requests.
    if (m_started)
        return;
    // Every setter has run by the time the form is shown.
    m_started = true;
    updateLayout();
    startRequests();
}

void PurchaseOrderForm::storeField(TextField *field, const QString &key)
{
    m_paraDic.insert(key, field->text());
}

void PurchaseOrderForm::endEditing()
{
    // What is typed counts even while its field still has the keyboard.
    storeField(m_customerNameField, u"name"_s);
    storeField(m_customerNumerField, u"phoneNo"_s);
    storeField(m_finnalPriceField, u"expectPrice"_s);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

SegmentedControl *PurchaseOrderForm::segment(FormRow row)
{
    // Sex has one control, held in m_sexSeg, and each range row has one, held in m_rangeSegs.
    // Repeated calls for a row therefore return the same control. The constructor's call for Sex
    // finds m_sexSeg still null, so it makes the control.
    if (row == FormRow::Sex && m_sexSeg)
        return m_sexSeg;
    if (row != FormRow::Sex && m_rangeSegs.contains(int(row)))
        return m_rangeSegs.value(int(row));
    SegmentedControl *control = VMControlsFactory::segmentWithTitle(segmentTitles(row), segmentWidth);
    control->setTintColor(UIColor::navigationbarColor());
    control->setParent(this);
    control->hide();
    if (row != FormRow::Sex)
        m_rangeSegs.insert(int(row), control);
    return control;
}

QWidget *PurchaseOrderForm::formCell(FormRow row, const QString &title)
{
    QWidget *control = nullptr;
    // The colour labels keep 42 points from the cell's right edge; every other control keeps 16.
    int rightDistance = 16;
    switch (row) {
    case FormRow::BodyColour:
        control = m_carColorLabel;
        rightDistance = 42;
        break;
    case FormRow::InteriorColour:
        control = m_carInnerColorLabel;
        rightDistance = 42;
        break;
    case FormRow::Name:
        control = m_customerNameField;
        break;
    case FormRow::Phone:
        control = m_customerNumerField;
        break;
    case FormRow::Price:
        control = m_finnalPriceField;
        break;
    case FormRow::Sex:
    case FormRow::AgeRange:
    case FormRow::MilesRange:
    case FormRow::PriceRange:
        control = segment(row);
        break;
    }
    // Cells are cached by row and title together; row 5 with title T gives the key "5/T". A later
    // call with the same pair returns the cell built before.
    const QString key = u"%1/%2"_s.arg(int(row)).arg(title);
    if (QWidget *cell = m_formCells.value(key))
        return cell;
    QWidget *cell = VMControlsFactory::cellWithTitle(title);
    cell->setParent(this);
    cell->hide();
    control->setParent(cell);
    control->show();
    const bool label = qobject_cast<QLabel *>(control) != nullptr;
    // Keeps the control right-aligned and vertically centred whenever the cell is resized. In a
    // 375 × 44 cell, a 200 × 30 text field with a right distance of 16 lands at x = 375 − 16 − 200
    // = 159 and y = (44 − 30) / 2 = 7. Labels take a width of 200 at their hinted height; segments
    // take their hinted size.
    FrameConstraint::keep(control, [control, rightDistance, label](const QSize &parent, const QSize &) {
        const QSize size = label ? QSize(200, control->sizeHint().height())
                                 : (qobject_cast<TextField *>(control) ? QSize(200, 30) : control->sizeHint());
        return QRect(parent.width() - rightDistance - size.width(), (parent.height() - size.height()) / 2, size.width(),
                     size.height());
    });
    m_formCells.insert(key, cell);
    return cell;
}

void PurchaseOrderForm::loadColours()
{
    // Asks for the colours of the model id set at this moment. A failed or refused request leaves
    // both lists as they were.
    helper()->post(
        ServerAddress::client(u"carColorList"_s), QJsonObject{{u"modelId"_s, m_norModelId}},
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                return;
            // Asked again (a retry of the first load), the list replaces the one there.
            m_carCsColorArray.clear();
            m_carNsColorArray.clear();
            for (const QJsonValue &value : ServerReply::data(reply).toArray()) {
                const QJsonObject record = value.toObject();
                auto colour = std::make_shared<TNCarColorModel>();
                colour->code = record.value(u"id"_s).toVariant().toString();
                colour->name = record.value(u"name"_s).toString();
                colour->hex = record.value(u"rgb"_s).toString();
                (record.value(u"type"_s).toString() == u"CS"_s ? m_carCsColorArray : m_carNsColorArray).append(colour);
            }
        },
        [](const HttpError &) {});
}

void PurchaseOrderForm::pickColour(FormRow row)
{
    const bool body = row == FormRow::BodyColour;
    Pickers::ColourOptions options;
    options.selectType = TNColorSelectTypeBody;
    // Body rows offer the body list and interior rows the interior list. A pick sets the row's
    // label and writes carColorId or interiorColorId.
    options.colours = body ? m_carCsColorArray : m_carNsColorArray;
    Pickers::pickColour(this, options, [this, body](const std::shared_ptr<TNCarColorModel> &colour) {
        // "不限" or a colour without id leaves the row as it was.
        if (!colour)
            return;
        (body ? m_carColorLabel : m_carInnerColorLabel)->setText(colour->name);
        m_paraDic.insert(body ? u"carColorId"_s : u"interiorColorId"_s, colour->code);
    });
}

void PurchaseOrderForm::showCard(unsigned rows, const QList<int> &arrowRows, int y)
{
    // Only one card exists at a time. It is added to the table's content view and lowered, so the
    // row cells draw above it.
    removeCard();
    QWidget *card = VMControlsFactory::backGroundViewWithRowHeight(44, rows, arrowRows);
    changeOriginY(card, y);
    card->setParent(m_tableView->contentView());
    card->show();
    card->lower();
    m_card = card;
}

void PurchaseOrderForm::removeCard()
{
    // Deleting through the QPointer does nothing once the card is already gone, because the
    // pointer is then null.
    delete m_card.data();
}

void PurchaseOrderForm::showFooter(const QString &buttonTitle, const QString &notice)
{
    QWidget *footer = blankView(100);
    // The label is sized to this fixed sentence before the notice replaces its text. It stays
    // hidden when no notice is given.
    auto *label = new QLabel(u"该车型暂无现货，需要预订"_s, footer);
    label->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(label, UIColor::confirmButtonColor());
    label->move(10, 10);
    label->adjustSize();
    label->setText(notice);
    label->setVisible(!notice.isEmpty());
    QPushButton *button = VMControlsFactory::confirmButtonWithTitle(buttonTitle);
    button->setParent(footer);
    button->setGeometry(8, 40, Window::Width - 16, 48);
    connect(button, &QPushButton::clicked, this, &PurchaseOrderForm::createOrder);
    m_noticeLabel = label;
    m_confirmButton = button;
    m_tableView->setTableFooterView(footer);
}

void PurchaseOrderForm::removeFooter()
{
    m_tableView->setTableFooterView(nullptr);
}

QList<paymentChannelCell *> PurchaseOrderForm::paymentArray() const
{
    // A chosen channel is shown alone. Alipay is checked first, and chosenChannel uses the same
    // order, so the channel paid with is the row shown.
    if (m_alipayRow->paymentSelected())
        return {m_alipayRow};
    if (m_wechatRow->paymentSelected())
        return {m_wechatRow};
    return {m_alipayRow, m_wechatRow};
}

std::optional<PaymentFlow::Channel> PurchaseOrderForm::chosenChannel() const
{
    if (m_alipayRow->paymentSelected())
        return PaymentFlow::Channel::Alipay;
    if (m_wechatRow->paymentSelected())
        return PaymentFlow::Channel::WeChat;
    return std::nullopt;
}

void PurchaseOrderForm::resetChannels()
{
    m_alipayRow->setPaymentSelected(false);
    m_wechatRow->setPaymentSelected(false);
    m_channelUnchosen = false;
}

void PurchaseOrderForm::paymentRowTapped(int row)
{
    const QList<paymentChannelCell *> shown = paymentArray();
    // The row index counts the rows shown now. With both shown, row 1 chooses WeChat and the next
    // list holds WeChat alone. Tapping its row 0 then unselects it, gives both rows back and marks
    // the channel as unchosen.
    if (row < 0 || row >= shown.size())
        return;
    if (shown.size() == 1) {
        shown.first()->setPaymentSelected(false);
        m_channelUnchosen = true;
    } else {
        shown.at(row)->setPaymentSelected(true);
        m_channelUnchosen = false;
    }
    updateLayout();
}

double PurchaseOrderForm::heightForHeaderInSection(TableView *, int)
{
    return sectionHeaderHeight;
}

QWidget *PurchaseOrderForm::viewForHeaderInSection(TableView *, int section)
{
    QWidget *header = blankView(sectionHeaderHeight);
    auto *label = new QLabel(sectionTitle(section), header);
    label->setFont(ViewStyle::systemFont(12));
    ViewStyle::setTextColor(label, UIColor::textColor());
    label->adjustSize();
    // The section title sits 16 points in from the left, centred in the 20-point header.
    label->move(16, (sectionHeaderHeight - label->height()) / 2);
    return header;
}

void PurchaseOrderForm::createOrder()
{
    endEditing();
    // A tap while an order or payment is running is ignored. So is a tap from a user who is not
    // logged in and does not log in now.
    if (m_payment->isBusy())
        return;
    if (!LoginGate::loggedInOrLogIn(this))
        return;
    // A deposit is paid only when the form offers one and a channel is chosen; otherwise the order
    // is sent without payment.
    const bool paysDeposit = offersDeposit() && chosenChannel();
    // An order of this kind whose deposit is being confirmed, made by a form the user left: the
    // same order is paid, and another is made only when the user says so.
    const std::optional<Confirmation> confirming =
        PaymentConfirmations::shared().ofService(orderEndpoint(), Config::getUserNo());
    if (m_unpaidOrderId.isEmpty() && paysDeposit && confirming) {
        // A pending confirmation whose body matches this form's body is adopted as the unpaid
        // order and paid below. A different body asks the user first. The first answer opens the
        // user's brokerage orders, on tab 0 for endpoints starting with "createNew" and tab 1
        // otherwise. The second answer sends a new order if nothing is busy.
        if (confirming->choices == orderBody()) {
            m_unpaidOrderId = confirming->orderNo;
        } else {
            m_payment->askBeforeAnotherOrder(
                *confirming,
                [this] {
                    const int tab = orderEndpoint().startsWith(u"createNew"_s) ? 0 : 1;
                    OrderListEntries::userOrders().open(this, {OrderListEntries::UserOrders::List::Brokerage, tab});
                },
                [this] {
                    if (!m_payment->isBusy())
                        sendOrder(m_payment->begin({m_confirmButton.data()}));
                });
            return;
        }
    }
    // Busy from this tap until the order is refused or the payment app has answered the
    // deposit: a second tap makes no second order and hands nothing more to a payment app.
    const BusyGuard::Token busy = m_payment->begin({m_confirmButton.data()});
    // An order already made for this car is paid again, never made twice.
    if (!m_unpaidOrderId.isEmpty() && paysDeposit) {
        payDeposit();
        return;
    }
    // Every other case makes a new order, including when an earlier order exists but no deposit is
    // to be paid now.
    sendOrder(busy);
}

QJsonObject PurchaseOrderForm::orderBody()
{
    // Writes the user's number and the sex into paraDic itself, so each call updates the stored
    // parameters before orderParameters reads them. The first segment gives 0 and any other index
    // gives 1.
    m_paraDic.insert(u"mobileNo"_s, Config::getUserNo());
    m_paraDic.insert(u"sex"_s, m_sexSeg->selectedSegmentIndex() == 0 ? 0 : 1);
    return orderParameters();
}

void PurchaseOrderForm::sendOrder(const BusyGuard::Token &busy)
{
    helper()->post(
        ServerAddress::client(orderEndpoint()), orderBody(),
        [this, busy](const QJsonObject &reply) { orderCreated(reply); },
        [this, busy](const HttpError &) {
            m_payment->end();
            VMControlsFactory::textOnlyHUD(u"创建订单失败，请稍后再试"_s);
        });
}

void PurchaseOrderForm::orderCreated(const QJsonObject &reply)
{
    // Paying the deposit keeps the form busy; every other end gives the form back.
    if (!ServerReply::succeeded(reply)) {
        m_payment->end();
        const QString info = ServerReply::info(reply);
        // A refusal shows the server's info only when the form allows it and the info is not
        // empty; otherwise it shows the generic message.
        VMControlsFactory::textOnlyHUD(showsServerRefusal() && !info.isEmpty() ? info : u"创建订单失败，请稍后再试"_s);
        return;
    }
    // With no deposit to pay, the order is complete: the busy state ends and the stack pops to its
    // root.
    if (!offersDeposit() || !chosenChannel()) {
        m_payment->end();
        VMControlsFactory::textOnlyHUD(u"创建订单成功"_s);
        popToRoot(this);
        return;
    }
    const QJsonValue orderId = ServerReply::dataObject(reply).value(u"orderId"_s);
    const QString id = orderId.toVariant().toString();
    // The order id is accepted as a string or a number; 12345 becomes "12345". A null, an object
    // or an empty text counts as a failed order.
    if (!(orderId.isString() || orderId.isDouble()) || id.isEmpty()) {
        m_payment->end();
        VMControlsFactory::textOnlyHUD(u"创建订单失败，请稍后再试"_s);
        return;
    }
    // The id is kept before paying, so a failed or abandoned payment is retried on this order
    // rather than on a new one.
    m_unpaidOrderId = id;
    payDeposit();
}

void PurchaseOrderForm::payDeposit()
{
    const std::optional<PaymentFlow::Channel> channel = chosenChannel();
    // Without a chosen channel, nothing is paid and the busy state ends.
    if (!channel) {
        m_payment->end();
        return;
    }
    const qint64 level = depositLevel();
    if (level <= 0) {
        m_payment->end();
        // Without the series level the deposit is unknown: the order waits unpaid in the order list.
        m_unpaidOrderId.clear();
        VMControlsFactory::textOnlyHUD(u"创建订单成功，订金请稍后在订单中支付"_s);
        popToRoot(this);
        return;
    }
    PaymentOrder order;
    order.payType = RJPayTypeCarDeposit;
    order.orderId = m_unpaidOrderId;
    // The amount comes from the series level through depositAmount, and no coins are used.
    order.amount = PurchaseOrderParameters::depositAmount(level);
    order.coins = 0;
    order.productName = depositProductName();
    order.productDescription = QString::number(RJPayTypeCarDeposit) + u"|0"_s;
    order.mobileNo = Config::getUserNo();
    // The endpoint and body recorded here are what createOrder compares against a pending
    // confirmation for this user.
    order.service = orderEndpoint();
    order.choices = orderBody();
    m_payment->pay(order, *channel,
                   *channel == PaymentFlow::Channel::WeChat
                       ? PaymentMessages{u"订单创建成功！"_s, u"支付未成功，请重试！"_s}
                       : PaymentMessages{u"创建订单成功"_s, u"订单已创建，订金支付未成功，请重试"_s});
}
