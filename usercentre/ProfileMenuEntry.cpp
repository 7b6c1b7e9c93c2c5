/*
 * Lists the profile menu as plain data, one entry per row. Each order-list row carries its counter
 * key and a UserOrderListConfiguration whose tab titles, endpoints and reformer names run in
 * parallel, one per tab; an empty tab list means a single list. The rows after the order lists
 * have no counter and no list. orderLists() walks menu() and keeps only the rows that have a list.
 */
#include "usercentre/ProfileMenuEntry.h"

using namespace Qt::StringLiterals;

QList<ProfileMenuEntry> ProfileMenuEntry::menu()
{
    using Action = UserOrderListConfiguration::RowAction;
    // These two reformer names serve more than one list, so they are named once.
    const QString managerReformer = u"VMManagerOrderCellReformer"_s;
    const QString uploadReformer = u"VMUploadCarCellReformer"_s;
    // Only the first row has history endpoints, so only its list offers history().
    return {
        {u"我的消费订单"_s, u"consumptionNum"_s,
         UserOrderListConfiguration{u"我的消费订单"_s,
                                    {u"洗车订单"_s, u"钣喷订单"_s},
                                    {u"washOrderList"_s, u"sprayOrderList"_s},
                                    {u"historyWashOrderList"_s, u"historySprayOrderList"_s},
                                    {u"VMWashOrderCellReformer"_s, u"VMSparyOrderCellReformer"_s},
                                    {},
                                    0,
                                    Action::None}},
        {u"我的预约/买车订单"_s, u"buyCarNum"_s,
         UserOrderListConfiguration{u"我的预约/买车订单"_s,
                                    {},
                                    {u"appointmentOrderList"_s},
                                    {},
                                    {u"VMOrderToBuyCellReformer"_s},
                                    {},
                                    0,
                                    Action::Appointment}},
        {u"我上传的车辆"_s, u"uploadNum"_s,
         UserOrderListConfiguration{
             u"我上传的车辆"_s, {}, {u"myUploadCarList"_s}, {}, {uploadReformer}, {}, 0, Action::PublishedCar}},
        {u"我的经纪订单"_s, u"economicNum"_s,
         UserOrderListConfiguration{u"我的经纪订单"_s,
                                    {u"新车订单"_s, u"二手车订单"_s, u"二手车信息"_s},
                                    {u"newCarBuyOrderList"_s, u"oldCarBuyOrderList"_s, u"myReleaseCarList"_s},
                                    {},
                                    {managerReformer, managerReformer, uploadReformer},
                                    {},
                                    0,
                                    Action::Brokerage}},
        // Favourites are car-list rows, 90 high whatever height a reply would give them.
        {u"我收藏的车辆"_s, u"collectNum"_s,
         UserOrderListConfiguration{
             u"我收藏的车辆"_s, {}, {u"collectCarList"_s}, {}, {u"VMCarListReformer"_s}, {}, 90, Action::Favourite}},
        {u"推荐\"卓驿么\""_s, {}, std::nullopt},
        {u"评价我们"_s, {}, std::nullopt},
        {u"消息推送"_s, {}, std::nullopt},
        {u"版本"_s, {}, std::nullopt},
    };
}

QList<UserOrderListConfiguration> ProfileMenuEntry::orderLists()
{
    QList<UserOrderListConfiguration> lists;
    // menu() is built afresh on each call; the four rows without a list are skipped, leaving five
    // lists.
    for (const ProfileMenuEntry &entry : menu()) {
        if (entry.orderList)
            lists.append(*entry.orderList);
    }
    return lists;
}
