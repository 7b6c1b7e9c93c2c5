/*
 * Serves the member's side of selling a car: publishing it, listing one's own cars, showing one
 * car and taking it down. registerSelling loads the valuation cities, indexes on-sale cars by
 * member and publishing endpoint, seeds the demo cars, then binds the handlers. publish checks the
 * login shape, then the photos against earlier uploads, then the form, and only then stores a row.
 * The stored row's `orderState` stays as published or seeded, while the state shown is worked out
 * on each read from the carQuote rows that PurchaseOrders::addCarQuotes keeps. Clearing `onSale`
 * is the only removal: the row stays and simply drops out of the index.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/Paging.h"
#include "standin/endpoints/PurchaseOrders.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <array>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// A published car's row keeps the sell form's checked keys (its asking price as `price`), the
// names its ids stand for, `photos` (paths), `endpoint`, `onSale`, `recordId` and `sendTime`.
// Its quotes are the order-list area's (carQuote rows by `carId`); the chosen one (`state` 1)
// sells the car.
const QString &carKind = OrderKinds::publishedCar;
// carQuote rows carry `carId`, `state` and the buying store's fields that listRow shows.
const QString &quoteKind = OrderKinds::carQuote;
// Upload rows are found by their image path and hold the thumbnail's path under
// `breviaryImagePath`. Login rows are found by mobile number and hold `pw`.
const QString uploadKind = u"upload"_s;
const QString loginKind = u"login"_s;

// These names are both the routes and the `endpoint` stored on each car, which keeps the two car
// lists apart. They must match as spelled.
const QString uploadEndpoint = u"pubilshCar"_s;
const QString releaseEndpoint = u"pubilshCarOrder"_s;

// The seeded cars show the first photos of a demo car of the car list.
constexpr int seededPhotos = 3;
// The sell form names models by the valuation service's ids: the business's plus this.
constexpr int valuationModelOffset = 100000;

// Only Waiting is stored by publish. Quoted and Sold are what stateOf reports once quotes exist,
// though seeded data may store Sold directly.
enum CarState { Waiting = 0, Quoted = 1, Sold = 2 };

// The pair of form keys for one photo, as the image and its thumbnail.
struct PhotoSlot
{
    const char16_t *image;
    const char16_t *thumbnail;
};
// The order here is the order of the stored `photos`, so the first filled slot gives the list
// picture.
constexpr std::array<PhotoSlot, 6> photoSlots{{
    {u"forwardImage", u"forwardThumbImage"},
    {u"obliqueFrontImage", u"obliqueFrontThumbImage"},
    {u"sideImage", u"sideThumbImage"},
    {u"engineImage", u"engineThumbImage"},
    {u"middleControlImage", u"middleControlThumbImage"},
    {u"chairImage", u"chairThumbImage"},
}};

// The valuation service's cities by id, which the sell form sends.
using Cities = QJsonObject;

// E.g. "100123" names catalogue model "123". A non-number, or anything up to 100000 itself, gives
// nullptr.
const QJsonObject *modelOf(const DemoState &state, const QString &valuationId)
{
    bool ok = false;
    const int id = valuationId.toInt(&ok);
    return ok && id > valuationModelOffset ? state.catalog().model(QString::number(id - valuationModelOffset))
                                           : nullptr;
}

// A path the app sends back: the whole address the stand-in gave out, or the path alone.
QString localPath(const StandinServer &server, const QString &sent)
{
    // E.g. "/images/a.png" is kept, base + "/images/a.png" becomes "/images/a.png", and anything
    // else becomes empty, which photosOf refuses.
    if (sent.startsWith(u"/images/"_s))
        return sent;
    const QString base = server.baseUrl();
    return sent.startsWith(base + u"/images/"_s) ? sent.mid(base.size()) : QString();
}

QString wholeUrl(const StandinServer &server, const QString &path)
{
    // An empty path stays empty instead of becoming the bare server address.
    return path.isEmpty() ? QString() : server.url(path);
}

// The names the rows and the view show, from the ids the form sent.
void addNames(QJsonObject &car, const DemoState &state, const Cities &cities)
{
    // An unknown model leaves all three names empty, and an unknown city leaves `cityName` empty.
    const QJsonObject *model = modelOf(state, car.value(u"modelId"_s).toString());
    for (const QString &key : {u"brandName"_s, u"seriesName"_s, u"modelName"_s})
        car.insert(key, model ? model->value(key).toString() : QString());
    car.insert(u"cityName"_s, cities.value(car.value(u"cityId"_s).toString()).toString());
}

QList<QJsonObject> quotesOf(const DemoRecords &records, const QJsonObject &car)
{
    // Quotes point at the car by its `carid`, not by its record id.
    return records.rowsWhere(quoteKind, u"carId"_s, car.value(u"carid"_s).toString());
}

// The quote chosen for the car, which sold it; nothing while none is.
std::optional<QJsonObject> chosenQuote(const DemoRecords &records, const QJsonObject &car)
{
    for (const QJsonObject &quote : quotesOf(records, car)) {
        // The value goes through a variant so it is read the same whether it was stored as an
        // integer or a double.
        if (quote.value(u"state"_s).toVariant().toInt() == 1)
            return quote;
    }
    return std::nullopt;
}

// The car's state follows its quotes: sold once one is chosen, quoted while any is in.
int stateOf(const DemoRecords &records, const QJsonObject &car)
{
    // A chosen quote wins over everything else. Otherwise any quote makes the car Quoted, and with
    // none the stored `orderState` shows.
    if (chosenQuote(records, car))
        return Sold;
    return quotesOf(records, car).isEmpty() ? car.value(u"orderState"_s).toInt() : Quoted;
}

QJsonObject listRow(const StandinServer &server, const DemoRecords &records, const QJsonObject &car)
{
    const QJsonArray photos = car.value(u"photos"_s).toArray();
    // `id` is the shown record number, while `carid` is the key the other endpoints look cars up
    // by.
    QJsonObject row{
        {u"carid"_s, car.value(u"carid"_s)},
        {u"id"_s, car.value(u"recordId"_s)},
        {u"sendTime"_s, car.value(u"sendTime"_s)},
        {u"orderState"_s, stateOf(records, car)},
        {u"carImage"_s, wholeUrl(server, photos.first().toObject().value(u"carbreviaryImage"_s).toString())},
    };
    for (const QString &key :
         {u"brandName"_s, u"seriesName"_s, u"modelName"_s, u"price"_s, u"licenceTime"_s, u"drivingRange"_s})
        row.insert(key, car.value(key));
    // Until a quote is chosen there is no buyer, so the four store and merchant fields go out
    // empty.
    const QJsonObject buyer = chosenQuote(records, car).value_or(QJsonObject());
    row.insert(u"carStoreName"_s, buyer.value(u"carStoreName"_s).toString());
    row.insert(u"carStoreAddress"_s, buyer.value(u"carStoreAddress"_s).toString());
    row.insert(u"merchantName"_s, buyer.value(u"merchantInfoName"_s).toString());
    row.insert(u"merchantPhoneNo"_s, buyer.value(u"merchantNo"_s).toString());
    return row;
}

QJsonObject carInfo(const StandinServer &server, const QJsonObject &car)
{
    QJsonArray pictures;
    // Stored photo paths are widened to whole addresses here. The stored row keeps its paths.
    for (const QJsonValue &value : car.value(u"photos"_s).toArray()) {
        const QJsonObject photo = value.toObject();
        pictures.append(QJsonObject{
            {u"carImage"_s, wholeUrl(server, photo.value(u"carImage"_s).toString())},
            {u"carbreviaryImage"_s, wholeUrl(server, photo.value(u"carbreviaryImage"_s).toString())},
        });
    }
    QJsonObject details;
    // These facts go in `carDetails`. The seller's entries go at the top level of the reply.
    for (const QString &key : {u"brandName"_s, u"seriesName"_s, u"modelName"_s, u"licenceTime"_s, u"drivingRange"_s,
                               u"transferTime"_s, u"price"_s})
        details.insert(key, car.value(key));
    QJsonObject data{{u"carPicList"_s, pictures}, {u"carDetails"_s, details}};
    for (const QString &key : {u"vinNum"_s, u"cityName"_s, u"carColorName"_s, u"configureIds"_s, u"name"_s, u"phone"_s,
                               u"sex"_s, u"carContect"_s})
        data.insert(key, car.value(key));
    return data;
}

// The six photo slots: each empty, or an image the stand-in stored through uploadImage
// with that very upload's thumbnail. Nothing when a path is not one of its uploads.
std::optional<QJsonArray> photosOf(const StandinServer &server, const DemoRecords &records,
                                   const StandinRequest &request)
{
    QJsonArray photos;
    for (const PhotoSlot &slot : photoSlots) {
        // request.string gives nothing when the key is absent. Then the whole form is refused, not
        // just the slot skipped.
        const std::optional<QString> image = request.string(QString::fromUtf16(slot.image));
        const std::optional<QString> thumbnail = request.string(QString::fromUtf16(slot.thumbnail));
        if (!image || !thumbnail)
            return std::nullopt;
        // A slot with both parts empty is skipped. One with only one part filled fails the checks
        // below.
        if (image->isEmpty() && thumbnail->isEmpty())
            continue;
        const QString imagePath = localPath(server, *image);
        const std::optional<QJsonObject> upload = records.find(uploadKind, imagePath);
        // The image must be an upload this server stored, and the thumbnail must be that same
        // upload's, so photos cannot be paired across uploads.
        if (imagePath.isEmpty() || !upload
            || upload->value(u"breviaryImagePath"_s).toString() != localPath(server, *thumbnail))
            return std::nullopt;
        photos.append(
            QJsonObject{{u"carImage"_s, imagePath}, {u"carbreviaryImage"_s, upload->value(u"breviaryImagePath"_s)}});
    }
    return photos;
}

// The sell form's facts, checked and kept as the published car; the refusal otherwise.
std::variant<QJsonObject, QString> checkedForm(const StandinRequest &request, const DemoState &state,
                                               const Cities &cities)
{
    using Form = StandinRequest::Form;
    // Both patterns are anchored, so the whole trimmed entry must match: 17 capitals or digits for
    // the VIN, nine 0/1 flags for the configuration.
    static const QRegularExpression vin(QRegularExpression::anchoredPattern(u"[A-Z0-9]{17}"_s));
    static const QRegularExpression flags(QRegularExpression::anchoredPattern(u"[01]{9}"_s));
    const auto text = [&](const QString &key) { return request.string(key).value_or(QString()).trimmed(); };

    // Each refusal names the entry to mend, as the sell form's user reads it.
    if (!vin.match(text(u"vinNum"_s)).hasMatch())
        return u"车架号应为17位大写字母和数字"_s;
    // Checks run in this order and the first failure is the one reported. A form with several
    // faults shows only the earliest.
    if (!modelOf(state, request.text(u"modelId"_s)))
        return u"请选择品牌车型"_s;
    const QDate registered = QDate::fromString(text(u"licenceTime"_s), u"yyyy-MM-dd"_s);
    // The date must parse as yyyy-MM-dd and fall between 1980 and today.
    if (!registered.isValid() || registered > QDate::currentDate() || registered.year() < 1980)
        return u"上牌时间应为1980年至今的日期"_s;
    if (!cities.contains(request.text(u"cityId"_s)))
        return u"请选择所在城市"_s;
    if (request.text(u"carColorId"_s).isEmpty() || text(u"carColorName"_s).isEmpty())
        return u"请选择车辆颜色"_s;
    if (!request.number(u"drivingRange"_s, 0, 999, Form::NumberOrText))
        return u"行驶里程应为0至999万公里"_s;
    const std::optional<qint64> transfers = request.integer(u"transferTime"_s, 0, 99);
    if (!transfers)
        return u"过户次数应为0至99的整数"_s;
    if (!request.number(u"expectPrice"_s, 0.01, 99999, Form::NumberOrText))
        return u"期望价格应为0.01至99999万元"_s;
    if (text(u"name"_s).isEmpty())
        return u"请填写姓名"_s;
    if (text(u"name"_s).size() > 30)
        return u"姓名不能超过30个字"_s;
    if (text(u"phone"_s).isEmpty())
        return u"请填写联系方式"_s;
    if (text(u"phone"_s).size() > 30)
        return u"联系方式不能超过30个字"_s;
    const std::optional<qint64> sex = request.integer(u"sex"_s, 0, 1);
    if (!sex)
        return u"请选择性别"_s;
    if (!flags.match(text(u"configureIds"_s)).hasMatch())
        return u"车辆配置应为9项，每项为0或1"_s;
    // The description may be empty but must be sent, and it is kept untrimmed.
    const std::optional<QString> description = request.string(u"carContect"_s);
    if (!description || description->size() > 1000)
        return u"车况描述应为不超过1000字的文字"_s;

    QJsonObject car;
    // These entries are stored trimmed. The ids and mileage below are stored as the request's
    // text.
    for (const QString &key :
         {u"vinNum"_s, u"licenceTime"_s, u"carColorName"_s, u"name"_s, u"phone"_s, u"configureIds"_s})
        car.insert(key, text(key));
    for (const QString &key : {u"modelId"_s, u"cityId"_s, u"carColorId"_s, u"drivingRange"_s})
        car.insert(key, request.text(key));
    // The asking price is kept as `price`, as text, which is how the lists and addCarQuotes read
    // it.
    car.insert(u"price"_s, request.text(u"expectPrice"_s));
    car.insert(u"transferTime"_s, *transfers);
    car.insert(u"sex"_s, *sex);
    car.insert(u"carContect"_s, *description);
    addNames(car, state, cities);
    return car;
}

// The demo cars of data/publishedCars.json; a sold one has the quotes it was sold on.
void seedCars(StandinServer &server, const Cities &cities)
{
    DemoState &state = server.state();
    const QJsonArray stores = server.loadData(u"stores.json"_s).toArray();
    for (const QJsonValue &value : server.loadData(u"publishedCars.json"_s).toArray()) {
        QJsonObject car = value.toObject();
        // `photosOf` names a car of the car list whose first photos this demo car borrows. It is
        // removed from the stored row.
        const QString photosOf = car.take(u"photosOf"_s).toString();
        QJsonArray photos;
        for (int number = 1; number <= seededPhotos; ++number) {
            photos.append(QJsonObject{{u"carImage"_s, CarPhotos::path(photosOf, number, false)},
                                      {u"carbreviaryImage"_s, CarPhotos::path(photosOf, number, true)}});
        }
        car.insert(u"photos"_s, photos);
        // The data's `id` becomes the shown record number, and `id` is set to `carid` so lookups
        // by car id find the row.
        car.insert(u"recordId"_s, car.value(u"id"_s));
        car.insert(u"id"_s, car.value(u"carid"_s));
        car.insert(u"onSale"_s, true);
        addNames(car, state, cities);
        state.records().add(carKind, car);
        // A car seeded as sold gets its quotes at its own price, and the first one is marked
        // chosen so stateOf also reports Sold.
        if (car.value(u"orderState"_s).toInt() == Sold) {
            PurchaseOrders::addCarQuotes(state, car.value(u"carid"_s).toString(),
                                         car.value(u"price"_s).toString().toDouble(), stores);
            const QString chosen = quotesOf(state.records(), car).first().value(u"id"_s).toString();
            state.records().update(quoteKind, chosen, [](QJsonObject &quote) { quote.insert(u"state"_s, 1); });
        }
    }
}

StandinReply publish(StandinServer &server, const Cities &cities, const QString &endpoint,
                     const StandinRequest &request)
{
    // Only the mobile number's shape is checked here: 11 digits starting with 1. No login row is
    // needed to publish.
    static const QRegularExpression mobile(QRegularExpression::anchoredPattern(u"1[0-9]{10}"_s));
    const QString mobileNo = request.string(u"mobileNo"_s).value_or(QString());
    if (!mobile.match(mobileNo).hasMatch())
        return StandinReply::failure(u"请先登录"_s);
    DemoRecords &records = server.state().records();
    const std::optional<QJsonArray> photos = photosOf(server, records, request);
    if (!photos)
        return StandinReply::failure(u"车辆照片无效，请重新上传"_s);
    if (photos->isEmpty())
        return StandinReply::failure(u"请至少上传一张车辆照片"_s);
    const std::variant<QJsonObject, QString> form = checkedForm(request, server.state(), cities);
    if (const QString *refusal = std::get_if<QString>(&form))
        return StandinReply::failure(*refusal);

    QJsonObject car = std::get<QJsonObject>(form);
    // New cars' ids follow the demo ones, clear of the car list's.
    const QString carId = QString::number(6000 + records.nextNumber(carKind));
    // `id` equals `carid` so find, update and the quotes all use the same key.
    car.insert(u"id"_s, carId);
    car.insert(u"carid"_s, carId);
    // The shown record number is "FB", today as yyyyMMdd, then the car id.
    car.insert(u"recordId"_s, u"FB%1%2"_s.arg(QDate::currentDate().toString(u"yyyyMMdd"_s), carId));
    car.insert(u"mobileNo"_s, mobileNo);
    car.insert(u"endpoint"_s, endpoint);
    car.insert(u"sendTime"_s, PurchaseOrders::now());
    car.insert(u"orderState"_s, Waiting);
    car.insert(u"onSale"_s, true);
    car.insert(u"photos"_s, *photos);
    records.add(carKind, car);
    return StandinReply::success(QJsonValue(), u"发布成功"_s);
}

// The user's cars still on sale that were published through `endpoint`, newest first.
StandinReply carList(StandinServer &server, const QString &endpoint, const StandinRequest &request)
{
    const DemoRecords &records = server.state().records();
    // Matches the index key that registerSelling gives on-sale cars, so another member's cars, the
    // other endpoint's cars and taken-down cars are not listed.
    const QString key = OrderKinds::onSaleKey(request.text(u"mobileNo"_s), endpoint);
    return Paging::replyPaged(
        request,
        [&](qint64 offset, qint64 count) {
            return records.newestWhere(carKind, OrderKinds::onSaleIndex, key, offset, count);
        },
        [&](const QJsonObject &car) { return listRow(server, records, car); });
}

StandinReply takeDown(StandinServer &server, const StandinRequest &request)
{
    DemoRecords &records = server.state().records();
    const QString mobileNo = request.text(u"mobileNo"_s);
    // The pin is the code of the user's last login, which the stand-in itself sent.
    const std::optional<QJsonObject> login = records.find(loginKind, mobileNo);
    const std::optional<QString> pw = request.string(u"pw"_s);
    // An empty `pw` is refused outright, so it can never match a stored empty one.
    if (mobileNo.isEmpty() || !login || !pw || pw->isEmpty() || login->value(u"pw"_s).toString() != *pw)
        return StandinReply::failure(u"验证失败，请重新登录"_s);
    const std::optional<QJsonObject> car = records.find(carKind, request.text(u"carId"_s));
    // A missing car, one already taken down and another member's car are all reported alike as not
    // found.
    if (!car || !car->value(u"onSale"_s).toBool() || car->value(u"mobileNo"_s).toString() != mobileNo)
        return StandinReply::failure(u"车辆不存在"_s);
    // A sold car stays on sale. Once a quote is chosen it cannot be taken down.
    if (stateOf(records, *car) == Sold)
        return StandinReply::failure(u"车辆已售出，不能下架"_s);
    records.update(carKind, car->value(u"id"_s).toString(), [](QJsonObject &row) { row.insert(u"onSale"_s, false); });
    return StandinReply::success(QJsonValue(), u"下架成功"_s);
}

} // namespace

namespace Endpoints {

void registerSelling(StandinServer &server)
{
    // `cities` is copied into each handler below, because this local goes away when registration
    // returns.
    const Cities cities = server.loadData(u"catalog.json"_s).toObject().value(u"valuationCities"_s).toObject();
    // Cars taken down are indexed under an empty key, so clearing `onSale` removes them from both
    // lists.
    server.state().records().addIndex(carKind, OrderKinds::onSaleIndex, [](const QJsonObject &car) {
        return car.value(u"onSale"_s).toBool()
            ? OrderKinds::onSaleKey(car.value(u"mobileNo"_s).toString(), car.value(u"endpoint"_s).toString())
            : QString();
    });
    seedCars(server, cities);

    for (const QString &endpoint : {uploadEndpoint, releaseEndpoint}) {
        // `endpoint` is captured by value so each handler keeps its own name after the loop moves
        // on.
        server.addEndpoint(endpoint, [&server, cities, endpoint](const StandinRequest &request) {
            return publish(server, cities, endpoint, request);
        });
    }
    server.addEndpoint(u"myUploadCarList"_s,
                       [&server](const StandinRequest &request) { return carList(server, uploadEndpoint, request); });
    server.addEndpoint(u"myReleaseCarList"_s,
                       [&server](const StandinRequest &request) { return carList(server, releaseEndpoint, request); });
    server.addEndpoint(u"myCarInfo"_s, [&server](const StandinRequest &request) {
        // Looks the car up by its car id, the `carid` that listRow sends, not by the shown record
        // number.
        const std::optional<QJsonObject> car = server.state().records().find(carKind, request.text(u"id"_s));
        if (!car)
            return StandinReply::failure(u"车辆不存在"_s);
        if (!car->value(u"onSale"_s).toBool())
            return StandinReply::failure(u"车辆已下架"_s);
        return StandinReply::success(carInfo(server, *car));
    });
    server.addEndpoint(u"downCar"_s, [&server](const StandinRequest &request) { return takeDown(server, request); });
}

} // namespace Endpoints
