#pragma once

#include <QSet>
#include <QString>

class StandinServer;

// Where the money is, as a payment test ends: asked of the stand-in, never of the screen.
namespace MoneyChecks {

// The trades the payment services claimed at the stand-in's record: one a payment, however
// often its claim was asked.
QSet<QString> claimedTrades(const StandinServer &server);
// The order `orderNo` is paid (`paid`) or not; when `paidBy` names the trade that paid it, that
// trade holds it and the order was paid its whole `amountFen`. `noticed` notices reached
// `noticePath`, nothing is held to return, and the payment services took nothing else for it.
void check(StandinServer &server, const QString &orderNo, const QString &noticePath, int noticed, bool paid,
           const QString &paidBy = QString(), qint64 amountFen = 0);

} // namespace MoneyChecks
