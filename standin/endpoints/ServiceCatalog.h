#pragma once

#include "standin/endpoints/DemoPictures.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class StandinServer;

// The partner stores, the wash services and the body-repair prices of the demo data
// (data/partnerStores.json, washServices.json, sprayPrices.json, with the series levels of
// catalog.json), all amounts in fen. It never changes once loaded.
class ServiceCatalog
{
public:
    enum class Kind { Wash, Spray };

    struct Store
    {
        QString id;
        QString name;
        QString address;
        QString praiseRate; // "98%"
        double longitude = 0;
        double latitude = 0;
        bool wash = false;
        bool spray = false;
        bool town = false; // outside the county town
        QString colour;
    };
    struct WashService
    {
        QString id;
        QString name;
        QString memo;
        qint64 priceFen = 0;
        qint64 marketPriceFen = 0;
        int coins = 0; // the coins one order of it may spend
    };
    struct SprayTable
    {
        int level = 0;
        int coins = 0;                 // the coins one order for the series may spend
        QHash<QString, qint64> prices; // by service key ("front_guard_paint"), in fen
    };

    ServiceCatalog() = default;
    static ServiceCatalog load(StandinServer &server);

    QList<Store> stores(Kind kind) const;
    std::optional<Store> store(const QString &id) const;
    // The store's picture, /images/partner-<id>.png.
    static QString storeImagePath(const QString &id);
    // Every store's picture by path.
    QHash<QString, DemoPictures::Picture> pictures() const;
    const QList<WashService> &washServices() const { return m_washServices; }
    std::optional<WashService> washService(const QString &id) const;
    // The prices of a series of the business's catalogue; nothing for an unknown series.
    std::optional<SprayTable> sprayTable(const QString &seriesId) const;
    // "前保险杠 喷漆" for "front_guard_paint"; empty for an unknown key.
    QString sprayServiceName(const QString &serviceKey) const;
    // How many of one service an order line may hold (only the door handles come several).
    int mostOf(const QString &serviceKey) const;

    // The straight distance in kilometres between two positions, one decimal.
    static QString distanceText(double longitude, double latitude, const Store &store);

private:
    struct Part
    {
        QString name;
        qint64 paintYuan = 0;
        qint64 bothYuan = 0; // 0: paint only
    };

    QList<Store> m_stores;
    QList<WashService> m_washServices;
    QHash<QString, Part> m_parts;       // by request key
    QHash<QString, int> m_seriesLevels; // by series id
    QHash<int, int> m_levelPercent;
    QHash<int, int> m_levelCoins;
    int m_handleMost = 1;
};
