/*
 * Builds and keeps the demo's purchase orders and the dealer quotes on them, all as JSON rows in
 * the shared DemoState records. ofCar and ofModel make an order's car part: an empty `carId` from
 * ofModel is what add later reads as an order without a car. add stores the order and, by its
 * `orderState`, adds quotes from rotating demo stores, applies the first one and books a deposit
 * among the payable orders. chooseQuote and depositPaid then move a stored order from unpaid to
 * appointed. present turns stored picture paths into whole addresses only when a row is sent out.
 */
#include "standin/endpoints/PurchaseOrders.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/OrderKinds.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The deposit's payment type, as the payment area knows it.
constexpr int payTypeCarDeposit = 2;

// Only these keys, at the top level or inside `carStoreBean`, are widened by present.
const QStringList pictureKeys = {u"carPic"_s, u"carStoreImage"_s};

// What each demo store says with its quote, by the quote's place: selling a car to the
// member, or buying the car the member published.
const QStringList sellingMemos = {
    u"现车充足，可当天提车，赠送全车贴膜和脚垫。"_s,
    u"需调车三至五天，价格含购置税，另送首次保养。"_s,
    u"本店最低价，支持分期付款，置换另有补贴。"_s,
};
const QStringList buyingMemos = {
    u"车况与描述相符即可成交，可上门验车，当天付款。"_s,
    u"本店收购价，过户手续由本店代办。"_s,
    u"看车后价格可再商量，全款收车，不压款。"_s,
};

// Keeps two decimals, e.g. 18.3333 becomes 1833.33, rounds to 1833 and gives 18.33.
double roundTo2(double value)
{
    return std::round(value * 100) / 100;
}

// The quote at `place` 0, 1 and 2 offers 97%, 95% and 96% of `price`, e.g. 20 at place 0 gives
// 19.4. Places from 3 on repeat that cycle, and the memo follows place modulo the memo count.
QJsonObject quoteFrom(const QJsonObject &store, qsizetype storeNumber, qsizetype place, double price,
                      const QStringList &memos)
{
    static const double factors[] = {0.97, 0.95, 0.96};
    // The second quote carries no commission, so both row layouts show.
    static const char *const commissions[] = {"1500", "", "2000"};
    return {
        {u"sendTime"_s, PurchaseOrders::now()},
        {u"state"_s, 0},
        {u"price"_s, roundTo2(price * factors[place % 3])},
        {u"commission"_s, QString::fromLatin1(commissions[place % 3])},
        {u"memo"_s, memos.at(place % memos.size())},
        {u"merchantInfoName"_s, store.value(u"merchantName"_s).toString()},
        {u"merchantNo"_s, store.value(u"merchantPhoneNo"_s).toString()},
        {u"carStoreImage"_s, PurchaseOrders::storeImagePath(storeNumber)},
        {u"carStoreName"_s, store.value(u"carStoreName"_s).toString()},
        {u"carStoreAddress"_s, store.value(u"carStoreAddress"_s).toString()},
        {u"highPraiseRate"_s, store.value(u"highPraiseRate"_s).toString()},
    };
}

// The quotes of an order without a car, in the nested shape.
void addOrderQuotes(DemoState &state, const QJsonObject &order, const QJsonArray &stores)
{
    // With no stores there is nothing to quote and the modulo below would divide by zero.
    if (stores.isEmpty())
        return;
    const double price = order.value(u"price"_s).toDouble();
    // The id's length picks the first store, so an order always gets the same stores. E.g. a
    // 26-character id with 4 stores starts at store 2 and takes stores 2, 3 and 0.
    const qsizetype first = order.value(u"id"_s).toString().size() % stores.size();
    for (qsizetype place = 0; place < qMin<qsizetype>(3, stores.size()); ++place) {
        const qsizetype number = (first + place) % stores.size();
        QJsonObject flat = quoteFrom(stores.at(number).toObject(), number, place, price, sellingMemos);
        QJsonObject store;
        // take moves the store's fields out of the flat quote, so they appear only inside
        // `carStoreBean`.
        for (const QString &key : {u"carStoreImage"_s, u"carStoreName"_s, u"carStoreAddress"_s, u"highPraiseRate"_s})
            store.insert(key, flat.take(key));
        flat.insert(u"carStoreBean"_s, store);
        flat.insert(u"orderId"_s, order.value(u"id"_s));
        flat.insert(u"mobileNo"_s, order.value(u"mobileNo"_s));
        state.records().add(OrderKinds::orderQuote, flat);
    }
}

