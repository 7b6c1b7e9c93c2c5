#pragma once

#include "standin/endpoints/DemoPictures.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class StandinServer;

// The used cars users publish for sale, with the dealers' quotes on them. A car
// published through `pubilshCar` is one of the user's uploaded cars; one published
// through `pubilshCarOrder` is a brokerage publication. Every new car is quoted at once
// by the demo dealers (data/publishedCars.json), in a fixed share of its asking price;
// choosing a quote sells the car to that dealer. A car taken down leaves both lists.
class PublishedCars
{
public:
    enum State { Waiting = 0, Quoted = 1, Sold = 2 };
    using Url = std::function<QString(const QString &path)>;

    // One slot's photo: the image and its thumbnail, paths under /images/.
    using Photo = QPair<QString, QString>;

    PublishedCars() = default;
    static PublishedCars load(StandinServer &server);

    // Publishes the checked form (the sell form's keys) and returns the new car's id.
    QString publish(const QString &endpoint, const QString &mobileNo, const QJsonObject &form,
                    const QList<Photo> &photos);
    bool knowsModel(const QString &modelId) const { return m_models.contains(modelId); }
    bool knowsCity(const QString &cityId) const { return m_cities.contains(cityId); }

    // The user's cars on sale published through `endpoint`, newest first, as list rows.
    QJsonArray rows(const QString &endpoint, const QString &mobileNo, const Url &url) const;
    int count(const QString &endpoint, const QString &mobileNo) const;
    // The car as the published-car view shows it; nothing for an unknown or withdrawn car.
    std::optional<QJsonObject> info(const QString &carId, const Url &url) const;
    // Takes the user's car off sale; the refusal's text otherwise.
    std::optional<QString> takeDown(const QString &carId, const QString &mobileNo);
    // The quotes on the user's car, as quote-list rows; nothing when the car is not his.
    std::optional<QJsonArray> quotes(const QString &carId, const QString &mobileNo, const Url &url) const;
    // Sells the user's car to the dealer of the quote; the refusal's text otherwise.
    std::optional<QString> chooseQuote(const QString &quoteId, const QString &carId, const QString &mobileNo);
    // The dealers' pictures by path (/images/dealer-<id>.png).
    QHash<QString, DemoPictures::Picture> pictures() const;

private:
    struct Dealer
    {
        QString id;
        QString name;
        QString address;
        QString praiseRate;
        QString contact;
        QString phone;
        QString colour;
    };
    struct Quote
    {
        QString id;
        QString dealerId;
        QString sendTime;
        QString price; // in 10,000 yuan
        bool chosen = false;
    };
    struct Car
    {
        QString carId;
        QString recordId;
        QString endpoint;
        QString mobileNo;
        QString sendTime;
        int state = Waiting;
        bool onSale = true;
        QJsonObject form;
        QList<Photo> photos;
        QList<Quote> quotes;
    };
    struct Names
    {
        QString brand;
        QString series;
        QString model;
    };

    Car *findCar(const QString &carId);
    const Car *findCar(const QString &carId) const;
    void addQuotes(Car &car, const QStringList &dealerIds);
    std::optional<Dealer> dealer(const QString &id) const;
    static QString dealerImagePath(const QString &dealerId);

    QList<Car> m_cars; // oldest first
    QList<Dealer> m_dealers;
    QList<int> m_quotePercent;
    QHash<QString, Names> m_models;  // the valuation service's model ids
    QHash<QString, QString> m_cities; // the valuation service's city ids
    int m_issued = 0;
};
