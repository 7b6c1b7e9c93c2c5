#pragma once

#include "core/payment/RJPaymentManager.h"
#include "tests/core/payment/RsaTestKeys.h"

#include <QJsonObject>
#include <QString>

class PurchaseOrderForm;
class QWidget;
class TableView;
struct IndexPath;

// What the purchase-order form tests share: a logged-in user, the payment apps' stand-ins
// ready to pay, and the form's rows as a user reaches them.
namespace PurchaseOrderTestSupport {

inline const QString userNumber = QStringLiteral("13800138000");
inline const QString prepayPath = QStringLiteral("/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder");

void logIn();
// Once per test object: the merchant key and the payment apps' settings.
void preparePayments();
// Per case: the payment apps answer `outcome`.
void scriptPayments(PaymentOutcome outcome);
// The row's cell, scrolled into view first.
QWidget *cellAt(TableView *table, const IndexPath &indexPath);
// A field of an Alipay order string.
QString orderField(const QString &orderString, const QString &key);
// Types into the form's three fields and ends their editing, as a user moving on would.
void fillCustomer(PurchaseOrderForm *form, const QString &name, const QString &phone, const QString &price);
// The form's requests have all been answered.
bool idle(PurchaseOrderForm *form);
// A tap anywhere on the form's table reaches the table: nothing of the form lies over it.
bool tableTakesTaps(PurchaseOrderForm *form);

} // namespace PurchaseOrderTestSupport
