/*
 * Keeps the published used cars in memory, each with its dealers' quotes. `load` builds the state
 * from catalog.json (model names and city names) and publishedCars.json (dealers, quote
 * percentages and seeded cars). `publish` appends new cars, and `addQuotes` prices one quote per
 * dealer for every car, seeded or new. The read methods (`rows`, `count`, `info`, `quotes`) and
 * the write methods (`takeDown`, `chooseQuote`) find cars through `findCar` and skip any car whose
 * `onSale` flag is cleared. Image paths are stored bare and made into URLs only through the `Url`
 * callback each reader is given.
 */
#include "standin/endpoints/PublishedCars.h"

#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The seeded cars show the first photos of a demo car of the car list.
constexpr int seededPhotos = 3;
// New cars' ids follow the seeded ones, clear of the car list's.
constexpr int firstNewCarId = 6001;

// Local time, in the same text form that the seeded `sendTime` values are read back as.
QString now()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace

// Models and cities are loaded before the cars because later lookups resolve a car form's
// `modelId` and `cityId` against them. Dealers and quote percentages are loaded before the seeded
// cars because `addQuotes` reads both while quoting each seed.
PublishedCars PublishedCars::load(StandinServer &server)
{
    PublishedCars cars;
    const QJsonObject catalog = server.loadData(u"catalog.json"_s).toObject();
    const QJsonObject models = catalog.value(u"valuationModels"_s).toObject();
    for (auto it = models.begin(); it != models.end(); ++it) {
        const QJsonObject model = it.value().toObject();
        // A model entry without a brand, series or model key gives an empty string for that name,
        // not a refusal.
        cars.m_models.insert(it.key(), {model.value(u"brand"_s).toString(), model.value(u"series"_s).toString(),
                                        model.value(u"model"_s).toString()});
    }
    const QJsonObject cities = catalog.value(u"valuationCities"_s).toObject();
    for (auto it = cities.begin(); it != cities.end(); ++it)
        cars.m_cities.insert(it.key(), it.value().toString());

    const QJsonObject data = server.loadData(u"publishedCars.json"_s).toObject();
    for (const QJsonValue &value : data.value(u"dealers"_s).toArray()) {
        const QJsonObject dealer = value.toObject();
        cars.m_dealers.append({dealer.value(u"id"_s).toString(), dealer.value(u"carStoreName"_s).toString(),
                               dealer.value(u"carStoreAddress"_s).toString(), dealer.value(u"highPraiseRate"_s).toString(),
                               dealer.value(u"merchantInfoName"_s).toString(), dealer.value(u"merchantNo"_s).toString(),
                               dealer.value(u"colour"_s).toString()});
    }
    for (const QJsonValue &value : data.value(u"quotePercent"_s).toArray())
        cars.m_quotePercent.append(value.toInt());

    for (const QJsonValue &value : data.value(u"cars"_s).toArray()) {
        const QJsonObject seed = value.toObject();
        Car car;
        car.carId = seed.value(u"carid"_s).toString();
        car.recordId = seed.value(u"id"_s).toString();
        car.endpoint = seed.value(u"endpoint"_s).toString();
        car.mobileNo = seed.value(u"mobileNo"_s).toString();
        car.sendTime = seed.value(u"sendTime"_s).toString();
        car.state = seed.value(u"orderState"_s).toInt();
        car.form = seed;
        // The seeded photos are borrowed from the listed car named by `photosOf`: numbers 1 to 3,
        // each pair holding the full image first and the thumbnail second, as `Photo` is laid out.
        const QString photosOf = seed.value(u"photosOf"_s).toString();
        for (int number = 1; number <= seededPhotos; ++number)
            car.photos.append({CarPhotos::path(photosOf, number, false), CarPhotos::path(photosOf, number, true)});
        QStringList dealers;
        for (const QJsonValue &dealer : seed.value(u"quotes"_s).toArray())
            dealers.append(dealer.toString());
        // Seeded cars are priced from the same percentage table as new ones, but only by the
        // dealers the seed lists, in the seed's order.
        cars.addQuotes(car, dealers);
        // A seed without `chosen` reads as an empty id, so no quote is marked unless a dealer id
        // is itself empty. The car's state comes from `orderState`, not from this flag.
        for (Quote &quote : car.quotes)
            quote.chosen = quote.dealerId == seed.value(u"chosen"_s).toString();
        cars.m_cars.append(car);
    }
    return cars;
}

// The dealer at position i takes the percentage at i modulo the table's size, so the table
// repeats. For an asking price of "12.50" and percentages [95, 90], the first three quotes are
// 11.88, 11.25 and 11.88.
void PublishedCars::addQuotes(Car &car, const QStringList &dealerIds)
{
    const double asked = car.form.value(u"expectPrice"_s).toString().toDouble();
    for (qsizetype i = 0; i < dealerIds.size(); ++i) {
        // With an empty table the index is 0 and `value` falls back to 100, so every quote equals
        // the asking price. `qMax` keeps the modulo away from zero.
        const int percent = m_quotePercent.value(i % qMax(qsizetype(1), m_quotePercent.size()), 100);
        // An asking price that is not a number reads as 0, so every quote becomes "0.00".
        const QString price = QString::number(asked * percent / 100, 'f', 2);
        // Quote ids are the car id and a 1-based position, so car 6001 gets Q6001-1, Q6001-2 and
        // so on.
        car.quotes.append({u"Q%1-%2"_s.arg(car.carId).arg(i + 1), dealerIds.at(i), car.sendTime, price, false});
    }
}

