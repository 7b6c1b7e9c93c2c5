// The car list's page reply turned into rows and shown by the car list screen itself,
// for a page of 20 cars and for long replies of 1000 and 5000, against one frame at
// 60 Hz (frame_ratio 1.0 = one whole frame).
#include "core/lists/PagedListView.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListViewController.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Paths.h"
#include "platform/widgets/RefreshControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr double FrameNanoseconds = 1e9 / 60.0;

double frameRatio(qint64 nanoseconds, const benchmark::State &state)
{
    return double(nanoseconds) / double(state.iterations()) / FrameNanoseconds;
}

// A `carList` reply of `count` cars, new and used, every key a row reads, as it comes
// over the wire.
QByteArray reply(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const bool used = i % 3 != 0;
        data.append(QJsonObject{
            {QStringLiteral("carid"), QString::number(i + 1)},
            {QStringLiteral("commission"), 1000 + i},
            {QStringLiteral("carImage"), QString()},
            {QStringLiteral("brandName"), QStringLiteral("宝马")},
            {QStringLiteral("seriesName"), QStringLiteral("宝马3系")},
            {QStringLiteral("modelName"), QStringLiteral("2023款 320Li M运动套装")},
            {QStringLiteral("drivingRange"), used ? 3.5 : 0},
            {QStringLiteral("price"), 21.8 + i % 7},
            {QStringLiteral("fixedPrice"), i % 4 == 0 ? QString() : QStringLiteral("32.5")},
            {QStringLiteral("licenceTime"), used ? QStringLiteral("2023-04") : QString()},
            {QStringLiteral("carType"), used ? 1 : 0},
            {QStringLiteral("specialOfferState"), i % 5 == 0 ? 1 : 0},
            {QStringLiteral("bargainState"), i % 2},
        });
    }
    const QJsonObject page{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("data"), data}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Everything posted so far handled: layout, paint, deferred deletes.
void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The widget-free step alone: the reply's text to row values.
void BM_RowsFromReply(benchmark::State &state)
{
    const QByteArray body = reply(int(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(VMCarListReformer().reformData(QJsonDocument::fromJson(body).object()));
    state.counters["frame_ratio"] = frameRatio(timer.nsecsElapsed(), state);
}

// What a refresh's reply does on the main thread of the car list screen: the reply read,
// its rows made, the previous rows let go, the table reloaded, and the event loop drained
// (the screen's cells laid out and painted).
void BM_RowsShownInTheTable(benchmark::State &state)
{
    const QByteArray body = reply(int(state.range(0)));
    VMCarListViewController screen;
    screen.resize(375, 667 - 64);
    screen.show();
    screen.loadViewIfNeeded();
    // The screen's own first request finds no server; it is over before the timing starts.
    while (screen.refreshHeader()->isRefreshing() || screen.refreshHeader()->isWaiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    screen.pagedList()->showFirstPage(QJsonDocument::fromJson(body).object());
    drainEvents();
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        screen.pagedList()->showFirstPage(QJsonDocument::fromJson(body).object());
        drainEvents();
        nanoseconds += timer.nsecsElapsed();
    }
    state.counters["frame_ratio"] = frameRatio(nanoseconds, state);
    state.counters["rows"] = double(screen.cellsArray().size());
}

} // namespace

BENCHMARK(BM_RowsFromReply)->Arg(20)->Arg(1000)->Arg(5000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsShownInTheTable)->Arg(20)->Arg(1000)->Arg(5000)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What the screens keep (user defaults, the picture cache) goes to a folder of the run's own,
    // never into the user's home.
    const QTemporaryDir data;
    Paths::setDataDirectory(data.path());
    // The rows' photos download through the app-wide downloader.
    const ApplicationTeardown teardown;
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
