// Letter sections as the pickers build them, against one frame at 60 Hz (frame_ratio 1.0
// = one whole frame): every region (provinces, cities and districts, read through the
// data managers) in one list, and every listed brand. The first build in the process is
// reported apart: it pays for opening the database and any one-time set-up.
#include "core/refdata/LTPinyinSortModelFactory.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNDistrictModel.h"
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

// Every province, city and district, freshly read, in one sectioned list.
qsizetype sectionAllRegions()
{
    LTPinyinSortModelFactory::Items regions;
    for (const auto &province : TNProvinceCityDataManager::sharedDataManager().provinceList()) {
        regions.append(province);
        for (const auto &city : province->cityList()) {
            regions.append(city);
            for (const auto &district : city->districtList())
                regions.append(district);
        }
    }
    LTPinyinSortModelFactory factory(regions);
    benchmark::DoNotOptimize(factory.sortedSections);
    return regions.size();
}

// The brand picker's work: read the listed brands, then section them.
qsizetype sectionAllBrands()
{
    const auto list = TNCarBrandSeriesDataManager::sharedDataManager().brandList();
    LTPinyinSortModelFactory factory(LTPinyinSortModelFactory::itemsOf(list));
    benchmark::DoNotOptimize(factory.sortedSections);
    return list.size();
}

template <qsizetype (*build)()>
void sections(benchmark::State &state)
{
    qsizetype items = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        items = build();
    state.counters["items"] = double(items);
    state.counters["frame_ratio"] = frameRatio(timer, state);
}

} // namespace

// Registered in this order, so that the first region build is the process's first use.
BENCHMARK(sections<sectionAllRegions>)
    ->Name("BM_AllRegionSections/first_use")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sections<sectionAllBrands>)
    ->Name("BM_AllBrandSections/first_use")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sections<sectionAllRegions>)->Name("BM_AllRegionSections")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(sections<sectionAllBrands>)->Name("BM_AllBrandSections")->UseRealTime()->Unit(benchmark::kMillisecond);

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
