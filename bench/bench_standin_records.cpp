// What one request to the stand-in server costs with few or many orders of other members in its
// store: the demo member's order counts, first page of bookings, quotes on a published car and
// service orders, and a new car-wash order. Each over HTTP on loopback, in this process, as the app
// asks; the store is filled with copies of the demo member's own rows (every kind of order, a
// published car with its dealers' quotes) for other members, 20 orders each. The `heavy` runs
// ask the same of one member who holds 10,000 orders (wash orders, bookings, coin records) in a
// store of 100 others: what one member's own history costs; its unpaid wash orders still hold
// (made within the hold time), as the lapsed ones are closed. `startUp` opens a state file of
// 100 or 100,000 such orders as velmora-standin --state does: checked, then read whole.
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/OrderKinds.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString demoMember = QStringLiteral("13800138000");
const QString heavyMember = QStringLiteral("13700000000");
constexpr qint64 ordersPerMember = 20;
constexpr qint64 heavyOrders = 10000;

QString memberNumber(qint64 n)
{
    return QStringLiteral("139%1").arg(n, 8, 10, QLatin1Char('0'));
}

class Store
{
public:
    explicit Store(qint64 orders, qint64 ofOneMember = 0, const QString &stateFile = {})
        : m_server(QStringLiteral(VELMORA_STANDIN_DATA), stateFile)
    {
        m_server.start();
        m_server.state().store().begin();
        fill(orders);
        fillOneMember(ofOneMember);
        m_server.state().store().commit();
    }

