#include "core/CoreRegistration.h"
#include "core/app/HomeEntries.h"
#include "core/app/NJHtmlViewController.h"
#include "core/app/VMWebAdViewController.h"
#include "core/app/ViewController.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "platform/base/UserDefaults.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/WebView.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Lets a StandinReply sit in a QTest data column.
Q_DECLARE_METATYPE(StandinReply)

namespace {

// Stands for a screen another part of the app builds; says what opened it.
class FakeScreen : public Screen
{
public:
    // The car id stays empty unless the car detail factory passes one, so every other route can be
    // checked against an empty expected id.
    FakeScreen(const QString &name, const QString &carId = {})
        : carId(carId)
    {
        setObjectName(name);
    }
    QString carId;
};

// The image address is the same port-9 address the failure cases use, where nothing listens; the
// entry still becomes a slide.
QJsonObject ad(const QString &carId, const QJsonValue &type, const QString &memo = {})
{
    return {
        {u"imagePath"_s, u"http://127.0.0.1:9/ad.png"_s}, {u"carId"_s, carId}, {u"type"_s, type}, {u"memo"_s, memo}};
}

// The text the home shows when the advertisement request fails; cases compare it exactly, so any
// change to it in the app must be made here too.
const QString adsFailed = u"未请求到数据，请稍候再试"_s;

// Every transient text shown while it lives, also one gone again (after two seconds) before
// a slow run looks for it.
class ShownMessages : public QObject
{
public:
    // Filtering the whole application catches every ProgressOverlay wherever it is created; the
    // destructor removes the filter so a later case's overlays stay out of this list.
    ShownMessages() { qApp->installEventFilter(this); }
    ~ShownMessages() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *overlay = qobject_cast<ProgressOverlay *>(watched);
        // Only the Show event is recorded, one entry per showing, so the same text shown twice
        // appears twice; overlays without label text are skipped.
        if (overlay && event->type() == QEvent::Show && !overlay->labelText().isEmpty())
            texts.append(overlay->labelText());
        // Returning false lets the overlay still handle its own event.
        return false;
    }
};

} // namespace

// The home screen as the user meets it, against the in-process stand-in server.
class HomeScreenTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    ViewController *home = nullptr;

    NavigationController *nav() const { return screen.nav(); }

    void showHome()
    {
        // The Main storyboard's initial controller must be a navigation stack whose root is the
        // home ViewController.
        auto *stack = qobject_cast<NavigationController *>(Storyboard::instantiateInitialViewController(u"Main"_s));
        QVERIFY(stack);
        screen.show(stack);
        home = qobject_cast<ViewController *>(screen.root());
        QVERIFY(home);
    }

    // Waits until the home screen has its answer to the advertisement request.
    void waitForAds()
    {
        // Exactly one request first, then no pending work in the home's helper, so the reply, good
        // or bad, has been handled before the case looks at the carousel.
        QTRY_COMPARE(screen->requests(u"adInfoList"_s).size(), 1);
        auto *helper = home->findChild<RJBaseHttpRequestHelper *>();
        QVERIFY(helper);
        QTRY_COMPARE(helper->pendingCount(), 0);
    }

    void showAds(const QJsonArray &ads)
    {
        // The reply is set before showHome because the home asks for advertisements as it appears.
        screen->setReply(u"adInfoList"_s, StandinReply::success(ads));
        showHome();
        waitForAds();
        QCOMPARE(home->adView()->count(), ads.size());
    }

    void tapAd(int index)
    {
        // A click anywhere on the carousel acts on its current slide, so the wanted slide is made
        // current first.
        home->adView()->setCurrentIndex(index, false);
        QTest::mouseClick(home->adView(), Qt::LeftButton);
    }

    QWidget *barView(const QString &name) const { return nav()->navigationBar()->findChild<QWidget *>(name); }

