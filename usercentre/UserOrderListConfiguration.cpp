/*
 * Derives the history list from an order list, and builds the quote list for one order.
 */
#include "usercentre/UserOrderListConfiguration.h"

using namespace Qt::StringLiterals;

UserOrderListConfiguration UserOrderListConfiguration::history() const
{
    // A copy, so tabs, reformers, extra parameters and row height carry over.
    UserOrderListConfiguration list = *this;
    list.title = u"历史订单"_s;
    list.endpoints = historyEndpoints;
    list.historyEndpoints.clear();
    list.rowAction = RowAction::None;
    return list;
}

UserOrderListConfiguration UserOrderListConfiguration::quoteList(const QString &orderId)
{
    // One list without tabs, whose every page sends the order's id.
    return {u"报价列表"_s,        {}, {u"newCarOrderQuoteList"_s}, {}, {u"VMQuotePriceCellReformer"_s},
            {{u"id"_s, orderId}}, 0,  RowAction::QuoteChoice};
}
