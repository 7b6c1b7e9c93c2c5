/*
 * Gives the purchase-order form tests their shared setup and probes. logIn saves a signed-in user
 * through Config, preparePayments writes the merchant key and payment settings once per test
 * object, and scriptPayments sets each case's answer on both payment clients. After that, a case
 * drives the form with fillCustomer and cellAt, waits on it with idle, and reads the Alipay order
 * strings the client received with orderField. tableTakesTaps hit-tests sample points over the
 * form's table.
 */
#include "tests/market/PurchaseOrderTestSupport.h"

#include "core/app/AppDelegate.h"
#include "core/login/Config.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "market/PurchaseOrderForm.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/TextField.h"
#include "tests/support/PaymentTestSettings.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace PurchaseOrderTestSupport {

namespace {

const QString weChatAppId = u"wx0123456789abcdef"_s;

AppDelegate &appDelegate()
{
    // A function-local static, so the pointer handed to Application in scriptPayments stays valid
    // across cases until the program exits.
    static AppDelegate delegate;
    return delegate;
}

} // namespace

void logIn()
{
    Config::saveUserNo(userNumber);
    Config::saveUserLoinState(true);
}

void preparePayments()
{
    QVERIFY(PaymentTestSettings::writeMerchantKey());
    PaymentTestSettings::write(u"merchant.pem"_s);
    SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
}

void scriptPayments(PaymentOutcome outcome)
{
    WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
    Application::sharedApplication()->setDelegate(&appDelegate());
    AlipayClient::shared().setScriptedOutcome(outcome);
    WeChatClient::shared().setScriptedOutcome(outcome);
}

QWidget *cellAt(TableView *table, const IndexPath &indexPath)
{
    // The row is scrolled into view first because the table gives cells only to rows that are on
    // screen.
    table->scrollToRowAtIndexPath(indexPath);
    return table->cellForRowAtIndexPath(indexPath);
}

QString orderField(const QString &orderString, const QString &key)
{
    // The `(?:^|&)` anchor keeps a key from matching inside a longer one. For example, with key
    // `total_fee` and the string `a="1"&total_fee="3000"`, the capture is `3000`. A key that is
    // absent gives an empty string.
    const QRegularExpression field(u"(?:^|&)%1=\"([^\"]*)\""_s.arg(key));
    return field.match(orderString).captured(1);
}

void fillCustomer(PurchaseOrderForm *form, const QString &name, const QString &phone, const QString &price)
{
    for (const auto &[field, text] :
         {std::pair{form->customerNameField(), name}, std::pair{form->customerNumerField(), phone},
          std::pair{form->finnalPriceField(), price}}) {
        field->setText(text);
        // The signal is emitted by hand after setText, so the form's end-of-editing handling runs
        // as when a user leaves the field.
        emit field->editingFinished();
    }
}

bool idle(PurchaseOrderForm *form)
{
    const auto *helper = form->findChild<RJBaseHttpRequestHelper *>();
    // A form that has no request helper yet counts as not idle.
    return helper && helper->pendingCount() == 0;
}

bool tableTakesTaps(PurchaseOrderForm *form)
{
    TableView *table = form->tableView();
    const QRect area = table->rect();
    // Four probes: points 4 px in from the top-left and bottom-right corners, the centre, and a
    // point 60 px left of the right edge and 30 px below the top. Each is mapped to form
    // coordinates because childAt takes points in the form's own space.
    for (const QPoint &point : {area.topLeft() + QPoint(4, 4), area.center(), area.bottomRight() - QPoint(4, 4),
                                QPoint(area.right() - 60, area.top() + 30)}) {
        const QWidget *hit = form->childAt(table->mapTo(form, point));
        // A probe that hits nothing, or hits a widget outside the table's own subtree, means
        // something of the form lies over the table there.
        if (!hit || (hit != table && !table->isAncestorOf(hit)))
            return false;
    }
    return true;
}

} // namespace PurchaseOrderTestSupport
