/*
 * Answers orderPayState with where one of the member's payable orders stands: payable, paid or
 * closed. Before judging, it applies what the payment services took and closes a lapsed coin hold,
 * so the answer takes both into account.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/PaidTrades.h"

using namespace Qt::StringLiterals;

namespace {

// These numbers are what the reply sends as payState.
enum PayState { payable = 0, paid = 1, closed = 2 };

// Where one of the member's orders stands. The payment services are asked first, so that money
// they took is never answered as due.
StandinReply orderPayState(StandinServer &server, const StandinRequest &request)
{
    const QString orderNo = request.text(u"orderNo"_s);
    DemoState &state = server.state();
    const std::optional<PayableOrder> order = state.payableOrders().find(orderNo);
    // An order with no mobileNo is never answered, even to a request that also gives none.
    if (!order || order->mobileNo != request.text(u"mobileNo"_s) || order->mobileNo.isEmpty())
        return StandinReply::failure(u"订单不存在"_s);
    PaidTrades::applyServicePayments(server, orderNo);
    CoinHolds::closeIfLapsed(server, orderNo);
    // Paid is checked before closed, so an order that is both answers as paid.
    const PayState payState = state.payableOrders().isPaid(orderNo) ? paid
        : PaidTrades::isClosed(state, orderNo)                      ? closed
                                                                    : payable;
    return StandinReply::success(QJsonObject{{u"orderNo"_s, orderNo}, {u"payState"_s, int(payState)}});
}

} // namespace

namespace Endpoints {

void registerOrderPayState(StandinServer &server)
{
    server.addEndpoint(u"orderPayState"_s,
                       [&server](const StandinRequest &request) { return orderPayState(server, request); });
}

} // namespace Endpoints
