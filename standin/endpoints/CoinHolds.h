#pragma once

#include <QString>

#include <chrono>
#include <functional>

class StandinServer;

// Coins promised to an unpaid service order are held only for a while, as a shop closes an
// order left unpaid: once the hold lapses the order is closed (nothing pays it any more, a
// payment that still comes is kept to be returned) and its coins can be spent again. The payment
// services are asked first: an order whose money they took is paid by it, never closed. Unpaid
// orders keep `holdUntil` (milliseconds since the epoch) in their row; the lapsed ones of a
// member are closed whenever that member's coins are read, found by an index of the unpaid
// orders that hold coins, so that it costs the same however many orders the member has.
namespace CoinHolds {

// The key of the hold's end in an unpaid order's row; the order lists leave it out.
inline const QString holdUntilKey = QStringLiteral("holdUntil");
// A closed order's row moves to this kind, kept with the `kind` it had.
inline const QString closedKind = QStringLiteral("closedServiceOrder");

// How long a hold lasts: 30 minutes unless set.
std::chrono::milliseconds holdTime();
void setHoldTime(std::chrono::milliseconds time);
// Milliseconds since the epoch, by the clock set (the system's when none is).
qint64 now();
void setClock(std::function<qint64()> clock);
// The hold's end of an order made now.
qint64 holdUntil();

// Indexes the service orders that hold a member's coins, so that closeLapsed() finds them
// without walking the member's other orders; called when the service orders register.
void indexHolds(StandinServer &server);
// Closes the member's unpaid service orders whose hold lapsed.
void closeLapsed(StandinServer &server, const QString &mobileNo);
// The same for the member of the payable order `orderNo`, whenever that order is asked about
// (its prepay order, a payment notice, where it stands), not only when the lists are read.
void closeIfLapsed(StandinServer &server, const QString &orderNo);
// The coins the member can spend now: the balance less what unpaid orders hold.
qint64 spendable(StandinServer &server, const QString &mobileNo);

} // namespace CoinHolds
