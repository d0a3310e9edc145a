// Speed of the time table: appending 9,999 records one by one to the bound table, and
// rebuilding the whole table from a full list (goal: a rebuild under 200 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "PlatUi.h"
#include "PlatUtil.h"
#include "TimelistSupport.h"
#include "ZtChrono.h"

namespace {

// Shared set-up: opens the link, loads and shows the test panel, then binds the time file in its
// folder to the panel's table.
struct Banc {
    tl::Dossier Rep{"bench"};
    int Panel = 0;
    Banc() {
        tl::LienOuvert();
        Panel = LoadPanel(0, tl::EcrireRessourceTest(Rep.Chemin()).c_str(), tl::TEST_PANEL);
        DisplayPanel(Panel);
        ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", Panel, tl::TEST_TABLE);
    }
};

// Function-local static, built on first call, so both benchmarks share one panel and one open time
// file.
Banc& LeBanc() {
    static Banc b;
    return b;
}

void BM_Append9999(benchmark::State& state) {
    LeBanc();
    for (auto _ : state) {
        // Clearing and redrawing the empty table stay outside the timing, so each iteration
        // measures only the 9,999 appends and the drawing they cause.
        state.PauseTiming();
        ZtChrEffacer();
        ZtChrAfficher();
        state.ResumeTiming();
        for (int i = 1; i <= 9999; ++i) {
            ZtChrChrono r = tl::Enregistrement(i);
            ZtChrAjouter(&r, 1);
        }
        ProcessDrawEvents();
    }
}
BENCHMARK(BM_Append9999)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Rebuild9999(benchmark::State& state) {
    LeBanc();
    ZtChrEffacer();
    for (int i = 1; i <= 9999; ++i) {
        ZtChrChrono r = tl::Enregistrement(i);
        ZtChrAjouter(&r, 1);
    }
    // The list is filled once before the loop, so each iteration times only a full rebuild and its
    // drawing.
    for (auto _ : state) {
        ZtChrAfficher();
        ProcessDrawEvents();
    }
}
BENCHMARK(BM_Rebuild9999)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Overwrite flag 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
