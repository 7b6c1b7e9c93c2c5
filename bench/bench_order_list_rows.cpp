// 1000 orders or quotes of each kind of row the user's lists show, from the reply's text
// to rows shown by the generic list screen itself, against one frame at 60 Hz
// (frame_ratio 1.0 = one whole frame).
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "market/MarketRegistration.h"
#include "platform/base/Paths.h"
#include "platform/widgets/RefreshControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr double FrameNanoseconds = 1e9 / 60.0;
constexpr int Rows = 1000;

const QStringList reformers{u"VMOrderToBuyCellReformer"_s, u"VMManagerOrderCellReformer"_s,
                            u"VMQuotePriceCellReformer"_s};

// An order of every kind in turn: new and used, intention orders with their ranges, with
// and without a store, every state; every key a row reads.
QJsonObject order(int i)
{
    static const int states[] = {10, 20, 25, 30, 35, 40, 50, 60, 70, 100};
    const QJsonObject store{{u"carStoreName"_s, u"一号店"_s}, {u"carStoreAddress"_s, u"长街 1 号，近地铁站出口"_s}};
    return QJsonObject{{u"id"_s, QString::number(i + 1)},
                       {u"carId"_s, i % 4 == 0 ? QString() : u"c%1"_s.arg(i)},
                       {u"series_level_id"_s, 3},
                       {u"createDate"_s, u"2026-05-01 10:00"_s},
                       {u"carType"_s, i % 2},
                       {u"type"_s, i % 3 == 0 ? 1 : 0},
                       {u"orderState"_s, states[i % 10]},
                       {u"payMentState"_s, i % 2},
                       {u"brandName"_s, u"宝马"_s},
                       {u"seriesName"_s, u"宝马3系"_s},
                       {u"modelName"_s, u"2023款 320Li M运动套装"_s},
                       {u"price"_s, 21.8},
                       {u"commission"_s, 800},
                       {u"carColorName"_s, u"白色"_s},
                       {u"carColorId"_s, u"#FFFFFF"_s},
                       {u"carPic"_s, QString()},
                       {u"licenceTime"_s, u"2023-04"_s},
                       {u"drivingRange"_s, 3.5},
                       {u"minCarAge"_s, 1},
                       {u"maxCarAge"_s, 3},
                       {u"minMiles"_s, 2},
                       {u"maxMiles"_s, 999},
                       {u"minPrice"_s, 10},
                       {u"maxPrice"_s, 20},
                       {u"name"_s, u"李四"_s},
                       {u"phoneNo"_s, u"13900000000"_s},
                       {u"carStoreBean"_s, i % 2 == 0 ? store : QJsonObject()},
                       {u"merchantName"_s, u"王五"_s},
                       {u"merchantPhoneNo"_s, u"13800000000"_s}};
}

// A quote of either shape, with and without a commission.
QJsonObject quote(int i)
{
    const QJsonObject store{{u"carStoreImage"_s, QString()},
                            {u"carStoreName"_s, u"一号店"_s},
                            {u"carStoreAddress"_s, u"长街 1 号"_s},
                            {u"highPraiseRate"_s, u"98%"_s}};
    QJsonObject q{{u"sendTime"_s, u"2026-05-02 09:00"_s},
                  {u"state"_s, i % 2},
                  {u"price"_s, 12.5},
                  {u"commission"_s, i % 3 == 0 ? QString() : u"500"_s},
                  {u"memo"_s, u"现车，可当天提车"_s},
                  {u"merchantInfoName"_s, u"王五"_s},
                  {u"merchantNo"_s, u"13800000000"_s}};
    if (i % 2 == 0) {
        q.insert(u"id"_s, QString::number(i));
        q.insert(u"carStoreBean"_s, store);
    } else {
        q.insert(u"quoteId"_s, QString::number(i));
        for (auto it = store.begin(); it != store.end(); ++it)
            q.insert(it.key(), it.value());
    }
    return q;
}

QByteArray reply(int reformer)
{
    QJsonArray data;
    for (int i = 0; i < Rows; ++i)
        data.append(reformer == 2 ? quote(i) : order(i));
    const QJsonObject page{{u"status"_s, u"0"_s}, {u"data"_s, data}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A refresh's reply on the list screen's main thread: read, rows made by the reformer
// the list was given by name, the previous rows let go, the table reloaded, the cells on
// screen laid out and painted.
void BM_RowsShownInTheList(benchmark::State &state)
{
    const int reformer = int(state.range(0));
    const QByteArray body = reply(reformer);
    userOperationBaseViewController screen(u"列表"_s, {}, {u"http://127.0.0.1:9/none"_s}, {}, {reformers.at(reformer)});
    screen.setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
    screen.resize(375, 667 - 64);
    screen.show();
    PagedListView *list = screen.currentList();
    // The screen's own first request finds no server; it is over before the timing starts.
    while (list->refreshHeader()->isRefreshing() || list->refreshHeader()->isWaiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    list->showFirstPage(QJsonDocument::fromJson(body).object());
    drainEvents();
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list->showFirstPage(QJsonDocument::fromJson(body).object());
        drainEvents();
        nanoseconds += timer.nsecsElapsed();
    }
    state.SetLabel(reformers.at(reformer).toStdString());
    state.counters["frame_ratio"] = double(nanoseconds) / double(state.iterations()) / FrameNanoseconds;
    state.counters["rows"] = double(screen.cellsArray().size());
}

} // namespace

BENCHMARK(BM_RowsShownInTheList)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What the screens keep (user defaults, the picture cache) goes to a folder of the run's own,
    // never into the user's home.
    const QTemporaryDir data;
    Paths::setDataDirectory(data.path());
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    registerMarket();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
