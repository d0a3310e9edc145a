// Speed of the panel layer: large tables, the idle cost of a polling loop and the time
// from a click to its commit.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "PlatUi.h"
#include "PlatUtil.h"
#include "RessourceEssai.h"

static void BM_TableInsert10000(benchmark::State& st) {
    int p = LoadPanel(0, RessourceEssai().c_str(), ESSAI_PANEL);
    for (auto _ : st) {
        DeleteTableRows(p, E_TABLE, 1, -1);
        InsertTableRows(p, E_TABLE, -1, 10000, VAL_CELL_STRING);
    }
    DiscardPanel(p);
}
BENCHMARK(BM_TableInsert10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
