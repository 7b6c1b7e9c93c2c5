/*
 * Builds an in-memory list of car-wash and spray (body repair) orders from the demo data, pricing
 * each line from the catalogue, then serves lookups, state changes and per-user listings over that
 * list. add appends, so the list stays oldest first, and rows walks it backwards to list the
 * newest first. markPaid moves an order from Unpaid to Waiting and appraise from Served to
 * Appraised; nothing in this file moves one from Waiting to Served. nextId shares only its counter
 * with the rest.
 */
#include "standin/endpoints/ServiceOrders.h"

#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/Money.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Kind = ServiceCatalog::Kind;

ServiceOrders::Order orderFrom(const QJsonObject &data, Kind kind)
{
    ServiceOrders::Order order;
    order.id = data.value(u"id"_s).toString();
    order.kind = kind;
    order.mobileNo = data.value(u"mobileNo"_s).toString();
    order.storeId = data.value(u"carStoreId"_s).toString();
    order.state = data.value(u"state"_s).toInt();
    order.createDate = data.value(u"createDate"_s).toString();
    order.longitude = data.value(u"longitude"_s).toString().toDouble();
    order.latitude = data.value(u"latitude"_s).toString().toDouble();
    order.coins = data.value(u"goldNum"_s).toInt();
    return order;
}

} // namespace

ServiceOrders ServiceOrders::load(StandinServer &server, const ServiceCatalog &catalog)
{
    ServiceOrders orders;
    // The file's object holds a "wash" array and a "spray" array; a missing key yields an empty
    // array and no orders of that kind.
    const QJsonObject data = server.loadData(u"serviceOrders.json"_s).toObject();
    for (const QJsonValue &value : data.value(u"wash"_s).toArray()) {
        const QJsonObject row = value.toObject();
        Order order = orderFrom(row, Kind::Wash);
        for (const QJsonValue &item : row.value(u"items"_s).toArray()) {
            // An item whose id the catalogue does not know adds no line and no money.
            const auto service = catalog.washService(item.toObject().value(u"id"_s).toString());
            // "num" defaults to 1, so a wash service priced 2500 fen with num 2 gives a line of
            // 5000 fen.
            const int count = item.toObject().value(u"num"_s).toInt(1);
            if (service)
                order.lines.append({service->name, count, service->priceFen * count, QString()});
        }
        // Summed after the loop, the total covers only the lines that were priced.
        for (const Line &line : order.lines)
            order.totalFen += line.priceFen;
        orders.add(order);
    }
    for (const QJsonValue &value : data.value(u"spray"_s).toArray()) {
        const QJsonObject row = value.toObject();
        Order order = orderFrom(row, Kind::Spray);
        // Spray prices depend on the car series; with no table for seriesId, every item is skipped
        // and the order totals 0.
        const auto table = catalog.sprayTable(row.value(u"seriesId"_s).toString());
        // Every line of one spray order carries the same damage photo path.
        const QString photo = CarPhotos::path(row.value(u"photosOf"_s).toString(), 1, false);
        for (const QJsonValue &item : row.value(u"items"_s).toArray()) {
            const QString key = item.toObject().value(u"service"_s).toString();
            const int count = item.toObject().value(u"num"_s).toInt(1);
            // An item counts only when the series table prices its service key.
            if (table && table->prices.contains(key))
                order.lines.append({catalog.sprayServiceName(key), count, table->prices.value(key) * count, photo});
        }
        for (const Line &line : order.lines)
            order.totalFen += line.priceFen;
        orders.add(order);
    }
    return orders;
}

QString ServiceOrders::nextId(Kind kind)
{
    // The prefix is "XC" only for Wash; any other kind gets "BP". The counter is zero-padded to
    // four digits (the 7th id ends in 0007) and keeps ids made in the same second apart.
    return (kind == Kind::Wash ? u"XC"_s : u"BP"_s) + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s)
           + u"%1"_s.arg(++m_issued, 4, 10, QLatin1Char('0'));
}

