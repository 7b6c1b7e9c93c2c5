/*
 * Builds a read-only lookup of partner stores, wash services and body-repair prices from four demo
 * JSON files, then answers queries against it. load reads each file once into plain lists and
 * hashes, and the finders scan those lists or look up those hashes. Spray prices are worked out on
 * request. A series maps to a level, and the level gives a percentage and a coin allowance. Each
 * part's yuan price is scaled by that percentage, turned into fen, and keyed by the part key plus
 * _paint or _both.
 */
#include "standin/endpoints/ServiceCatalog.h"

#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"

#include <QJsonArray>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Suffixes that turn a part key into a service key: part front_guard gives front_guard_paint, and
// front_guard_both only if the part has a both price.
const QString paintSuffix = u"_paint"_s;
const QString bothSuffix = u"_both"_s;

// Turns an object keyed by level text into a level→number hash. A key that is not a number reads
// as level 0, and a non-integer value reads as 0.
QHash<int, int> numbersByLevel(const QJsonObject &object)
{
    QHash<int, int> numbers;
    for (auto it = object.begin(); it != object.end(); ++it)
        numbers.insert(it.key().toInt(), it.value().toInt());
    return numbers;
}

} // namespace

ServiceCatalog ServiceCatalog::load(StandinServer &server)
{
    ServiceCatalog catalog;
    for (const QJsonValue &value : server.loadData(u"partnerStores.json"_s).toArray()) {
        const QJsonObject store = value.toObject();
        const QJsonArray services = store.value(u"services"_s).toArray();
        // A store does wash or spray only if its services array holds that exact string; if the
        // field is missing, both flags stay false.
        catalog.m_stores.append({store.value(u"id"_s).toString(), store.value(u"carStoreName"_s).toString(),
                                 store.value(u"carStoreAddress"_s).toString(),
                                 store.value(u"highPraiseRate"_s).toString(), store.value(u"longitude"_s).toDouble(),
                                 store.value(u"latitude"_s).toDouble(), services.contains(u"wash"_s),
                                 services.contains(u"spray"_s), store.value(u"town"_s).toBool(),
                                 store.value(u"colour"_s).toString()});
    }
    for (const QJsonValue &value : server.loadData(u"washServices.json"_s).toArray()) {
        const QJsonObject service = value.toObject();
        // A price text that Money::fenOf cannot read becomes 0 fen instead of failing the load.
        catalog.m_washServices.append({service.value(u"washServiceNo"_s).toString(),
                                       service.value(u"washServiceName"_s).toString(),
                                       service.value(u"washServiceMemo"_s).toString(),
                                       Money::fenOf(service.value(u"washPresentMarketPrice"_s).toString()).value_or(0),
                                       Money::fenOf(service.value(u"washServiceMarketPrice"_s).toString()).value_or(0),
                                       service.value(u"goldNum"_s).toInt()});
    }

    const QJsonObject prices = server.loadData(u"sprayPrices.json"_s).toObject();
    const QJsonObject parts = prices.value(u"parts"_s).toObject();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const QJsonObject part = it.value().toObject();
        // Part prices stay in whole yuan here; sprayTable turns them into fen.
        catalog.m_parts.insert(
            it.key(),
            {part.value(u"name"_s).toString(), part.value(u"paint"_s).toInteger(), part.value(u"both"_s).toInteger()});
    }
    catalog.m_levelPercent = numbersByLevel(prices.value(u"levelPercent"_s).toObject());
    catalog.m_levelCoins = numbersByLevel(prices.value(u"levelGold"_s).toObject());
    // Without handleMost, door handles are limited to one per line, like every other service.
    catalog.m_handleMost = prices.value(u"handleMost"_s).toInt(1);

    // A series' level is the one its models carry in the model catalogue.
    for (const QJsonValue &value : server.loadData(u"catalog.json"_s).toObject().value(u"models"_s).toArray()) {
        const QJsonObject model = value.toObject();
        // If several models share a series, the last one read sets its level; a model without a
        // level counts as level 1.
        catalog.m_seriesLevels.insert(model.value(u"seriesId"_s).toString(), model.value(u"level"_s).toInt(1));
    }
    return catalog;
}