// The order takes the quote's price and store; the quote is marked chosen.
void applyQuote(DemoState &state, const QString &kind, const QString &orderId, const QString &quoteId)
{
    // An unknown quote id leaves both the quote and the order unchanged.
    const std::optional<QJsonObject> quote = state.records().find(OrderKinds::orderQuote, quoteId);
    if (!quote)
        return;
    state.records().update(OrderKinds::orderQuote, quoteId, [](QJsonObject &row) { row.insert(u"state"_s, 1); });
    state.records().update(kind, orderId, [&quote](QJsonObject &row) {
        const QJsonObject store = quote->value(u"carStoreBean"_s).toObject();
        row.insert(u"price"_s, quote->value(u"price"_s));
        row.insert(u"commission"_s, quote->value(u"commission"_s));
        // Only the store's name and address go to the order. Its image and praise rate stay on the
        // quote.
        row.insert(u"carStoreBean"_s,
                   QJsonObject{{u"carStoreName"_s, store.value(u"carStoreName"_s)},
                               {u"carStoreAddress"_s, store.value(u"carStoreAddress"_s)}});
        row.insert(u"merchantName"_s, quote->value(u"merchantInfoName"_s));
        row.insert(u"merchantPhoneNo"_s, quote->value(u"merchantNo"_s));
    });
}

// Books the deposit among the payable orders at the series level × 1000 × 100, e.g. level 3 gives
// 300000.
void addDeposit(DemoState &state, const QJsonObject &order)
{
    const qint64 level = order.value(u"series_level_id"_s).toInteger();
    state.payableOrders().add({order.value(u"id"_s).toString(), order.value(u"mobileNo"_s).toString(),
                               payTypeCarDeposit, level * 1000 * 100, 0});
}

} // namespace

namespace PurchaseOrders {

// An order for a listed car has `type` 0 and the car's own id, photo and seller. Its colour name
// comes from the car's `carColorname` key and its colour id from `colorHex`.
QJsonObject ofCar(const QJsonObject &car)
{
    const QString carId = car.value(u"carid"_s).toString();
    return {
        {u"carId"_s, carId},
        {u"carType"_s, car.value(u"carType"_s).toInt()},
        {u"type"_s, 0},
        {u"series_level_id"_s, car.value(u"series_level_id"_s).toInt()},
        {u"norBrandId"_s, car.value(u"norBrandId"_s)},
        {u"norSeriesId"_s, car.value(u"norSeriesId"_s)},
        {u"norModelId"_s, car.value(u"norModelId"_s)},
        {u"brandName"_s, car.value(u"brandName"_s)},
        {u"seriesName"_s, car.value(u"seriesName"_s)},
        {u"modelName"_s, car.value(u"modelName"_s)},
        {u"price"_s, car.value(u"price"_s)},
        {u"commission"_s, QString::number(car.value(u"commission"_s).toInt())},
        {u"carColorName"_s, car.value(u"carColorname"_s)},
        {u"carColorId"_s, car.value(u"colorHex"_s)},
        {u"carPic"_s, CarPhotos::path(carId, 1, true)},
        {u"licenceTime"_s, car.value(u"licenceTime"_s)},
        {u"drivingRange"_s, car.value(u"drivingRange"_s)},
        {u"carStoreBean"_s,
         QJsonObject{{u"carStoreName"_s, car.value(u"merchantName"_s)},
                     {u"carStoreAddress"_s, car.value(u"merchantAddress"_s)}}},
        {u"merchantName"_s, car.value(u"name"_s)},
        {u"merchantPhoneNo"_s, car.value(u"phone"_s)},
    };
}

// An order for a wanted model has `type` 1 and an empty `carId`. add treats that as an order still
// to be quoted. Its price starts at the model's guide price.
QJsonObject ofModel(const QJsonObject &model, int carType)
{
    return {
        {u"carId"_s, u""_s},
        {u"carType"_s, carType},
        {u"type"_s, 1},
        {u"series_level_id"_s, model.value(u"level"_s).toInt()},
        {u"norBrandId"_s, model.value(u"brandId"_s)},
        {u"norSeriesId"_s, model.value(u"seriesId"_s)},
        {u"norModelId"_s, model.value(u"modelId"_s)},
        {u"brandName"_s, model.value(u"brandName"_s)},
        {u"seriesName"_s, model.value(u"seriesName"_s)},
        {u"modelName"_s, model.value(u"modelName"_s)},
        {u"price"_s, model.value(u"guidePrice"_s)},
        {u"commission"_s, u""_s},
        {u"carColorName"_s, u""_s},
        {u"carColorId"_s, u""_s},
        {u"carPic"_s, u""_s},
        {u"licenceTime"_s, u""_s},
        {u"drivingRange"_s, 0},
        {u"carStoreBean"_s, QJsonObject()},
        {u"merchantName"_s, u""_s},
        {u"merchantPhoneNo"_s, u""_s},
    };
}

// Both strings fill %1 and %2 in one call. The next two arg calls fill %3 with the running number
// padded to 4 digits, e.g. 7 gives "0007", and %4 with a random number below 100000000 padded to 8
// digits.
QString newOrderId(DemoState &state, const QString &prefix)
{
    // The running number keeps them apart; the random tail keeps another user's from being guessed.
    return u"%1%2%3%4"_s.arg(prefix, QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s))
        .arg(state.records().nextNumber(u"orderNumber"_s), 4, 10, QLatin1Char('0'))
        .arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
}