std::optional<ServiceOrders::Order> ServiceOrders::find(const QString &id) const
{
    // A linear search that returns a copy of the first, oldest, order with that id.
    const auto found = std::find_if(m_orders.cbegin(), m_orders.cend(), [&](const Order &order) { return order.id == id; });
    return found == m_orders.cend() ? std::nullopt : std::optional(*found);
}

bool ServiceOrders::markPaid(const QString &id)
{
    const auto found = std::find_if(m_orders.begin(), m_orders.end(), [&](const Order &order) { return order.id == id; });
    // Only an Unpaid order can be paid, so a second call on the same order returns false and the
    // order stays Waiting.
    if (found == m_orders.end() || found->state != Unpaid)
        return false;
    found->state = Waiting;
    return true;
}

std::optional<QString> ServiceOrders::appraise(const QString &id, Kind kind, const QString &mobileNo)
{
    // Id, kind and mobile number must all match, so another user's order, or one of the other
    // kind, is reported as not existing.
    const auto found = std::find_if(m_orders.begin(), m_orders.end(), [&](const Order &order) {
        return order.id == id && order.kind == kind && order.mobileNo == mobileNo;
    });
    if (found == m_orders.end())
        return u"订单不存在"_s;
    // Checked before the Served test, so a repeated appraisal gets its own refusal rather than
    // "not finished". An empty result means the order was appraised.
    if (found->state == Appraised)
        return u"订单已评价"_s;
    if (found->state != Served)
        return u"订单尚未完成"_s;
    found->state = Appraised;
    return std::nullopt;
}

int ServiceOrders::count(const QString &mobileNo) const
{
    // Counts every order of that user, of both kinds and in every state.
    return int(std::count_if(m_orders.cbegin(), m_orders.cend(),
                             [&](const Order &order) { return order.mobileNo == mobileNo; }));
}

QJsonArray ServiceOrders::rows(Kind kind, const QString &mobileNo, bool history, const ServiceCatalog &catalog,
                               const std::function<QString(const QString &)> &url) const
{
    const bool wash = kind == Kind::Wash;
    const QString prefix = wash ? u"wash"_s : u"spray"_s;
    QJsonArray rows;
    for (auto order = m_orders.crbegin(); order != m_orders.crend(); ++order) {
        // With history set, only Appraised orders are kept; otherwise all the rest are kept,
        // including Unpaid and Waiting ones.
        if (order->kind != kind || order->mobileNo != mobileNo || (order->state == Appraised) != history)
            continue;
        int count = 0;
        QJsonArray lines;
        for (const Line &line : order->lines) {
            // The total quantity across lines: lines of 2 and 1 give 3.
            count += line.count;
            if (wash) {
                lines.append(QJsonObject{{u"washOrderContentName"_s, line.name}, {u"washOrderContentNum"_s, line.count}});
            } else {
                lines.append(QJsonObject{{u"sprayOrderContentName"_s, line.name},
                                         {u"price"_s, Money::yuanText(line.priceFen)},
                                         {u"image"_s, url(line.image)}});
            }
        }
        // An unknown store id only leaves out the store fields below; the row is still listed.
        const std::optional<ServiceCatalog::Store> store = catalog.store(order->storeId);
        // Key names are built from the prefix, e.g. washOrderMoney or sprayOrderContentList.
        QJsonObject row{
            {u"id"_s, order->id},
            {prefix + u"OrderType"_s, order->state},
            {u"createDate"_s, order->createDate},
            {prefix + u"OrderContentNum"_s, count},
            {prefix + u"OrderMoney"_s, Money::yuanText(order->totalFen)},
            {prefix + u"OrderContentList"_s, lines},
        };
        if (store) {
            row.insert(u"carStoreImage"_s, url(ServiceCatalog::storeImagePath(store->id)));
            row.insert(u"carStoreName"_s, store->name);
            row.insert(u"carStoreAddress"_s, store->address);
            row.insert(u"highPraiseRate"_s, store->praiseRate);
            // The distance is measured from the coordinates stored with the order, not the user's
            // current position.
            row.insert(u"distance"_s, ServiceCatalog::distanceText(order->longitude, order->latitude, *store));
        }
        rows.append(row);
    }
    return rows;
}
