#include "core/CoreRegistration.h"
#include "core/app/HomeEntries.h"
#include "core/app/ViewController.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "platform/base/Application.h"
#include "platform/base/PickedPhoto.h"
#include "platform/base/SocialShareService.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Switch.h"
#include "standin/StandinServer.h"
#include "tests/support/FolderReads.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"
#include "usercentre/ProfileMenuEntry.h"
#include "usercentre/UserOrderListEntries.h"
#include "usercentre/UsercentreRegistration.h"
#include "usercentre/VMVirtualCoinViewController.h"
#include "usercentre/userProfileViewController.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The profile as a logged-in user meets it, against the in-process stand-in.
class UserProfileTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    // QPointer becomes null once the controller is deleted, so a profile popped by one step is not
    // used by mistake.
    QPointer<userProfileViewController> profile;
    const QString demoUser = u"13800138000"_s;
    // countsFollowANewOrder expects this user's counters to start at zero.
    const QString newUser = u"13912345678"_s;

    NavigationController *nav() const { return screen.nav(); }

    // This only writes the number and the login flag to Config; nothing is sent to the server.
    void logIn(const QString &mobileNo)
    {
        Config::saveUserNo(mobileNo);
        Config::saveUserLoinState(true);
    }

    // Pushes a new profile, as the home screen does, and waits for its counters.
    void openProfile()
    {
        // The request count is taken before the push, so the wait below is for this profile's
        // request even when an earlier profile in the same test has already asked.
        const qsizetype asked = screen->requests(u"myOrderInfo"_s).size();
        profile = new userProfileViewController;
        nav()->pushViewController(profile, false);
        QTRY_COMPARE(screen->requests(u"myOrderInfo"_s).size(), asked + 1);
    }

    QStringList counts() const
    {
        QStringList texts;
        // The texts are returned in countLabels() order. A label that was never filled gives an
        // empty string, which the failure test relies on.
        for (const QLabel *label : profile->countLabels())
            texts.append(label->text());
        return texts;
    }

    // One request of the test's own, as another screen would send it.
    QJsonObject post(const QString &endpoint, const QJsonObject &params)
    {
        // Both callbacks set `done`, so a failed request ends the wait too and returns an empty
        // object.
        RJBaseHttpRequestHelper helper(this);
        QJsonObject answer;
        bool done = false;
        helper.post(
            ServerAddress::client(endpoint), params, [&](const QJsonObject &reply) { answer = reply, done = true; },
            [&](const HttpError &) { done = true; });
        // QTRY_VERIFY leaves its enclosing function with a plain `return;` when it fails. The
        // lambda gives it a void function to leave, since post itself returns a QJsonObject.
        [&] { QTRY_VERIFY(done); }();
        return answer;
    }

