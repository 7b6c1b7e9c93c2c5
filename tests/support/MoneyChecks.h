#pragma once

#include <QSet>
#include <QString>

class StandinServer;

// Where the money is, as a payment test ends: asked of the stand-in, never of the screen.
namespace MoneyChecks {

// The payIds the payment apps asked the payment services to pay: one a sheet paid, however
// often it was asked.
QSet<QString> payIds(const StandinServer &server);
// The order `orderNo` is paid (`paid`) or not; when `paidBy` names the trade that paid it, that
// trade holds it and the order was paid its whole `amountFen`. `noticed` notices reached
// `noticePath`, nothing is held to return, and the payment services took nothing else for it.
void check(StandinServer &server, const QString &orderNo, const QString &noticePath, int noticed, bool paid,
           const QString &paidBy = QString(), qint64 amountFen = 0);

// `orderNo` is paid, once its notice has come, at `amountFen` by the one payment the services
// took (one payId asked), its notice taken once at `noticePath`, and nothing is held to return.
void checkPaidOnce(StandinServer &server, const QString &orderNo, const QString &noticePath, qint64 amountFen);
// The same where more payIds were asked: the one payment taken is `payId`'s.
void checkPaidOnceBy(StandinServer &server, const QString &orderNo, const QString &noticePath, const QString &payId,
                     qint64 amountFen);

// The coins `mobileNo` can spend, as the member pages read them.
qint64 coinBalance(StandinServer &server, const QString &mobileNo);

} // namespace MoneyChecks