QList<ServiceCatalog::Store> ServiceCatalog::stores(Kind kind) const
{
    QList<Store> found;
    std::copy_if(m_stores.cbegin(), m_stores.cend(), std::back_inserter(found),
                 [kind](const Store &store) { return kind == Kind::Wash ? store.wash : store.spray; });
    return found;
}

std::optional<ServiceCatalog::Store> ServiceCatalog::store(const QString &id) const
{
    const auto found =
        std::find_if(m_stores.cbegin(), m_stores.cend(), [&](const Store &store) { return store.id == id; });
    return found == m_stores.cend() ? std::nullopt : std::optional(*found);
}

QString ServiceCatalog::storeImagePath(const QString &id)
{
    return u"/images/partner-%1.png"_s.arg(id);
}

QHash<QString, DemoPictures::Picture> ServiceCatalog::pictures() const
{
    QHash<QString, DemoPictures::Picture> pictures;
    // The keys are built by storeImagePath, so the picture routes match the image addresses that
    // the store rows hand out.
    for (const Store &store : m_stores)
        pictures.insert(storeImagePath(store.id), {store.name, store.colour});
    return pictures;
}

std::optional<ServiceCatalog::WashService> ServiceCatalog::washService(const QString &id) const
{
    const auto found = std::find_if(m_washServices.cbegin(), m_washServices.cend(),
                                    [&](const WashService &service) { return service.id == id; });
    return found == m_washServices.cend() ? std::nullopt : std::optional(*found);
}

std::optional<ServiceCatalog::SprayTable> ServiceCatalog::sprayTable(const QString &seriesId) const
{
    // A series missing from catalog.json has no table, so price queries and spray orders for it
    // are refused.
    const auto level = m_seriesLevels.constFind(seriesId);
    if (level == m_seriesLevels.cend())
        return std::nullopt;
    SprayTable table;
    table.level = *level;
    // A level missing from levelGold allows 0 coins; a level missing from levelPercent keeps the
    // base price (100%).
    table.coins = m_levelCoins.value(*level);
    const qint64 percent = m_levelPercent.value(*level, 100);
    // Whole yuan at the series' level.
    const auto price = [percent](qint64 yuan) { return (yuan * percent + 50) / 100 * 100; };
    for (auto part = m_parts.cbegin(); part != m_parts.cend(); ++part) {
        table.prices.insert(part.key() + paintSuffix, price(part->paintYuan));
        // A part with no both price gets only its _paint key.
        if (part->bothYuan > 0)
            table.prices.insert(part.key() + bothSuffix, price(part->bothYuan));
    }
    return table;
}

QString ServiceCatalog::sprayServiceName(const QString &serviceKey) const
{
    // Tries each suffix in turn. A _both key gets a name only when its part has a both price, so
    // exactly the keys that sprayTable produces are named.
    for (const auto &[suffix, kind] : {std::pair(paintSuffix, u"喷漆"_s), std::pair(bothSuffix, u"修复+喷漆"_s)}) {
        if (!serviceKey.endsWith(suffix))
            continue;
        const auto part = m_parts.constFind(serviceKey.chopped(suffix.size()));
        if (part != m_parts.cend() && (suffix == paintSuffix || part->bothYuan > 0))
            return part->name + u' ' + kind;
    }
    return {};
}

int ServiceCatalog::mostOf(const QString &serviceKey) const
{
    // Only the key handle_paint may exceed one; every other key, known or not, allows 1.
    return serviceKey == u"handle"_s + paintSuffix ? m_handleMost : 1;
}

QString ServiceCatalog::distanceText(double longitude, double latitude, const Store &store)
{
    constexpr double earthRadiusKm = 6371.0;
    const double phi1 = qDegreesToRadians(latitude);
    const double phi2 = qDegreesToRadians(store.latitude);
    const double dPhi = phi2 - phi1;
    const double dLambda = qDegreesToRadians(store.longitude - longitude);
    // Haversine formula on a sphere of radius 6371 km; a is the squared half-chord.
    const double a = qPow(qSin(dPhi / 2), 2) + qCos(phi1) * qCos(phi2) * qPow(qSin(dLambda / 2), 2);
    // qMin stops rounding from pushing the asin argument above 1.
    const double km = 2 * earthRadiusKm * qAsin(qMin(1.0, qSqrt(a)));
    // Returned as one-decimal text, so callers that parse it back compare distances rounded to 0.1
    // km.
    return QString::number(km, 'f', 1);
}
