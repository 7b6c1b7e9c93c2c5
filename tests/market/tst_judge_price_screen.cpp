#include "core/app/HomeRoute.h"
#include "core/refdata/ReferencePickerScreen.h"
#include "market/MarketRegistration.h"
#include "market/judegePriceViewController.h"
#include "platform/widgets/DatePicker.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/DateSheetView.h"
#include "ui/RJPopViewContainer.h"
#include "ui/VMTouchTableView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using PickerTestSupport::rowTexts;
using PickerTestSupport::tapRow;

namespace {

// The token is placed in the environment in `initTestCase`. It is expected at the head of every
// query and must never appear in a log line.
const QString token = u"0123456789abcdef0123456789abcdef"_s;
const QString path = u"/service/getUsedCarPrice"_s;

QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The expected results show these figures scaled by 0.95: 8 becomes 7.60, 10 becomes 9.50 and 20
// becomes 19.00, each with the `万` unit.
const QJsonObject prices = json(uR"({"status":"1","dealer_buy_price":10,"low_price":8,"good_price":10,"price":20})"_s);

QStringList &logged()
{
    // This is a function-local static because the message handler is a plain function pointer with
    // no captures. Each use clears the list first.
    static QStringList lines;
    return lines;
}

// This handler is installed only around one failing valuation, so it sees just the messages from
// that request.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged().append(message);
}

} // namespace

// The evaluation as the user meets it: opened from the storyboard on a real stack, its
// pickers on the valuation service's reference data, its request to the in-process stand-in.
class JudgePriceScreenTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    std::unique_ptr<PickerStack> stack;
    // This `QPointer` becomes null once the screen is destroyed. `cleanup` and the pop test wait
    // on exactly that.
    QPointer<judegePriceViewController> screen;

    QStringList messages() const { return ProgressOverlay::shownTexts(Window::keyWindow()); }
    QList<StandinRequest> requests() const { return standin->requests(path); }
    QString lastQuery() const
    {
        // Returns an empty string when nothing has been requested. The query is fully encoded, so
        // comparisons see the percent-encoded form.
        return requests().isEmpty() ? QString() : requests().last().query.toString(QUrl::FullyEncoded);
    }
    QStringList results() const
    {
        return {screen->sellerBuyPriceLabel()->text(), screen->personalBuyPriceLabel()->text(),
                screen->guidePriceLabel()->text()};
    }
    RJPopViewContainer *popUp() const { return Window::keyWindow()->findChild<RJPopViewContainer *>(); }

    // Taps the valuation button and waits for the answer to be handled.
    bool judge()
    {
        // Waits for both a new request and the button to be enabled again, because the button
        // stays disabled while a valuation is in flight. On a 10-second timeout it returns false,
        // which callers verify.
        const qsizetype before = requests().size();
        QTest::mouseClick(screen->judgeButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return requests().size() > before && screen->judgeButton()->isEnabled(); }, 10000);
    }

    void tapScreenRow(const QString &title) { QVERIFY2(tapRow(screen->tableView(), title), qPrintable(title)); }