private slots:
    void initTestCase()
    {
        // Registration is done once, for all tests of the case.
        registerCore();
        registerUsercentre();
    }

    void init()
    {
        screen.open();
        logIn(demoUser);
        // Clearing the factory keeps the one installed by menuRowsOpenTheirLists from carrying
        // over into later tests.
        UserOrderListEntries::orderList().set({});
    }

    void cleanup() { screen.close(); }

    void screenShowsNumberCountsCodeAndVersion()
    {
        // economicNum is sent as the string "3" and the others as numbers. The expected counts
        // show both forms come out as text, with 1234 shown unformatted.
        screen->setReply(u"myOrderInfo"_s,
                         StandinReply::success(QJsonObject{{u"consumptionNum"_s, 0},
                                                           {u"buyCarNum"_s, 12},
                                                           {u"uploadNum"_s, 1234},
                                                           {u"economicNum"_s, u"3"_s},
                                                           {u"collectNum"_s, 7},
                                                           {u"recomedCoe"_s, u"VM8888"_s}}));
        openProfile();
        QCOMPARE(profile->userNo()->text(), demoUser);
        QTRY_COMPARE(counts(), (QStringList{u"0"_s, u"12"_s, u"1234"_s, u"3"_s, u"7"_s}));
        QCOMPARE(profile->myCodeLabel()->text(), u"我的推荐码 VM8888"_s);
        QCOMPARE(profile->verLabel()->text(), u"2.0.1"_s);
        // "消息推送" is a switch, on, 23 points in from the row's right edge; a tap flips it.
        Switch *push = profile->pushSwitch();
        QVERIFY(push->isChecked());
        QWidget *row = push->parentWidget();
        // QRect::right() is left + width - 1, so the gap to the row's right edge is width - right
        // - 1. Worked: with a row 375 wide and the switch ending at x 351, the gap is 23.
        QCOMPARE(row->width() - push->geometry().right() - 1, 23);
        QCOMPARE(push->size(), QSize(Switch::switchWidth, Switch::switchHeight));
        // The push row is scrolled into view first, so the click lands on a switch that is shown.
        profile->tableView()->scrollToRowAtIndexPath({0, userProfileViewController::PushRow});
        QTest::mouseClick(push, Qt::LeftButton);
        QVERIFY(!push->isChecked());
        // The knob is checked right after the click, with no wait in between.
        QCOMPARE(push->knobPosition(), 0.0);
        // Nine rows, each 58 high, with the menu's titles; every request names the user.
        QCOMPARE(profile->tableView()->numberOfRowsInSection(0), 9);
        QCOMPARE(profile->tableView()->rectForRowAtIndexPath({0, 8}).height(), 58);
        QCOMPARE(ProfileMenuEntry::menu().at(5).title, u"推荐\"卓驿么\""_s);
        // value(0) yields an empty request on an empty list, so QTRY_COMPARE keeps waiting for the
        // first request instead of failing at an index.
        for (const QString &endpoint : {u"myOrderInfo"_s, u"shareMemo"_s, u"getImage"_s})
            QTRY_COMPARE(screen->requests(endpoint).value(0).json.value(u"mobileNo"_s).toString(), demoUser);
        QCOMPARE(profile->signOutButton()->text(), u"退出登录"_s);
    }

    void countsFollowANewOrder()
    {
        logIn(newUser);
        openProfile();
        QTRY_COMPARE(counts(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        const QJsonObject order{
            {u"mobileNo"_s, newUser},
            {u"carStoreId"_s, u"101"_s},
            {u"goldNum"_s, 0},
            {u"washOrderContentBeans"_s,
             QJsonArray{QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, u"WS01"_s}}}}};
        // A status of "0" is expected from each call, before the counters are looked at.
        QCOMPARE(post(u"createWashCarOrder"_s, order).value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(post(u"collectCar"_s, {{u"mobileNo"_s, newUser}, {u"id"_s, u"3"_s}}).value(u"status"_s).toString(),
                 u"0"_s);
        // The screen never refreshes itself: the next visit shows the new counts.
        QCOMPARE(counts(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        // Popping and pushing a new profile sends a fresh counter request. The first count (the
        // wash order) and the last (the collected car) are each expected to go up by one.
        nav()->popViewControllerAnimated(false);
        openProfile();
        QTRY_COMPARE(counts(), (QStringList{u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s}));
        // In the expectations, the referral code is "VM" followed by the last six digits of the
        // user's number, as it is for the demo user in the share test.
        QCOMPARE(profile->myCodeLabel()->text(), u"我的推荐码 VM345678"_s);
    }

    // Two shapes of failure, a refusal by the service and an HTML body with a 502 status, must
    // both lead to the same message.
    void countsThatFailSaySoAndKeepTheLabels_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"系统繁忙"_s);
        QTest::newRow("not JSON") << StandinReply::raw("<html>", "text/html", 502);
    }

    void countsThatFailSaySoAndKeepTheLabels()
    {
        QFETCH(StandinReply, reply);
        screen->setReply(u"myOrderInfo"_s, reply);
        openProfile();
        QTRY_COMPARE(screen.messages(), QStringList{u"加载用户明细失败，请重试"_s});
        // The labels stay empty, with no placeholder written into them, and signing out stays
        // possible.
        QCOMPARE(counts(), (QStringList{QString(), QString(), QString(), QString(), QString()}));
        QVERIFY(profile->signOutButton()->isEnabled());
    }

    void signOutKeepsTheNumber()
    {
        openProfile();
        QTest::mouseClick(profile->signOutButton(), Qt::LeftButton);
        // Signing out pops back to the fixture's root and clears only the login flag; the number
        // is kept, and no logout request is sent.
        QTRY_COMPARE(nav()->viewControllers(), QList<Screen *>{screen.root()});
        QVERIFY(!Config::getUserLoginState());
        QCOMPARE(Config::getUserNo(), demoUser);
        QVERIFY(screen->requests(u"logout"_s).isEmpty());
        // The home screen's profile button now leads to the login, with the number filled in.
        auto *home = new ViewController;
        nav()->pushViewController(home, false);
        home->pushUserProfilePage();
        auto *login = qobject_cast<loginViewController *>(nav()->topViewController());
        QVERIFY(login);
        QCOMPARE(login->mobileNoTextField()->text(), demoUser);
    }

    void homeOpensTheProfileForALoggedInUser()
    {
        auto *home = new ViewController;
        nav()->pushViewController(home, false);
        home->pushUserProfilePage();
        QVERIFY(qobject_cast<userProfileViewController *>(nav()->topViewController()));
    }

    void menuRowsOpenTheirLists()
    {
        QList<UserOrderListConfiguration> opened;
        // The factory records each configuration it is given and returns a plain Screen, so a tap
        // on a menu row pushes something that can be popped again.
        UserOrderListEntries::orderList().set([&opened](const UserOrderListConfiguration &list) {
            opened.append(list);
            return new Screen;
        });
        openProfile();
        for (int row = 0; row < userProfileViewController::orderListRowCount; ++row) {
            profile->tableView()->selectRowAtIndexPath({0, row});
            // QTRY is used because the push need not happen inside selectRowAtIndexPath.
            QTRY_COMPARE(opened.size(), row + 1);
            QCOMPARE(opened.last().title, ProfileMenuEntry::orderLists().at(row).title);
            QCOMPARE(opened.last().endpoints, ProfileMenuEntry::orderLists().at(row).endpoints);
            nav()->popViewControllerAnimated(false);
        }
        // The push switch and the version do nothing; the rating row leaves for the store.
        for (int row : {int(userProfileViewController::PushRow), int(userProfileViewController::VersionRow)})
            profile->tableView()->selectRowAtIndexPath({0, row});
        QCOMPARE(nav()->topViewController(), profile.data());
        QVERIFY(Application::sharedApplication()->openedURLs().isEmpty());
        profile->tableView()->selectRowAtIndexPath({0, userProfileViewController::RatingRow});
        // The rating row opens ratingUrl() and no list: `opened` is still at the 5 of the
        // order-list rows.
        QCOMPARE(Application::sharedApplication()->openedURLs(), QList<QUrl>{userProfileViewController::ratingUrl()});
        QCOMPARE(opened.size(), 5);
    }

    void coinPageIsReachedFromTheBar()
    {
        openProfile();
        // The bar has exactly one item, and it leads to the coin page; the storyboard must also
        // have that page's scene.
        QCOMPARE(profile->rightBarItems().size(), 1);
        profile->rightBarItems().first()->trigger();
        QVERIFY(qobject_cast<VMVirtualCoinViewController *>(nav()->topViewController()));
        QVERIFY(Storyboard::hasScene(u"Main"_s, u"virtualCoinVc"_s));
    }

    // Response code 200 is reported to the user and 5005 is not. The shareCallBack request count
    // equals the number of messages, so it is 1 or 0.
    void shareReportsOnlyASuccessfulShare_data()
    {
        QTest::addColumn<int>("responseCode");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("shared") << 200 << QStringList{u"分享成功！"_s};
        QTest::newRow("cancelled") << 5005 << QStringList{};
    }

    void shareReportsOnlyASuccessfulShare()
    {
        QFETCH(int, responseCode);
        QFETCH(QStringList, shown);
        QList<ShareRequest> sheets;
        // The installed presenter takes the place of the real sheet: it records the request and
        // calls the completion at once with the chosen code.
        SocialShareService::shared().installPresenter(
            [&sheets, responseCode](const ShareRequest &request, SocialShareService::Completion done) {
                sheets.append(request);
                done(responseCode);
            });
        openProfile();
        // The test waits for both the memo and the image, so the sheet is opened with all of its
        // material.
        QTRY_VERIFY(!profile->memo().isEmpty());
        QTRY_VERIFY(!profile->shareImage().isNull());
        screen.messages(); // the counters' spinner leaves no text
        profile->tableView()->selectRowAtIndexPath({0, userProfileViewController::ShareRow});
        QCOMPARE(sheets.size(), 1);
        const ShareRequest &sheet = sheets.first();
        // Every target expects the download URL and the same title.
        QCOMPARE(sheet.targets, (QStringList{u"wxsession"_s, u"wxtimeline"_s, u"qq"_s, u"qzone"_s}));
        QCOMPARE(sheet.text, profile->memo());
        QVERIFY(sheet.text.contains(u"VM138000"_s));
        QVERIFY(!sheet.image.isNull());
        for (const QString &target : sheet.targets) {
            QCOMPARE(sheet.targetSettings.value(target).url, profile->downUrl());
            QCOMPARE(sheet.targetSettings.value(target).title, u"卓驿用车"_s);
        }
        QTRY_COMPARE(screen.messages(), shown);
        QCOMPARE(screen->requests(u"shareCallBack"_s).size(), shown.size());
    }

    void shareBeforeTheMaterialOpensAnEmptySheet()
    {
        // With the memo refused and a presenter that never calls its completion, the board is
        // opened directly and must still present a sheet, with empty text, a null image and no
        // URL.
        screen->setReply(u"shareMemo"_s, StandinReply::failure(u"无"_s));
        QList<ShareRequest> sheets;
        SocialShareService::shared().installPresenter(
            [&sheets](const ShareRequest &request, SocialShareService::Completion) { sheets.append(request); });
        openProfile();
        QTRY_COMPARE(screen->requests(u"shareMemo"_s).size(), 1);
        profile->showShareBoard();
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets.first().text.isEmpty());
        QVERIFY(sheets.first().image.isNull());
        QVERIFY(sheets.first().targetSettings.value(u"qq"_s).url.isEmpty());
    }

    void pickedAvatarIsShownKeptAndStored()
    {
        openProfile();
        QTRY_COMPARE(screen->requests(u"getImage"_s).size(), 1);
        QImage picked(64, 64, QImage::Format_RGB32);
        picked.fill(Qt::red);
        // The file is removed first, so the size check below can only pass on a file written by
        // this pick.
        QFile::remove(userProfileViewController::avatarFilePath());
        profile->didPickAvatar(picked);
        QTRY_COMPARE(profile->userImage()->image().toImage().pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(QImage(userProfileViewController::avatarFilePath()).size() == picked.size());
        // The user's picture is the user's alone.
        QCOMPARE(
            QFile::permissions(userProfileViewController::avatarFilePath())
                & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());
        // The stored path is sent with the user's number, and a later getImage must return a URL
        // whose path ends that stored path.
        QTRY_COMPARE(screen->requests(u"setImage"_s).size(), 1);
        const QJsonObject stored = screen->requests(u"setImage"_s).first().json;
        QCOMPARE(stored.value(u"mobileNo"_s).toString(), demoUser);
        const QString imagePath = stored.value(u"imagePath"_s).toString();
        QVERIFY(imagePath.contains(u"/images/"_s));
        // The next visit shows the stored avatar.
        QVERIFY(imagePath.endsWith(
            QUrl(post(u"getImage"_s, {{u"mobileNo"_s, demoUser}}).value(u"data"_s).toString()).path()));
    }

    // The avatar's sheet has the album built while it waits for a tap, as the sell form's has,
    // and nothing of the user's pictures is read before the album opens.
    void theAvatarSheetHasTheAlbumBuiltAhead()
    {
        // FolderReads counts the reads made in the folder; the album of 500 pictures must be
        // prepared after the tap with none of them read.
        const QString pictures = TestSupport::dataDirectory() + u"/Pictures"_s;
        QVERIFY(FolderReads::makeAlbum(pictures, 500));
        FolderReads reads(pictures);
        QVERIFY(!AlbumDialog::isPrepared());
        openProfile();
        QTest::mouseClick(profile->userImage(), Qt::LeftButton);
        QTRY_VERIFY(AlbumDialog::isPrepared());
        QCOMPARE(reads.count(), 0);
    }

    void failedUploadKeepsThePickedAvatarOnScreen()
    {
        // A refused upload must leave the picked picture on screen, send no setImage and show no
        // message.
        screen->setReply(u"uploadImage"_s, StandinReply::failure(u"上传失败"_s));
        openProfile();
        QImage picked(32, 32, QImage::Format_RGB32);
        picked.fill(Qt::blue);
        profile->didPickAvatar(picked);
        QTRY_COMPARE(screen->requests(u"uploadImage"_s).size(), 1);
        QTRY_COMPARE(profile->userImage()->image().toImage().pixelColor(5, 5), QColor(Qt::blue));
        QVERIFY(screen->requests(u"setImage"_s).isEmpty());
        QVERIFY(screen.messages().isEmpty());
    }
};

// Because the class declares Q_OBJECT inside a .cpp file, the moc output has to be included after
// it.
VELMORA_TEST_MAIN(UserProfileTest)
#include "tst_user_profile.moc"
