// Letter sections of every brand and of every city, as the pickers build them when
// they open, against one frame at 60 Hz (frame_ratio 1.0 = one whole frame).
#include "core/refdata/LTPinyinSortModelFactory.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "core/refdata/TNProvinceModel.h"
#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr double FrameNanoseconds = 1e9 / 60.0;

// The mean time of one build against one frame.
double frameRatio(const QElapsedTimer &timer, const benchmark::State &state)
{
    return double(timer.nsecsElapsed()) / double(state.iterations()) / FrameNanoseconds;
}

// The brand picker's work: read the listed brands, then section them by initial and id.
void BM_BrandSections(benchmark::State &state)
{
    qsizetype brands = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const auto list = TNCarBrandSeriesDataManager::sharedDataManager().brandList();
        LTPinyinSortModelFactory factory(LTPinyinSortModelFactory::itemsOf(list));
        benchmark::DoNotOptimize(factory.sortedSections);
        brands = list.size();
    }
    state.counters["items"] = double(brands);
    state.counters["frame_ratio"] = frameRatio(timer, state);
}

// Every city of every province in one list, each new item deriving its pinyin key.
void BM_CitySections(benchmark::State &state)
{
    QStringList names;
    for (const auto &province : TNProvinceCityDataManager::sharedDataManager().provinceList()) {
        for (const auto &city : province->cityList())
            names.append(city->name);
    }
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QList<std::shared_ptr<TNCityModel>> cities;
        cities.reserve(names.size());
        for (const QString &name : std::as_const(names)) {
            auto city = std::make_shared<TNCityModel>();
            city->name = name;
            cities.append(city);
        }
        LTPinyinSortModelFactory factory(LTPinyinSortModelFactory::itemsOf(cities));
        benchmark::DoNotOptimize(factory.sortedSections);
    }
    state.counters["items"] = double(names.size());
    state.counters["frame_ratio"] = frameRatio(timer, state);
}

} // namespace

BENCHMARK(BM_BrandSections)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CitySections)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
