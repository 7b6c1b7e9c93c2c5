/*
 * Registers the purchase-order endpoints: the colour list for a model, the dealers' stock of a
 * model, and six order-creating endpoints. The colours (colours.json) and stores (stores.json) are
 * loaded once at registration and copied into each handler. Every order-creating call goes through
 * `create`. `create` checks the shared form with `readForm`, then takes one of three roads: a
 * listed car, a catalog model, or the customer's own wish. For a used car reached by a model or a
 * wish, `readRanges` adds the wanted ranges. Keys from `PurchaseOrders::ofCar` or `ofModel` only
 * fill in what the form left out, before the order gets its id and is stored.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/Paging.h"
#include "standin/endpoints/PurchaseOrders.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The colours of data/colours.json: body ("CS") and interior ("NS"), by id.
struct Colours
{
    // The rows in file order. `ofModel` picks colours by position, so reordering colours.json
    // changes which colours each model is offered.
    QList<QJsonObject> body;
    QList<QJsonObject> interior;

    // A missing file section gives an empty list, and `ofModel` then offers no colours of that
    // kind.
    static Colours load(StandinServer &server)
    {
        const QJsonObject data = server.loadData(u"colours.json"_s).toObject();
        Colours colours;
        for (const QJsonValue &value : data.value(u"body"_s).toArray())
            colours.body.append(value.toObject());
        for (const QJsonValue &value : data.value(u"interior"_s).toArray())
            colours.interior.append(value.toObject());
        return colours;
    }

    // The pointer is into `list`, so it is valid only while that list lives unchanged. The first
    // row with a matching id wins.
    static const QJsonObject *find(const QList<QJsonObject> &list, const QString &id)
    {
        for (const QJsonObject &colour : list) {
            if (colour.value(u"id"_s).toString() == id)
                return &colour;
        }
        return nullptr;
    }

    // What a model is offered in: the common body colours, three more and two interiors, the same every time.
    QJsonArray ofModel(int modelId) const
    {
        QJsonArray answer;
        // Each row is tagged with its type. `contains` drops a repeat, so a model can get fewer
        // than five body colours.
        const auto add = [&answer](const QJsonObject &colour, const QString &type) {
            QJsonObject row = colour;
            row.insert(u"type"_s, type);
            if (!answer.contains(row))
                answer.append(row);
        };
        // The three steps spread picks over the colours after the first three. With 10 body
        // colours and model 4, they give positions 7, 9 and 3. With model 7, all three give
        // position 3, which is added once.
        if (body.size() > 3) {
            for (qsizetype i = 0; i < 3; ++i)
                add(body.at(i), u"CS"_s);
            for (const int step : {1, 5, 7})
                add(body.at(3 + (modelId * step) % (body.size() - 3)), u"CS"_s);
        }
        // The first interior is always offered, plus one picked by model. With 4 interiors and
        // model 5, that is position 1 + 5 % 3 = 3.
        if (interior.size() > 1) {
            add(interior.first(), u"NS"_s);
            add(interior.at(1 + modelId % (interior.size() - 1)), u"NS"_s);
        }
        return answer;
    }
};

// The new cars of the demo cars that are of the model: the dealers' stock.
QList<QJsonObject> stockOf(const DemoState &state, const QString &modelId)
{
    // `carType` 0 marks a new car, and only new cars count as stock. A model with no such car
    // gives an empty list, which is paged like any other.
    QList<QJsonObject> stock;
    for (const QJsonObject &car : state.cars().all()) {
        if (car.value(u"carType"_s).toInt() == 0 && car.value(u"norModelId"_s).toString() == modelId)
            stock.append(car);
    }
    return stock;
}

// The commission is read as a whole number and the price as a double, then both are sent as text.
// A missing price gives "0".
QJsonObject stockBean(const QJsonObject &car)
{
    return {
        {u"carId"_s, car.value(u"carid"_s)},
        {u"merchantName"_s, car.value(u"merchantName"_s)},
        {u"commission"_s, QString::number(car.value(u"commission"_s).toInt())},
        {u"minPrice"_s, QString::number(car.value(u"price"_s).toDouble())},
        {u"carColorId"_s, car.value(u"carColorId"_s)},
        {u"carColorname"_s, car.value(u"carColorname"_s)},
    };
}

// What every purchase order names, read with its type and checked; the refusal's text otherwise.
struct OrderForm
{
    // Holds only the customer's own keys. `create` adds the car or model keys and the order state.
    QJsonObject order; // the keys of the row that the form gives
    // Points into the catalog, and is set once `readForm` finds the model.
    const QJsonObject *model = nullptr;
};

// The checks run in a fixed order, and the first failure's text is returned. On refusal, `form`
// may already hold the model but no order keys.
std::optional<QString> readForm(const DemoState &state, const Colours &colours, const StandinRequest &request,
                                OrderForm &form)
{
    // Eleven digits starting with 1, matched against the whole string.
    static const QRegularExpression mobile(QRegularExpression::anchoredPattern(u"1[0-9]{10}"_s));
    // One to four whole digits with up to two decimals, such as "12" or "12.5". "12345" and
    // "1.234" are refused.
    static const QRegularExpression price(QRegularExpression::anchoredPattern(u"[0-9]{1,4}(\\.[0-9]{1,2})?"_s));
    // Login comes first: a caller without a mobile number is told to log in before any other field
    // is checked.
    const QString mobileNo = request.text(u"mobileNo"_s);
    if (mobileNo.isEmpty())
        return u"请先登录"_s;
    const std::optional<QString> modelId = request.string(u"norModelId"_s);
    const std::optional<QString> seriesId = request.string(u"norSeriesId"_s);
    const std::optional<QString> brandId = request.string(u"norBrandId"_s);
    const std::optional<QString> name = request.string(u"name"_s);
    const std::optional<QString> phoneNo = request.string(u"phoneNo"_s);
    const std::optional<QString> expectPrice = request.string(u"expectPrice"_s);
    const std::optional<QString> bodyColour = request.string(u"carColorId"_s);
    const std::optional<QString> interiorColour = request.string(u"interiorColorId"_s);
    const std::optional<qint64> sex = request.integer(u"sex"_s, 0, 1);
    const std::optional<qint64> payMentState = request.integer(u"payMentState"_s, 0, 1);
    if (!modelId || !seriesId || !brandId || !name || !phoneNo || !expectPrice || !bodyColour || !interiorColour || !sex
        || !payMentState)
        return u"参数错误"_s;
    // The model must exist in the catalog, and its series and brand must then agree with the ids
    // sent.
    form.model = state.catalog().model(*modelId);
    if (!form.model)
        return u"请选择车型"_s;
    if (form.model->value(u"seriesId"_s).toString() != *seriesId
        || form.model->value(u"brandId"_s).toString() != *brandId)
        return u"车型信息不符"_s;
    if (name->trimmed().isEmpty())
        return u"请填写购车客户姓名"_s;
    if (!mobile.match(*phoneNo).hasMatch())
        return u"联系电话格式不正确"_s;
    // An empty expected price is allowed and means no price is wished.
    if (!expectPrice->isEmpty() && !price.match(*expectPrice).hasMatch())
        return u"期望价格格式不正确"_s;
    const QJsonObject *body = Colours::find(colours.body, *bodyColour);
    // Either colour may be left empty, but a colour that is given must exist in its list.
    if ((!bodyColour->isEmpty() && !body)
        || (!interiorColour->isEmpty() && !Colours::find(colours.interior, *interiorColour)))
        return u"颜色不存在"_s;
    // `createDate` comes from `PurchaseOrders::now()`, so every order created in the same second
    // shares the same timestamp.
    form.order = {
        {u"mobileNo"_s, mobileNo},
        {u"name"_s, name->trimmed()},
        {u"phoneNo"_s, *phoneNo},
        {u"sex"_s, *sex},
        {u"payMentState"_s, *payMentState},
        {u"expectPrice"_s, *expectPrice},
        {u"interiorColorId"_s, *interiorColour},
        {u"createDate"_s, PurchaseOrders::now()},
    };
    // The stored `carColorId` is the body colour's rgb value, not the id sent, and its name comes
    // along with it. The interior colour is stored as the id sent.
    if (body) {
        form.order.insert(u"carColorName"_s, body->value(u"name"_s));
        form.order.insert(u"carColorId"_s, body->value(u"rgb"_s));
    }
    return std::nullopt;
}

// The wished ranges of a used car without a car: whole numbers, open ends as 999 or 9999.
std::optional<QString> readRanges(const StandinRequest &request, QJsonObject &order)
{
    // Each pair must be whole numbers from 0 to 9999, given as number or text, with low no greater
    // than high. A min car age of 3 with a max of 1 is refused. The first pair that fails stops
    // the reading.
    for (const auto &[low, high] : {std::pair(u"minCarAge"_s, u"maxCarAge"_s), std::pair(u"minMiles"_s, u"maxMiles"_s),
                                    std::pair(u"minPrice"_s, u"maxPrice"_s)}) {
        const std::optional<qint64> from = request.integer(low, 0, 9999, StandinRequest::Form::NumberOrText);
        const std::optional<qint64> to = request.integer(high, 0, 9999, StandinRequest::Form::NumberOrText);
        // Pairs read before a failure are already in `order`, but a refusal discards the order
        // anyway.
        if (!from || !to || *from > *to)
            return u"区间参数错误"_s;
        order.insert(low, *from);
        order.insert(high, *to);
    }
    return std::nullopt;
}

// The keys of `part` that `order` does not hold yet: what the form gave wins.
void addMissing(QJsonObject &order, const QJsonObject &part)
{
    // Only fills keys the form left out, so the customer's price, colours and contact details
    // survive `ofCar` and `ofModel`.
    for (auto it = part.constBegin(); it != part.constEnd(); ++it) {
        if (!order.contains(it.key()))
            order.insert(it.key(), it.value());
    }
}

// The three roads of an order: a car of the list, a wanted model, or the customer's own wish.
enum class Road { Car, Model, Personal };

// `carType` is 0 for a new car and 1 for a used one. The form check comes before any use of
// `form.model`, which every road needs.
StandinReply create(StandinServer &server, const Colours &colours, const QJsonArray &stores,
                    const StandinRequest &request, int carType, Road road)
{
    DemoState &state = server.state();
    OrderForm form;
    if (const std::optional<QString> refusal = readForm(state, colours, request, form))
        return StandinReply::failure(*refusal);
    QJsonObject order = form.order;
    // The listed car must exist, be of the requested type and be of the form's model; otherwise it
    // is refused. A car order starts unpaid.
    if (road == Road::Car) {
        const QString modelId = form.model->value(u"modelId"_s).toString();
        const QJsonObject *car = state.cars().find(request.text(u"carId"_s));
        // A new car comes from a dealer's stock of the model; a used car is one of the list.
        if (!car || car->value(u"carType"_s).toInt() != carType || car->value(u"norModelId"_s).toString() != modelId)
            return StandinReply::failure(u"车辆信息不符"_s);
        addMissing(order, PurchaseOrders::ofCar(*car));
        order.insert(u"orderState"_s, OrderState::unpaid);
    } else {
        addMissing(order, PurchaseOrders::ofModel(*form.model, carType));
        // A non-empty expected price becomes the order's numeric `price`, overriding one from the
        // model keys. Without it, the model's own price stays, if `ofModel` gives one.
        if (!order.value(u"expectPrice"_s).toString().isEmpty())
            order.insert(u"price"_s, order.value(u"expectPrice"_s).toString().toDouble());
        // Only used-car orders by model or wish carry ranges. A new-car order ignores any range
        // fields sent.
        if (carType == 1) {
            if (const std::optional<QString> refusal = readRanges(request, order))
                return StandinReply::failure(*refusal);
        }
        // The dealers quote a new model at once; a used car is looked for first.
        order.insert(u"orderState"_s, carType == 0 ? OrderState::quoted : OrderState::finding);
    }
    // The kind and id prefix follow the road and the type. A wish gives "YX", whatever the type; a
    // car or model road gives "XC" for a new car and "ES" for a used one.
    const QString kind = road == Road::Personal ? OrderKinds::appointment
        : carType == 0                          ? OrderKinds::newCarBuy
                                                : OrderKinds::oldCarBuy;
    const QString prefix = road == Road::Personal ? u"YX"_s : carType == 0 ? u"XC"_s : u"ES"_s;
    // The id is made only after every check passes.
    const QString orderId = PurchaseOrders::newOrderId(state, prefix);
    order.insert(u"id"_s, orderId);
    PurchaseOrders::add(state, kind, order, stores);
    return StandinReply::success(QJsonObject{{u"orderId"_s, orderId}}, u"创建订单成功"_s);
}

} // namespace

namespace Endpoints {

void registerPurchaseOrders(StandinServer &server)
{
    // Loaded once here. Each handler keeps its own copy, so the files are not read again per
    // request.
    const Colours colours = Colours::load(server);
    const QJsonArray stores = server.loadData(u"stores.json"_s).toArray();

    server.addEndpoint(u"carColorList"_s, [&server, colours](const StandinRequest &request) {
        const QJsonObject *model = server.state().catalog().model(request.text(u"modelId"_s));
        if (!model)
            return StandinReply::failure(u"车型不存在"_s);
        // The catalog entry's `modelId` is read back as an integer to pick colours. An id that is
        // not a number picks as model 0.
        return StandinReply::success(colours.ofModel(model->value(u"modelId"_s).toString().toInt()));
    });

    server.addEndpoint(u"checkCarState"_s, [&server](const StandinRequest &request) {
        const QJsonObject *model = server.state().catalog().model(request.text(u"modelId"_s));
        if (!model)
            return StandinReply::failure(u"车型不存在"_s);
        // A bad page request is told apart from an empty stock: the first is refused, the second
        // is an empty list.
        const std::optional<QJsonArray> beans =
            Paging::page(request, stockOf(server.state(), model->value(u"modelId"_s).toString()), stockBean);
        if (!beans)
            return StandinReply::failure(u"分页参数错误"_s);
        return StandinReply::success(QJsonObject{{u"guidPrice"_s, model->value(u"guidePrice"_s)},
                                                 {u"series_level_id"_s, model->value(u"level"_s)},
                                                 {u"checkCarBeans"_s, *beans}});
    });

    // Binds each endpoint to its car type and road, so the six create endpoints share one handler.
    const auto endpoint = [&server, colours, stores](int carType, Road road) {
        return [&server, colours, stores, carType, road](const StandinRequest &request) {
            return create(server, colours, stores, request, carType, road);
        };
    };
    // The "y" endpoints create orders for a listed car and the "n" ones for a model. "Personal"
    // ones create orders from the customer's own wish; each kind comes for new (0) and used (1)
    // cars.
    server.addEndpoint(u"createNewBuyCary"_s, endpoint(0, Road::Car));
    server.addEndpoint(u"createNewBuyCarn"_s, endpoint(0, Road::Model));
    server.addEndpoint(u"createPersonalNewBuyCarn"_s, endpoint(0, Road::Personal));
    server.addEndpoint(u"createOldBuyCary"_s, endpoint(1, Road::Car));
    server.addEndpoint(u"createOldBuyCarn"_s, endpoint(1, Road::Model));
    server.addEndpoint(u"createPersonalOldBuyCarn"_s, endpoint(1, Road::Personal));
}

} // namespace Endpoints
