// Speed of the race data: the intake of 9,999 reports, and the full rebuild of the race
// table from 9,999 ranked WINTER A records (goal: under 200 ms), with and without a full
// competitor table. The memory figure gives the program's resident memory with the race
// table empty and with those 9,999 rows in it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>

#include "PlatUtil.h"
#include "RaceDataSupport.h"

namespace {

void Banc() {
    static bool Fait = [] {
        static char Nom[] = "bench_racedata";
        static char* Args[] = {Nom, nullptr};
        PlatInitialiser(1, Args);
        return true;
    }();
    (void)Fait;
}

// 9,999 results with an intermediate each (competitors 1 to 9998, then a second run of
// competitor 1: 9999 is the number of event records), many equal hundredths.
std::vector<ZtChrChrono> Rapports() {
    std::vector<ZtChrChrono> r;
    for (int k = 1; k <= 9999; ++k) {
        const int i = k < 9999 ? k : 1;
        const int h = (k * 7919) % 6000; // hundredths above one minute
        r.push_back(rd::Chrono({i, 2 * k - 1, 'I', 'R', rd::Sec(30 + h / 200, (h % 100) * 1000)}));
        r.push_back(
            rd::Chrono({i, 2 * k, 'R', 'R', rd::Sec(60 + h / 100, (h % 100) * 1000 + k % 7)}));
    }
    return r;
}

// Resident memory of the process in megabytes, 0 where the system does not tell it.
double Resident() {
    std::ifstream f("/proc/self/statm");
    long Taille = 0, Pages = 0;
    if (!(f >> Taille >> Pages)) return 0.0;
    return static_cast<double>(Pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// First of the benchmarks, so that no earlier table has grown the process already.
void BM_ResidentMemoryEmptyAndFullRaceTable(benchmark::State& state) {
    Banc();
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    for (const ZtChrChrono& c : Rapports())
        Q86RaceInsererCr(const_cast<ZtChrChrono*>(&c));
    ProcessDrawEvents();
    double Vide = 0.0, Pleine = 0.0;
    for (auto _ : state) {
        Vide = Resident();
        Q86RaceAfficher();
        ProcessDrawEvents();
        Pleine = Resident();
    }
    if (rd::NbLignes() != 9999) state.SkipWithError("not every record has its row");
    state.counters["empty_MB"] = Vide;
    state.counters["full_MB"] = Pleine;
    state.counters["table_MB"] = Pleine - Vide;
}
BENCHMARK(BM_ResidentMemoryEmptyAndFullRaceTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Intake9999(benchmark::State& state) {
    Banc();
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    const std::vector<ZtChrChrono> r = Rapports();
    for (auto _ : state) {
        Q86RaceRaz();
        for (const ZtChrChrono& c : r)
            Q86RaceInsererCr(const_cast<ZtChrChrono*>(&c));
        benchmark::DoNotOptimize(Q86RaceNbCrG);
    }
    if (Q86RaceNbCrG != 9999) state.SkipWithError("not every report was stored");
}
BENCHMARK(BM_Intake9999)->Unit(benchmark::kMillisecond);

void Rebuild(benchmark::State& state, int NbConcurrents) {
    Banc();
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    for (const ZtChrChrono& c : Rapports())
        Q86RaceInsererCr(const_cast<ZtChrChrono*>(&c));
    for (int i = 0; i < NbConcurrents; ++i)
        rd::AjouterConcurrent(NbConcurrents - i, "Nom", "Prenom", "FR");
    for (auto _ : state) {
        Q86RaceAfficher();
        ProcessDrawEvents();
    }
    if (rd::NbLignes() != 9999) state.SkipWithError("not every record has its row");
}

void BM_RebuildWinterA9999(benchmark::State& state) {
    Rebuild(state, 0);
}
BENCHMARK(BM_RebuildWinterA9999)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildWinterA9999With10000Competitors(benchmark::State& state) {
    Rebuild(state, 10000);
}
BENCHMARK(BM_RebuildWinterA9999With10000Competitors)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
