#include "core/app/AppDelegate.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/payment/CheckoutPayment.h"
#include "core/payment/PaymentConfirmations.h"
#include "core/payment/paymentChannelCell.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/PurchaseOrderForm.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListRow.h"
#include "market/createNewCarOrderViewController.h"
#include "market/createUsedCarOrderViewController.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Window.h"
#include "services/otherSparyAreaView.h"
#include "services/sparyServiceCell.h"
#include "services/sparyServicePickCell.h"
#include "services/sprayCarViewController.h"
#include "services/washCarViewController.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PurchaseOrders.h"
#include "tests/support/DataFolderFault.h"
#include "tests/support/DueOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/NetworkBetween.h"
#include "tests/support/PayEntries.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "usercentre/UserOrderRowAction.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using namespace PayEntries;

const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
const QString langyi = u"65"_s; // level 1
const QString db11 = u"10"_s;   // level 5

// Body repair comes also with the series changed after a part was chosen, with and without coins.
enum class Entry {
    CarDetail,
    NewCarOrder,
    UsedCarOrder,
    CarWash,
    BodyRepair,
    BodyRepairNewSeries,
    BodyRepairNewSeriesNoCoins,
    OrderRow
};
// How the user taps: a double or a triple tap on the pay control; taps while the
// server's replies are held back; a payment cancelled on its sheet, then paid.
enum class Taps { Double, Triple, WhileRepliesWait, CancelThenPay };

// Counts the payment sheets that asked the user (a sheet still loading asks nothing), and the
// most up at once, loading or not.
class SheetWatch : public QObject
{
public:
    int shown = 0;
    int loading = 0; // sheets that rose loading
    int mostAtOnce = 0;
    QStringList amounts; // as each sheet showed it: "¥ 80.00"

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *sheet = qobject_cast<PaymentSheet *>(watched)) {
            loading += sheet->isLoading() ? 1 : 0;
            int atOnce = 0;
            for (const PaymentSheet *other : sheet->window()->findChildren<PaymentSheet *>())
                atOnce += other->isVisible() || other == sheet ? 1 : 0;
            mostAtOnce = std::max(mostAtOnce, atOnce);
            return false;
        }
        // A sheet asks once its amount shows.
        auto *amount = qobject_cast<QLabel *>(watched);
        if (amount && amount->objectName() == u"paymentSheetAmount"_s) {
            ++shown;
            amounts.append(amount->text());
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Taps)

