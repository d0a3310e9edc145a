// Duration of a burst of 10,000 results written by the simulated chronometer as fast as
// the pseudo-terminal takes them, through the whole program (connected through its
// dialog, JUMPING A): from the first byte sent until every line is decoded, the time
// list and the race intake full. Reports the duration and the longest pause of the
// window's timers during the burst (how long the window could not answer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "FQ86.h"
#include "FZnxGen.h"
#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "ProgrammeEssai.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "SimPty.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

using namespace progtest;

namespace {

constexpr int kResultats = 10000;
constexpr int kMarque = 4242;

double Maintenant() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// n result lines of JUMPING A, numbers and times all different.
std::string Resultats(int n) {
    std::string lot;
    for (int i = 0; i < n; ++i) {
        char l[64];
        std::snprintf(l, sizeof l, "RR 0002 %04d   00:%02d:%02d.%05d\r\n", i % 9998 + 1,
                      (i / 60) % 60, i % 60, i % 100000);
        lot += l;
    }
    return lot;
}

std::string Salve() {
    return Resultats(kResultats) + "&P 038 " + std::to_string(kMarque) + "\r\n";
}

void Initialiser() {
    static bool pret = [] {
        static char nom[] = "bench_e2e";
        static char* args[] = {nom, nullptr};
        PlatInitialiser(1, args);
        PlatPortsListeSysteme(0);
        PlatPortsDefinirExtra(nullptr, 0);
        return true;
    }();
    (void)pret;
}

// The simulated chronometer (JUMPING A) on its pseudo-terminal and the program in a folder
// of its own, whose scenario starts with the connection through the dialog.
struct Seance {
    sim::SimPty sim{Config()};
    std::optional<DossierProgramme> d;
    std::optional<Scenario> s;

    static sim::Config Config() {
        sim::Config c;
        c.NumSerie = sim::NumSerieEdition("JUMPING");
        c.Mode = ZT_MODE_A;
        return c;
    }
    // False when no pseudo-terminal could be had.
    bool Demarrer() {
        if (!sim.Demarrer()) return false;
        d.emplace();
        d->EcrirePorts({sim.CheminEsclave()});
        d->EcrireConfig({0, 1, 1});
        s.emplace(240);
        EtapesConnexion(*s);
        s->Etape("connected", [] { return ZtComG.TypeCom == 2 && ZtComG.Mode == ZT_MODE_A; });
        return true;
    }
};

void BM_BurstOfTenThousandResults(benchmark::State& state) {
    Initialiser();
    const std::string lot = Salve();
    double pire = 0;
    int complets = 0;
    for (auto _ : state) {
        Seance x;
        if (!x.Demarrer()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        sim::SimPty& sim = x.sim;
        Scenario& s = *x.s;
        double debut = 0, fin = 0, dernier = 0;
        int liste = 0, course = 0;
        s.Etape("burst", [&] {
            debut = dernier = Maintenant();
            sim.EnvoyerBrut(lot);
            return true;
        });
        s.Etape("decoded", [&] {
            const double t = Maintenant();
            if (t - dernier > pire) pire = t - dernier;
            dernier = t;
            if (ZtComG.ZtComParam.MemoireUtilisee != kMarque) return false;
            fin = t;
            liste = ChrG.Nb;
            course = Q86RaceNbCrG;
            return true;
        });
        // The 10,000th result finds the list full, and that is told once.
        s.Etape("list full", [] { return RepondreErreur(nullptr, FZNX_ERR_VALIDER); });
        s.Etape("close box", [] { return FermerPanel("FQ86"); });
        s.Lancer();
        if (liste == ZTCHR_NB_MAX && course == Q86RACE_NB_MAX) ++complets;
        state.SetIterationTime(fin > debut ? fin - debut : 0);
        sim.Arreter();
    }
    state.counters["worst_pause_ms"] = pire * 1000.0;
    state.counters["results"] = kResultats;
    if (complets != static_cast<int>(state.iterations()))
        state.SkipWithError("a burst was not decoded whole");
}
BENCHMARK(BM_BurstOfTenThousandResults)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// A burst of results, then the chronometer goes away at once: what the port still holds
// when the hang-up is seen (its queue full, up to some 4,000 lines) is decoded before the
// loss is told. Reports the window's longest pause from the burst until the link is
// closed, and how many results reached the time list.
void BM_HangUpWithAFullQueue(benchmark::State& state) {
    Initialiser();
    const std::string lot = Resultats(4200);
    double pire = 0;
    int liste = 0;
    for (auto _ : state) {
        Seance x;
        if (!x.Demarrer()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        sim::SimPty& sim = x.sim;
        Scenario& s = *x.s;
        double debut = 0, fin = 0, dernier = 0;
        // The lines fill the port's queue while the window does not turn (as when it is
        // busy), then the chronometer goes away and the port knows it.
        s.Etape("queue full, then gone", [&] {
            sim.EnvoyerBrut(lot);
            const double garde = Maintenant() + 10;
            while (!sim.AttendreEnvoi(0.001) && Maintenant() < garde)
                GetInQLen(ZtComG.Port);
            sim.Disparaitre();
            while (!(sim.Disparu() && (GetComStat(ZtComG.Port) & COMSTAT_DEVICE_PERDU) != 0) &&
                   Maintenant() < garde)
                GetInQLen(ZtComG.Port);
            debut = dernier = Maintenant();
            return true;
        });
        s.Etape("link closed", [&] {
            const double t = Maintenant();
            if (t - dernier > pire) pire = t - dernier;
            dernier = t;
            if (ZtComG.TypeCom != 0) return false;
            fin = t;
            liste = ChrG.Nb;
            return true;
        });
        s.Etape("lost-connection box",
                [] { return Panel("FZNX_ERR") > 0 && RepondreErreur(nullptr, FZNX_ERR_VALIDER); });
        s.Etape("close", [] { return Panel("FZNX_ERR") == 0 && FermerPanel("FQ86"); });
        s.Lancer();
        state.SetIterationTime(fin > debut ? fin - debut : 0);
        sim.Arreter();
    }
    state.counters["worst_pause_ms"] = pire * 1000.0;
    state.counters["results_in_list"] = liste;
}
BENCHMARK(BM_HangUpWithAFullQueue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
