#pragma once

#include "standin/StandinReply.h"

class StandinServer;

#include <QString>

// The payment services' routes, which the payment apps speak (their sheets), apart from the
// business's: /payservice/prepayOrder, /payservice/checkOrder, /payservice/pay and
// /payservice/adoptNotice. What they judged (paid, or refused with its reason) is answered
// HTTP 200 with their envelope; what they could not judge now (a change that could not be kept,
// the connection limit, a stop under way, a key of theirs missing) a 503 with it, nothing taken,
// so that the payment app asks again.
namespace PayServiceRoutes {

void registerRoutes(StandinServer &server);
// Whether `path` is one of theirs.
bool owns(const QString &path);
// Their answer to what they could not judge now: 503 with their envelope, `info` saying why.
StandinReply unjudged(const QString &info);

} // namespace PayServiceRoutes