private slots:
    void initTestCase()
    {
        qputenv("VELMORA_VALUATION_TOKEN", token.toUtf8());
        ReferencePickerScreen::setAnswerDelay(10);
        registerMarket();
    }

    void init()
    {
        // Resetting clears the recorded requests and any reply that an earlier test replaced with
        // an error or a delayed one.
        standin.reset();
        standin->setReply(path, StandinReply::json(prices));
        stack = std::make_unique<PickerStack>();
        // As the home screen's evaluation advertisement opens it.
        screen = qobject_cast<judegePriceViewController *>(Storyboard::instantiateViewControllerWithIdentifier(
            u"Main"_s, HomeRoute::sceneIdentifier(HomeRoute::Kind::PriceEvaluation)));
        QVERIFY(screen);
        // The push is not animated, so the screen is the top controller as soon as this returns.
        stack->nav()->pushViewController(screen, false);
    }

    void cleanup()
    {
        stack.reset();
        // The wait is needed because deleting the screen along with its stack may happen later
        // through the event loop.
        QTRY_VERIFY(!screen);
    }

    void rowsFooterAndHiddenResults()
    {
        QCOMPARE(screen->title(), u"快速估价"_s);
        VMTouchTableView *table = screen->tableView();
        QCOMPARE(rowTexts(table, 0).mid(0, 3), QStringList({u"选择车型"_s, u"上牌日期"_s, u"车辆所属地"_s}));
        // Rows start 30 pixels down and are 44 high, so the fourth row's top is 30 + 3 × 44 = 162.
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}), QRect(0, 30, table->viewport()->width(), 44));
        QCOMPARE(table->rectForRowAtIndexPath({0, 3}).top(), 162);
        // `QRect::right()` is inclusive, so adding 1 gives the true pixel gap to the parent's
        // right edge.
        const auto rightGap = [](QWidget *control) {
            return control->parentWidget()->width() - (control->geometry().right() + 1);
        };
        QCOMPARE(rightGap(screen->brandLable()), 42);
        QCOMPARE(rightGap(screen->cityLocationLabel()), 42);
        QCOMPARE(rightGap(screen->carMileageField()), 16);
        QCOMPARE(screen->carMileageField()->placeholderText(), u"请输入行驶里程"_s);
        QCOMPARE(screen->carMileageField()->rightView()->findChild<QLabel *>()->text(), u"万公里"_s);
        QCOMPARE(screen->judgeButton()->text(), u"快速估价"_s);
        QCOMPARE(screen->judgeButton()->geometry(), QRect(8, 60, 359, 48));
        QVERIFY(!screen->judgeResultView()->isVisible());
        // Tapping the mileage row opens nothing.
        tapScreenRow(u"行驶里程"_s);
        // The screen is still on top, so nothing was pushed.
        QCOMPARE(stack->top(), screen.data());
    }

    void nothingChosenStillAsksWithTheToken()
    {
        QVERIFY(judge());
        QCOMPARE(requests().size(), 1);
        QCOMPARE(requests().last().method, QByteArray("GET"));
        // With nothing chosen, every parameter is still sent but empty, after the token.
        QCOMPARE(lastQuery(), u"token=%1&modelId=&regDate=&mile=&zone="_s.arg(token));
        QCOMPARE(results(), QStringList({u"9.50万"_s, u"7.60万 ~ 9.50万"_s, u"19.00万"_s}));
        QVERIFY(screen->judgeResultView()->isVisible());
    }

    void choicesAndMileageGoIntoTheQuery()
    {
        // Model, from the valuation service's own brands.
        tapScreenRow(u"选择车型"_s);
        QVERIFY(tapRow(stack->table(), u"奥迪"_s));
        QVERIFY(tapRow(stack->table(), u"奥迪A3"_s));
        QVERIFY(tapRow(stack->table(), u"2023款 Sportback 35 TFSI 进取致雅型"_s));
        // Picking a trim pops all the model pickers and returns to the screen, whose label then
        // shows the trim.
        QTRY_COMPARE(stack->top(), screen.data());
        QCOMPARE(screen->brandLable()->text(), u"2023款 Sportback 35 TFSI 进取致雅型"_s);

        // City: province, then city.
        tapScreenRow(u"车辆所属地"_s);
        QVERIFY(tapRow(stack->table(), u"江苏省"_s));
        QTRY_COMPARE(stack->top()->title(), u"江苏省"_s);
        QVERIFY(tapRow(stack->table(), u"徐州市"_s));
        QTRY_COMPARE(stack->top(), screen.data());
        QCOMPARE(screen->cityLocationLabel()->text(), u"徐州市"_s);
        // After the city is chosen, the province and city pickers are gone again, leaving two
        // controllers.
        QCOMPARE(stack->nav()->viewControllers().size(), 2);

        // Date: a sheet over the window; nothing is written before the picker moves.
        tapScreenRow(u"上牌日期"_s);
        QPointer<RJPopViewContainer> sheet = popUp();
        QVERIFY(sheet);
        QVERIFY(sheet->isShowing());
        auto *dateSheet = sheet->contentBoardView()->findChild<DateSheetView *>();
        QVERIFY(dateSheet);
        // The 250-pixel sheet sits at the bottom of a 375 × 667 window, so its top edge is at 417.
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 667 - 250, 375, 250));
        QCOMPARE(dateSheet->titleLabel()->text(), u"选择日期"_s);
        QCOMPARE(dateSheet->datePicker()->geometry(), QRect(0, 30, 375, 220));
        // The maximum date is today, so a future registration date cannot be picked.
        QCOMPARE(dateSheet->datePicker()->maximumDate(), QDate::currentDate());
        QVERIFY(screen->cardDateLabel()->text().isEmpty());
        QCOMPARE(screen->paraDic().value(u"regDate"_s), QJsonValue(QString()));
        dateSheet->datePicker()->pickDate(QDate(2015, 3, 7));
        QCOMPARE(screen->cardDateLabel()->text(), u"2015年03月07日"_s);
        // The label shows the full day, while the query keeps only the year and month.
        QCOMPARE(screen->paraDic().value(u"regDate"_s), QJsonValue(u"2015-03"_s));
        // The user closes it beside the sheet.
        QTest::mouseClick(sheet->backgroundView(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(!sheet);

        // Mileage: digits only, written without Return when the button is tapped.
        TextField *field = screen->carMileageField();
        // The letter, the space, the dot and the `万` character sent below are all dropped, so only
        // the digits 3 and 4 remain.
        QTest::keyClicks(field, u"3a .4"_s);
        QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"万"_s);
        QApplication::sendEvent(field, &chinese);
        QCOMPARE(field->text(), u"34"_s);
        QVERIFY(judge());
        QCOMPARE(lastQuery(), u"token=%1&modelId=100001&regDate=2015-03&mile=34&zone=76"_s.arg(token));
        // The valuation leaves the typed mileage in place.
        QCOMPARE(field->text(), u"34"_s);
        QVERIFY(!field->hasFocus());
    }

    void returnWritesTheMileageAndEndsEditing()
    {
        TextField *field = screen->carMileageField();
        field->setFocus();
        QTest::keyClicks(field, u"12"_s);
        // Return alone writes the mileage into the parameters and ends editing, without any
        // valuation.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen->paraDic().value(u"mile"_s), QJsonValue(u"12"_s));
        QVERIFY(!field->hasFocus());
    }

    void answersShowTheirMessages_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << json(uR"({"status":"0","error_msg":"该车型暂无估价"})"_s) << u"该车型暂无估价"_s;
        QTest::newRow("refused without its message") << json(uR"({"status":"0"})"_s) << u"估价失败，请稍后再试！"_s;
        // A status that is not text still shows the reply's `error_msg`. A status of "1" without
        // price fields falls back to the generic failure message.
        QTest::newRow("status not text") << json(uR"({"status":[1],"error_msg":"格式错误"})"_s) << u"格式错误"_s;
        QTest::newRow("no prices") << json(uR"({"status":"1"})"_s) << u"估价失败，请稍后再试！"_s;
    }

    void answersShowTheirMessages()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        // A first valuation fills the panel; the failed one leaves it as it was.
        QVERIFY(judge());
        const QStringList before = results();
        standin->setReply(path, StandinReply::json(reply));
        QVERIFY(judge());
        QTRY_VERIFY(messages().contains(message));
        QCOMPARE(results(), before);
        QVERIFY(screen->judgeResultView()->isVisible());
        // No progress overlay may remain on the screen once the failure has been handled.
        QVERIFY(ProgressOverlay::overlaysIn(screen).isEmpty());
    }

    void failedRequestsSayItAndLogNoToken_data()
    {
        QTest::addColumn<bool>("refused"); // else the service answers with HTTP 500
        QTest::newRow("refused connection") << true;
        QTest::newRow("server error") << false;
    }

    void failedRequestsSayItAndLogNoToken()
    {
        QFETCH(bool, refused);
        // The server address is saved so it can be restored before any verification. Otherwise a
        // failed check would return early and leave the redirect in place for later tests.
        const QByteArray server = qgetenv("VELMORA_VALUATION_SERVER");
        if (refused) {
            // A port that was free a moment ago and has nobody listening now.
            QTcpServer probe;
            // Listening on a port and then closing it frees a local port, so connecting to it is
            // refused.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            qputenv("VELMORA_VALUATION_SERVER", u"http://127.0.0.1:%1"_s.arg(port).toUtf8());
        } else {
            standin->setReply(path, StandinReply::raw("oops", "text/plain", 500));
        }
        logged().clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        QTest::mouseClick(screen->judgeButton(), Qt::LeftButton);
        // The button is disabled as soon as it is clicked, before any answer arrives.
        QVERIFY(!screen->judgeButton()->isEnabled());
        const bool shown = QTest::qWaitFor([this] { return messages().contains(u"估价失败，请稍后再试！"_s); }, 10000);
        // The earlier handler is restored before any verification, so an early return cannot leave
        // the capture installed.
        qInstallMessageHandler(previous);
        qputenv("VELMORA_VALUATION_SERVER", server);
        QVERIFY(shown);
        QVERIFY(screen->judgeButton()->isEnabled());
        // This test made no earlier valuation, so the result panel stays hidden after the failure.
        QVERIFY(!screen->judgeResultView()->isVisible());
        // At least one line must have been logged, so the token check that follows is not vacuous.
        QVERIFY(!logged().isEmpty());
        for (const QString &line : std::as_const(logged()))
            QVERIFY2(!line.contains(token), qPrintable(line));
    }

    void oneValuationAtATimeAndNoneIntoAGoneScreen()
    {
        // The reply is delayed by 300 ms so the request is still pending when the screen is
        // popped.
        standin->setReply(path, StandinReply::json(prices, 300));
        QTest::mouseClick(screen->judgeButton(), Qt::LeftButton);
        // A second valuation started while the first is in flight must not send another request.
        screen->judgePrice();
        QTRY_COMPARE(requests().size(), 1);
        stack->nav()->popViewControllerAnimated(false);
        // The pending request goes with the screen; its late answer has nobody to reach.
        QTRY_VERIFY(!screen);
        // Still exactly one request, so the screen's going away caused no retry and no further
        // call.
        QCOMPARE(requests().size(), 1);
    }
};

VELMORA_TEST_MAIN(JudgePriceScreenTest)
#include "tst_judge_price_screen.moc"
