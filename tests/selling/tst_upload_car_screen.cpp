#include "core/app/OrderListEntries.h"
#include "core/lists/PagedListView.h"
#include "core/lists/QuoteRow.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "market/MarketRegistration.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"
#include "selling/SellCarFormRows.h"
#include "selling/SellingRegistration.h"
#include "selling/VMUploadCarController.h"
#include "selling/VMUploadCarRow.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/CICarImagesCell.h"
#include "ui/VMTouchTableView.h"
#include "ui/carConfigretionSpotCell.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// StandinReply has to be a registered metatype so that QTest::addColumn and QFETCH can carry it in
// the data-driven cases.
Q_DECLARE_METATYPE(StandinReply)

namespace {

// The demo user of the stand-in and one of his cars on sale.
const QString demoUser = u"13800138000"_s;
const QString carOnSale = u"5004"_s;
const QString loginCode = u"246810"_s;

QJsonObject car()
{
    return QJsonObject{
        {u"carPicList"_s,
         QJsonArray{QJsonObject{{u"carImage"_s, u"http://img.test/1.jpg"_s},
                                {u"carbreviaryImage"_s, u"http://img.test/1s.jpg"_s}},
                    QJsonObject{{u"carImage"_s, u"HTTP://img.test/2.jpg"_s},
                                {u"carbreviaryImage"_s, u"http://img.test/2s.jpg"_s}},
                    QJsonObject{{u"carImage"_s, u"https://img.test/3.jpg"_s},
                                {u"carbreviaryImage"_s, u"https://img.test/3s.jpg"_s}}}},
        {u"vinNum"_s, u"LSVAB4180E2123456"_s},
        {u"carDetails"_s,
         QJsonObject{{u"modelName"_s, u"320Li 时尚型"_s},
                     {u"licenceTime"_s, u"2015-06-01"_s},
                     {u"drivingRange"_s, u"6"_s},
                     {u"transferTime"_s, 1},
                     {u"price"_s, u"18.5"_s}}},
        {u"cityName"_s, u"北京"_s},
        {u"carColorName"_s, u"白色"_s},
        {u"configureIds"_s, u"101000000"_s},
        {u"name"_s, u"王先生"_s},
        {u"phone"_s, u"13912345678"_s},
        {u"sex"_s, 1},
        {u"carContect"_s, u"一手车"_s},
    };
}

} // namespace

// The view of a published car as the user meets it from his list: pushed on a real stack,
// talking to the in-process stand-in.
class UploadCarScreenTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    // This is a QPointer, so it reads null rather than dangling if the controller is destroyed
    // after a pop. takeDown's comparison with screen.top() relies on that.
    QPointer<VMUploadCarController> view;

    // Logged in as the demo user, with the code the stand-in knows for him.
    void logIn()
    {
        screen->state().records().add(u"login"_s, {{u"id"_s, demoUser}, {u"pw"_s, loginCode}});
        Config::saveUserNo(demoUser);
        Config::saveUserPinCode(loginCode);
        Config::saveUserLoinState(true);
    }

    // The view is given carOrderId "R77". quoteChoice checks that this value never reaches
    // choiceQuote. Waiting for exactly one myCarInfo request makes every case start after the load
    // has gone out.
    void open(const QString &carId = carOnSale)
    {
        auto *made = static_cast<VMUploadCarController *>(
            OrderListEntries::publishedCar().make({.carId = carId, .carOrderId = u"R77"_s}));
        QVERIFY(made);
        view = made;
        screen.nav()->pushViewController(made, false);
        QTRY_COMPARE(screen->requests(u"myCarInfo"_s).size(), 1);
    }

    // This dereferences view, so it is valid only after open.
    SellCarFormRows *rows() const { return view->rows(); }

    // The helper sends its own request outside any view and waits up to 10 s. A transport error
    // becomes an empty object, just as a timeout does.
    QJsonObject post(const QString &endpoint, const QJsonObject &params)
    {
        RJBaseHttpRequestHelper helper(nullptr);
        std::optional<QJsonObject> reply;
        helper.post(
            ServerAddress::client(endpoint), params, [&reply](const QJsonObject &r) { reply = r; },
            [&reply](const HttpError &) { reply = QJsonObject(); });
        // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function when it fails. Wrapping it
        // in a void lambda lets this QJsonObject-returning helper go on and return the empty
        // object.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000); }();
        return reply.value_or(QJsonObject());
    }

