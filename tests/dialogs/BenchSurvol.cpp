// Cost of one hover step, which every polling loop runs on every turn (the main
// window runs three per turn): mouse resting on a button, away from all of them,
// moving between two of them, and over an inactive panel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GenOutil.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"

namespace {

enum { BP_1 = 2, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE };

// The main window's size of list: 24 entries, 14 of them labelled.
const int kListe[24] = {BP_1, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE,
                        BP_1, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE,
                        BP_1, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE};

int Panel() {
    static int p = [] {
        const char* d = std::getenv("QV860_TEST_DATA");
        std::string f = std::string(d && *d ? d : DIALOGS_TEST_DATA) + "/dialogs/TSurvol.uir";
        int h = LoadPanel(0, f.c_str(), 1);
        DisplayPanel(h);
        return h;
    }();
    return p;
}

void SurLeDernier(benchmark::State& state) {
    int f = Panel();
    SetActivePanel(f);
    PlatUiTestSourisSur(f, BP_AUTRE, 5, 5);
    for (auto _ : state)
        GenSurvolBp(f, 24, 14, kListe);
}
BENCHMARK(SurLeDernier);

void Ailleurs(benchmark::State& state) {
    int f = Panel();
    SetActivePanel(f);
    PlatUiTestSourisSur(f, 0, 520, 280);
    for (auto _ : state)
        GenSurvolBp(f, 24, 14, kListe);
}
BENCHMARK(Ailleurs);

void DUnBoutonALAutre(benchmark::State& state) {
    int f = Panel();
    SetActivePanel(f);
    bool b = false;
    for (auto _ : state) {
        PlatUiTestSourisSur(f, b ? BP_2 : BP_4, 5, 5);
        b = !b;
        GenSurvolBp(f, 24, 14, kListe);
    }
}
BENCHMARK(DUnBoutonALAutre);

void PanneauInactif(benchmark::State& state) {
    int f = Panel();
    SetActivePanel(f);
    for (auto _ : state)
        GenSurvolBp(f + 1000, 24, 14, kListe);
}
BENCHMARK(PanneauInactif);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