    QJsonObject post(const QString &endpoint, const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(m_server.url(StandinServer::clientPath(endpoint))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = m_network.post(request, QJsonDocument(params).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

private:
    // Copies of the demo member's rows, round and round, each for one of the other members.
    void fill(qint64 orders)
    {
        DemoRecords &records = m_server.state().records();
        const QStringList kinds = {OrderKinds::washOrder, OrderKinds::sprayOrder, OrderKinds::appointment,
                                   OrderKinds::newCarBuy, OrderKinds::oldCarBuy,  OrderKinds::publishedCar};
        QList<QPair<QString, QJsonObject>> templates;
        for (const QString &kind : kinds) {
            for (const QJsonObject &row : records.rowsOf(kind, demoMember))
                templates.append({kind, row});
        }
        QHash<QString, QList<QJsonObject>> quotesByCar;
        for (const QJsonObject &quote : records.rows(OrderKinds::carQuote))
            quotesByCar[quote.value(QStringLiteral("carId")).toString()].append(quote);
        for (qint64 n = 0; n < orders; ++n) {
            const auto &[kind, row] = templates.at(n % templates.size());
            QJsonObject copy = row;
            const QString id = QStringLiteral("B%1").arg(n);
            copy.insert(QStringLiteral("id"), id);
            copy.insert(QStringLiteral("mobileNo"), memberNumber(n / ordersPerMember));
            if (kind == OrderKinds::publishedCar) {
                copy.insert(QStringLiteral("carid"), id);
                for (QJsonObject quote : quotesByCar.value(row.value(QStringLiteral("carid")).toString())) {
                    quote.remove(QStringLiteral("id"));
                    quote.insert(QStringLiteral("carId"), id);
                    records.add(OrderKinds::carQuote, quote);
                }
            }
            records.add(kind, copy);
        }
    }

    // One member's own long history: wash orders, half of them appraised, bookings and coin records.
    void fillOneMember(qint64 orders)
    {
        DemoRecords &records = m_server.state().records();
        const QList<QJsonObject> washes = records.rowsOf(OrderKinds::washOrder, demoMember);
        const QList<QJsonObject> bookings = records.rowsOf(OrderKinds::appointment, demoMember);
        if (washes.isEmpty() || bookings.isEmpty())
            return;
        for (qint64 n = 0; n < orders; ++n) {
            const QString id = QStringLiteral("H%1").arg(n);
            QJsonObject copy = n % 4 == 3 ? bookings.at(n % bookings.size()) : washes.at(n % washes.size());
            copy.insert(QStringLiteral("id"), id);
            copy.insert(QStringLiteral("mobileNo"), heavyMember);
            if (n % 4 == 3) {
                records.add(OrderKinds::appointment, copy);
                continue;
            }
            const bool unpaid = n % 2 != 0;
            copy.insert(QStringLiteral("washOrderType"), unpaid ? -1 : 4);
            copy.insert(QStringLiteral("goldNum"), 0);
            // Unpaid orders made in the last half hour, their holds still running.
            if (unpaid)
                copy.insert(CoinHolds::holdUntilKey, CoinHolds::holdUntil());
            records.add(OrderKinds::washOrder, copy);
            records.add(QStringLiteral("coinLog"),
                        {{QStringLiteral("mobileNo"), heavyMember},
                         {QStringLiteral("consumptionTime"), QStringLiteral("2026-01-01 10:00:00")},
                         {QStringLiteral("consumptionName"), QStringLiteral("洗车订单抵扣")},
                         {QStringLiteral("consumptionMoney"), 1}});
        }
    }

    StandinServer m_server;
    QNetworkAccessManager m_network;
};

// One store per size, shared by the benchmarks; main() lets them go while the application lives.
std::map<qint64, std::unique_ptr<Store>> &stores()
{
    static std::map<qint64, std::unique_ptr<Store>> made;
    return made;
}

// A negative size names the store of 100 orders with the heavy member in it.
Store &storeWith(qint64 orders)
{
    auto &store = stores()[orders];
    if (!store)
        store = orders < 0 ? std::make_unique<Store>(100, heavyOrders) : std::make_unique<Store>(orders);
    return *store;
}

// The member a benchmark asks for: the demo member, or the heavy one in the heavy store.
QString memberOf(benchmark::State &state)
{
    return state.range(0) < 0 ? heavyMember : demoMember;
}

void run(benchmark::State &state, const QString &endpoint, const std::function<QJsonObject(qint64 round)> &params)
{
    Store &store = storeWith(state.range(0));
    qint64 round = 0;
    for (auto _ : state) {
        const QJsonObject reply = store.post(endpoint, params(round++));
        if (reply.value(QStringLiteral("status")).toString() != QStringLiteral("0")) {
            state.SkipWithError(qPrintable(
                QStringLiteral("%1 failed: %2").arg(endpoint, reply.value(QStringLiteral("info")).toString())));
            break;
        }
    }
}

void myOrderInfo(benchmark::State &state)
{
    const QString member = memberOf(state);
    run(state, QStringLiteral("myOrderInfo"), [member](qint64) {
        return QJsonObject{{QStringLiteral("mobileNo"), member}};
    });
}

void appointmentOrderList(benchmark::State &state)
{
    const QString member = memberOf(state);
    run(state, QStringLiteral("appointmentOrderList"), [member](qint64) {
        return QJsonObject{
            {QStringLiteral("mobileNo"), member}, {QStringLiteral("pageno"), 1}, {QStringLiteral("pagesize"), 20}};
    });
}

// The coin records, page 1 and a page deep in the list.
void goldConsumptionLog(benchmark::State &state)
{
    const QString member = memberOf(state);
    run(state, QStringLiteral("goldConsumptionLog"), [member](qint64 round) {
        return QJsonObject{{QStringLiteral("mobileNo"), member},
                           {QStringLiteral("pageno"), round % 2 == 0 ? 1 : 300},
                           {QStringLiteral("pageSize"), 20}};
    });
}

void quoteList(benchmark::State &state)
{
    run(state, QStringLiteral("quoteList"), [](qint64) {
        return QJsonObject{{QStringLiteral("id"), QStringLiteral("5002")},
                           {QStringLiteral("mobileNo"), demoMember},
                           {QStringLiteral("pageno"), 1},
                           {QStringLiteral("pagesize"), 20}};
    });
}

void washOrderList(benchmark::State &state)
{
    const QString member = memberOf(state);
    run(state, QStringLiteral("washOrderList"), [member](qint64) {
        return QJsonObject{
            {QStringLiteral("mobileNo"), member}, {QStringLiteral("pageno"), 1}, {QStringLiteral("pagesize"), 20}};
    });
}

void historyWashOrderList(benchmark::State &state)
{
    const QString member = memberOf(state);
    run(state, QStringLiteral("historyWashOrderList"), [member](qint64) {
        return QJsonObject{
            {QStringLiteral("mobileNo"), member}, {QStringLiteral("pageno"), 1}, {QStringLiteral("pagesize"), 20}};
    });
}

// Each round a member of the store orders a wash (so no member's own orders pile up); in the
// heavy store, the heavy member, with coins to price against its unpaid orders.
void createWashCarOrder(benchmark::State &state)
{
    const bool heavy = state.range(0) < 0;
    run(state, QStringLiteral("createWashCarOrder"), [heavy](qint64 round) {
        const QJsonArray beans{QJsonObject{{QStringLiteral("washOrderContentId"), QStringLiteral("WS01")},
                                           {QStringLiteral("washOrderContentNum"), 1}}};
        return QJsonObject{{QStringLiteral("mobileNo"), heavy ? heavyMember : memberNumber(round % 1000)},
                           {QStringLiteral("carStoreId"), QStringLiteral("101")},
                           {QStringLiteral("longitude"), QStringLiteral("117.95")},
                           {QStringLiteral("latitude"), QStringLiteral("33.91")},
                           {QStringLiteral("washOrderContentBeans"), beans},
                           {QStringLiteral("goldNum"), 0}};
    });
}

// A state file of `orders` orders, made once; the store that wrote it lets go of it.
QString stateFileWith(qint64 orders)
{
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("standin-%1.db").arg(orders));
    if (!QFile::exists(file))
        Store(orders, 0, file);
    return file;
}

void startUp(benchmark::State &state)
{
    const QString file = stateFileWith(state.range(0));
    for (auto _ : state) {
        StandinServer server(QStringLiteral(VELMORA_STANDIN_DATA), file);
        if (!server.isStateOpen()) {
            state.SkipWithError(qPrintable(server.stateProblem()));
            break;
        }
    }
}

// -1: the store of 100 orders with one member of 10,000 (the heavy member asks).
void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("orders")
        ->Arg(100)
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(-1)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

} // namespace

BENCHMARK(myOrderInfo)->Apply(sizes);
BENCHMARK(appointmentOrderList)->Apply(sizes);
BENCHMARK(quoteList)->Apply(sizes);
BENCHMARK(washOrderList)->Apply(sizes);
BENCHMARK(historyWashOrderList)->Apply(sizes);
BENCHMARK(goldConsumptionLog)->Apply(sizes);
BENCHMARK(createWashCarOrder)->Apply(sizes);
BENCHMARK(startUp)->ArgName("orders")->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The stand-in draws its demo pictures: a screenless GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stores().clear();
    return 0;
}