private slots:
    void initTestCase() { registerCore(); }

    void init()
    {
        screen.reset();
        // A case asks again only where it says so.
        ViewController::setAdRetryDelays(1h, 1h);
    }

    void cleanup()
    {
        // Closing the stack and clearing home keeps one case's screens out of the next.
        screen.close();
        home = nullptr;
    }

    void carouselShowsTheStandinsAdvertisements()
    {
        showHome();
        waitForAds();
        const QJsonArray ads = home->adArray();
        QVERIFY(ads.size() > 0);
        QCOMPARE(home->adView()->count(), ads.size());
        const QUrl first(ads.at(0).toObject().value(u"imagePath"_s).toString());
        QCOMPARE(home->adView()->imageViewAt(0)->imageURL(), first);
        const auto inTheCache = [&first] {
            QObject context;
            std::optional<QImage> answer;
            ImageDownloader::shared().cachedImage(first, &context,
                                                  [&](const QImage &image, const QString &) { answer = image; });
            // The cache answers through a callback, so this waits up to ten seconds for it;
            // QTRY_VERIFY repeats the check while the download is still running.
            return QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000) && !answer->isNull();
        };
        QTRY_VERIFY(inTheCache());
        QVERIFY(home->adView()->isAutoScrolling());
        // The advertisement request is sent with an empty JSON body.
        QCOMPARE(screen->requests(u"adInfoList"_s).first().json, QJsonObject());
    }

    void failedAdvertisementsLeaveAnEmptyUsableScreen_data()
    {
        QTest::addColumn<StandinReply>("reply");
        // Each row fails differently: refused by status, no status field, data not a list, HTTP
        // 500, an HTML page, truncated JSON.
        QTest::newRow("refused") << StandinReply::failure(u"服务器维护中"_s);
        QTest::newRow("no status") << StandinReply::json({{u"data"_s, QJsonArray{ad(u""_s, u"1"_s)}}});
        QTest::newRow("data not a list") << StandinReply::success(u"none"_s);
        QTest::newRow("server error") << StandinReply::raw("oops", "text/plain", 500);
        QTest::newRow("html page") << StandinReply::raw("<html></html>", "text/html");
        QTest::newRow("broken json") << StandinReply::raw("{\"status\":", "application/json");
    }

    void failedAdvertisementsLeaveAnEmptyUsableScreen()
    {
        QFETCH(StandinReply, reply);
        ShownMessages shown;
        screen->setReply(u"adInfoList"_s, reply);
        showHome();
        waitForAds();
        QCOMPARE(home->adView()->count(), 0);
        // With no slides the carousel shows its placeholder image.
        QVERIFY(home->adView()->findChild<ImageView *>(u"carouselPlaceholder"_s)->isVisible());
        tapAd(0);
        // Tapping the empty carousel opens nothing.
        QCOMPARE(nav()->topViewController(), home);
        QTest::mouseClick(home->moreButton(), Qt::LeftButton);
        // The whole list is compared, so the more button's notice must follow exactly one failure
        // text.
        QCOMPARE(shown.texts, (QStringList{adsFailed, u"新功能即将上线,敬请期待"_s}));
    }

    void advertisementsArriveWhenTheServerComesUp_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("connection refused") << true;
        QTest::newRow("server error") << false;
    }

    // The server is down when the app starts: the home keeps asking by itself while it is
    // shown, says once that it failed, and shows the advertisements once the server is up.
    void advertisementsArriveWhenTheServerComesUp()
    {
        QFETCH(bool, refused);
        ShownMessages shown;
        // Short delays let the automatic retries run within the QTRY timeouts.
        ViewController::setAdRetryDelays(1ms, 4ms);
        const QByteArray server = qgetenv("VELMORA_SERVER");
        if (refused)
            qputenv("VELMORA_SERVER", "http://127.0.0.1:9");
        else
            screen->setReply(u"adInfoList"_s, StandinReply::raw("", "text/plain", 503));
        showHome();
        QTRY_VERIFY(shown.texts.contains(adsFailed));
        if (!refused)
            QTRY_VERIFY(screen->requests(u"adInfoList"_s).size() >= 3);
        QCOMPARE(home->adView()->count(), 0);

        qputenv("VELMORA_SERVER", server);
        screen->reset();
        QTRY_VERIFY(home->adsLoaded());
        QVERIFY(home->adView()->count() > 0);
        // After many failed tries the list still holds one failure text: automatic retries
        // announce failure only once.
        QCOMPARE(shown.texts, QStringList{adsFailed});
        // Loaded, it asks no more.
        nav()->pushViewController(new FakeScreen(u"other"_s), false);
        nav()->popViewControllerAnimated(false);
        // Pushing and popping another screen makes the home appear again; with advertisements
        // loaded it sends nothing new.
        QCOMPARE(home->findChild<RJBaseHttpRequestHelper *>()->pendingCount(), 0);
    }

    void advertisementsAskedForAgain_data()
    {
        QTest::addColumn<bool>("tapped");
        QTest::newRow("home shown again") << false;
        QTest::newRow("placeholder tapped") << true;
    }

    // Without advertisements the home asks again when the user comes back to it, and
    // when he taps the empty carousel; a tap that fails again says so.
    void advertisementsAskedForAgain()
    {
        QFETCH(bool, tapped);
        ShownMessages shown;
        screen->setReply(u"adInfoList"_s, StandinReply::failure(u"服务器维护中"_s));
        showHome();
        waitForAds();
        QCOMPARE(shown.texts, QStringList{adsFailed});
        if (tapped) {
            QTest::mouseClick(home->adView(), Qt::LeftButton);
            // The tap asks again and fails again, adding a second text; QTRY waits for that reply.
            QTRY_COMPARE(shown.texts, (QStringList{adsFailed, adsFailed}));
            QCOMPARE(nav()->topViewController(), home);
        }

        screen->reset();
        if (tapped) {
            QTest::mouseClick(home->adView(), Qt::LeftButton);
        } else {
            nav()->pushViewController(new FakeScreen(u"other"_s), false);
            nav()->popViewControllerAnimated(false);
        }
        QTRY_VERIFY(home->adsLoaded());
        QVERIFY(home->adView()->count() > 0);
        // Exactly one request since the reset: the retry from the tap or the reappearance, since
        // the one-hour delays from init rule out automatic ones.
        QCOMPARE(screen->requests(u"adInfoList"_s).size(), 1);
    }

    // Entries of the wrong kind take a place in the carousel but open nothing.
    void oddAdvertisementEntriesOpenNothing()
    {
        // A null, a string, a number, an array and an object whose fields all have the wrong type;
        // each still takes a slide, which showAds checks.
        const QJsonArray odd{QJsonValue(), u"ad"_s, 7, QJsonArray{1},
                             QJsonObject{{u"imagePath"_s, 3}, {u"carId"_s, QJsonValue()}, {u"type"_s, QJsonObject()}}};
        showAds(odd);
        for (int i = 0; i < odd.size(); ++i) {
            tapAd(i);
            QCOMPARE(nav()->topViewController(), home);
        }
    }

    // Before the other screens exist, their advertisements open nothing; the web page always opens.
    void routesWithoutTheirScreensOpenNothing()
    {
        // Nothing is registered for types 2, 5 and 3 before this case, so the first three slides
        // stay on the home.
        showAds({ad(u""_s, u"2"_s), ad(u""_s, u"5"_s), ad(u""_s, u"3"_s),
                 ad(u""_s, u"1"_s, u"<h2>新车到店</h2><p>首付三成</p>"_s)});
        for (int i = 0; i < 3; ++i) {
            tapAd(i);
            QCOMPARE(nav()->topViewController(), home);
        }
        tapAd(3);
        auto *page = qobject_cast<VMWebAdViewController *>(nav()->topViewController());
        QVERIFY(page);
        QVERIFY(page->webView()->toPlainText().contains(u"新车到店"_s));
        QVERIFY(page->webView()->toPlainText().contains(u"首付三成"_s));
        // The web advertisement page has no title.
        QVERIFY(page->title().isEmpty());
    }

    void routesOpenTheirScreens_data()
    {
        QTest::addColumn<QJsonObject>("advertisement");
        QTest::addColumn<QString>("opens"); // the fake screen's name; empty: nothing opens
        QTest::addColumn<QString>("carId");
        QTest::newRow("type 2") << ad(u""_s, u"2"_s) << u"washCarViewController"_s << QString();
        QTest::newRow("type 3") << ad(u""_s, 3) << u"sprayCarViewController"_s << QString();
        QTest::newRow("type 4") << ad(u""_s, u"4"_s) << u"carListVc"_s << QString();
        QTest::newRow("type 5") << ad(u""_s, u"5"_s) << u"VMSaleCarViewController"_s << QString();
        QTest::newRow("type 6") << ad(u""_s, u"6"_s) << u"orderManageVc"_s << QString();
        QTest::newRow("type 7") << ad(u""_s, u"7"_s) << u"judgePrice"_s << QString();
        QTest::newRow("type 8") << ad(u""_s, u"8"_s) << QString() << QString();
        QTest::newRow("car id 0") << ad(u"0"_s, u"5"_s) << u"carListVc"_s << QString();
        QTest::newRow("car id") << ad(u"1234"_s, u"2"_s) << u"VMCarDetailViewController"_s << u"1234"_s;
        QJsonObject noCarId = ad(QString(), u"3"_s);
        noCarId.remove(u"carId"_s);
        QTest::newRow("no car id") << noCarId << u"sprayCarViewController"_s << QString();
    }

    void routesOpenTheirScreens()
    {
        QFETCH(QJsonObject, advertisement);
        QFETCH(QString, opens);
        QFETCH(QString, carId);
        // Fake factories for three home entries; the car detail factory below keeps the car id it
        // is given, and three storyboard scenes are registered by name.
        const QList<QPair<EntryPoint<> *, QString>> entries = {
            {&HomeEntries::carWash(), u"washCarViewController"_s},
            {&HomeEntries::bodyRepair(), u"sprayCarViewController"_s},
            {&HomeEntries::sellCar(), u"VMSaleCarViewController"_s}};
        for (const auto &entry : entries)
            entry.first->set([name = entry.second](const NoArguments &) { return new FakeScreen(name); });
        HomeEntries::carDetail().set([](const HomeEntries::CarDetail &car) {
            return new FakeScreen(u"VMCarDetailViewController"_s, car.carId);
        });
        for (const QString &scene : {u"carListVc"_s, u"orderManageVc"_s, u"judgePrice"_s})
            Storyboard::registerScene(u"Main"_s, scene, [scene] { return new FakeScreen(scene); });

        // Slide 0 opens nothing, so opening the routed screen proves the tap acted on slide 1.
        showAds({ad(u""_s, u"8"_s), advertisement});
        tapAd(1);
        if (opens.isEmpty()) {
            QCOMPARE(nav()->topViewController(), home);
            return;
        }
        auto *opened = dynamic_cast<FakeScreen *>(nav()->topViewController());
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), opens);
        QCOMPARE(opened->carId, carId);
        // Exactly the home and the one opened screen, pushed once.
        QCOMPARE(nav()->viewControllers().size(), 2);
    }

    void aRouteWithoutItsScreenOpensNothingAndSaysSo()
    {
        // Clears the car wash factory the previous case registered.
        HomeEntries::carWash().set({});
        showAds({ad(u""_s, u"8"_s), ad(u""_s, u"2"_s)});
        // The case fails unless this info line is logged, and the line stays out of the test
        // output.
        QTest::ignoreMessage(QtInfoMsg, "no screen registered for home: car wash");
        tapAd(1);
        QCOMPARE(nav()->topViewController(), home);
        QCOMPARE(nav()->viewControllers().size(), 1);
    }

    void helpPageOpensAndClosesWithItsButton()
    {
        showHome();
        QTest::mouseClick(home->serviceButton(), Qt::LeftButton);
        // The help page comes in a stack presented over the home, not pushed onto its own stack.
        auto *presented = qobject_cast<NavigationController *>(home->presentedViewController());
        QVERIFY(presented);
        auto *help = qobject_cast<NJHtmlViewController *>(presented->topViewController());
        QVERIFY(help);
        QCOMPARE(help->html(), u"Help_Velmora.html"_s);
        QCOMPARE(presented->navigationBar()->title(), u"帮助"_s);
        QVERIFY(help->webView()->isLoaded());
        QVERIFY(help->webView()->toPlainText().contains(u"使用帮助"_s));
        QVERIFY(help->isVisible());

        QList<QToolButton *> buttons = presented->navigationBar()->itemButtons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), u"关闭"_s);
        // A QPointer becomes null once the presented stack is destroyed, which QTRY waits for
        // after the close button.
        QPointer<NavigationController> watched = presented;
        buttons.first()->click();
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(home->presentedViewController(), nullptr);
        QCOMPARE(nav()->topViewController(), home);
        QVERIFY(home->isVisible());
    }

    void servedCityButtonShowsItsAlert()
    {
        showHome();
        auto *city = qobject_cast<QAbstractButton *>(barView(u"cityButton"_s));
        QVERIFY(city);
        QCOMPARE(city->text(), u"睢宁"_s);
        // The city button has a fixed 80 by 44 size.
        QCOMPARE(city->size(), QSize(80, 44));
        QVERIFY(city->isVisible());
        city->click();
        auto *alert = qobject_cast<AlertController *>(home->presentedViewController());
        QVERIFY(alert);
        QCOMPARE(alert->title(), u"提示"_s);
        QCOMPARE(alert->message(), u"当前只支持睢宁地区"_s);
        QCOMPARE(alert->actions().size(), 1);
        QPointer<AlertController> watched = alert;
        // tapButton returns false when no action has that title.
        QVERIFY(alert->tapButton(u"知道了"_s));
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(nav()->topViewController(), home);
    }

    void profileButtonOpensLoginWhenLoggedOut()
    {
        showHome();
        auto *user = qobject_cast<QAbstractButton *>(barView(u"userButton"_s));
        QVERIFY(user);
        QCOMPARE(user->size(), QSize(28, 28));
        user->click();
        auto *login = qobject_cast<loginViewController *>(nav()->topViewController());
        QVERIFY(login);

        // Logging in there brings the home screen back.
        screen->setReply(u"login"_s, StandinReply::success());
        login->mobileNoTextField()->setText(u"13812345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(nav()->topViewController(), home);
        QVERIFY(Config::getUserLoginState());

        // Logged in, the button no longer opens the login: the profile, once it exists.
        QPointer<QAbstractButton> again = qobject_cast<QAbstractButton *>(barView(u"userButton"_s));
        QVERIFY(again);
        again->click();
        // Logged in, with no profile entry registered yet, the button opens nothing.
        QCOMPARE(nav()->topViewController(), home);
        HomeEntries::userProfile().set(
            [](const NoArguments &) { return new FakeScreen(u"userProfileViewController"_s); });
        // The same button opens the profile once it is registered, so the entry is looked up at
        // click time.
        again->click();
        QCOMPARE(nav()->topViewController()->objectName(), u"userProfileViewController"_s);
    }
};

VELMORA_TEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
