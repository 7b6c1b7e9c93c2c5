#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PayableOrders.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Endpoints {

void registerOrderPayState(StandinServer &server)
{
    // Where a member's order stands, for an app whose payment's outcome never reached it.
    server.addEndpoint(u"orderPayState"_s, [&server](const StandinRequest &request) {
        DemoState &state = server.state();
        const QString orderNo = request.text(u"orderNo"_s);
        const std::optional<PayableOrder> order = state.payableOrders().find(orderNo);
        // Another member's order is told as unknown: its state is none of this member's business.
        if (!order || order->mobileNo != request.text(u"mobileNo"_s))
            return StandinReply::failure(u"订单不存在"_s);
        int payState = 0;
        if (state.payableOrders().isPaid(orderNo))
            payState = 1;
        else if (PaidTrades::isClosed(state, orderNo))
            payState = 2;
        return StandinReply::success(QJsonObject{{u"orderNo"_s, orderNo}, {u"payState"_s, payState}});
    });
}

} // namespace Endpoints
