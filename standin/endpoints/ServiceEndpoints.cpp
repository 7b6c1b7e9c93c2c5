/*
 * Serves the wash and spray (body-repair) side of the demo: store lists, the wash service list,
 * the spray price table per series, order creation, and the open and history order lists.
 * registerServices loads one shared ServiceCatalog, indexes order records by member and
 * open/history, seeds demo orders and subscribes to payments, then adds the endpoints. A new order
 * is checked and priced from the catalogue, stored unpaid with its coins held, and registered as
 * payable. When payment arrives, orderPaid releases the hold, logs the coin spend and moves the
 * order to waiting. The order lists strip internal fields and add the store's details when they
 * are read.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/CoinLog.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/Paging.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/endpoints/PurchaseOrders.h"
#include "standin/endpoints/ServiceCatalog.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

using Catalog = std::shared_ptr<const ServiceCatalog>;
using Kind = ServiceCatalog::Kind;

// Order rows of kinds "washOrder" and "sprayOrder" keep what the order lists answer (their
// state under `washOrderType` / `sprayOrderType`), with `carStoreId`, the position the order
// was made from, `goldNum` and `payMoney`; the store's fields are added as a list answers.
// An order is unpaid (-1) until it is paid, then waits for service (0); a served order (3)
// is appraised (4) through appraiseOrder, which makes it history.
const QString &washKind = OrderKinds::washOrder;
const QString &sprayKind = OrderKinds::sprayOrder;
// Upload records are found by image path; uploadedPhoto checks each spray line's photo against
// them.
const QString uploadKind = u"upload"_s;
constexpr int unpaid = -1;
constexpr int waiting = 0;
// Only state 4 puts an order in the history list; every other state, including served (3), lists
// it as open.
constexpr int appraised = 4;
// The pay types of the payment area.
constexpr int payTypeWash = 0;
// These values are stored in PayableOrders so that orderPaid can tell its own orders from other
// payments.
constexpr int payTypeSpray = 1;

// The served county's centre, where a position that is not one stands.
constexpr double countyLongitude = 117.95;
constexpr double countyLatitude = 33.91;
// Store lists answer only for this cityId or an empty one; any other city gets no stores.
const QString servedCity = u"11067"_s;
// Size of the store pictures served on the storeImagePath routes.
constexpr QSize storePictureSize(300, 200);

// Builds field and endpoint names such as washOrderType, sprayOrderContentList and washStoreList.
QString prefixOf(Kind kind)
{
    return kind == Kind::Wash ? u"wash"_s : u"spray"_s;
}

QString stateKey(Kind kind)
{
    return prefixOf(kind) + u"OrderType"_s;
}

// The position a request was made from.
QPair<double, double> positionOf(const QJsonObject &params)
{
    bool okLongitude = false;
    bool okLatitude = false;
    // Reads through toVariant().toString(), so both a JSON number and numeric text parse. If
    // either coordinate is missing, unreadable or beyond ±180/±90, the county centre is used for
    // both.
    const double longitude = params.value(u"longitude"_s).toVariant().toString().toDouble(&okLongitude);
    const double latitude = params.value(u"latitude"_s).toVariant().toString().toDouble(&okLatitude);
    if (!okLongitude || !okLatitude || qAbs(longitude) > 180 || qAbs(latitude) > 90)
        return {countyLongitude, countyLatitude};
    return {longitude, latitude};
}

bool isMobileNo(const QString &text)
{
    // Anchored, so it matches exactly 11 digits starting with 1; static, so the pattern is
    // compiled once.
    static const QRegularExpression mobile(QRegularExpression::anchoredPattern(u"1[0-9]{10}"_s));
    return mobile.match(text).hasMatch();
}

// The index of a member's open or appraised (history) orders of one kind, so that a list page
// is found without walking the member's other orders.
const QString listIndex = u"serviceList"_s;

QString listOf(const QString &mobileNo, bool history)
{
    // The newline keeps the mobile number and the open/history tag apart within one index value,
    // as in <mobile>\nopen.
    return mobileNo + (history ? u"\nhistory"_s : u"\nopen"_s);
}

// What the coins of an order may be: at most what the order allows, what the user has
// not promised elsewhere, and what the order costs. The refusal's text otherwise.
std::optional<QString> coinRefusal(StandinServer &server, const QString &mobileNo, qint64 coins, qint64 allowed,
                                   qint64 totalFen)
{
    // The checks run in this order, and the first one that fails is reported. One coin is worth
    // 100 fen, so on a 2500-fen order 30 coins (3000 fen) are refused even if they are allowed and
    // spendable.
    if (coins > allowed)
        return u"该订单最多可用%1个虚拟币"_s.arg(allowed);
    if (coins > CoinHolds::spendable(server, mobileNo))
        return u"虚拟币余额不足"_s;
    if (coins * 100 > totalFen)
        return u"虚拟币超出订单金额"_s;
    return std::nullopt;
}

// A stored upload sent back as its whole address or its path, with its own thumbnail.
std::optional<QPair<QString, QString>> uploadedPhoto(const StandinServer &server, const DemoRecords &records,
                                                     const QJsonObject &line)
{
    const QString base = server.baseUrl();
    // Accepts either a full address starting with the server's base URL or a bare path; both are
    // compared as paths.
    const auto pathOf = [&base](const QString &sent) { return sent.startsWith(base) ? sent.mid(base.size()) : sent; };
    const QString image = pathOf(line.value(u"image"_s).toString());
    const QString thumbnail = pathOf(line.value(u"thumbImage"_s).toString());
    const std::optional<QJsonObject> upload = records.find(uploadKind, image);
    // A line passes only with a non-empty image that was uploaded and whose recorded thumbnail
    // equals the one sent.
    if (image.isEmpty() || !upload || upload->value(u"breviaryImagePath"_s).toString() != thumbnail)
        return std::nullopt;
    return qMakePair(image, thumbnail);
}

// Registers the order as payable at its own amount, its coins promised until it is paid; one that
// the coins pay in full is paid at once.
void registerPayable(StandinServer &server, const QString &orderId, const QString &mobileNo, int payType,
                     qint64 amountFen, qint64 coins)
{
    // orderPaid releases this hold again when the payment arrives.
    server.state().members().holdCoins(mobileNo, coins);
    PayableOrders &payable = server.state().payableOrders();
    payable.add({orderId, mobileNo, payType, amountFen, int(coins)});
    // amountFen is what remains after the coins; at 0 there is nothing left to pay, so markPaid is
    // called straight away.
    if (amountFen == 0)
        payable.markPaid(orderId);
}

QJsonObject newOrder(const QString &id, Kind kind, const QString &mobileNo, const QString &storeId,
                     const QJsonObject &params, qint64 coins, qint64 totalFen, const QJsonArray &lines, int count)
{
    // Stores the position as it was when the order was made, after any county fallback, so list
    // rows can give the store's distance from there.
    const auto [longitude, latitude] = positionOf(params);
    const QString prefix = prefixOf(kind);
    // payMoney holds the cash part: totalFen 5000 with 10 coins gives 5000 − 1000 = 4000 fen,
    // written as yuan text.
    return {
        {u"id"_s, id},
        {u"mobileNo"_s, mobileNo},
        {stateKey(kind), unpaid},
        {u"createDate"_s, PurchaseOrders::now()},
        {u"carStoreId"_s, storeId},
        {u"longitude"_s, longitude},
        {u"latitude"_s, latitude},
        {u"goldNum"_s, coins},
        {u"payMoney"_s, Money::yuanText(totalFen - coins * 100)},
        {prefix + u"OrderContentNum"_s, count},
        {prefix + u"OrderMoney"_s, Money::yuanText(totalFen)},
        {prefix + u"OrderContentList"_s, lines},
        {CoinHolds::holdUntilKey, CoinHolds::holdUntil()},
    };
}

// The reply's data for a new order: its id under `idKey`, and what it asks, so that the app
// pays the amount of the order made rather than one it worked out itself.
QJsonObject madeOrder(const QString &idKey, const QString &id, qint64 totalFen, qint64 coins)
{
    return {{idKey, id}, {u"payMoney"_s, Money::yuanText(totalFen - coins * 100)}, {u"goldNum"_s, coins}};
}

StandinReply createWashOrder(StandinServer &server, const ServiceCatalog &catalog, const StandinRequest &request)
{
    const QString mobileNo = request.string(u"mobileNo"_s).value_or(QString());
    if (!isMobileNo(mobileNo))
        return StandinReply::failure(u"请先登录"_s);
    const std::optional<ServiceCatalog::Store> store = catalog.store(request.text(u"carStoreId"_s));
    if (!store || !store->wash)
        return StandinReply::failure(u"请选择洗车商家"_s);
    const QJsonArray beans = request.json.value(u"washOrderContentBeans"_s).toArray();
    const std::optional<qint64> coins = request.integer(u"goldNum"_s, 0, 1000000);
    // An order needs 1 to 20 service lines, and goldNum must read as an integer from 0 to 1000000.
    if (beans.isEmpty() || beans.size() > 20 || !coins)
        return StandinReply::failure(u"参数错误"_s);

    qint64 totalFen = 0;
    qint64 allowed = 0;
    int count = 0;
    QJsonArray lines;
    for (const QJsonValue &value : beans) {
        // Each bean is wrapped in a StandinRequest only to reuse its typed readers.
        StandinRequest bean;
        bean.json = value.toObject();
        const std::optional<ServiceCatalog::WashService> service =
            catalog.washService(bean.text(u"washOrderContentId"_s));
        // Each line counts 1 to 10. The same service may appear in several beans, and each one
        // becomes its own line.
        const std::optional<qint64> number = bean.integer(u"washOrderContentNum"_s, 1, 10);
        if (!service)
            return StandinReply::failure(u"洗车服务不存在"_s);
        if (!number)
            return StandinReply::failure(u"参数错误"_s);
        totalFen += service->priceFen * *number;
        // The coin cap is the largest allowance among the listed services, not their sum: services
        // allowing 5 and 8 coins cap the order at 8.
        allowed = qMax<qint64>(allowed, service->coins);
        count += int(*number);
        lines.append(QJsonObject{{u"washOrderContentName"_s, service->name}, {u"washOrderContentNum"_s, *number}});
    }
    if (const std::optional<QString> refusal = coinRefusal(server, mobileNo, *coins, allowed, totalFen))
        return StandinReply::failure(*refusal);

    // XC prefixes wash order ids, as BP prefixes spray ones.
    const QString id = PurchaseOrders::newOrderId(server.state(), u"XC"_s);
    server.state().records().add(
        washKind, newOrder(id, Kind::Wash, mobileNo, store->id, request.json, *coins, totalFen, lines, count));
    registerPayable(server, id, mobileNo, payTypeWash, totalFen - *coins * 100, *coins);
    return StandinReply::success(madeOrder(u"washCarOrderId"_s, id, totalFen, *coins), u"下单成功"_s);
}

StandinReply createSprayOrder(StandinServer &server, const ServiceCatalog &catalog, const StandinRequest &request)
{
    const QString mobileNo = request.string(u"mobileNo"_s).value_or(QString());
    if (!isMobileNo(mobileNo))
        return StandinReply::failure(u"请先登录"_s);
    // The series is checked before the store, so an unknown series is reported even when the store
    // is also wrong.
    const std::optional<ServiceCatalog::SprayTable> table = catalog.sprayTable(request.text(u"seriesId"_s));
    if (!table)
        return StandinReply::failure(u"暂无该车系的价格"_s);
    const std::optional<ServiceCatalog::Store> store = catalog.store(request.text(u"carStoreId"_s));
    if (!store || !store->spray)
        return StandinReply::failure(u"请选择钣喷商家"_s);
    const QJsonArray content = request.json.value(u"spiderContentList"_s).toArray();
    const std::optional<qint64> coins = request.integer(u"goldNum"_s, 0, 1000000);
    // doorState, nightState and serviceType must each read as 0 or 1; they are checked here but
    // newOrder does not store them.
    const bool flagsOk = request.integer(u"doorState"_s, 0, 1) && request.integer(u"nightState"_s, 0, 1)
        && request.integer(u"serviceType"_s, 0, 1);
    // Needs 1 to 23 lines; name and phoneNo only have to be present as strings.
    if (content.isEmpty() || content.size() > 23 || !coins || !flagsOk || !request.string(u"name"_s)
        || !request.string(u"phoneNo"_s))
        return StandinReply::failure(u"参数错误"_s);

    const DemoRecords &records = server.state().records();
    qint64 totalFen = 0;
    int count = 0;
    QSet<QString> services;
    QJsonArray lines;
    for (const QJsonValue &value : content) {
        StandinRequest line;
        line.json = value.toObject();
        const QString service = line.string(u"serviceName"_s).value_or(QString());
        // Each service key must be in the series' table and appear only once; a repeated key fails
        // the whole order.
        if (!table->prices.contains(service) || services.contains(service))
            return StandinReply::failure(u"服务项目不存在"_s);
        services.insert(service);
        // The upper bound comes from mostOf, so only handle_paint may exceed 1.
        const std::optional<qint64> number = line.integer(u"serviceNum"_s, 1, catalog.mostOf(service));
        if (!number)
            return StandinReply::failure(u"参数错误"_s);
        const std::optional<QPair<QString, QString>> photo = uploadedPhoto(server, records, line.json);
        if (!photo)
            return StandinReply::failure(u"请上传受损照片"_s);
        // The line price in fen is the level price times the count, for example 40300 × 2 = 80600.
        const qint64 priceFen = table->prices.value(service) * *number;
        totalFen += priceFen;
        count += int(*number);
        // Lines keep the photo path, not the full address; orderList expands it when listing.
        lines.append(QJsonObject{{u"sprayOrderContentName"_s, catalog.sprayServiceName(service)},
                                 {u"price"_s, Money::yuanText(priceFen)},
                                 {u"image"_s, photo->first}});
    }
    // The coin cap here is the level's allowance, one figure for the whole order.
    if (const std::optional<QString> refusal = coinRefusal(server, mobileNo, *coins, table->coins, totalFen))
        return StandinReply::failure(*refusal);

    const QString id = PurchaseOrders::newOrderId(server.state(), u"BP"_s);
    server.state().records().add(
        sprayKind, newOrder(id, Kind::Spray, mobileNo, store->id, request.json, *coins, totalFen, lines, count));
    registerPayable(server, id, mobileNo, payTypeSpray, totalFen - *coins * 100, *coins);
    return StandinReply::success(madeOrder(u"orderId"_s, id, totalFen, *coins), u"下单成功"_s);
}

// The store image becomes a full address built from storeImagePath, and the distance is measured
// from the given position.
QJsonObject storeRow(const StandinServer &server, const ServiceCatalog::Store &store, double longitude, double latitude)
{
    return {
        {u"id"_s, store.id},
        {u"carStoreImage"_s, server.url(ServiceCatalog::storeImagePath(store.id))},
        {u"carStoreName"_s, store.name},
        {u"carStoreAddress"_s, store.address},
        {u"highPraiseRate"_s, store.praiseRate},
        {u"distance"_s, ServiceCatalog::distanceText(longitude, latitude, store)},
    };
}

// The stores of the served county doing `kind`: all of them, or those outside the county
// town for `areaId` "0"; by rating for `condition` 0, else nearest first.
StandinReply storeList(const StandinServer &server, const ServiceCatalog &catalog, Kind kind,
                       const StandinRequest &request)
{
    // Named values, not a structured binding: clang 14 cannot capture one in the lambdas below.
    const QPair<double, double> position = positionOf(request.json);
    const double longitude = position.first;
    const double latitude = position.second;
    QList<ServiceCatalog::Store> stores;
    // Any other cityId leaves the list empty, and the empty list still goes through Paging.
    if (request.text(u"cityId"_s) == servedCity || request.text(u"cityId"_s).isEmpty()) {
        // areaId 0 keeps only stores with the town flag set; any other areaId, or none, keeps all
        // of them.
        const bool townsOnly = request.text(u"areaId"_s) == u"0"_s;
        for (const ServiceCatalog::Store &store : catalog.stores(kind)) {
            if (!townsOnly || store.town)
                stores.append(store);
        }
    }
    // integer returns an optional, so a missing or unreadable condition is not equal to 0 and the
    // stores are sorted by distance.
    const bool byRating = request.integer(u"condition"_s, 0, 1, StandinRequest::Form::NumberOrText) == 0;
    const auto distance = [&](const ServiceCatalog::Store &store) {
        return ServiceCatalog::distanceText(longitude, latitude, store).toDouble();
    };
    std::stable_sort(stores.begin(), stores.end(), [&](const auto &a, const auto &b) {
        // A praiseRate such as 98% loses its last character and is compared as 98. stable_sort
        // keeps catalogue order among equal ratings or equal rounded distances.
        return byRating ? a.praiseRate.chopped(1).toInt() > b.praiseRate.chopped(1).toInt() : distance(a) < distance(b);
    });
    QList<QJsonObject> rows;
    for (const ServiceCatalog::Store &store : std::as_const(stores)) {
        QJsonObject row = storeRow(server, store, longitude, latitude);
        // The store rows show the distance as it comes; the service-order rows add " 公里" themselves.
        row.insert(u"distance"_s, row.value(u"distance"_s).toString() + u" 公里"_s);
        rows.append(row);
    }
    return Paging::reply(request, rows);
}

// The user's orders of `kind`, newest first: the open ones, or the appraised ones (`history`).
StandinReply orderList(StandinServer &server, const ServiceCatalog &catalog, Kind kind, bool history,
                       const StandinRequest &request)
{
    // An order whose coin hold lapsed is closed before anyone sees it listed as due.
    CoinHolds::closeLapsed(server, request.text(u"mobileNo"_s));
    const DemoRecords &records = server.state().records();
    const QString kindName = kind == Kind::Wash ? washKind : sprayKind;
    // Selects the member's open or history bucket of the serviceList index.
    const QString list = listOf(request.text(u"mobileNo"_s), history);
    const QString listKey = prefixOf(kind) + u"OrderContentList"_s;
    // The fetch reads one page of index matches, newest first, wrapped by PaidTrades::asTheyStand.
    const Paging::Fetch fetch = PaidTrades::asTheyStand(server, [&](qint64 offset, qint64 count) {
        return records.newestWhere(kindName, listIndex, list, offset, count);
    });
    return Paging::replyPaged(request, fetch, [&](const QJsonObject &order) {
        QJsonObject row = order;
        // Strips internal fields so that the reply carries only what the list shows.
        for (const QString &key : {u"mobileNo"_s, u"carStoreId"_s, u"longitude"_s, u"latitude"_s, u"goldNum"_s,
                                   u"payMoney"_s, CoinHolds::holdUntilKey})
            row.remove(key);
        // Takes store fields from the catalogue at read time, with the distance measured from the
        // order's stored position. The store's id is skipped so the order's own id stays. An
        // unknown store id leaves the row without store fields.
        if (const auto store = catalog.store(order.value(u"carStoreId"_s).toString())) {
            const QJsonObject storeFields =
                storeRow(server, *store, order.value(u"longitude"_s).toDouble(), order.value(u"latitude"_s).toDouble());
            for (auto it = storeFields.begin(); it != storeFields.end(); ++it) {
                if (it.key() != u"id"_s)
                    row.insert(it.key(), it.value());
            }
        }
        QJsonArray lines;
        for (const QJsonValue &value : order.value(listKey).toArray()) {
            QJsonObject line = value.toObject();
            // Stored image paths become full addresses; wash lines have no image and pass through
            // unchanged.
            if (line.contains(u"image"_s))
                line.insert(u"image"_s, server.url(line.value(u"image"_s).toString()));
            lines.append(line);
        }
        row.insert(listKey, lines);
        return row;
    });
}

// The demo orders of data/serviceOrders.json, priced from the catalogue like any other.
void seedOrders(StandinServer &server, const ServiceCatalog &catalog)
{
    DemoRecords &records = server.state().records();
    const QJsonObject data = server.loadData(u"serviceOrders.json"_s).toObject();
    // Seeds are priced from the catalogue. Unknown wash services, unknown spray keys and every
    // line of an unknown series are skipped, so such a seed is stored with fewer lines or a 0
    // total.
    for (const QJsonValue &value : data.value(u"wash"_s).toArray()) {
        const QJsonObject seed = value.toObject();
        qint64 totalFen = 0;
        int count = 0;
        QJsonArray lines;
        for (const QJsonValue &item : seed.value(u"items"_s).toArray()) {
            const auto service = catalog.washService(item.toObject().value(u"id"_s).toString());
            const int number = item.toObject().value(u"num"_s).toInt(1);
            if (!service)
                continue;
            totalFen += service->priceFen * number;
            count += number;
            lines.append(QJsonObject{{u"washOrderContentName"_s, service->name}, {u"washOrderContentNum"_s, number}});
        }
        // newOrder sets the state to unpaid and the date to now; both are then overwritten from
        // the seed.
        QJsonObject order = newOrder(seed.value(u"id"_s).toString(), Kind::Wash, seed.value(u"mobileNo"_s).toString(),
                                     seed.value(u"carStoreId"_s).toString(), seed, seed.value(u"goldNum"_s).toInt(),
                                     totalFen, lines, count);
        order.insert(stateKey(Kind::Wash), seed.value(u"state"_s).toInt());
        order.insert(u"createDate"_s, seed.value(u"createDate"_s));
        records.add(washKind, order);
        // An unpaid seed holds its coins as registerPayable would, but no payable entry is added
        // for it.
        if (order.value(stateKey(Kind::Wash)).toInt() == unpaid)
            server.state().members().holdCoins(order.value(u"mobileNo"_s).toString(),
                                               order.value(u"goldNum"_s).toInteger());
    }
    for (const QJsonValue &value : data.value(u"spray"_s).toArray()) {
        const QJsonObject seed = value.toObject();
        const auto table = catalog.sprayTable(seed.value(u"seriesId"_s).toString());
        // One photo path, built once from photosOf, is shared by every line of the seed.
        const QString photo = CarPhotos::path(seed.value(u"photosOf"_s).toString(), 1, false);
        qint64 totalFen = 0;
        int count = 0;
        QJsonArray lines;
        for (const QJsonValue &item : seed.value(u"items"_s).toArray()) {
            const QString service = item.toObject().value(u"service"_s).toString();
            const int number = item.toObject().value(u"num"_s).toInt(1);
            if (!table || !table->prices.contains(service))
                continue;
            totalFen += table->prices.value(service) * number;
            count += number;
            lines.append(QJsonObject{{u"sprayOrderContentName"_s, catalog.sprayServiceName(service)},
                                     {u"price"_s, Money::yuanText(table->prices.value(service) * number)},
                                     {u"image"_s, photo}});
        }
        QJsonObject order = newOrder(seed.value(u"id"_s).toString(), Kind::Spray, seed.value(u"mobileNo"_s).toString(),
                                     seed.value(u"carStoreId"_s).toString(), seed, seed.value(u"goldNum"_s).toInt(),
                                     totalFen, lines, count);
        order.insert(stateKey(Kind::Spray), seed.value(u"state"_s).toInt());
        order.insert(u"createDate"_s, seed.value(u"createDate"_s));
        records.add(sprayKind, order);
        if (order.value(stateKey(Kind::Spray)).toInt() == unpaid)
            server.state().members().holdCoins(order.value(u"mobileNo"_s).toString(),
                                               order.value(u"goldNum"_s).toInteger());
    }
}

// A paid order waits for service and spends its coins.
void orderPaid(StandinServer &server, const PayableOrder &paid)
{
    // Other pay types are ignored.
    if (paid.payType != payTypeWash && paid.payType != payTypeSpray)
        return;
    const Kind kind = paid.payType == payTypeWash ? Kind::Wash : Kind::Spray;
    const QString kindName = kind == Kind::Wash ? washKind : sprayKind;
    const std::optional<QJsonObject> order = server.state().records().find(kindName, paid.orderNo);
    // Only an unpaid order acts, so a second notification for the same order changes nothing.
    if (!order || order->value(stateKey(kind)).toInt() != unpaid)
        return;
    // The hold is released before the spend is logged, so the coins move from promised to spent.
    server.state().members().releaseCoins(paid.mobileNo, order->value(u"goldNum"_s).toInteger());
    CoinLog::spend(server, paid.mobileNo, order->value(u"goldNum"_s).toInteger(),
                   kind == Kind::Wash ? u"洗车订单抵扣"_s : u"钣喷订单抵扣"_s);
    // State 0 keeps the order in the open list.
    server.state().records().update(kindName, paid.orderNo,
                                    [&](QJsonObject &row) { row.insert(stateKey(kind), waiting); });
}

} // namespace

namespace Endpoints {

void registerServices(StandinServer &server)
{
    // One catalogue, shared by pointer with every endpoint lambda that captures it; server is
    // captured by reference.
    const Catalog catalog = std::make_shared<const ServiceCatalog>(ServiceCatalog::load(server));
    for (const Kind kind : {Kind::Wash, Kind::Spray}) {
        // The index value is the member's open or history key, with history only for state 4, so
        // orderList can page a single bucket.
        server.state().records().addIndex(
            kind == Kind::Wash ? washKind : sprayKind, listIndex, [state = stateKey(kind)](const QJsonObject &order) {
                return listOf(order.value(u"mobileNo"_s).toString(), order.value(state).toInt() == appraised);
            });
    }
    CoinHolds::indexHolds(server);
    DemoPictures::addRoutes(server, catalog->pictures(), storePictureSize);
    // Seeding runs after the indexes and picture routes are added.
    seedOrders(server, *catalog);
    // orderPaid receives paid payables and filters them by pay type itself.
    server.state().payableOrders().onPaid([&server](const PayableOrder &order) { orderPaid(server, order); });

    for (const Kind kind : {Kind::Wash, Kind::Spray}) {
        const QString prefix = prefixOf(kind);
        server.addEndpoint(prefix + u"StoreList"_s, [&server, catalog, kind](const StandinRequest &request) {
            return storeList(server, *catalog, kind, request);
        });
        for (const bool history : {false, true}) {
            // Gives washOrderList, historyWashOrderList, sprayOrderList and historySprayOrderList.
            const QString name = history ? u"history"_s + prefix.at(0).toUpper() + prefix.mid(1) + u"OrderList"_s
                                         : prefix + u"OrderList"_s;
            server.addEndpoint(name, [&server, catalog, kind, history](const StandinRequest &request) {
                return orderList(server, *catalog, kind, history, request);
            });
        }
    }

    // Prices go back as yuan text, and coins as the per-order allowance.
    server.addEndpoint(u"washServiceList"_s, [catalog](const StandinRequest &request) {
        QList<QJsonObject> rows;
        for (const ServiceCatalog::WashService &service : catalog->washServices()) {
            rows.append(QJsonObject{
                {u"washServiceNo"_s, service.id},
                {u"washServiceName"_s, service.name},
                {u"washServiceMemo"_s, service.memo},
                {u"washPresentMarketPrice"_s, Money::yuanText(service.priceFen)},
                {u"washServiceMarketPrice"_s, Money::yuanText(service.marketPriceFen)},
                {u"goldNum"_s, service.coins},
            });
        }
        return Paging::reply(request, rows);
    });
    server.addEndpoint(u"createWashCarOrder"_s, [&server, catalog](const StandinRequest &request) {
        return createWashOrder(server, *catalog, request);
    });

    server.addEndpoint(u"sparyContent"_s, [catalog](const StandinRequest &request) {
        const std::optional<ServiceCatalog::SprayTable> table = catalog->sprayTable(request.text(u"seriesId"_s));
        if (!table)
            return StandinReply::failure(u"暂无该车系的价格"_s);
        // series_level_id is the level read from catalog.json, and goldNum is that level's coin
        // allowance.
        QJsonObject data{{u"series_level_id"_s, table->level}, {u"goldNum"_s, table->coins}};
        for (auto price = table->prices.cbegin(); price != table->prices.cend(); ++price)
            data.insert(price.key(), *price / 100);
        return StandinReply::success(data);
    });
    server.addEndpoint(u"createSprayOrder"_s, [&server, catalog](const StandinRequest &request) {
        return createSprayOrder(server, *catalog, request);
    });
}

} // namespace Endpoints
