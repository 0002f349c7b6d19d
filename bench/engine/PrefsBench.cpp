// Cost of the saved-preference store on a real file in /tmp. Every set is a durable transaction
// (write-ahead log, full sync), so SetInt and SetString measure the disk's sync time.

#include "engine/io/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a fresh folder under /tmp, removed afterwards, holding about as many keys as the
// game writes.
class BenchStore {
public:
    BenchStore() {
        char folder[] = "/tmp/trailhaul-prefs-bench.XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        folder_ = folder;
        th::PrefsOpenResult opened = th::Prefs::Open(folder_ + "/prefs.db");
        if (opened.status != th::PrefsOpenStatus::Opened) std::abort();
        prefs = std::move(opened.prefs);
        for (int i = 1; i <= 40; ++i)
            prefs->WriteInt("MissionUnlock_" + std::to_string(i), 1);
        prefs->WriteInt("GameCoins", 1200);
        prefs->WriteString("GameMode", "Night");
    }
    ~BenchStore() {
        prefs.reset();
        std::filesystem::remove_all(folder_);
    }

    std::unique_ptr<th::Prefs> prefs;

private:
    std::string folder_;
};

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store;
    int32_t value = 0;
    for (auto _ : state)
        store.prefs->WriteInt("GameCoins", ++value);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
    BenchStore store;
    bool night = false;
    for (auto _ : state)
        store.prefs->WriteString("GameMode", (night = !night) ? "Night" : "Day");
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsGetIntHit(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prefs->ReadInt("GameCoins"));
}
BENCHMARK(BM_PrefsGetIntHit);

void BM_PrefsGetIntMiss(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prefs->ReadInt("MissionUnlock_41"));
}
BENCHMARK(BM_PrefsGetIntMiss);

} // namespace
