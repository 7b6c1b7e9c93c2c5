#pragma once

#include <QMetaType>
#include <QPointer>
#include <QString>

class AppDelegate;
class DemoState;
class NavigationController;
class QPoint;
class QWidget;
class Screen;
class ScreenFixture;

// What the screen tests that pay stand on: the demo member signed in, both payment apps, the
// two entries they share (a car wash paid partly in coins, and the unpaid deposit's row of
// "我的经纪订单") and what tells a payment's outcome.
//
//     void initTestCase() { QVERIFY(PayEntries::prepare()); }
//     void init() { PayEntries::openSignedIn(screen, appDelegate); }
//     QVERIFY(PayEntries::openCarWash(screen.nav(), paying, channel));
namespace PayEntries {

enum class Channel { Alipay, WeChat };

inline const QString userNumber = QStringLiteral("13800138000"); // 520 coins in the stand-in's demo
inline const QString weChatAppId = QStringLiteral("wx0123456789abcdef");
inline const QString weChatNotice = QStringLiteral("/Tarvoni/rs/mallWeiXinService/mallWeixinCallback");
inline const QString alipayNotice = QStringLiteral("/Tarvoni/rs/mallAlipayService/mallAlipayCallback");
inline const QString payPath = QStringLiteral("/payservice/pay");

// Once for the test object: every part registered, the merchant's key and payment settings
// written, and WeChat's app id set; false when the merchant's key could not be written.
bool prepare();
// A new case: the window opened on a recording stand-in, the app's delegate set, WeChat's app
// registered, payment sheets that settle only when the case says so, the demo member signed in.
void openSignedIn(ScreenFixture &screen, AppDelegate &delegate);

// The title of the channel's button where an alert asks which app pays: "支付宝支付", "微信支付".
QString channelTitle(Channel channel);
// What the screen says once the car wash is paid, and once the order row's deposit is.
QString carWashPaid(Channel channel);
QString depositPaid(Channel channel);

// The stand-in's number of the order last handed to the channel's payment app; empty when none.
QString lastOrderNo(Channel channel, DemoState &state);

// A tap of a finger: pressed and released on `window` at `at`, so it reaches whatever lies on
// top there, as a touch would.
void tapAt(QWidget *window, const QPoint &at);
// The middle of `target` in `window`, scrolled into view first as a user would.
QPoint centreIn(QWidget *window, QWidget *target);

// The car wash pushed on `nav` as `paying`: 精致洗车 (￥45, 10 coins; with `otherWash` the
// first wash), its first time, the coins and the channel chosen; true once it can be paid.
bool openCarWash(NavigationController *nav, QPointer<Screen> &paying, Channel channel, bool otherWash = false);
// "我的经纪订单" opened from the user's profile as `paying`; true once its rows are in.
bool openOrderRow(NavigationController *nav, QPointer<Screen> &paying);

} // namespace PayEntries

Q_DECLARE_METATYPE(PayEntries::Channel)
