// The car list's page reply turned into rows and shown, for a page of 20 cars and for a
// long reply of 1000, against one frame at 60 Hz (frame_ratio 1.0 = one whole frame).
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Paths.h"
#include "platform/widgets/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

constexpr double FrameNanoseconds = 1e9 / 60.0;

double frameRatio(qint64 nanoseconds, const benchmark::State &state)
{
    return double(nanoseconds) / double(state.iterations()) / FrameNanoseconds;
}

// A `carList` reply of `count` cars, new and used, every key a row reads.
QJsonObject reply(int count)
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
    return {{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("data"), data}};
}

// The list's table: one section of the rows it is handed.
class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<VMCarListCell *> cells;
    int numberOfRowsInSection(TableView *, int) override { return int(cells.size()); }
    QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &path) override { return cells.at(path.row); }
    double heightForRowAtIndexPath(TableView *, const IndexPath &path) override { return cells.at(path.row)->cellHeight(); }
};

// The widget-free step alone: records to row data.
void BM_RowsFromReply(benchmark::State &state)
{
    const QJsonObject page = reply(int(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(VMCarListRow::rowsFromReply(page));
    state.counters["frame_ratio"] = frameRatio(timer.nsecsElapsed(), state);
}

// What a refresh does on the main thread: rows made, the old ones let go, the table
// reloaded and its visible part painted.
void BM_RowsShownInTheTable(benchmark::State &state)
{
    const QJsonObject page = reply(int(state.range(0)));
    Rows rows;
    TableView table;
    table.resize(375, 667 - 64 - 32 - 44);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows.cells = VMCarListReformer().carCells(page);
        table.reloadData();
        table.viewport()->repaint();
        nanoseconds += timer.nsecsElapsed();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["frame_ratio"] = frameRatio(nanoseconds, state);
}

} // namespace

BENCHMARK(BM_RowsFromReply)->Arg(20)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsShownInTheTable)->Arg(20)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
