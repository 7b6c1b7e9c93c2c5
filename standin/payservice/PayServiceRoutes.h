#pragma once

class StandinServer;

// The payment services' routes, which the payment apps speak (their sheets), apart from the
// business's: /payservice/prepayOrder, /payservice/checkOrder, /payservice/pay and
// /payservice/adoptNotice.
namespace PayServiceRoutes {

void registerRoutes(StandinServer &server);

} // namespace PayServiceRoutes
