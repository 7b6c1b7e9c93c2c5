#include "usercentre/UserOrderListConfiguration.h"

using namespace Qt::StringLiterals;

UserOrderListConfiguration UserOrderListConfiguration::history() const
{
    UserOrderListConfiguration list = *this;
    list.title = u"历史订单"_s;
    list.endpoints = historyEndpoints;
    list.historyEndpoints.clear();
    list.rowAction = RowAction::None;
    return list;
}

QList<UserOrderListConfiguration> UserOrderListConfiguration::profileMenuLists()
{
    using Action = RowAction;
    const QString managerReformer = u"VMManagerOrderCellReformer"_s;
    const QString uploadReformer = u"VMUploadCarCellReformer"_s;
    return {
        {u"我的消费订单"_s,
         {u"洗车订单"_s, u"钣喷订单"_s},
         {u"washOrderList"_s, u"sprayOrderList"_s},
         {u"historyWashOrderList"_s, u"historySprayOrderList"_s},
         {u"VMWashOrderCellReformer"_s, u"VMSparyOrderCellReformer"_s},
         {},
         0,
         Action::None},
        {u"我的预约/买车订单"_s, {}, {u"appointmentOrderList"_s}, {}, {u"VMOrderToBuyCellReformer"_s}, {}, 0,
         Action::Appointment},
        {u"我上传的车辆"_s, {}, {u"myUploadCarList"_s}, {}, {uploadReformer}, {}, 0, Action::PublishedCar},
        {u"我的经纪订单"_s,
         {u"新车订单"_s, u"二手车订单"_s, u"二手车信息"_s},
         {u"newCarBuyOrderList"_s, u"oldCarBuyOrderList"_s, u"myReleaseCarList"_s},
         {},
         {managerReformer, managerReformer, uploadReformer},
         {},
         0,
         Action::Brokerage},
        // Favourites are car-list rows, 90 high whatever height a reply would give them.
        {u"我收藏的车辆"_s, {}, {u"collectCarList"_s}, {}, {u"VMCarListReformer"_s}, {}, 90,
         Action::Favourite},
    };
}

UserOrderListConfiguration UserOrderListConfiguration::quoteList(const QString &orderId)
{
    return {u"报价列表"_s,
            {},
            {u"newCarOrderQuoteList"_s},
            {},
            {u"VMQuotePriceCellReformer"_s},
            {{u"id"_s, orderId}},
            0,
            RowAction::QuoteChoice};
}