QString PublishedCars::publish(const QString &endpoint, const QString &mobileNo, const QJsonObject &form,
                               const QList<Photo> &photos)
{
    Car car;
    // `m_issued` only counts up, so the first new car is 6001 and the next 6002. Ids are never
    // reused, even after a car is taken down.
    const int number = firstNewCarId + m_issued++;
    car.carId = QString::number(number);
    // The record id is "FB", today's date as yyyyMMdd, then the car number.
    car.recordId = u"FB%1%2"_s.arg(QDateTime::currentDateTime().toString(u"yyyyMMdd"_s)).arg(number);
    car.endpoint = endpoint;
    car.mobileNo = mobileNo;
    car.sendTime = now();
    car.form = form;
    car.photos = photos;
    QStringList dealers;
    for (const Dealer &dealer : std::as_const(m_dealers))
        dealers.append(dealer.id);
    addQuotes(car, dealers);
    // Every known dealer quotes at once, so a new car starts out Quoted. It stays Waiting only
    // when publishedCars.json lists no dealers.
    car.state = car.quotes.isEmpty() ? Waiting : Quoted;
    m_cars.append(car);
    return car.carId;
}

// This is a linear search over every car, including those taken off sale. Callers check `onSale`
// themselves.
PublishedCars::Car *PublishedCars::findCar(const QString &carId)
{
    const auto found = std::find_if(m_cars.begin(), m_cars.end(), [&](const Car &car) { return car.carId == carId; });
    // The pointer is into `m_cars`, so it is valid only until that list is next changed, as by
    // `publish`.
    return found == m_cars.end() ? nullptr : &*found;
}

const PublishedCars::Car *PublishedCars::findCar(const QString &carId) const
{
    // Reuses the non-const search. Only const access is handed back to the caller.
    return const_cast<PublishedCars *>(this)->findCar(carId);
}

std::optional<PublishedCars::Dealer> PublishedCars::dealer(const QString &id) const
{
    const auto found = std::find_if(m_dealers.cbegin(), m_dealers.cend(), [&](const Dealer &d) { return d.id == id; });
    return found == m_dealers.cend() ? std::nullopt : std::optional(*found);
}

// Walks the cars in reverse, since `m_cars` is kept oldest first, to give newest first.
QJsonArray PublishedCars::rows(const QString &endpoint, const QString &mobileNo, const Url &url) const
{
    QJsonArray rows;
    for (auto car = m_cars.crbegin(); car != m_cars.crend(); ++car) {
        if (car->endpoint != endpoint || car->mobileNo != mobileNo || !car->onSale)
            continue;
        const Names names = m_models.value(car->form.value(u"modelId"_s).toString());
        QJsonObject row{
            {u"carid"_s, car->carId},
            {u"id"_s, car->recordId},
            {u"sendTime"_s, car->sendTime},
            {u"orderState"_s, car->state},
            {u"carImage"_s, car->photos.isEmpty() ? QString() : url(car->photos.first().second)},
            {u"brandName"_s, names.brand},
            {u"seriesName"_s, names.series},
            {u"modelName"_s, names.model},
            {u"price"_s, car->form.value(u"expectPrice"_s)},
            {u"licenceTime"_s, car->form.value(u"licenceTime"_s)},
            {u"drivingRange"_s, car->form.value(u"drivingRange"_s)},
        };
        // The buyer is the dealer of the first chosen quote. With no chosen quote, or a dealer no
        // longer known, the four store fields are empty strings.
        const auto chosen = std::find_if(car->quotes.cbegin(), car->quotes.cend(), [](const Quote &q) { return q.chosen; });
        const std::optional<Dealer> buyer = chosen == car->quotes.cend() ? std::nullopt : dealer(chosen->dealerId);
        row.insert(u"carStoreName"_s, buyer ? buyer->name : QString());
        row.insert(u"carStoreAddress"_s, buyer ? buyer->address : QString());
        row.insert(u"merchantName"_s, buyer ? buyer->contact : QString());
        row.insert(u"merchantPhoneNo"_s, buyer ? buyer->phone : QString());
        rows.append(row);
    }
    return rows;
}

// Uses the same filter as `rows`, so the count matches the number of rows returned.
int PublishedCars::count(const QString &endpoint, const QString &mobileNo) const
{
    return int(std::count_if(m_cars.cbegin(), m_cars.cend(), [&](const Car &car) {
        return car.endpoint == endpoint && car.mobileNo == mobileNo && car.onSale;
    }));
}

