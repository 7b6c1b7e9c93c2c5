#pragma once

#include <QtGlobal>

class QNetworkReply;

// The bounds every download of the app keeps: a reply larger than the caller's bound is
// refused, from its declared length or as soon as more has arrived, and a transfer that
// still runs at its deadline ends, however it progresses (a server that sends a byte now
// and then never lets the transfer time-out pass). Redirects are the caller's to refuse.
namespace ReplyLimits {

enum class Breach { None, Deadline, TooLarge };

// Watches `reply` until it finishes: aborts it past `deadlineMilliseconds` or past `maxBytes`.
void apply(QNetworkReply *reply, qint64 maxBytes, int deadlineMilliseconds);
// Which bound ended `reply`, if one did.
Breach breach(const QNetworkReply *reply);

} // namespace ReplyLimits
