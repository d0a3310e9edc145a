// Cost of the main window's polling loop, connected to the simulated chronometer and
// idle: the share of one core the program's thread takes over a few seconds, against the
// goal of 1 %; then how soon a result line sent by the chronometer shows in the display
// mirror (goal: 20 ms on average). It reports both and checks nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FQ86.h"
#include "PlatPortsCom.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Ihm.h"
#include "ProgrammeEssai.h"
#include "SimPty.h"
#include "ZtComDonnees.h"

using namespace progtest;

namespace {

// CPU time of the program's own thread: the simulated chronometer runs in a thread of
// this process too and is not the program's cost.
double TempsProcesseur() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

TEST(BancProgramme, ConnectedIdleMainWindowShareOfACore) {
    PlatPortsListeSysteme(0);
    sim::SimPty sim;
    ASSERT_TRUE(sim.Demarrer());
    DossierProgramme d;
    d.EcrirePorts({sim.CheminEsclave()});
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    EtapesConnexion(s);
    double debut = 0, cpuDebut = 0, part = -1;
    s.Etape("connected", [&] {
        if (ZtComG.TypeCom == 0) return false;
        debut = Timer();
        cpuDebut = TempsProcesseur();
        return true;
    });
    s.Repos(4.0);
    s.Etape("measured", [&] {
        part = (TempsProcesseur() - cpuDebut) / (Timer() - debut) * 100.0;
        return true;
    });
    // Result lines sent one at a time: from the chronometer's write to the fraction field
    // of the display mirror showing the line's time (seen on the driver's next tick).
    constexpr int kLignes = 20;
    double envoi = 0, total = 0, pire = 0;
    for (int i = 0; i < kLignes; ++i) {
        const int fraction = 10000 + i;
        s.Etape("result line", [&sim, &envoi, fraction] {
            char ligne[64];
            std::snprintf(ligne, sizeof ligne, "RR 0012 0007   12:34:56.%05d", fraction);
            envoi = Timer();
            sim.Envoyer(ligne);
            return true;
        });
        s.Etape("shown", [&envoi, &total, &pire, fraction] {
            if (Texte(Q86FIhmG, FQ86_DSP_D) != std::to_string(fraction)) return false;
            const double ms = (Timer() - envoi) * 1000.0;
            total += ms;
            if (ms > pire) pire = ms;
            return true;
        });
    }
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    std::printf("connected idle main window: %.2f %% of one core (goal 1 %%)\n", part);
    std::printf("result line to the display mirror: mean %.1f ms, worst %.1f ms over %d "
                "lines (goal: mean within 20 ms)\n",
                total / kLignes, pire, kLignes);
    EXPECT_GE(part, 0.0);
    sim.Arreter();
}

} // namespace
