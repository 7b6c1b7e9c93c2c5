#include "tests/support/PayEntries.h"

#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "market/MarketRegistration.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/TableView.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "services/washCarViewController.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "usercentre/UsercentreRegistration.h"
#include "usercentre/userProfileViewController.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace PayEntries {

bool prepare()
{
    registerCore();
    registerMarket();
    registerSelling();
    registerServices();
    registerUsercentre();
    // Without the merchant key no settings are written and false is returned.
    if (!PaymentTestSettings::writeMerchantKey())
        return false;
    PaymentTestSettings::write(u"merchant.pem"_s);
    SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
    return true;
}

void openSignedIn(ScreenFixture &screen, AppDelegate &delegate)
{
    screen.open();
    screen->setRecording(true);
    Application::sharedApplication()->setDelegate(&delegate);
    WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
    PaymentSheet::install();
    // A sheet settles when the case says so, never by a timer the case races.
    PaymentSheet::setSettleInterval(std::numeric_limits<int>::max());
    // Signed in by saved config, not through the login screen.
    Config::saveUserNo(userNumber);
    Config::saveUserLoinState(true);
}

QString channelTitle(Channel channel)
{
    return channel == Channel::Alipay ? u"支付宝支付"_s : u"微信支付"_s;
}

QString carWashPaid(Channel channel)
{
    return channel == Channel::Alipay ? u"创建订单成功"_s : u"洗车订单创建成功！"_s;
}

QString depositPaid(Channel channel)
{
    return channel == Channel::Alipay ? u"支付订金成功"_s : u"支付成功！"_s;
}

QString lastOrderNo(Channel channel, DemoState &state)
{
    if (channel == Channel::Alipay) {
        static const QRegularExpression tradeNo(u"out_trade_no=\"([^\"]*)\""_s);
        const QStringList received = AlipayClient::shared().receivedOrders();
        // The out_trade_no of the last order string the Alipay client received.
        return received.isEmpty() ? QString() : tradeNo.match(received.constLast()).captured(1);
    }
    const QList<WeChatPayRequest> sent = WeChatClient::shared().sentRequests();
    if (sent.isEmpty())
        return QString();
    const std::optional<PayableOrder> order = state.payableOrders().findByPrepayId(sent.last().prepayId);
    return order ? order->orderNo : QString();
}

void tapAt(QWidget *window, const QPoint &at)
{
    // Sent to the window rather than to a widget, so the widget on top at that point gets the
    // press and release.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

QPoint centreIn(QWidget *window, QWidget *target)
{
    // Each enclosing scroll area scrolls the target into view, the innermost first.
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target, 0, 0);
    }
    return target->mapTo(window, target->rect().center());
}

bool openCarWash(NavigationController *nav, QPointer<Screen> &paying, Channel channel, bool otherWash)
{
    auto *wash = new washCarViewController;
    paying = wash;
    nav->pushViewController(wash, false);
    TableView *table = wash->tableView();
    // still is true while the table takes mouse events, which each wait needs before the next tap.
    const auto still = [table] { return !table->testAttribute(Qt::WA_TransparentForMouseEvents); };
    // Each wait allows up to sixty seconds.
    if (!QTest::qWaitFor([&] { return wash->confirmButton() && still(); }, 60000))
        return false;
    table->selectRowAtIndexPath({0, otherWash ? 0 : 1}); // 精致洗车 ￥45, 10 coins
    QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
    // Section 1 fills only after confirming, and its first row is then chosen.
    if (!QTest::qWaitFor([&] { return table->numberOfRowsInSection(1) > 0 && still(); }, 60000))
        return false;
    table->selectRowAtIndexPath({1, 0});
    // A third section appears after that choice, and it holds the coins and the channels.
    if (!QTest::qWaitFor([&] { return table->numberOfSections() > 2 && still(); }, 60000))
        return false;
    table->selectRowAtIndexPath({2, 2}); // the coins
    // Row 0 for Alipay, row 1 for WeChat.
    table->selectRowAtIndexPath({2, channel == Channel::Alipay ? 0 : 1});
    return QTest::qWaitFor([&] { return wash->payButton() && still(); }, 60000);
}

bool openOrderRow(NavigationController *nav, QPointer<Screen> &paying)
{
    auto *profile = new userProfileViewController;
    nav->pushViewController(profile, false);
    profile->tableView()->selectRowAtIndexPath({0, 1}); // "我的经纪订单"
    // Selecting the row pushes the list; any other screen on top means the row did not open it.
    auto *list = qobject_cast<userOperationBaseViewController *>(nav->topViewController());
    if (!list)
        return false;
    paying = list;
    // True once the current list's state is Rows.
    return QTest::qWaitFor([list] { return list->currentList()->state() == PagedListView::State::Rows; }, 60000);
}

} // namespace PayEntries