QString now()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

void add(DemoState &state, const QString &kind, const QJsonObject &order, const QJsonArray &stores)
{
    // The order is stored first, so applyQuote below can update the stored row.
    state.records().add(kind, order);
    const int orderState = order.value(u"orderState"_s).toInt();
    const bool withoutCar = order.value(u"carId"_s).toString().isEmpty();
    // Only an order without a car that has reached the quoted state gets quotes. An order for a
    // listed car never does.
    if (withoutCar && orderState >= OrderState::quoted) {
        addOrderQuotes(state, order, stores);
        // Past the quotes, the first one was chosen.
        const QString orderId = order.value(u"id"_s).toString();
        // Reads back the quotes just added, because addOrderQuotes does not return their ids.
        const QList<QJsonObject> quotes = state.records().rowsWhere(OrderKinds::orderQuote, u"orderId"_s, orderId);
        if (orderState >= OrderState::unpaid && !quotes.isEmpty())
            applyQuote(state, kind, orderId, quotes.first().value(u"id"_s).toString());
    }
    // Only an order stored exactly as unpaid gets a deposit here. Later states are taken to be
    // past it.
    if (orderState == OrderState::unpaid)
        addDeposit(state, order);
}

// Kinds are searched in this order, so an id present under two kinds is found under the first.
std::optional<std::pair<QString, QJsonObject>> find(DemoState &state, const QString &id)
{
    for (const QString &kind : {OrderKinds::appointment, OrderKinds::newCarBuy, OrderKinds::oldCarBuy}) {
        if (const std::optional<QJsonObject> order = state.records().find(kind, id))
            return std::make_pair(kind, *order);
    }
    return std::nullopt;
}

// The deposit uses the caller's `order`, the row as it was before the quote was applied. Its id,
// `mobileNo` and series level are not changed by applyQuote.
void chooseQuote(DemoState &state, const QString &kind, const QJsonObject &order, const QString &quoteId)
{
    const QString orderId = order.value(u"id"_s).toString();
    applyQuote(state, kind, orderId, quoteId);
    state.records().update(kind, orderId, [](QJsonObject &row) { row.insert(u"orderState"_s, OrderState::unpaid); });
    addDeposit(state, order);
}

// Orders that are missing or not unpaid are left alone, so a second payment report changes
// nothing.
void depositPaid(DemoState &state, const QString &orderId)
{
    const auto found = find(state, orderId);
    if (!found || found->second.value(u"orderState"_s).toInt() != OrderState::unpaid)
        return;
    state.records().update(found->first, orderId,
                           [](QJsonObject &row) { row.insert(u"orderState"_s, OrderState::appointed); });
}

void addCarQuotes(DemoState &state, const QString &carId, double price, const QJsonArray &stores)
{
    // qMax avoids a modulo by zero when there are no stores. The loop then runs zero times.
    const qsizetype first = carId.size() % qMax<qsizetype>(1, stores.size());
    for (qsizetype place = 0; place < qMin<qsizetype>(3, stores.size()); ++place) {
        const qsizetype number = (first + place) % stores.size();
        QJsonObject quote = quoteFrom(stores.at(number).toObject(), number, place, price, buyingMemos);
        quote.insert(u"carId"_s, carId);
        const QString id = state.records().add(OrderKinds::carQuote, quote);
        // The record id is known only once add returns it, so it is copied into `quoteId`
        // afterwards.
        state.records().update(OrderKinds::carQuote, id, [&id](QJsonObject &row) { row.insert(u"quoteId"_s, id); });
    }
}

QString storeImagePath(qsizetype store)
{
    // Store numbers count from zero but the picture files from one: store 0 gives
    // "/images/store-1.png".
    return u"/images/store-%1.png"_s.arg(store + 1);
}

// `row` is taken by value, so the stored row keeps its plain paths.
QJsonObject present(const StandinServer &server, QJsonObject row)
{
    const auto whole = [&server](QJsonObject &object) {
        for (const QString &key : pictureKeys) {
            const QString path = object.value(key).toString();
            // Only paths that start with '/' are widened. Empty values and whole addresses are
            // left as they are.
            if (path.startsWith(u'/'))
                object.insert(key, server.url(path));
        }
    };
    whole(row);
    // The nested store is a copy, so it has to be inserted back after widening.
    if (row.value(u"carStoreBean"_s).isObject()) {
        QJsonObject store = row.value(u"carStoreBean"_s).toObject();
        whole(store);
        row.insert(u"carStoreBean"_s, store);
    }
    return row;
}

} // namespace PurchaseOrders
