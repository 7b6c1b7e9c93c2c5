#pragma once

#include "standin/endpoints/ServiceCatalog.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class StandinServer;

// The users' car-wash and body-repair orders. An order is unpaid (-1) until it is paid,
// then waits for service (0); a served order (3) can be appraised once, which makes it
// history (4). The demo orders (data/serviceOrders.json) are priced from the catalogue.
class ServiceOrders
{
public:
    using Kind = ServiceCatalog::Kind;
    enum State { Unpaid = -1, Waiting = 0, Served = 3, Appraised = 4 };

    struct Line
    {
        QString name;      // wash: the service's name; spray: "前保险杠 喷漆"
        int count = 1;
        qint64 priceFen = 0; // the whole line
        QString image;       // spray: the damage photo, a path under /images/
    };
    struct Order
    {
        QString id;
        Kind kind = Kind::Wash;
        QString mobileNo;
        QString storeId;
        int state = Unpaid;
        QString createDate;
        double longitude = 0;
        double latitude = 0;
        int coins = 0;
        qint64 totalFen = 0; // before coins
        QList<Line> lines;
    };

    ServiceOrders() = default;
    static ServiceOrders load(StandinServer &server, const ServiceCatalog &catalog);

    // A new order id for `kind`: "XC…" for a car wash, "BP…" for a body repair.
    QString nextId(Kind kind);
    void add(const Order &order) { m_orders.append(order); }
    std::optional<Order> find(const QString &id) const;
    // An unpaid order becomes paid; false when there is none by that id.
    bool markPaid(const QString &id);
    // Appraises a served order of the user; the refusal's text otherwise.
    std::optional<QString> appraise(const QString &id, Kind kind, const QString &mobileNo);
    int count(const QString &mobileNo) const;

    // The user's orders of one kind as the order lists show them, newest first:
    // the open ones, or the appraised ones (`history`). `url` makes an image path whole.
    QJsonArray rows(Kind kind, const QString &mobileNo, bool history, const ServiceCatalog &catalog,
                    const std::function<QString(const QString &)> &url) const;

private:
    QList<Order> m_orders; // oldest first
    int m_issued = 0;
};