// Every way to pay, by both payment apps, tapped as an impatient user taps on a slow
// network: whatever the taps, one order is made, one payment goes out on one sheet,
// and the coins are spent once.
class PayOnceTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    AppDelegate appDelegate;
    SheetWatch sheets;
    QPointer<Screen> paying;
    // The payment services' number of the payment another run made.
    QString otherRunTrade;
    // A row of the order list whose payment the case began already: the next row tapped is another.
    QString rowPaidBefore;
    // The wash and the purchase-order forms are filled with other choices than their first.
    bool otherChoices = false;
    Entry entry = Entry::CarWash;
    Channel channel = Channel::Alipay;
    const int defaultSettleInterval = PaymentSheet::settleInterval();

    QWidget *window() const { return screen.window(); }
    PaymentSheet *sheet() const { return PaymentSheet::shown(); }
    int handedToPaymentApps() const
    {
        return int(AlipayClient::shared().receivedOrders().size() + WeChatClient::shared().sentRequests().size());
    }
    int paymentNotices() const
    {
        return int(screen->requests(alipayNotice).size() + screen->requests(weChatNotice).size());
    }
    bool onlyRootLeft() const { return screen.nav()->viewControllers() == QList<Screen *>{screen.root()}; }

    qint64 coinBalance() const { return MoneyChecks::coinBalance(screen.server(), userNumber); }
    // The coins the car wash ordered last holds while it is unpaid.
    qint64 heldByUnpaidWash() const
    {
        const QList<StandinRequest> made = screen->requests(u"createWashCarOrder"_s);
        return made.isEmpty() ? 0 : made.constLast().json.value(u"goldNum"_s).toInteger();
    }

    // The stand-in's number of the order last handed to a payment app.
    QString lastOrderNo() const { return PayEntries::lastOrderNo(channel, screen->state()); }

    // Where the money lands: the stand-in holds `orderNo` paid once, at the amount the last
    // sheet showed, priced by itself, with its coins spent once, and no payment to return.
    void checkPaidOnce(const QString &orderNo, qint64 coinsBefore, bool spendsCoins)
    {
        DemoState &state = screen->state();
        const std::optional<PayableOrder> order = state.payableOrders().find(orderNo);
        QVERIFY(order);
        QVERIFY(state.payableOrders().isPaid(orderNo));
        QVERIFY(!sheets.amounts.isEmpty());
        QCOMPARE(u"¥ "_s + Money::yuanText(order->paidFen), sheets.amounts.last());
        QCOMPARE(PaidTrades::paymentsToReturn(state), QList<QJsonObject>());
        QCOMPARE(order->goldNum > 0, spendsCoins);
        QCOMPARE(coinBalance(), coinsBefore - order->goldNum);
    }

    // One order made for the intent, where the screen makes one, and paid once.
    void checkOneOrderPaidOnce(const QString &orderNo, qint64 coinsBefore, bool spendsCoins)
    {
        if (!orderEndpoint().isEmpty())
            QCOMPARE(screen->requests(orderEndpoint()).size(), 1);
        checkPaidOnce(orderNo, coinsBefore, spendsCoins);
    }

    // The endpoint that makes the order; empty for an order that exists already.
    QString orderEndpoint() const
    {
        switch (entry) {
        case Entry::CarDetail:
            return u"lineBookingBuyCar"_s;
        case Entry::NewCarOrder:
            return u"createNewBuyCary"_s;
        case Entry::UsedCarOrder:
            return u"createOldBuyCary"_s;
        case Entry::CarWash:
            return u"createWashCarOrder"_s;
        case Entry::BodyRepair:
        case Entry::BodyRepairNewSeries:
        case Entry::BodyRepairNewSeriesNoCoins:
            return u"createSprayOrder"_s;
        case Entry::OrderRow:
            return QString();
        }
        return QString();
    }

    QString paidMessage() const
    {
        const bool alipay = channel == Channel::Alipay;
        switch (entry) {
        case Entry::CarDetail:
        case Entry::NewCarOrder:
        case Entry::UsedCarOrder:
            return alipay ? u"创建订单成功"_s : u"订单创建成功！"_s;
        case Entry::CarWash:
            return carWashPaid(channel);
        case Entry::BodyRepair:
        case Entry::BodyRepairNewSeries:
        case Entry::BodyRepairNewSeriesNoCoins:
            return alipay ? u"创建订单成功"_s : u"创建订单成功！"_s;
        case Entry::OrderRow:
            return depositPaid(channel);
        }
        return QString();
    }

    // Taps the entry's pay control; `at` is where, for answering the sheet on that spot.
    [[nodiscard]] bool tapPay(QPoint &at)
    {
        QPointer<QWidget> control = payControl();
        if (!control)
            return false;
        at = centreIn(window(), control);
        tapAt(window(), at);
        return true;
    }

    // Walks the entry's screen up to its pay control and returns it: the button that hands
    // the order to the payment app, or the channel's button of the alert that asks for it.
    QWidget *payControl()
    {
        switch (entry) {
        case Entry::CarDetail:
            return carDetailChannelButton();
        case Entry::OrderRow:
            return orderRowChannelButton();
        case Entry::NewCarOrder:
        case Entry::UsedCarOrder:
            return static_cast<PurchaseOrderForm *>(paying.data())->confirmButton();
        case Entry::CarWash:
            return static_cast<washCarViewController *>(paying.data())->payButton();
        case Entry::BodyRepair:
        case Entry::BodyRepairNewSeries:
        case Entry::BodyRepairNewSeriesNoCoins:
            return static_cast<sprayCarViewController *>(paying.data())->payButton();
        }
        return nullptr;
    }

    AlertController *alertOver(Screen *shown) const
    {
        return shown ? qobject_cast<AlertController *>(shown->presentedViewController()) : nullptr;
    }

    QWidget *alertButton(AlertController *alert, const QString &title) const
    {
        if (!alert)
            return nullptr;
        for (QPushButton *button : alert->buttons()) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }

    // "支付订金" tapped; the contact typed into the alert when it asks for it.
    QWidget *carDetailChannelButton()
    {
        auto *detail = static_cast<VMCarDetailViewController *>(paying.data());
        tapAt(window(), centreIn(window(), detail->footerButtons().at(1)));
        AlertController *alert = alertOver(detail);
        if (alert && alert->textFields().size() == 2) {
            alert->textFields().at(0)->setText(u"王小明"_s);
            alert->textFields().at(1)->setText(u"13912345678"_s);
        }
        return alertButton(alert, channelTitle(channel));
    }

    // The unpaid deposit's row of "我的经纪订单"; -1 when there is none.
    int unpaidDepositRow(UserOrderRowFacts *facts = nullptr) const
    {
        auto *list = static_cast<userOperationBaseViewController *>(paying.data());
        for (int i = 0; i < list->cellsArray().size(); ++i) {
            const UserOrderRowFacts row = UserOrderRowFacts::fromRow(*list->cellsArray().at(i));
            if (row.carId.isEmpty() && row.orderState == 25 && orderNoOf(row) != rowPaidBefore) {
                if (facts)
                    *facts = row;
                return i;
            }
        }
        return -1;
    }

    static QString orderNoOf(const UserOrderRowFacts &row) { return row.orderId.isEmpty() ? row.id : row.orderId; }

    // A second unpaid deposit beside the demo's in the first tab of "我的经纪订单".
    void addUnpaidDeposit()
    {
        DemoState &state = screen->state();
        const auto demo = PurchaseOrders::find(state, u"YY2025002502"_s);
        QVERIFY(demo);
        QJsonObject order = demo->second;
        order.insert(u"id"_s, u"YY2025002503"_s);
        order.insert(u"createDate"_s, u"2025-01-04 12:22:00"_s);
        PurchaseOrders::add(state, demo->first, order, screen->loadData(u"stores.json"_s).toArray());
    }

    // What the short message names when an order's outcome reaches no screen that paid it.
    QString paidFor() const
    {
        switch (entry) {
        case Entry::CarWash:
            return u"洗车"_s;
        case Entry::BodyRepair:
        case Entry::BodyRepairNewSeries:
        case Entry::BodyRepairNewSeriesNoCoins:
            return u"钣喷"_s;
        case Entry::NewCarOrder:
            return u"新车经纪订单订金"_s;
        case Entry::UsedCarOrder:
            return u"二手车经纪订金"_s;
        case Entry::CarDetail:
        case Entry::OrderRow:
            return u"买车订金"_s;
        }
        return QString();
    }

    // The one message that told the outcome of an order its screen did not: "洗车 ¥45.00 支付成功".
    // The messages on screen now that were not among `before` (a message shown for a while may
    // have gone meanwhile on a loaded machine).
    QStringList messagesSince(QStringList before) const
    {
        QStringList added;
        for (const QString &message : screen.messages()) {
            if (!before.removeOne(message))
                added.append(message);
        }
        return added;
    }

    int toldApart(const QString &outcome) const
    {
        const QRegularExpression told(u"^%1 ¥[0-9.]+ %2$"_s.arg(paidFor(), QRegularExpression::escape(outcome)));
        const QStringList messages = screen.messages();
        return int(std::count_if(messages.cbegin(), messages.cend(),
                                 [&told](const QString &message) { return told.match(message).hasMatch(); }));
    }

    // The unpaid deposit's row tapped in "我的经纪订单".
    QWidget *orderRowChannelButton()
    {
        auto *list = static_cast<userOperationBaseViewController *>(paying.data());
        const int index = unpaidDepositRow();
        if (index < 0)
            return nullptr;
        TableView *table = list->tableView();
        table->scrollToRowAtIndexPath({0, index});
        QWidget *cell = table->cellForRowAtIndexPath({0, index});
        if (!cell)
            return nullptr;
        tapAt(window(), centreIn(window(), cell));
        return alertButton(alertOver(list), channelTitle(channel));
    }

    // The entry's screen, pushed and filled in up to the pay tap.
    bool open()
    {
        switch (entry) {
        case Entry::CarDetail:
            return openCarDetail();
        case Entry::NewCarOrder:
            return openNewCarOrder();
        case Entry::UsedCarOrder:
            return openUsedCarOrder();
        case Entry::CarWash:
            return openCarWash(screen.nav(), paying, channel, otherChoices);
        case Entry::BodyRepair:
            return openBodyRepair(std::nullopt, true);
        case Entry::BodyRepairNewSeries:
            return openBodyRepair(db11, true);
        case Entry::BodyRepairNewSeriesNoCoins:
            return openBodyRepair(db11, false);
        case Entry::OrderRow:
            return openOrderRow(screen.nav(), paying);
        }
        return false;
    }

    bool push(Screen *shown)
    {
        paying = shown;
        screen.nav()->pushViewController(shown, false);
        return true;
    }

    bool openCarDetail()
    {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(u"4"_s); // a level-3 car: 3000 yuan
        push(detail);
        return QTest::qWaitFor([detail] { return detail->dataDic().has_value(); }, 60000);
    }

    void fill(PurchaseOrderForm *form) const
    {
        for (const auto &[field, text] : {std::pair{form->customerNameField(), u"王小明"_s},
                                          std::pair{form->customerNumerField(), u"13912345678"_s},
                                          std::pair{form->finnalPriceField(), otherChoices ? u"31"_s : u"30"_s}}) {
            field->setText(text);
            emit field->editingFinished();
        }
    }

    int channelRow() const { return channel == Channel::Alipay ? 0 : 1; }

    bool openNewCarOrder()
    {
        // A model two dealers hold in stock (奔驰 C 260 L, level 3).
        auto *form = new createNewCarOrderViewController;
        form->setNorBrandId(u"5"_s);
        form->setNorSeriesId(u"18"_s);
        form->setNorModelId(u"39"_s);
        form->setIsPersonalOrder(false);
        push(form);
        if (!QTest::qWaitFor(
                [form] {
                    return form->tableView()->numberOfSections() > 0 && form->tableView()->numberOfRowsInSection(0) > 0;
                },
                60000))
            return false;
        form->tableView()->selectRowAtIndexPath({0, 0});
        fill(form);
        form->tableView()->selectRowAtIndexPath({2, channelRow()});
        return form->confirmButton() != nullptr;
    }

    bool openUsedCarOrder()
    {
        VMCarListRow row;
        row.carId = u"4"_s;
        row.carBrand = u"宝马 3系"_s;
        row.carModel = u"2023款 330Li xDrive M运动曜夜套装"_s;
        const std::unique_ptr<VMCarListCell> cell(VMCarListCell::cellWithRow(row));
        auto *form = new createUsedCarOrderViewController;
        form->setIntentCarCell(cell.get());
        form->setNorBrandId(u"4"_s);
        form->setNorSeriesId(u"12"_s);
        form->setNorModelId(u"27"_s);
        form->setCarId(u"4"_s);
        form->setLevel(3);
        push(form);
        if (!QTest::qWaitFor([this] { return !screen->requests(u"carColorList"_s).isEmpty(); }, 60000))
            return false;
        fill(form);
        form->tableView()->selectRowAtIndexPath({2, channelRow()});
        return form->confirmButton() != nullptr;
    }

    // Answers the series picker on top of `spray` with `code`; true once its prices arrived.
    bool chooseSeries(sprayCarViewController *spray, const QString &code)
    {
        TNCarBrandSelectOfBrandViewController *picker = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return (picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(
                                screen.nav()->topViewController()));
                },
                60000))
            return false;
        auto series = std::make_shared<TNCarSeriesModel>();
        series->name = code;
        series->code = code;
        picker->completeBlock()(nullptr, series, nullptr);
        return QTest::qWaitFor(
            [&] { return spray->isGetComponentPrice() && screen.nav()->topViewController() == spray; }, 60000);
    }

    // 朗逸 (level 1: a door handle's paint ￥80, 20 coins), the door handle painted; then the
    // series `changeTo` when given, whose prices and coins the server takes.
    bool openBodyRepair(const std::optional<QString> &changeTo, bool withCoins)
    {
        auto *spray = new sprayCarViewController;
        push(spray);
        if (!chooseSeries(spray, langyi))
            return false;
        spray->pickCell()->otherAreaView()->doorKnobButton()->click();
        auto *alert = alertOver(spray);
        if (!alert)
            return false;
        for (const AlertAction &action : alert->actions()) {
            if (action.title.startsWith(u"喷漆("_s))
                alert->tapButton(action.title);
        }
        if (changeTo) {
            spray->pickCell()->chooseCarModel();
            if (!chooseSeries(spray, *changeTo))
                return false;
        }
        for (sparyServiceCell *cell : spray->selectedServiceAarray()) {
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(Qt::darkRed);
            cell->didFinishPickingMediaWithInfo(nullptr, photo);
        }
        if (!QTest::qWaitFor(
                [&] {
                    const QList<sparyServiceCell *> cells = spray->selectedServiceAarray();
                    return !cells.isEmpty() && std::all_of(cells.cbegin(), cells.cend(), [](sparyServiceCell *cell) {
                        return !cell->thumbImagePath().isEmpty();
                    });
                },
                60000))
            return false;
        TableView *table = spray->tableView();
        table->selectRowAtIndexPath({sprayCarViewController::sectionTypes, 0});
        if (!QTest::qWaitFor([&] { return table->numberOfRowsInSection(sprayCarViewController::sectionStores) > 0; },
                             60000))
            return false;
        table->selectRowAtIndexPath({sprayCarViewController::sectionStores, 0});
        spray->nameField()->setText(u"张三"_s);
        spray->phoneNumberField()->setText(u"13900001111"_s);
        const auto tapChannel = [&](PaymentChannelStyle style) {
            const QList<paymentChannelCell *> rows = spray->paymentArray();
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i)->style() == style)
                    table->selectRowAtIndexPath({sprayCarViewController::sectionPayment, i});
            }
        };
        if (withCoins) {
            // The coins can be chosen once the balance has come, which may be later on a loaded machine.
            const auto coinsChosen = [&] {
                const QList<paymentChannelCell *> rows = spray->paymentArray();
                return std::any_of(rows.cbegin(), rows.cend(), [](paymentChannelCell *row) {
                    return row->style() == PaymentChannelStyleGold && row->paymentSelected();
                });
            };
            if (!QTest::qWaitFor(
                    [&] {
                        if (!coinsChosen())
                            tapChannel(PaymentChannelStyleGold);
                        return coinsChosen();
                    },
                    60000))
                return false;
        }
        tapChannel(channel == Channel::Alipay ? PaymentChannelStyleAlipay : PaymentChannelStyleWechat);
        return spray->payButton() != nullptr;
    }

    // Another run of the app pays `orderNo` by WeChat, as its payment app does: the prepay
    // order, the payment at the services, and their notice, which pays it at the business.
    void otherRunPays(const QString &orderNo)
    {
        const QJsonObject answer = DueOrders::payByWeChatElsewhere(screen.server(), orderNo);
        QCOMPARE(answer.value(u"status"_s).toString(), u"0"_s);
        otherRunTrade = answer.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
        QVERIFY(!otherRunTrade.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(screen->state().payableOrders().isPaid(orderNo), 30000);
    }

    // The column "channel", a row for each payment app.
    static void bothChannels()
    {
        QTest::addColumn<Channel>("channel");
        QTest::newRow("Alipay") << Channel::Alipay;
        QTest::newRow("WeChat") << Channel::WeChat;
    }

    // The columns "entry" and "channel", a row for each entry on each payment app.
    static void entryRowsOnBothChannels(std::initializer_list<std::pair<Entry, const char *>> entries)
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        for (const auto &[entry, entryName] : entries) {
            QTest::addRow("%s, Alipay", entryName) << entry << Channel::Alipay;
            QTest::addRow("%s, WeChat", entryName) << entry << Channel::WeChat;
        }
    }

    // Lets every held reply out, one gate after the other, tapping twice more at `at`
    // while each waits; true once no gate holds anything back.
    void tapWhileRepliesWait(const QPoint &at)
    {
        const QStringList gates{orderEndpoint(), prepayPath};
        for (int round = 0; round < 2; ++round) {
            // The next step's request is on its way to a gate, or no gate is in its way.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return std::any_of(gates.cbegin(), gates.cend(),
                                       [this](const QString &gate) {
                                           return !gate.isEmpty() && screen->heldReplyCount(gate) > 0;
                                       })
                        || sheet();
                },
                60000));
            if (sheet())
                return;
            QTest::mouseDClick(window()->windowHandle(), Qt::LeftButton, {}, at);
            tapAt(window(), at);
            for (const QString &gate : gates) {
                if (gate.isEmpty())
                    continue;
                QCOMPARE(screen->heldReplyCount(gate) <= 1, true);
                if (screen->heldReplyCount(gate) > 0)
                    screen->releaseReplies(gate);
            }
        }
    }

    // The payment services' answer is held past the app's time-out, whatever its length: the
    // outcome is being confirmed until the returned guard (or releasePayments()) lets it out.
    [[nodiscard]] auto holdPaymentPastItsTimeOut()
    {
        const auto timeout = PayServiceClient::replyTimeout();
        PayServiceClient::setReplyTimeout(std::chrono::milliseconds(200));
        screen->holdReplies(payPath);
        return qScopeGuard([this, timeout] {
            screen->releaseReplies(payPath);
            PayServiceClient::setReplyTimeout(timeout);
        });
    }

    // The entry opened and paid on its sheet, until the screen says the outcome is being confirmed.
    [[nodiscard]] bool payUntilConfirming(QPoint &at)
    {
        if (!open() || !tapPay(at))
            return false;
        answerSheet(true, at);
        return !QTest::currentTestFailed()
            && QTest::qWaitFor([this] { return screen.messages().contains(u"支付结果确认中"_s); }, 60000);
    }

    // The payment apps reach the payment services through `network` while the returned guard lives.
    [[nodiscard]] auto payServicesThrough(const NetworkBetween &network)
    {
        PaymentTestSettings::setPayServiceUrl(network.baseUrl());
        return qScopeGuard([this] { PaymentTestSettings::setPayServiceUrl(screen->baseUrl()); });
    }

    // The sheet is up: taps in its first moments, where the finger was and on its pay
    // button, are not taken; once it has settled, it is paid or cancelled.
    void answerSheet(bool pays, const QPoint &fingerAt)
    {
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
        PaymentSheet *shown = sheet();
        const int handed = handedToPaymentApps();
        QVERIFY(!shown->acceptsPresses());
        tapAt(window(), fingerAt);
        tapAt(window(), centreIn(window(), shown->payButton()));
        QCOMPARE(sheet(), shown);
        QCOMPARE(handedToPaymentApps(), handed);
        // Its first moments end here rather than after a time that a loaded machine might overrun.
        shown->settle();
        tapAt(window(), centreIn(window(), pays ? shown->payButton() : shown->cancelButton()));
        QTRY_VERIFY(!sheet());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare());
        qApp->installEventFilter(&sheets);
    }

    void init()
    {
        // A sheet settles when the case says so (answerSheet()), never by a timer the case races.
        openSignedIn(screen, appDelegate);
        sheets.shown = 0;
        sheets.loading = 0;
        sheets.mostAtOnce = 0;
    }

    void cleanup()
    {
        for (const QString &gate : {orderEndpoint(), prepayPath}) {
            if (!gate.isEmpty())
                screen->releaseReplies(gate);
        }
        screen.close();
        PaymentSheet::setSettleInterval(defaultSettleInterval);
        rowPaidBefore.clear();
        otherChoices = false;
    }

    void oneOrderOnePaymentOneSheet_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<Taps>("taps");
        const std::pair<Entry, const char *> entries[] = {
            {Entry::CarDetail, "car detail deposit"},
            {Entry::NewCarOrder, "new-car order"},
            {Entry::UsedCarOrder, "used-car order"},
            {Entry::CarWash, "car wash"},
            {Entry::BodyRepair, "body repair"},
            {Entry::BodyRepairNewSeries, "body repair, series changed, coins"},
            {Entry::BodyRepairNewSeriesNoCoins, "body repair, series changed"},
            {Entry::OrderRow, "order row deposit"}};
        const std::pair<Channel, const char *> channels[] = {{Channel::Alipay, "Alipay"}, {Channel::WeChat, "WeChat"}};
        const std::pair<Taps, const char *> tapping[] = {{Taps::Double, "double tap"},
                                                         {Taps::Triple, "triple tap"},
                                                         {Taps::WhileRepliesWait, "taps while replies wait"},
                                                         {Taps::CancelThenPay, "cancel then pay"}};
        for (const auto &[entry, entryName] : entries) {
            for (const auto &[channel, channelName] : channels) {
                for (const auto &[taps, tapsName] : tapping) {
                    // A changed series is about the amount, not the taps.
                    const bool newSeries =
                        entry == Entry::BodyRepairNewSeries || entry == Entry::BodyRepairNewSeriesNoCoins;
                    if (!newSeries || taps == Taps::Double)
                        QTest::addRow("%s, %s, %s", entryName, channelName, tapsName) << entry << channel << taps;
                }
            }
        }
    }

    void oneOrderOnePaymentOneSheet()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        QFETCH(Taps, taps);
        this->entry = entry;
        this->channel = channel;
        const bool spendsCoins =
            entry == Entry::CarWash || entry == Entry::BodyRepair || entry == Entry::BodyRepairNewSeries;
        const qint64 coinsBefore = coinBalance();
        QVERIFY(open());

        if (taps == Taps::WhileRepliesWait) {
            if (!orderEndpoint().isEmpty())
                screen->holdReplies(orderEndpoint());
            screen->holdReplies(prepayPath);
        }
        QPointer<QWidget> control = payControl();
        QVERIFY(control);
        const QPoint at = centreIn(window(), control);
        QVERIFY(window()->rect().contains(at));
        switch (taps) {
        case Taps::Double:
            QTest::mouseDClick(window()->windowHandle(), Qt::LeftButton, {}, at);
            break;
        case Taps::Triple:
            QTest::mouseDClick(window()->windowHandle(), Qt::LeftButton, {}, at);
            tapAt(window(), at);
            break;
        case Taps::WhileRepliesWait:
            tapAt(window(), at);
            tapWhileRepliesWait(at);
            break;
        case Taps::CancelThenPay:
            tapAt(window(), at);
            answerSheet(false, at);
            // Told it did not go through, the user taps again on the same order.
            QTRY_VERIFY(!screen.messages().isEmpty());
            QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
            QCOMPARE(paymentNotices(), 0);
            QPoint again;
            QVERIFY(tapPay(again));
            break;
        }
        answerSheet(true, at);

        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QTRY_COMPARE(paymentNotices(), 1);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        const int tries = taps == Taps::CancelThenPay ? 2 : 1;
        QCOMPARE(handedToPaymentApps(), tries);
        QCOMPARE(sheets.shown, tries);
        QCOMPARE(sheets.mostAtOnce, 1);
        if (!orderEndpoint().isEmpty())
            QCOMPARE(screen->requests(orderEndpoint()).size(), 1);
        QCOMPARE(screen->requests(prepayPath).size(), channel == Channel::WeChat ? tries : 0);
        checkPaidOnce(lastOrderNo(), coinsBefore, spendsCoins);
    }

    // Two runs of the app, one user, one server, one unpaid order: another run pays it before
    // this run's sheet rises (this run's order list is out of date) or while it is up. The
    // order is paid once, by the other run; this run's payment app takes nothing, and this run
    // says why, never that it paid nor that another try would.
    void twoRunsPayOneOrder_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<bool>("paidBeforeTheTap");
        QTest::newRow("Alipay, paid before the tap") << Channel::Alipay << true;
        QTest::newRow("Alipay, paid while the sheet is up") << Channel::Alipay << false;
        QTest::newRow("WeChat, paid before the tap") << Channel::WeChat << true;
        QTest::newRow("WeChat, paid while the sheet is up") << Channel::WeChat << false;
    }

    void twoRunsPayOneOrder()
    {
        QFETCH(Channel, channel);
        QFETCH(bool, paidBeforeTheTap);
        entry = Entry::OrderRow;
        this->channel = channel;
        QVERIFY(open());
        UserOrderRowFacts facts;
        QVERIFY(unpaidDepositRow(&facts) >= 0);
        const QString orderNo = facts.orderId.isEmpty() ? facts.id : facts.orderId;
        QVERIFY(screen->state().payableOrders().find(orderNo));

        if (paidBeforeTheTap)
            otherRunPays(orderNo);
        QPoint at;
        QVERIFY(tapPay(at));
        if (paidBeforeTheTap) {
            // Refused before any sheet rises, saying why, so that no retry is invited: WeChat's
            // prepay order by the server, Alipay's order string by the payment services.
            QTRY_VERIFY(screen.messages().contains(channel == Channel::WeChat ? u"订单无需支付"_s : u"该订单已支付"_s));
            QCOMPARE(sheets.shown, 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
            otherRunPays(orderNo);
            answerSheet(true, at);
            QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
            // The payment service says why, rather than invite a retry that cannot pay.
            QTRY_VERIFY(screen.messages().contains(u"该订单已支付"_s));
        }
        QVERIFY(!screen.messages().contains(paidMessage()));
        QVERIFY(!onlyRootLeft());
        const std::optional<QJsonObject> trade = PaidTrades::paidTrade(screen->state(), orderNo);
        QVERIFY(trade);
        QCOMPARE(trade->value(u"tradeNo"_s).toString(), otherRunTrade);
        QCOMPARE(PaidTrades::paymentsToReturn(screen->state()), QList<QJsonObject>());
    }

    // Every pay entry, both payment apps: another run pays the order while this run's sheet is
    // up. The payment service refuses this run's payment and the screen says its reason, not
    // its own "try again"; the order is paid once, by the other run, its coins spent once.
    void aRefusalSaysWhyOnEveryEntry_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<bool>("cancelFirst");
        const std::pair<Entry, const char *> entries[] = {
            {Entry::CarDetail, "car detail deposit"}, {Entry::NewCarOrder, "new-car order"},
            {Entry::UsedCarOrder, "used-car order"},  {Entry::CarWash, "car wash"},
            {Entry::BodyRepair, "body repair"},       {Entry::OrderRow, "order row deposit"}};
        for (const auto &[entry, entryName] : entries) {
            QTest::addRow("%s, Alipay", entryName) << entry << Channel::Alipay << false;
            QTest::addRow("%s, WeChat", entryName) << entry << Channel::WeChat << false;
        }
        // The booking kept unpaid after a cancel is paid from the detail's own alert.
        QTest::addRow("car detail deposit after a cancel, Alipay") << Entry::CarDetail << Channel::Alipay << true;
        QTest::addRow("car detail deposit after a cancel, WeChat") << Entry::CarDetail << Channel::WeChat << true;
        QTest::addRow("order row deposit after a cancel, WeChat") << Entry::OrderRow << Channel::WeChat << true;
    }

    void aRefusalSaysWhyOnEveryEntry()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        QFETCH(bool, cancelFirst);
        this->entry = entry;
        this->channel = channel;
        const bool spendsCoins = entry == Entry::CarWash || entry == Entry::BodyRepair;
        const qint64 coinsBefore = coinBalance();
        QVERIFY(open());
        QPoint at;
        QVERIFY(tapPay(at));
        if (cancelFirst) {
            answerSheet(false, at);
            QTRY_VERIFY(!screen.messages().isEmpty());
            QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
            QVERIFY(tapPay(at));
        }
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
        const QString orderNo = lastOrderNo();
        otherRunPays(orderNo);
        answerSheet(true, at);
        QTRY_VERIFY(screen.messages().contains(u"该订单已支付"_s));
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QVERIFY(!screen.messages().contains(paidMessage()));
        QVERIFY(!onlyRootLeft());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QCOMPARE(PaidTrades::paidTrade(screen->state(), orderNo)->value(u"tradeNo"_s).toString(), otherRunTrade);
        checkOneOrderPaidOnce(orderNo, coinsBefore, spendsCoins);
    }

    // The payment services do not answer the payment in time: it is under way, not failed. The
    // screen says it is being confirmed, frees the user (who may leave), and once the services
    // answer shows the outcome on the screen that paid: paid, once, and home.
    void aPaymentAnsweredLateIsNoFailure_data()
    {
        entryRowsOnBothChannels({{Entry::CarDetail, "car detail deposit"},
                                 {Entry::NewCarOrder, "new-car order"},
                                 {Entry::CarWash, "car wash"},
                                 {Entry::BodyRepair, "body repair"},
                                 {Entry::OrderRow, "order row deposit"}});
    }

    void aPaymentAnsweredLateIsNoFailure()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        this->entry = entry;
        this->channel = channel;
        const auto held = holdPaymentPastItsTimeOut();
        const bool spendsCoins = entry == Entry::CarWash || entry == Entry::BodyRepair;
        const qint64 coinsBefore = coinBalance();
        QVERIFY(open());
        QPoint at;
        QVERIFY(tapPay(at));
        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(screen->heldReplyCount(payPath) > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"支付结果确认中"_s), 60000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QVERIFY(!screen.messages().contains(u"支付未成功，请重试！"_s));
        for (const QString &message : screen.messages())
            QVERIFY2(!message.contains(u"失败"_s), qPrintable(message));

        screen->releaseReplies(payPath);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QTRY_COMPARE(paymentNotices(), 1);
        QCOMPARE(sheets.shown, 1);
        checkOneOrderPaidOnce(lastOrderNo(), coinsBefore, spendsCoins);
    }

    // The payment does not reach the payment services (the way to them is down), so the app
    // keeps asking; meanwhile the user leaves the screen that said "being confirmed", comes back
    // and chooses the same again. The server says the order is payable, but this run still owes
    // its answer: no second sheet, no second order. Once the way is back the answer comes, and
    // the screen shown tells it and goes home. One order, paid once, coins spent once.
    void leavingWhileConfirmingAndChoosingTheSameAgain_data()
    {
        entryRowsOnBothChannels({{Entry::CarDetail, "car detail deposit"},
                                 {Entry::NewCarOrder, "new-car order"},
                                 {Entry::UsedCarOrder, "used-car order"},
                                 {Entry::CarWash, "car wash"},
                                 {Entry::BodyRepair, "body repair"},
                                 {Entry::OrderRow, "order row deposit"}});
    }

    void leavingWhileConfirmingAndChoosingTheSameAgain()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        this->entry = entry;
        this->channel = channel;
        NetworkBetween network(screen->port());
        const auto through = payServicesThrough(network);
        const bool spendsCoins = entry == Entry::CarWash || entry == Entry::BodyRepair;
        const qint64 coinsBefore = coinBalance();
        QVERIFY(open());
        QPoint at;
        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
        network.setDown(true);
        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"支付结果确认中"_s), 60000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        const QString orderNo = lastOrderNo();

        screen.nav()->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!paying);
        QVERIFY(open());
        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(CheckoutPayment::confirmingMessage()), 60000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QVERIFY(!sheet());
        QCOMPARE(sheets.shown, 1);
        QCOMPARE(screen->requests(u"orderPayState"_s).size(), 1);

        network.setDown(false);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 20000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 1, 30000);
        QCOMPARE(sheets.shown, 1);
        QCOMPARE(lastOrderNo(), orderNo);
        if (!orderEndpoint().isEmpty() && entry != Entry::CarDetail)
            QCOMPARE(screen->requests(orderEndpoint()).size(), 1);
        checkPaidOnce(orderNo, coinsBefore, spendsCoins);
    }

    // A screen is left while its payment is being confirmed, and another screen's sheet is up
    // when that result comes: it is told apart as the gone screen's order, the screen under the
    // sheet reports nothing and stays, and its own payment then ends its own way.
    void aGoneScreensResultIsNoOtherScreens_data()
    {
        QTest::addColumn<Entry>("gone");
        QTest::addColumn<Entry>("shown");
        QTest::addColumn<Channel>("channel");
        for (const auto &[channel, name] :
             {std::pair{Channel::Alipay, "Alipay"}, std::pair{Channel::WeChat, "WeChat"}}) {
            QTest::addRow("car wash gone, car detail shown, %s", name) << Entry::CarWash << Entry::CarDetail << channel;
            QTest::addRow("order row gone, body repair shown, %s", name)
                << Entry::OrderRow << Entry::BodyRepair << channel;
        }
    }

    void aGoneScreensResultIsNoOtherScreens()
    {
        QFETCH(Entry, gone);
        QFETCH(Entry, shown);
        QFETCH(Channel, channel);
        this->channel = channel;
        const qint64 coinsBefore = coinBalance();
        const auto held = holdPaymentPastItsTimeOut();
        entry = gone;
        QPoint at;
        QVERIFY(payUntilConfirming(at));
        const QString goneOrder = lastOrderNo();
        screen.nav()->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!paying);

        entry = shown;
        QVERIFY(open());
        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
        // The first payment was taken: its answer is what the services hold back.
        QTRY_VERIFY_WITH_TIMEOUT(screen->heldReplyCount(payPath) > 0, 60000);
        const QStringList before = screen.messages();
        screen->releaseReplies(payPath);
        entry = gone;
        QTRY_COMPARE_WITH_TIMEOUT(toldApart(u"支付成功"_s), 1, 60000);
        entry = shown;
        QVERIFY(sheet());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QCOMPARE(messagesSince(before).size(), 1);

        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 2, 30000);
        QCOMPARE(sheets.shown, 2);
        const QString shownOrder = lastOrderNo();
        QVERIFY(shownOrder != goneOrder);
        QVERIFY(screen->state().payableOrders().isPaid(goneOrder));
        const bool spendsCoins = shown == Entry::BodyRepair;
        const qint64 goneCoins = screen->state().payableOrders().find(goneOrder)->goldNum;
        checkPaidOnce(shownOrder, coinsBefore - goneCoins, spendsCoins);
        QCOMPARE(goneCoins > 0, gone == Entry::CarWash);
    }

    // Two rows of one order list paid one after the other, the first's result coming late while
    // the second's sheet is up: it is the first row's (paid, or refused as another run paid that
    // order meanwhile), told apart; the list stays under the sheet, and the second row ends its own way.
    void twoRowsOfOneListEachTheirOwnOutcome_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<bool>("firstRefused");
        for (const auto &[channel, name] :
             {std::pair{Channel::Alipay, "Alipay"}, std::pair{Channel::WeChat, "WeChat"}}) {
            QTest::addRow("first paid, %s", name) << channel << false;
            QTest::addRow("first refused, %s", name) << channel << true;
        }
    }

    void twoRowsOfOneListEachTheirOwnOutcome()
    {
        QFETCH(Channel, channel);
        QFETCH(bool, firstRefused);
        this->channel = channel;
        entry = Entry::OrderRow;
        addUnpaidDeposit();
        const auto held = holdPaymentPastItsTimeOut();
        QVERIFY(open());
        UserOrderRowFacts first;
        QVERIFY(unpaidDepositRow(&first) >= 0);
        QPoint at;
        QVERIFY(tapPay(at));
        // Passed over from here on: the second tap finds the other row.
        rowPaidBefore = orderNoOf(first);
        if (firstRefused) {
            QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
            otherRunPays(rowPaidBefore);
        }
        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"支付结果确认中"_s), 60000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());

        UserOrderRowFacts second;
        QVERIFY(unpaidDepositRow(&second) >= 0);
        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
        // The first payment was taken: its answer is what the services hold back.
        QTRY_VERIFY_WITH_TIMEOUT(screen->heldReplyCount(payPath) > 0, 60000);
        const QStringList before = screen.messages();
        screen->releaseReplies(payPath);
        QTRY_COMPARE_WITH_TIMEOUT(toldApart(firstRefused ? u"未支付：该订单已支付"_s : u"支付成功"_s), 1, 60000);
        QVERIFY(sheet());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QCOMPARE(messagesSince(before).size(), 1);

        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        for (const QString &message : screen.messages())
            QVERIFY2(!message.contains(u"失败"_s) && !message.contains(u"未成功"_s), qPrintable(message));
        QCOMPARE(sheets.shown, 2);
        DemoState &state = screen->state();
        QVERIFY(state.payableOrders().isPaid(rowPaidBefore));
        if (firstRefused)
            QCOMPARE(PaidTrades::paidTrade(state, rowPaidBefore)->value(u"tradeNo"_s).toString(), otherRunTrade);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 2, 30000);
        checkPaidOnce(orderNoOf(second), coinBalance(), false);
    }

    // The payment's answer never reaches this run (held for the whole case, the payment taken;
    // in memory nothing is left of it but the screen's own order, as after a restart's loss).
    // Tapped again, or chosen again on a screen opened anew, the app asks the server where the
    // order stands and shows it paid, with no second sheet; the answer that comes at last tells nothing twice.
    void aResultThatNeverComesIsAskedOfTheServer_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<bool>("comesBack");
        for (const auto &[channel, name] :
             {std::pair{Channel::Alipay, "Alipay"}, std::pair{Channel::WeChat, "WeChat"}}) {
            for (const auto &[entry, entryName] :
                 {std::pair{Entry::CarWash, "car wash"}, std::pair{Entry::OrderRow, "order row deposit"},
                  std::pair{Entry::NewCarOrder, "new-car order"}}) {
                QTest::addRow("%s, tapped again, %s", entryName, name) << entry << channel << false;
                QTest::addRow("%s, come back to, %s", entryName, name) << entry << channel << true;
            }
        }
    }

    void aResultThatNeverComesIsAskedOfTheServer()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        QFETCH(bool, comesBack);
        this->entry = entry;
        this->channel = channel;
        const bool spendsCoins = entry == Entry::CarWash;
        const qint64 coinsBefore = coinBalance();
        const auto held = holdPaymentPastItsTimeOut();
        QPoint at;
        QVERIFY(payUntilConfirming(at));
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        // The payment was taken, its answer held back: only the server can tell of it now.
        QTRY_VERIFY_WITH_TIMEOUT(screen->heldReplyCount(payPath) > 0, 60000);
        const QString orderNo = lastOrderNo();
        if (comesBack) {
            screen.nav()->popToRootViewControllerAnimated(false);
            QTRY_VERIFY(!paying);
            QVERIFY(open());
        } else {
            PaymentConfirmations::shared().clear();
        }
        if (comesBack && entry == Entry::OrderRow) {
            // The list, read afresh, shows the order as it stands: paid, nothing left to tap.
            QCOMPARE(unpaidDepositRow(), -1);
            screen.nav()->popToRootViewControllerAnimated(false);
        } else {
            QVERIFY(tapPay(at));
            QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
            QCOMPARE(screen.messages().count(paidMessage()), 1);
            QCOMPARE(screen->requests(u"orderPayState"_s).size(), 1);
        }
        QCOMPARE(sheets.shown, 1);
        QVERIFY(!sheet());

        const int told = int(screen.messages().size());
        screen->releaseReplies(payPath); // the answer comes at last
        QTRY_COMPARE_WITH_TIMEOUT(PayServiceClient::shared().pendingCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 1, 30000);
        // Told once: by the tap that asked the server, or, where the list only showed the row
        // paid and no message said so, by the answer that comes at last, wherever the user is.
        const bool toldByTheAnswer = comesBack && entry == Entry::OrderRow;
        QCOMPARE(screen.messages().size(), told + (toldByTheAnswer ? 1 : 0));
        QCOMPARE(toldApart(u"支付成功"_s), toldByTheAnswer ? 1 : 0);
        checkOneOrderPaidOnce(orderNo, coinsBefore, spendsCoins);
    }

    // Other choices while an order of the same service is being confirmed: the screen asks first.
    // Waiting makes nothing; the order list shows the orders; going on makes the second order
    // the user chose, paid on its own sheet. The first is told apart when its result comes.
    void otherChoicesAskFirst_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("choice");
        const std::pair<Entry, const char *> entries[]{{Entry::CarWash, "car wash"},
                                                       {Entry::NewCarOrder, "new-car order"}};
        const char *choices[]{"等待结果", "查看订单", "继续下单"};
        int row = 0;
        for (const auto &[entry, name] : entries) {
            for (const char *choice : choices) {
                // Each channel in turn, so both meet every entry and every choice.
                const Channel channel = row++ % 2 == 0 ? Channel::Alipay : Channel::WeChat;
                QTest::addRow("%s, %s, %s", name, choice, channel == Channel::Alipay ? "Alipay" : "WeChat")
                    << entry << channel << QString::fromUtf8(choice);
            }
        }
    }

    void otherChoicesAskFirst()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        QFETCH(QString, choice);
        this->entry = entry;
        this->channel = channel;
        const qint64 coinsBefore = coinBalance();
        const auto held = holdPaymentPastItsTimeOut();
        QPoint at;
        QVERIFY(payUntilConfirming(at));
        const QString first = lastOrderNo();
        screen.nav()->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!paying);

        otherChoices = true;
        QVERIFY(open());
        QVERIFY(tapPay(at));
        AlertController *alert = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((alert = alertOver(paying)), 60000);
        QVERIFY(alert->message().contains(u"正在确认支付结果"_s));
        QCOMPARE(sheets.shown, 1);
        alert->tapButton(choice);
        const bool goesOn = choice == u"继续下单"_s;
        if (goesOn) {
            QTRY_VERIFY_WITH_TIMEOUT(sheet(), 60000);
            screen->releaseReplies(payPath); // the first's answer comes under the second's sheet
            QTRY_COMPARE_WITH_TIMEOUT(toldApart(u"支付成功"_s), 1, 60000);
            QVERIFY(sheet());
            answerSheet(true, at);
            QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
            QCOMPARE(screen.messages().count(paidMessage()), 1);
            QCOMPARE(screen->requests(orderEndpoint()).size(), 2);
            const QString second = lastOrderNo();
            QVERIFY(second != first);
            QVERIFY(screen->state().payableOrders().isPaid(first));
            const qint64 firstCoins = screen->state().payableOrders().find(first)->goldNum;
            QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 2, 30000);
            checkPaidOnce(second, coinsBefore - firstCoins, entry == Entry::CarWash);
            return;
        }
        if (choice == u"查看订单"_s)
            QTRY_VERIFY(qobject_cast<userOperationBaseViewController *>(screen.nav()->topViewController()));
        else
            QTRY_COMPARE(screen.nav()->topViewController(), paying.data());
        QVERIFY(!sheet());
        screen->releaseReplies(payPath);
        QTRY_COMPARE_WITH_TIMEOUT(toldApart(u"支付成功"_s), 1, 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 0);
        QCOMPARE(screen->requests(orderEndpoint()).size(), 1);
        QCOMPARE(sheets.shown, 1);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 1, 30000);
        checkPaidOnce(first, coinsBefore, entry == Entry::CarWash);
    }

    // The data folder full, read-only or damaged while a car wash is paid: nothing of the
    // payment is written there, so it goes through as ever, paid once, its coins spent once.
    void aDataFolderOfNoUseTakesNothingFromAPayment_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<DataFolderFault::Kind>("fault");
        for (const auto &[fault, faultName] : DataFolderFault::kinds()) {
            QTest::addRow("%s, Alipay", faultName) << Channel::Alipay << fault;
            QTest::addRow("%s, WeChat", faultName) << Channel::WeChat << fault;
        }
    }

    void aDataFolderOfNoUseTakesNothingFromAPayment()
    {
        QFETCH(Channel, channel);
        QFETCH(DataFolderFault::Kind, fault);
        entry = Entry::CarWash;
        this->channel = channel;
        const qint64 coinsBefore = coinBalance();
        QVERIFY(open());
        {
            const DataFolderFault faulty(fault);
            if (!faulty.isSet())
                QSKIP("the fault cannot be brought about here (a read-only folder takes root)");
            const QMap<QString, QByteArray> before = DataFolderFault::contents();
            QPoint at;
            QVERIFY(tapPay(at));
            answerSheet(true, at);
            QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
            QCOMPARE(DataFolderFault::contents(), before);
        }
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QTRY_COMPARE(paymentNotices(), 1);
        checkPaidOnce(lastOrderNo(), coinsBefore, true);
    }

    // Behind a slow network the user leaves the car detail while its WeChat prepay order is on
    // its way: no sheet rises over whatever shows next. Opened again, the car's deposit is paid
    // there, once, with the message and the way home.
    void leavingWhileThePrepayIsHeld()
    {
        entry = Entry::CarDetail;
        channel = Channel::WeChat;
        QVERIFY(open());
        screen->holdReplies(prepayPath);
        QPoint at;
        QVERIFY(tapPay(at));
        QTRY_COMPARE_WITH_TIMEOUT(screen->heldReplyCount(prepayPath), 1, 60000);
        screen.nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(!paying);
        screen->releaseReplies(prepayPath);

        QVERIFY(open());
        QCOMPARE(screen->heldReplyCount(prepayPath), 0);
        QVERIFY(!sheet());
        QCOMPARE(sheets.shown, 0);
        QVERIFY(WeChatClient::shared().sentRequests().isEmpty());

        QVERIFY(tapPay(at));
        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).size(), 2);
        QCOMPARE(sheets.shown, 1);
        // The app hears of the payment from the payment app; the server, from its notice.
        QTRY_COMPARE(paymentNotices(), 1);
        checkPaidOnce(lastOrderNo(), coinBalance(), false);
    }

    // An order being confirmed, its payment taken and its answer held: tapped again, the question
    // where it stands meets a failure (a busy server, an unknown route, an answer lost or no
    // connection at all). That says nothing of the money: the order stays being confirmed, no
    // sheet rises, no order is made; tapped once more, the server says it is paid, and it is, once.
    void aFailedQuestionNeverEndsConfirming_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("fault");
        for (const auto &[channel, name] :
             {std::pair{Channel::Alipay, "Alipay"}, std::pair{Channel::WeChat, "WeChat"}}) {
            for (const char *fault :
                 {"busy (503)", "busy", "unknown route", "not an answer", "answer lost", "no connection"})
                QTest::addRow("%s, %s", fault, name) << channel << QString::fromLatin1(fault);
        }
    }

    void aFailedQuestionNeverEndsConfirming()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, fault);
        this->channel = channel;
        entry = Entry::CarWash;
        const qint64 coinsBefore = coinBalance();
        const auto held = holdPaymentPastItsTimeOut();
        QPoint at;
        QVERIFY(payUntilConfirming(at));
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        const QString orderNo = lastOrderNo();

        NetworkBetween network(screen->port());
        const QByteArray server = qgetenv("VELMORA_SERVER");
        const auto restore = qScopeGuard([&] {
            qputenv("VELMORA_SERVER", server);
            Endpoints::registerOrderPayState(screen.server());
        });
        if (fault == u"busy (503)") {
            screen->addEndpoint(u"orderPayState"_s, [](const StandinRequest &) {
                return StandinReply::raw(R"({"status":"1","info":"服务器繁忙，请稍后再试"})", "application/json", 503);
            });
        } else if (fault == u"busy") {
            screen->addEndpoint(u"orderPayState"_s, [](const StandinRequest &) {
                return StandinReply::failure(u"服务器繁忙，请稍后再试"_s);
            });
        } else if (fault == u"unknown route") {
            screen->addEndpoint(u"orderPayState"_s,
                                [](const StandinRequest &) { return StandinReply::failure(u"未知接口"_s); });
        } else if (fault == u"not an answer") {
            screen->addEndpoint(u"orderPayState"_s, [](const StandinRequest &) {
                return StandinReply::raw("<html>502 Bad Gateway</html>", "text/html", 200);
            });
        } else {
            network.setAnswers(NetworkBetween::Answers::Lost);
            network.setDown(fault == u"no connection");
            qputenv("VELMORA_SERVER", network.baseUrl().toUtf8());
        }
        const int confirmingTold = int(screen.messages().count(CheckoutPayment::confirmingMessage()));
        QVERIFY(tapPay(at));
        QTRY_COMPARE_WITH_TIMEOUT(screen.messages().count(CheckoutPayment::confirmingMessage()), confirmingTold + 1,
                                  10000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QVERIFY(PaymentConfirmations::shared().contains(orderNo));
        QVERIFY(!PaymentSheet::presented());
        for (const QString &message : screen.messages())
            QVERIFY2(!message.contains(u"失败"_s) && !message.contains(u"未支付"_s), qPrintable(message));

        qputenv("VELMORA_SERVER", server);
        Endpoints::registerOrderPayState(screen.server());
        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QVERIFY(!PaymentConfirmations::shared().contains(orderNo));
        QCOMPARE(sheets.shown, 1);
        QCOMPARE(sheets.loading, 1);

        screen->releaseReplies(payPath); // the answer comes at last, and tells nothing twice
        QTRY_COMPARE_WITH_TIMEOUT(PayServiceClient::shared().pendingCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 1, 30000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QCOMPARE(toldApart(u"支付成功"_s), 0);
        checkOneOrderPaidOnce(orderNo, coinsBefore, true);
    }

    // The screen is left (sliding away, still there for a moment) while an ask before any payment
    // app takes over is held: the order being made, or the business's WeChat prepay order. Let
    // out, its answer raises no sheet over whatever shows next and hands nothing to a payment app.
    void aScreenLeftBeforeTheHandOverRaisesNoSheet_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<QString>("held");
        QTest::newRow("order made, Alipay") << Channel::Alipay << u"createWashCarOrder"_s;
        QTest::newRow("order made, WeChat") << Channel::WeChat << u"createWashCarOrder"_s;
        QTest::newRow("prepay order, WeChat") << Channel::WeChat << prepayPath;
    }

    void aScreenLeftBeforeTheHandOverRaisesNoSheet()
    {
        QFETCH(Channel, channel);
        QFETCH(QString, held);
        this->channel = channel;
        entry = Entry::CarWash;
        QVERIFY(open());
        const qint64 coinsBefore = coinBalance();
        screen->holdReplies(held);
        const auto release = qScopeGuard([&] { screen->releaseReplies(held); });
        QPoint at;
        QVERIFY(tapPay(at));
        QTRY_COMPARE_WITH_TIMEOUT(screen->heldReplyCount(held), 1, 60000);
        {
            const TestSupport::AnimationsOn animations;
            screen.nav()->popViewControllerAnimated(true);
            screen->releaseReplies(held);
            QVERIFY(TestSupport::waitUntilStill());
        }
        QTRY_VERIFY(!paying);
        QCOMPARE(screen.nav()->topViewController(), screen.root());
        QCOMPARE(sheets.loading, 0);
        QCOMPARE(sheets.shown, 0);
        QVERIFY(!PaymentSheet::presented());
        QCOMPARE(handedToPaymentApps(), 0);
        QCOMPARE(screen->requests(orderEndpoint()).size(), 1);
        QCOMPARE(screen->requests(prepayPath).size(), held == prepayPath ? 1 : 0);
        // Nothing paid: the payment services took nothing, and the coins are the user's still.
        QVERIFY(MoneyChecks::payIds(screen.server()).isEmpty());
        QCOMPARE(paymentNotices(), 0);
        QCOMPARE(PaidTrades::paymentsToReturn(screen->state()), QList<QJsonObject>());
        QCOMPARE(coinBalance() + heldByUnpaidWash(), coinsBefore);
    }

    // Handed the payment, the payment app covers the window at once, loading while its server
    // judges the payment (held here): the screen beneath takes no tap, neither on the back button
    // nor on its own pay control, nor a key. Its server's answer fills the sheet, and it pays, once.
    void thePaymentAppTakesOverTheWindowAtOnce_data() { bothChannels(); }

    void thePaymentAppTakesOverTheWindowAtOnce()
    {
        QFETCH(Channel, channel);
        this->channel = channel;
        entry = Entry::CarWash;
        const qint64 coinsBefore = coinBalance();
        const QString judged = channel == Channel::Alipay ? u"/payservice/checkOrder"_s : u"/payservice/prepayOrder"_s;
        QVERIFY(open());
        screen->holdReplies(judged);
        const auto release = qScopeGuard([&] { screen->releaseReplies(judged); });
        QPoint at;
        QVERIFY(tapPay(at));
        QTRY_COMPARE_WITH_TIMEOUT(screen->heldReplyCount(judged), 1, 60000);
        PaymentSheet *up = PaymentSheet::presented();
        QVERIFY(up);
        QVERIFY(up->isLoading());
        QVERIFY(!sheet());
        QVERIFY(up->findChild<QLabel *>(u"paymentSheetLoading"_s)->isVisible());
        QVERIFY(!up->payButton()->isVisible());
        QCOMPARE(up->geometry(), window()->rect());

        QToolButton *back = screen.nav()->navigationBar()->backButton();
        QVERIFY(back->isVisible());
        tapAt(window(), centreIn(window(), back));
        tapAt(window(), at);
        QTest::keyClick(window()->windowHandle(), Qt::Key_Escape);
        QTest::keyClick(window()->windowHandle(), Qt::Key_Back);
        QTest::keyClick(window()->windowHandle(), Qt::Key_Return);
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        QCOMPARE(PaymentSheet::presented(), up);
        QCOMPARE(handedToPaymentApps(), 1);
        QCOMPARE(screen->requests(orderEndpoint()).size(), 1);

        screen->releaseReplies(judged);
        answerSheet(true, at);
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QCOMPARE(sheets.loading, 1);
        QCOMPARE(sheets.shown, 1);
        QCOMPARE(sheets.mostAtOnce, 1);
        QTRY_COMPARE(paymentNotices(), 1);
        checkOneOrderPaidOnce(lastOrderNo(), coinsBefore, true);
    }

    // The body-repair form opened again while its order is being confirmed, with the same
    // choices: the coins row offers the balance and the coins that order holds, as the wash form
    // does, and the tap pays that order, once, with the same coins.
    void theCoinRowOffersWhatTheOrderBeingConfirmedHolds_data() { bothChannels(); }

    void theCoinRowOffersWhatTheOrderBeingConfirmedHolds()
    {
        QFETCH(Channel, channel);
        this->channel = channel;
        entry = Entry::BodyRepair;
        const qint64 coinsBefore = coinBalance();
        const auto held = holdPaymentPastItsTimeOut();
        QPoint at;
        QVERIFY(payUntilConfirming(at));
        const QString orderNo = lastOrderNo();
        const qint64 orderCoins = screen->state().payableOrders().find(orderNo)->goldNum;
        QVERIFY(orderCoins > 0);
        screen.nav()->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!paying);

        QVERIFY(open());
        auto *spray = static_cast<sprayCarViewController *>(paying.data());
        paymentChannelCell *coins = nullptr;
        for (paymentChannelCell *cell : spray->paymentArray()) {
            if (cell->style() == PaymentChannelStyleGold)
                coins = cell;
        }
        QVERIFY(coins);
        QCOMPARE(coinBalance(), coinsBefore - orderCoins);
        QTRY_COMPARE(coins->userRestGoldNumber(), coinsBefore);

        QVERIFY(tapPay(at));
        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 60000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        screen->releaseReplies(payPath);
        QTRY_COMPARE_WITH_TIMEOUT(PayServiceClient::shared().pendingCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(paymentNotices(), 1, 30000);
        QCOMPARE(sheets.shown, 1);
        checkOneOrderPaidOnce(orderNo, coinsBefore, true);
    }
};

VELMORA_TEST_MAIN(PayOnceTest)
#include "tst_pay_once.moc"
