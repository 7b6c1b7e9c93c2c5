/*
 * Sets up the demo's order endpoints: it draws a picture for each demo store, seeds the demo
 * purchase orders, and registers the endpoints that list orders, favourites and quotes, choose
 * quotes and appraise service orders. A member's order lists are read from the records one page at
 * a time, wrapped by PaidTrades::asTheyStand so that payments already taken are applied first, and
 * each row goes through PurchaseOrders::present. The quote choices and the appraisal compare the
 * request's mobileNo with the stored row before they change it through DemoRecords::update. The
 * endpoint lambdas hold the server by reference and their own copy of the stores array.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarRows.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/Paging.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PurchaseOrders.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A store's picture: its first character on a colour of its own. Drawn once per process.
QByteArray storePicture(const QString &name, qsizetype number)
{
    // The cache is keyed by name alone, so a later store with the same name gets the first one's
    // picture and colour whatever its number.
    static QHash<QString, QByteArray> drawn;
    if (const auto found = drawn.constFind(name); found != drawn.cend())
        return *found;
    // The background is chosen by number modulo the four colours: store 5 takes index 1.
    static const QList<QColor> colours = {QColor(0x2F, 0x6D, 0xB5), QColor(0xC0, 0x39, 0x2B), QColor(0x16, 0xA0, 0x85),
                                          QColor(0xD3, 0x54, 0x00)};
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colours.at(number % colours.size()));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    // Draws up to the first two characters of the name, centred on the whole image.
    painter.drawText(image.rect(), Qt::AlignCenter, name.left(2));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written through the buffer into `png`, which is both cached and returned.
    image.save(&buffer, "PNG");
    drawn.insert(name, png);
    return png;
}

// The demo orders (data/purchaseOrders.json): each names a car of the list or a model of the catalogue.
void seedOrders(StandinServer &server, const QJsonArray &stores)
{
    DemoState &state = server.state();
    const QJsonArray seeds = server.loadData(u"purchaseOrders.json"_s).toArray();
    for (const QJsonValue &value : seeds) {
        QJsonObject seed = value.toObject();
        // take() removes kind, carId and modelId from the seed so the copy loop below leaves them
        // out of the order; the kind "newCarBuy" becomes "newCarBuyOrder", the same text as
        // OrderKinds::newCarBuy.
        const QString kind = seed.take(u"kind"_s).toString() + u"Order"_s;
        const QJsonObject *car = state.cars().find(seed.take(u"carId"_s).toString());
        const QJsonObject *model = state.catalog().model(seed.take(u"modelId"_s).toString());
        if (!car && !model) {
            server.say(u"demo order %1 names neither a car nor a model"_s.arg(seed.value(u"id"_s).toString()));
            continue;
        }
        // A seed that names both a car and a model is built from the car.
        QJsonObject order =
            car ? PurchaseOrders::ofCar(*car) : PurchaseOrders::ofModel(*model, seed.value(u"carType"_s).toInt());
        const QString expectPrice = seed.value(u"expectPrice"_s).toString();
        // expectPrice sets the price only on model-based orders; text that is not a number becomes
        // 0.
        if (!car && !expectPrice.isEmpty())
            order.insert(u"price"_s, expectPrice.toDouble());
        // Every remaining seed field, expectPrice included, overwrites what ofCar or ofModel put
        // in the order.
        for (auto it = seed.constBegin(); it != seed.constEnd(); ++it)
            order.insert(it.key(), it.value());
        PurchaseOrders::add(state, kind, order, stores);
    }
}

// A member's orders of one kind, newest first.
StandinReply orderList(StandinServer &server, const QString &kind, const StandinRequest &request)
{
    const QString mobileNo = request.text(u"mobileNo"_s);
    if (mobileNo.isEmpty())
        return StandinReply::failure(u"请先登录"_s);
    const DemoRecords &records = server.state().records();
    // newestWhere reads only the window's rows of this kind whose mobileNo matches, newest first.
    const Paging::Fetch fetch = PaidTrades::asTheyStand(server, [&](qint64 offset, qint64 count) {
        return records.newestWhere(kind, u"mobileNo"_s, mobileNo, offset, count);
    });
    return Paging::replyPaged(request, fetch,
                              [&server](const QJsonObject &row) { return PurchaseOrders::present(server, row); });
}

// The choice of a dealer's quote on one's purchase order without a car.
StandinReply choiceNewQuote(DemoState &state, const StandinRequest &request)
{
    const QString mobileNo = request.text(u"mobileNo"_s);
    if (mobileNo.isEmpty())
        return StandinReply::failure(u"请先登录"_s);
    const std::optional<QJsonObject> quote = state.records().find(OrderKinds::orderQuote, request.text(u"id"_s));
    const auto order = quote ? PurchaseOrders::find(state, quote->value(u"orderId"_s).toString()) : std::nullopt;
    // A missing quote, a quote whose order is gone, and another member's order all get the same
    // refusal.
    if (!order || order->second.value(u"mobileNo"_s).toString() != mobileNo)
        return StandinReply::failure(u"报价不存在"_s);
    // Only an order in the quoted state (20) takes a choice; any other state is refused.
    if (order->second.value(u"orderState"_s).toInt() != OrderState::quoted)
        return StandinReply::failure(u"该订单已选择报价"_s);
    // The quote id passed on is the stored row's, not the request text.
    PurchaseOrders::chooseQuote(state, order->first, order->second, quote->value(u"id"_s).toString());
    return StandinReply::success(QJsonValue(), u"选择报价成功"_s);
}

// The choice of a dealer's quote on a car one published.
StandinReply choiceQuote(DemoState &state, const StandinRequest &request)
{
    const QString carId = request.text(u"carOrderId"_s);
    if (request.text(u"mobileNo"_s).isEmpty())
        return StandinReply::failure(u"请先登录"_s);
    const std::optional<QJsonObject> quote = state.records().find(OrderKinds::carQuote, request.text(u"quoteId"_s));
    // The quote must belong to the car the request names in carOrderId.
    if (!quote || quote->value(u"carId"_s).toString() != carId)
        return StandinReply::failure(u"报价不存在"_s);
    // Only the member who published the car chooses among its quotes.
    const std::optional<QJsonObject> car = state.records().find(OrderKinds::publishedCar, carId);
    if (!car || car->value(u"mobileNo"_s).toString() != request.text(u"mobileNo"_s))
        return StandinReply::failure(u"报价不存在"_s);
    // A car keeps at most one chosen quote: any quote of it with state 1 blocks the choice,
    // including choosing that same quote again.
    for (const QJsonObject &other : state.records().rowsWhere(OrderKinds::carQuote, u"carId"_s, carId)) {
        if (other.value(u"state"_s).toInt() == 1)
            return StandinReply::failure(u"已选择过报价"_s);
    }
    state.records().update(OrderKinds::carQuote, quote->value(u"id"_s).toString(),
                           [](QJsonObject &row) { row.insert(u"state"_s, 1); });
    return StandinReply::success(QJsonValue(), u"选择报价成功"_s);
}

// An appraisal of a completed car-wash (orderType 0) or body-repair (1) order.
StandinReply appraiseOrder(DemoState &state, const StandinRequest &request)
{
    // Each must be 0 or 1; a missing or out-of-range value gives nothing and the request is
    // refused.
    const std::optional<qint64> orderType = request.integer(u"orderType"_s, 0, 1);
    const std::optional<qint64> goodState = request.integer(u"goodState"_s, 0, 1);
    const QString mobileNo = request.text(u"mobileNo"_s);
    if (!orderType || !goodState)
        return StandinReply::failure(u"参数错误"_s);
    if (mobileNo.isEmpty())
        return StandinReply::failure(u"请先登录"_s);
    // The type picks the records and the field holding the order's state: wash orders keep it in
    // washOrderType, spray orders in sprayOrderType.
    const QString kind = *orderType == 0 ? OrderKinds::washOrder : OrderKinds::sprayOrder;
    const QString stateKey = *orderType == 0 ? u"washOrderType"_s : u"sprayOrderType"_s;
    const QString id = request.text(u"id"_s);
    const std::optional<QJsonObject> order = state.records().find(kind, id);
    if (!order || order->value(u"mobileNo"_s).toString() != mobileNo)
        return StandinReply::failure(u"订单不存在"_s);
    // 3 completed, 4 appraised.
    if (order->value(stateKey).toInt() != 3)
        return StandinReply::failure(u"该订单不能评价"_s);
    // Moving the state to 4 makes the check above refuse a second appraisal of the same order.
    state.records().update(kind, id, [&stateKey, &goodState](QJsonObject &row) {
        row.insert(stateKey, 4);
        row.insert(u"goodState"_s, *goodState);
    });
    return StandinReply::success(QJsonValue(), u"评价成功"_s);
}

} // namespace

namespace Endpoints {

void registerOrderLists(StandinServer &server)
{
    const QJsonArray stores = server.loadData(u"stores.json"_s).toArray();
    // A store's index gives both its image path and its colour.
    for (qsizetype i = 0; i < stores.size(); ++i) {
        const QString name = stores.at(i).toObject().value(u"carStoreName"_s).toString();
        // mid() drops as many leading characters as "/images/" has, 8, before the path is handed
        // to addImage.
        server.addImage(PurchaseOrders::storeImagePath(i).mid(u"/images/"_s.size()), storePicture(name, i),
                        QByteArrayLiteral("image/png"));
    }
    // Seeding comes after the pictures; the same stores array goes to PurchaseOrders::add.
    seedOrders(server, stores);

    for (const auto &list : {std::pair(u"appointmentOrderList"_s, OrderKinds::appointment),
                             std::pair(u"newCarBuyOrderList"_s, OrderKinds::newCarBuy),
                             std::pair(u"oldCarBuyOrderList"_s, OrderKinds::oldCarBuy)}) {
        // Each list endpoint captures its own kind by value and shares orderList.
        server.addEndpoint(list.first, [&server, kind = list.second](const StandinRequest &request) {
            return orderList(server, kind, request);
        });
    }

    server.addEndpoint(u"collectCarList"_s, [&server](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        QList<QJsonObject> cars;
        const QList<QString> ids = server.state().favourites().carsOf(mobileNo);
        // Favourites are walked from the end, so the one added last is listed first; ids that no
        // longer name a car are skipped before paging.
        for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
            if (const QJsonObject *car = server.state().cars().find(*id))
                cars.append(*car);
        }
        return Paging::reply(request, cars,
                             [&server](const QJsonObject &car) { return CarRows::listRow(server, car); });
    });

    const auto present = [&server](const QJsonObject &row) { return PurchaseOrders::present(server, row); };

    server.addEndpoint(u"newCarOrderQuoteList"_s, [&server, present](const StandinRequest &request) {
        const auto order = PurchaseOrders::find(server.state(), request.text(u"id"_s));
        if (!order || order->second.value(u"mobileNo"_s).toString() != request.text(u"mobileNo"_s))
            return StandinReply::failure(u"订单不存在"_s);
        // The quotes are matched by the order's stored id.
        const QString orderId = order->second.value(u"id"_s).toString();
        return Paging::reply(request, server.state().records().rowsWhere(OrderKinds::orderQuote, u"orderId"_s, orderId),
                             present);
    });

    // Every published car draws quotes from the demo stores, at about its asking price, when its
    // owner first asks; an id that is no car of the member's has none.
    server.addEndpoint(u"quoteList"_s, [&server, stores, present](const StandinRequest &request) {
        const QString carId = request.text(u"id"_s);
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (carId.isEmpty() || mobileNo.isEmpty())
            return StandinReply::failure(u"参数错误"_s);
        DemoState &state = server.state();
        const std::optional<QJsonObject> car = state.records().find(OrderKinds::publishedCar, carId);
        if (!car || car->value(u"mobileNo"_s).toString() != mobileNo)
            return StandinReply::failure(u"车辆不存在"_s);
        QList<QJsonObject> quotes = state.records().rowsWhere(OrderKinds::carQuote, u"carId"_s, carId);
        // A car's quotes are generated only while it has none, so later calls page the same rows.
        if (quotes.isEmpty()) {
            // Going through QVariant turns a price stored as a number or as numeric text into a
            // double.
            PurchaseOrders::addCarQuotes(state, carId, car->value(u"price"_s).toVariant().toDouble(), stores);
            quotes = state.records().rowsWhere(OrderKinds::carQuote, u"carId"_s, carId);
        }
        return Paging::reply(request, quotes, present);
    });

    server.addEndpoint(u"choiceNewQuote"_s,
                       [&server](const StandinRequest &request) { return choiceNewQuote(server.state(), request); });
    server.addEndpoint(u"choiceQuote"_s,
                       [&server](const StandinRequest &request) { return choiceQuote(server.state(), request); });
    server.addEndpoint(u"appraiseOrder"_s,
                       [&server](const StandinRequest &request) { return appraiseOrder(server.state(), request); });
}

} // namespace Endpoints
