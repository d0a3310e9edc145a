// Speed of the sort by a clicked column label on a full race table: 9,999 rows of nine
// columns, coloured as the rebuild leaves them; each pass sorts, recolours the rows and
// marks the label. Goal: under 100 ms a sort.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FQ86Race.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace {

void Remplir(int n) {
    const int f = Q86RaceFenG;
    DeleteTableRows(f, FQ86R_TAB, 1, -1);
    InsertTableRows(f, FQ86R_TAB, -1, n, VAL_CELL_STRING);
    char b[64];
    for (int r = 1; r <= n; ++r) {
        SetTableRowAttribute(f, FQ86R_TAB, r, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
        SetTableRowAttribute(f, FQ86R_TAB, r, ATTR_ROW_HEIGHT, 16);
        SetTableCellRangeAttribute(f, FQ86R_TAB, MakeRect(r, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                   r % 2 ? 0xE8E8E8 : 0xFFFFFF);
        int k = (r * 7919) % n;
        std::snprintf(b, sizeof b, "%d", k + 1);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(1, r), b);
        std::snprintf(b, sizeof b, "NOM %05d", (r * 104729) % n);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(2, r), b);
        std::snprintf(b, sizeof b, "Pr\xE9nom %d", r % 97);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(3, r), b);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(4, r), "FRA");
        std::snprintf(b, sizeof b, "%d", r);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(5, r), b);
        std::snprintf(b, sizeof b, "00:%02d.%02d", k % 60, r % 100);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(6, r), b);
        std::snprintf(b, sizeof b, "%02d:%02d:%02d.%02d", k / 3600 % 24, k / 60 % 60, k % 60,
                      r % 100);
        SetTableCellVal(f, FQ86R_TAB, MakePoint(7, r), b);
    }
}

// One click on a column label, alternating columns so that each pass sorts anew.
void BM_SortByColumnLabel9999(benchmark::State& st) {
    Remplir(9999);
    const int colonnes[] = {2, 7, 1, 6};
    int i = 0;
    for (auto _ : st) {
        FQ86RaceTable(Q86RaceFenG, FQ86R_TAB, EVENT_COLUMN_LABEL_CLICK, nullptr, 0,
                      colonnes[i++ % 4]);
        ProcessDrawEvents();
    }
}
BENCHMARK(BM_SortByColumnLabel9999)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.Mode = ZT_MODE_A;
    ZtComG.Edition = ZT_EDITION_WINTER;
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
    Q86RaceCreer(0, 0);
    DisplayPanel(Q86RaceFenG);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Q86RaceQuitter();
    return 0;
}
