/*
 * Checks, with no screen shown, the five order-list configurations that the profile menu hands to
 * the generic list, the history and quote lists derived from them, and the action that a tap on a
 * row leads to. The data-driven tests add QTest columns in each `_data` slot, and the test slot of
 * the same name reads them back with QFETCH or QTEST. rowActionsByListAndState builds one
 * UserOrderRowFacts per data row, passes it to UserOrderRowAction::forRow together with the list's
 * RowAction, and compares the kind, the ids and the amount that come back.
 */
#include "tests/support/TestSupport.h"
#include "usercentre/ProfileMenuEntry.h"
#include "usercentre/UserOrderListConfiguration.h"
#include "usercentre/UserOrderRowAction.h"

#include <QTest>

using namespace Qt::StringLiterals;

using ListAction = UserOrderListConfiguration::RowAction;
using Kind = UserOrderRowAction::Kind;
using RowKind = UserOrderRowFacts::Kind;

// QTest columns and QFETCH keep their values in QVariant, so each enum used as a column type has
// to be declared as a metatype first.
Q_DECLARE_METATYPE(ListAction)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(RowKind)

// The user's order lists as the profile's menu hands them to the generic list, and what
// a tap on one of their rows leads to.
class UserOrderListsTest : public QObject
{
    Q_OBJECT

private slots:
    // `row` indexes ProfileMenuEntry::orderLists(), and the other columns give the expected fields
    // of that entry. Favourites is the only entry that expects a non-zero fixedRowHeight (90).
    void menuListsAreConfiguredAsTheMenuNamesThem_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("endpoints");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("reformers");
        QTest::addColumn<double>("fixedHeight");
        QTest::addColumn<ListAction>("action");
        // Only this entry has history endpoints, one for each of its two tabs;
        // historyListUsesTheHistoryEndpointsWithoutActionOrHistory builds on them.
        QTest::newRow("service orders") << 0 << u"我的消费订单"_s << QStringList{u"洗车订单"_s, u"钣喷订单"_s}
                                        << QStringList{u"washOrderList"_s, u"sprayOrderList"_s}
                                        << QStringList{u"historyWashOrderList"_s, u"historySprayOrderList"_s}
                                        << QStringList{u"VMWashOrderCellReformer"_s, u"VMSparyOrderCellReformer"_s}
                                        << 0.0 << ListAction::None;
        QTest::newRow("appointments") << 1 << u"我的预约/买车订单"_s << QStringList{}
                                      << QStringList{u"appointmentOrderList"_s} << QStringList{}
                                      << QStringList{u"VMOrderToBuyCellReformer"_s} << 0.0 << ListAction::Appointment;
        QTest::newRow("uploaded cars") << 2 << u"我上传的车辆"_s << QStringList{} << QStringList{u"myUploadCarList"_s}
                                       << QStringList{} << QStringList{u"VMUploadCarCellReformer"_s} << 0.0
                                       << ListAction::PublishedCar;
        // Three tabs, so three endpoints and three reformers; the first two tabs share
        // VMManagerOrderCellReformer, and the third uses the uploaded-car reformer.
        QTest::newRow("brokerage") << 3 << u"我的经纪订单"_s
                                   << QStringList{u"新车订单"_s, u"二手车订单"_s, u"二手车信息"_s}
                                   << QStringList{u"newCarBuyOrderList"_s, u"oldCarBuyOrderList"_s,
                                                  u"myReleaseCarList"_s}
                                   << QStringList{}
                                   << QStringList{u"VMManagerOrderCellReformer"_s, u"VMManagerOrderCellReformer"_s,
                                                  u"VMUploadCarCellReformer"_s}
                                   << 0.0 << ListAction::Brokerage;
        QTest::newRow("favourites") << 4 << u"我收藏的车辆"_s << QStringList{} << QStringList{u"collectCarList"_s}
                                    << QStringList{} << QStringList{u"VMCarListReformer"_s} << 90.0
                                    << ListAction::Favourite;
    }

    // The list size is compared first, so a short list fails here rather than at lists.at(row)
    // going out of range.
    void menuListsAreConfiguredAsTheMenuNamesThem()
    {
        QFETCH(int, row);
        const QList<UserOrderListConfiguration> lists = ProfileMenuEntry::orderLists();
        QCOMPARE(lists.size(), 5);
        const UserOrderListConfiguration &list = lists.at(row);
        QTEST(list.title, "title");
        QTEST(list.tabTitles, "tabs");
        QTEST(list.endpoints, "endpoints");
        QTEST(list.historyEndpoints, "history");
        QTEST(list.reformerClassNames, "reformers");
        QTEST(list.fixedRowHeight, "fixedHeight");
        QTEST(list.rowAction, "action");
        QVERIFY(list.extraParameters.isEmpty());
        // One endpoint and one reformer per tab, or one of each without tabs.
        QCOMPARE(list.endpoints.size(), qMax<qsizetype>(1, list.tabTitles.size()));
        // Worked sizes: brokerage has 3 tabs, so it expects 3 endpoints and 3 reformers;
        // appointments has none, so qMax(1, 0) gives 1 of each.
        QCOMPARE(list.reformerClassNames.size(), list.endpoints.size());
    }

    void historyListUsesTheHistoryEndpointsWithoutActionOrHistory()
    {
        // history() is derived from the service-order entry (index 0). The tabs and reformers are
        // kept, the history endpoints become the endpoints, the title is replaced, and both
        // historyEndpoints and rowAction are cleared, so a history list offers neither a further
        // history nor a row action.
        const UserOrderListConfiguration history = ProfileMenuEntry::orderLists().at(0).history();
        QCOMPARE(history.title, u"历史订单"_s);
        QCOMPARE(history.tabTitles, (QStringList{u"洗车订单"_s, u"钣喷订单"_s}));
        QCOMPARE(history.endpoints, (QStringList{u"historyWashOrderList"_s, u"historySprayOrderList"_s}));
        QCOMPARE(history.reformerClassNames,
                 (QStringList{u"VMWashOrderCellReformer"_s, u"VMSparyOrderCellReformer"_s}));
        QVERIFY(history.historyEndpoints.isEmpty());
        QCOMPARE(history.rowAction, ListAction::None);
    }

    void quoteListOfAnOrder()
    {
        // The order id passed in comes back only in extraParameters, under the key "id", beside a
        // fixed endpoint and reformer.
        const UserOrderListConfiguration quotes = UserOrderListConfiguration::quoteList(u"NB42"_s);
        QCOMPARE(quotes.title, u"报价列表"_s);
        QVERIFY(quotes.tabTitles.isEmpty());
        QCOMPARE(quotes.endpoints, QStringList{u"newCarOrderQuoteList"_s});
        QCOMPARE(quotes.reformerClassNames, QStringList{u"VMQuotePriceCellReformer"_s});
        QCOMPARE(quotes.extraParameters, (QJsonObject{{u"id"_s, u"NB42"_s}}));
        QCOMPARE(quotes.rowAction, ListAction::QuoteChoice);
        // The choice sends the user and the quote, nothing else.
        QCOMPARE(UserOrderRowAction::quoteChoiceParameters(u"13800138000"_s, u"Q7"_s),
                 (QJsonObject{{u"mobileNo"_s, u"13800138000"_s}, {u"id"_s, u"Q7"_s}}));
    }

    // Each row gives the list the tap comes from, the row's kind, its car id (empty or "C9") and
    // its state, and then the expected action kind, order id and amount. The ids and the level are
    // fixed when rowActionsByListAndState builds the facts.
    void rowActionsByListAndState_data()
    {
        QTest::addColumn<ListAction>("list");
        QTest::addColumn<RowKind>("rowKind");
        QTest::addColumn<QString>("carId");
        QTest::addColumn<int>("state");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("orderId"); // what the action names the order by
        QTest::addColumn<QString>("amount");
        const auto appointment = ListAction::Appointment;
        const auto brokerage = ListAction::Brokerage;
        const QString car = u"C9"_s;
        // Appointment rows name their order by `orderId`, brokerage orders by `Id`.
        QTest::newRow("booking without car, looking")
            << appointment << RowKind::OrderToBuy << QString() << 10 << Kind::None << QString() << QString();
        // Without a car, a booking row goes by its state: 20 expects the quote list, 25 a deposit,
        // and 10 and 30 no action.
        QTest::newRow("booking without car, quotes")
            << appointment << RowKind::OrderToBuy << QString() << 20 << Kind::QuoteList << u"ID1"_s << QString();
        // The amount "2000" comes from the level 2 that the test slot puts in every row, at 1000
        // per level.
        QTest::newRow("booking without car, unpaid")
            << appointment << RowKind::OrderToBuy << QString() << 25 << Kind::Deposit << u"ORD1"_s << u"2000"_s;
        QTest::newRow("booking without car, paid")
            << appointment << RowKind::OrderToBuy << QString() << 30 << Kind::None << QString() << QString();
        // With a car, a booking row expects the car detail at every state tried here (20, 25,
        // 100).
        QTest::newRow("booking with car, quotes")
            << appointment << RowKind::OrderToBuy << car << 20 << Kind::CarDetail << u"ORD1"_s << QString();
        QTest::newRow("booking with car, unpaid")
            << appointment << RowKind::OrderToBuy << car << 25 << Kind::CarDetail << u"ORD1"_s << QString();
        QTest::newRow("booking with car, done")
            << appointment << RowKind::OrderToBuy << car << 100 << Kind::CarDetail << u"ORD1"_s << QString();
        QTest::newRow("brokerage without car, quotes")
            << brokerage << RowKind::ManagerOrder << QString() << 20 << Kind::QuoteList << u"ID1"_s << QString();
        QTest::newRow("brokerage without car, unpaid")
            << brokerage << RowKind::ManagerOrder << QString() << 25 << Kind::Deposit << u"ID1"_s << u"2000"_s;
        QTest::newRow("brokerage with car")
            << brokerage << RowKind::ManagerOrder << car << 25 << Kind::CarDetail << u"ID1"_s << QString();
        // The publications tab is never a quote list or a payment, whatever its row holds.
        QTest::newRow("brokerage publication")
            << brokerage << RowKind::UploadCar << car << 25 << Kind::PublishedCar << QString() << QString();
        QTest::newRow("brokerage publication without car")
            << brokerage << RowKind::UploadCar << QString() << 20 << Kind::None << QString() << QString();
        // An uploaded car, or a favourite, leads somewhere only when the row has a car id; with an
        // empty id the expected kind is None.
        QTest::newRow("uploaded car") << ListAction::PublishedCar << RowKind::UploadCar << car << 0
                                      << Kind::PublishedCar << QString() << QString();
        QTest::newRow("uploaded car without id")
            << ListAction::PublishedCar << RowKind::UploadCar << QString() << 0 << Kind::None << QString() << QString();
        QTest::newRow("favourite") << ListAction::Favourite << RowKind::CarList << car << 0 << Kind::CarDetail
                                   << QString() << QString();
        QTest::newRow("favourite without id")
            << ListAction::Favourite << RowKind::CarList << QString() << 0 << Kind::None << QString() << QString();
        // A service-order list (RowAction None) expects no action, even for a row with a car at
        // state 25.
        QTest::newRow("service order") << ListAction::None << RowKind::Other << car << 25 << Kind::None << QString()
                                       << QString();
    }

    void rowActionsByListAndState()
    {
        QFETCH(ListAction, list);
        QFETCH(RowKind, rowKind);
        QFETCH(QString, carId);
        QFETCH(int, state);
        // The positional fields are the kind, the car id, "ID1", "ORD1", "CO1", the state and the
        // level 2. The expected order ids show which of the first two ids each action reads, and
        // "CO1" is checked for published cars below.
        UserOrderRowFacts row{rowKind, carId, u"ID1"_s, u"ORD1"_s, u"CO1"_s, state, 2};
        const UserOrderRowAction action = UserOrderRowAction::forRow(list, row);
        QTEST(action.kind, "kind");
        QTEST(action.orderId, "orderId");
        QTEST(action.amount, "amount");
        // For a car detail the car id passes through unchanged. The state is expected as given,
        // except that a favourite's is expected as 0.
        if (action.kind == Kind::CarDetail) {
            QCOMPARE(action.carId, carId);
            QCOMPARE(action.orderState, list == ListAction::Favourite ? 0 : state);
        }
        // A published-car action carries both the car id and the row's "CO1" field.
        if (action.kind == Kind::PublishedCar)
            QCOMPARE((QStringList{action.carId, action.carOrderId}), (QStringList{carId, u"CO1"_s}));
    }

    void depositIsTheLevelInThousandsOfYuan()
    {
        // State 25 with no car takes the deposit path, as in the table above. Worked: level 1
        // gives "1000", 3 gives "3000" and 12 gives "12000", so the amount is the level times
        // 1000, written as text.
        for (const auto &[level, amount] :
             {std::pair{1, u"1000"_s}, std::pair{3, u"3000"_s}, std::pair{12, u"12000"_s}}) {
            const UserOrderRowFacts row{RowKind::OrderToBuy, {}, u"ID"_s, u"ORD"_s, {}, 25, level};
            QCOMPARE(UserOrderRowAction::forRow(ListAction::Appointment, row).amount, amount);
        }
    }

    void quoteRowsChooseTheirQuote()
    {
        // Only the third field is set; forRow must hand it on as quoteId.
        const UserOrderRowFacts quote{RowKind::QuotePrice, {}, u"Q7"_s, {}, {}, 0, 0};
        const UserOrderRowAction action = UserOrderRowAction::forRow(ListAction::QuoteChoice, quote);
        QCOMPARE(action.kind, Kind::QuoteChoice);
        QCOMPARE(action.quoteId, u"Q7"_s);
    }
};

// Because the class declares Q_OBJECT inside a .cpp file, the moc output has to be included after
// it.
VELMORA_LOGIC_TEST_MAIN(UserOrderListsTest)
#include "tst_user_order_lists.moc"