// Looks the car up by id alone, unlike `quotes`, `takeDown` and `chooseQuote`, which also require
// the caller's mobile number.
std::optional<QJsonObject> PublishedCars::info(const QString &carId, const Url &url) const
{
    const Car *car = findCar(carId);
    if (!car || !car->onSale)
        return std::nullopt;
    QJsonArray pictures;
    for (const Photo &photo : car->photos)
        pictures.append(QJsonObject{{u"carImage"_s, url(photo.first)}, {u"carbreviaryImage"_s, url(photo.second)}});
    const QJsonObject &form = car->form;
    // An unknown model id gives empty names, and an unknown city id gives an empty city name, not
    // a refusal.
    const Names names = m_models.value(form.value(u"modelId"_s).toString());
    const QJsonObject details{
        {u"brandName"_s, names.brand},
        {u"seriesName"_s, names.series},
        {u"modelName"_s, names.model},
        {u"licenceTime"_s, form.value(u"licenceTime"_s)},
        {u"drivingRange"_s, form.value(u"drivingRange"_s)},
        {u"transferTime"_s, form.value(u"transferTime"_s)},
        {u"price"_s, form.value(u"expectPrice"_s)},
    };
    QJsonObject data{
        {u"carPicList"_s, pictures},
        {u"carDetails"_s, details},
        {u"cityName"_s, m_cities.value(form.value(u"cityId"_s).toString())},
    };
    // These keys are copied from the form as given. A key the form lacks appears as null.
    for (const QString &key : {u"vinNum"_s, u"carColorName"_s, u"configureIds"_s, u"name"_s, u"phone"_s, u"sex"_s,
                               u"carContect"_s})
        data.insert(key, form.value(key));
    return data;
}

std::optional<QString> PublishedCars::takeDown(const QString &carId, const QString &mobileNo)
{
    Car *car = findCar(carId);
    // An unknown car, one already taken down and another user's car all get the same refusal.
    if (!car || !car->onSale || car->mobileNo != mobileNo)
        return u"车辆不存在"_s;
    if (car->state == Sold)
        return u"车辆已售出，不能下架"_s;
    // Only the flag is cleared; the car stays in `m_cars`, so its id remains taken and every
    // reader skips it.
    car->onSale = false;
    return std::nullopt;
}

std::optional<QJsonArray> PublishedCars::quotes(const QString &carId, const QString &mobileNo, const Url &url) const
{
    const Car *car = findCar(carId);
    if (!car || !car->onSale || car->mobileNo != mobileNo)
        return std::nullopt;
    QJsonArray rows;
    for (const Quote &quote : car->quotes) {
        const std::optional<Dealer> from = dealer(quote.dealerId);
        // A quote whose dealer is no longer among `m_dealers` is left out of the list, not shown
        // half empty.
        if (!from)
            continue;
        rows.append(QJsonObject{
            {u"quoteId"_s, quote.id},
            {u"sendTime"_s, quote.sendTime},
            {u"state"_s, quote.chosen ? 1 : 0},
            {u"price"_s, quote.price},
            {u"commission"_s, QString()},
            {u"memo"_s, u"%1看过车况描述，愿按此价收购，可上门验车。"_s.arg(from->name)},
            {u"merchantInfoName"_s, from->contact},
            {u"merchantNo"_s, from->phone},
            {u"carStoreImage"_s, url(dealerImagePath(from->id))},
            {u"carStoreName"_s, from->name},
            {u"carStoreAddress"_s, from->address},
            {u"highPraiseRate"_s, from->praiseRate},
        });
    }
    return rows;
}

std::optional<QString> PublishedCars::chooseQuote(const QString &quoteId, const QString &carId, const QString &mobileNo)
{
    Car *car = findCar(carId);
    if (!car || !car->onSale || car->mobileNo != mobileNo)
        return u"车辆不存在"_s;
    // The quote is looked up before the sold check, so an unknown quote on a sold car is reported
    // as unknown.
    const auto quote = std::find_if(car->quotes.begin(), car->quotes.end(), [&](const Quote &q) { return q.id == quoteId; });
    if (quote == car->quotes.end())
        return u"报价不存在"_s;
    // Once a car is Sold, any further choice is refused, so this method marks at most one quote
    // per car.
    if (car->state == Sold)
        return u"您已选择报价"_s;
    quote->chosen = true;
    car->state = Sold;
    return std::nullopt;
}

// The keys are the same paths that `quotes` passes to `url` for `carStoreImage`, so each dealer's
// picture can be served under that path.
QHash<QString, DemoPictures::Picture> PublishedCars::pictures() const
{
    QHash<QString, DemoPictures::Picture> pictures;
    for (const Dealer &dealer : m_dealers)
        pictures.insert(dealerImagePath(dealer.id), {dealer.name, dealer.colour});
    return pictures;
}

QString PublishedCars::dealerImagePath(const QString &dealerId)
{
    return u"/images/dealer-%1.png"_s.arg(dealerId);
}