private slots:
    // The market and selling registrations happen once per run, before any case needs them.
    void initTestCase()
    {
        registerMarket();
        registerSelling();
    }
    void init() { screen.open(); }
    void cleanup() { screen.close(); }

    void showsTheCarReadOnly()
    {
        screen->setReply(u"myCarInfo"_s, StandinReply::success(car()));
        open(u"C42"_s);
        // The load request carries only the car id the view was given.
        QCOMPARE(screen->requests(u"myCarInfo"_s).constFirst().json, (QJsonObject{{u"id"_s, u"C42"_s}}));
        QTRY_COMPARE(rows()->vinCodeField()->text(), u"LSVAB4180E2123456"_s);
        QCOMPARE(rows()->brandLable()->text(), u"320Li 时尚型"_s);
        QCOMPARE(rows()->cardDateLabel()->text(), u"2015-06-01"_s);
        QCOMPARE(rows()->cityLocationLabel()->text(), u"北京"_s);
        QCOMPARE(rows()->carMileageField()->text(), u"6"_s);
        QCOMPARE(rows()->ownedTimesField()->text(), u"1"_s);
        QCOMPARE(rows()->carColorLabel()->text(), u"白色"_s);
        QCOMPARE(rows()->expectPriceField()->text(), u"18.5"_s);
        QCOMPARE(rows()->ownerNameField()->text(), u"王先生"_s);
        QCOMPARE(rows()->ownerContactNumberField()->text(), u"13912345678"_s);
        QCOMPARE(rows()->ownerSexSeg()->selectedSegmentIndex(), 1);
        QCOMPARE(rows()->carDescriptionTextView()->toPlainText(), u"一手车"_s);
        QCOMPARE(rows()->spotCell()->configureIds(), u"101000000"_s);
        // The photos with a web address, https:// included, in reply order.
        const QStringList shown = {u"http://img.test/1.jpg"_s, u"https://img.test/3.jpg"_s};
        // Both the view's URL list and the photo cell's images hold the same filtered addresses.
        QCOMPARE(view->carPicUrlArray(), shown);
        QCOMPARE(view->photoCell()->hdImages(), shown);
        // The photo cell is the row at section 0, row 0.
        QCOMPARE(view->tableView()->cellForRowAtIndexPath({0, 0}), view->photoCell());

        // Nothing can be changed.
        for (TextField *field : {rows()->vinCodeField(), rows()->carMileageField(), rows()->expectPriceField(),
                                 rows()->ownerNameField(), rows()->ownerContactNumberField()})
            QVERIFY(!field->isEnabled());
        QVERIFY(!rows()->ownerSexSeg()->isEnabled());
        QVERIFY(rows()->carDescriptionTextView()->isReadOnly());
        // Selecting a form row pushes nothing and posts no message, because the form is read-only.
        view->tableView()->selectRowAtIndexPath({1, 1});
        QCOMPARE(screen.top(), view.data());
        QVERIFY(screen.messages().isEmpty());
    }

    void refusedOrFailedCarLeavesTheFormEmpty_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QStringList>("messages");
        // A refusal shows no message, while a transport failure shows the fixed retry text.
        QTest::newRow("refused") << StandinReply::failure(u"车辆不存在"_s) << QStringList();
        QTest::newRow("transport failure")
            << StandinReply::raw("oops", "text/plain", 500) << QStringList{u"未请求到数据，请稍候再试"_s};
    }
    void refusedOrFailedCarLeavesTheFormEmpty()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QStringList, messages);
        logIn();
        screen->setReply(u"myCarInfo"_s, reply);
        // downCar is answered with a refusal, so taking the car down fails. takeDown's failure
        // rows show that the view then stays on the stack for the quote tap.
        screen->setReply(u"downCar"_s, StandinReply::failure(u"x"_s));
        open(u"C42"_s);
        // The take-down button is shown and enabled even though the car never loaded.
        QTRY_VERIFY(!view->downButton()->isHidden() && view->downButton()->isEnabled());
        QTRY_COMPARE(screen.messages(), messages);
        QCOMPARE(rows()->vinCodeField()->text(), QString());
        QVERIFY(view->carPicUrlArray().isEmpty());
        // Both buttons still act on the car.
        QTest::mouseClick(view->downButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->requests(u"downCar"_s).size(), 1);
        // Both actions use the id the view was opened with, not anything from the failed reply.
        QCOMPARE(screen->requests(u"downCar"_s).constFirst().json.value(u"carId"_s).toString(), u"C42"_s);
        QTest::mouseClick(view->quoteButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen->requests(u"quoteList"_s).isEmpty());
        QCOMPARE(screen->requests(u"quoteList"_s).constFirst().json.value(u"id"_s).toString(), u"C42"_s);
    }

    void takeDown_data()
    {
        QTest::addColumn<bool>("rightCode");
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("popped");
        QTest::newRow("success") << true << StandinReply() << u"下架车辆成功！"_s << true;
        QTest::newRow("wrong code") << false << StandinReply() << u"下架车辆失败，请稍后再试"_s << false;
        QTest::newRow("transport failure")
            << true << StandinReply::raw("oops", "text/plain", 500) << u"下架车辆失败，请稍后再试"_s << false;
    }
    void takeDown()
    {
        QFETCH(bool, rightCode);
        QFETCH(StandinReply, reply);
        QFETCH(QString, message);
        QFETCH(bool, popped);
        logIn();
        if (!rightCode)
            Config::saveUserPinCode(u"135790"_s);
        if (!reply.body.isEmpty())
            screen->setReply(u"downCar"_s, reply);
        open();
        QTest::mouseClick(view->downButton(), Qt::LeftButton);
        // A second tap while the first runs sends nothing more.
        QTest::mouseClick(view->downButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.messages(), QStringList{message});
        const QList<StandinRequest> sent = screen->requests(u"downCar"_s);
        // There is exactly one request in every row, so the second tap was ignored while the first
        // was in flight.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst().json,
                 (QJsonObject{{u"mobileNo"_s, demoUser},
                              {u"pw"_s, rightCode ? loginCode : u"135790"_s},
                              {u"carId"_s, carOnSale}}));
        // popped means the view has left the top of the stack; it happens only on the success row.
        QTRY_COMPARE(screen.top() == view.data(), !popped);
        if (!popped)
            QVERIFY(view->downButton()->isEnabled());
        // Taken down, the car leaves the user's list of published cars.
        const QJsonArray cars =
            post(u"myReleaseCarList"_s, {{u"mobileNo"_s, demoUser}, {u"pageno"_s, 1}, {u"pagesize"_s, 50}})
                .value(u"data"_s)
                .toArray();
        const bool listed = std::any_of(cars.begin(), cars.end(), [](const QJsonValue &row) {
            return row.toObject().value(u"carid"_s).toString() == carOnSale;
        });
        QCOMPARE(listed, !popped);
    }

    void takeDownWithoutLoginAsksToLogIn()
    {
        // Without logIn the tap pushes the login screen and sends no downCar request.
        open();
        QTest::mouseClick(view->downButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<loginViewController *>(screen.top()));
        QVERIFY(screen->requests(u"downCar"_s).isEmpty());
    }

    void quoteChoice()
    {
        logIn();
        open();
        QTest::mouseClick(view->quoteButton(), Qt::LeftButton);
        // The quote list is read right after the click with no wait, so it must be pushed
        // synchronously.
        auto *quotes = qobject_cast<userOperationBaseViewController *>(screen.top());
        QVERIFY(quotes);
        QCOMPARE(quotes->title(), u"报价列表"_s);
        QTRY_VERIFY(!quotes->cellsArray().isEmpty());
        // The first quoteList request carries the car id under "id" together with the user's
        // number.
        const QJsonObject page = screen->requests(u"quoteList"_s).constFirst().json;
        QCOMPARE(page.value(u"id"_s).toString(), carOnSale);
        QCOMPARE(page.value(u"mobileNo"_s).toString(), demoUser);
        // The list reloads after the choice: its rows are read now, not after.
        const auto *quote = listRowAs<QuoteRow>(quotes->cellsArray().constFirst());
        QVERIFY(quote);
        const QString quoteId = quote->Id;

        // Selecting the first quote presents an AlertController, and tapping its confirm button
        // sends choiceQuote.
        quotes->tableView()->selectRowAtIndexPath({0, 0});
        const auto alert = [quotes] { return qobject_cast<AlertController *>(quotes->presentedViewController()); };
        QTRY_VERIFY(alert());
        QVERIFY(alert()->tapButton(u"确认"_s));
        QTRY_COMPARE(screen.messages(), QStringList{u"选择报价成功！"_s});
        // The car's id goes under `carOrderId`, not the publication record the view was given.
        QCOMPARE(screen->requests(u"choiceQuote"_s).constFirst().json,
                 (QJsonObject{{u"quoteId"_s, quoteId}, {u"carOrderId"_s, carOnSale}, {u"mobileNo"_s, demoUser}}));
        // The list's reload ends here: arriving after the next case's reset, it would make
        // quotes there.
        QTRY_COMPARE(screen->requests(u"quoteList"_s).size(), 2);
        // Two quoteList requests are not enough on their own: the helper must also have no request
        // pending before the case ends.
        QTRY_COMPARE(quotes->currentList()->helper()->pendingCount(), 0);
    }

    // "gone" is the value stateOfCar returns when the car is no longer among the list's rows.
    void theListBeneathFollows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("state");
        QTest::newRow("taken down") << u"take down"_s << u"gone"_s;
        QTest::newRow("quotes asked for") << u"quotes"_s << u"反馈报价"_s;
        QTest::newRow("quote chosen") << u"choice"_s << u"订单完成"_s;
    }

    // The user's list of published cars, beneath the car's view, shows what was done
    // there once the user is back on it.
    void theListBeneathFollows()
    {
        QFETCH(QString, change);
        QFETCH(QString, state);
        logIn();
        // The list of published cars is built directly on myReleaseCarList with the upload-car
        // reformer, and pushed beneath the car's view.
        QPointer<userOperationBaseViewController> list = new userOperationBaseViewController(
            u"二手车信息"_s, {}, {ServerAddress::client(u"myReleaseCarList"_s)}, {}, {u"VMUploadCarCellReformer"_s});
        screen.nav()->pushViewController(list, false);
        // dynamic_cast skips rows of other types. The first row whose carId matches supplies its
        // state text.
        const auto stateOfCar = [list] {
            for (const auto &row : list->cellsArray()) {
                const auto *car = dynamic_cast<const VMUploadCarRow *>(row.get());
                if (car && car->carId == carOnSale)
                    return car->stateText;
            }
            return u"gone"_s;
        };
        // The list must have loaded the car in its starting state before the view is opened on top
        // of it.
        QTRY_COMPARE(stateOfCar(), u"等待报价"_s);

        open();
        if (change == u"take down") {
            QTest::mouseClick(view->downButton(), Qt::LeftButton);
            // A successful take-down pops the view straight back to the list.
            QTRY_COMPARE(screen.top(), list.data());
        } else {
            QTest::mouseClick(view->quoteButton(), Qt::LeftButton);
            auto *quotes = qobject_cast<userOperationBaseViewController *>(screen.top());
            QVERIFY(quotes);
            QTRY_VERIFY(!quotes->cellsArray().isEmpty());
            if (change == u"choice") {
                quotes->tableView()->selectRowAtIndexPath({0, 0});
                QTRY_VERIFY(qobject_cast<AlertController *>(quotes->presentedViewController()));
                QVERIFY(qobject_cast<AlertController *>(quotes->presentedViewController())->tapButton(u"确认"_s));
                QTRY_VERIFY(screen.messages().contains(u"选择报价成功！"_s));
            }
            // The two pops remove the quote list first and then the car's view.
            screen.nav()->popViewControllerAnimated(false);
            screen.nav()->popViewControllerAnimated(false);
            QCOMPARE(screen.top(), list.data());
        }
        // QTRY is used because the list shows the new state only after it reloads.
        QTRY_COMPARE(stateOfCar(), state);
    }
};

VELMORA_TEST_MAIN(UploadCarScreenTest)
#include "tst_upload_car_screen.moc"
