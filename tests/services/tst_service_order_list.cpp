/*
 * Drives the generic list screen end to end against the StandinServer. The server answers the wash
 * list with one completed order. The test lets the list load and show that row as a wash cell,
 * then taps "赞" and checks the appraisal request the list sends and the message it shows. The
 * ScreenFixture is opened before each test and closed after it, and registerServices runs once, so
 * the reformer names passed to the list resolve.
 */
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "services/ServicesRegistration.h"
#include "services/VMWashOrderCell.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The user's car-wash orders in the generic list, as "我的消费订单" shows them: a completed
// order's "赞" becomes the list's appraisal request.
class ServiceOrderListTest : public QObject
{
    Q_OBJECT

private:
    // Owns the window, navigation stack and server for one test; `screen->` reaches the server and
    // `screen.` reaches the fixture itself.
    ScreenFixture screen;

private slots:
    void initTestCase() { registerServices(); }
    void init() { screen.open(); }
    void cleanup() { screen.close(); }

    void appraisalFromARow()
    {
        Config::saveUserNo(u"13800138000"_s);
        // A state 3 (completed) record, which gives an appraisal ending. Its single item has no
        // count.
        const QJsonObject completed{
            {u"id"_s, u"W1"_s},
            {u"washOrderType"_s, 3},
            {u"washOrderContentList"_s, QJsonArray{QJsonObject{{u"washOrderContentName"_s, u"精洗"_s}}}}};
        screen->setReply(u"washOrderList"_s, StandinReply::success(QJsonArray{completed}));
        screen->setReply(u"appraiseOrder"_s, StandinReply::success());
        // The tab titles, list addresses and reformer names are paired by position, so the first
        // tab loads washOrderList through VMWashOrderCellReformer.
        auto *list = new userOperationBaseViewController(
            u"我的消费订单"_s, {u"洗车订单"_s, u"钣喷订单"_s},
            {ServerAddress::client(u"washOrderList"_s), ServerAddress::client(u"sprayOrderList"_s)}, {},
            {u"VMWashOrderCellReformer"_s, u"VMSparyOrderCellReformer"_s});
        // Makes the table use each row's own height, so the 276 checked below comes from the row:
        // 238 for the appraisal ending plus one 38-high wash item.
        list->setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
        screen.nav()->pushViewController(list, false);
        // The list loads asynchronously, so the check polls until the one row arrives.
        QTRY_COMPARE(list->cellsArray().size(), 1);
        QCOMPARE(list->cellsArray().constFirst()->cellHeight(), 276.0);
        QWidget *shown = nullptr;
        // The cell is created only once the table lays the row out, hence the retry while waiting
        // for it.
        QTRY_VERIFY((shown = list->tableView()->cellForRowAtIndexPath({0, 0})));
        auto *cell = qobject_cast<VMWashOrderCell *>(shown);
        QVERIFY(cell);
        QTest::mouseClick(cell->goodButton(), Qt::LeftButton);
        // The success message shows only after the list has sent the request and the reply has
        // come back.
        QTRY_COMPARE(screen.messages(), QStringList{u"评价成功!"_s});
        const QList<StandinRequest> sent = screen->requests(u"appraiseOrder"_s);
        QCOMPARE(sent.size(), 1);
        // The body repeats the cell's user info: the record's id, 0 for a wash order, 1 for "赞",
        // and the saved user number.
        QCOMPARE(sent.constFirst().json,
                 (QJsonObject{
                     {u"id"_s, u"W1"_s}, {u"orderType"_s, 0}, {u"goodState"_s, 1}, {u"mobileNo"_s, u"13800138000"_s}}));
    }
};

VELMORA_TEST_MAIN(ServiceOrderListTest)
#include "tst_service_order_list.moc"
