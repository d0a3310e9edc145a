// Cost of the main window's polling loop, connected to the simulated chronometer and
// idle: the share of one core the whole process takes over a few seconds, against the
// goal of 1 %. It reports the share and checks nothing (on a loaded machine the bare
// polling of the platform alone comes near the goal).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "FQ86.h"
#include "PlatPortsCom.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "ProgrammeEssai.h"
#include "SimPty.h"
#include "ZtComDonnees.h"

using namespace progtest;

namespace {

double TempsProcesseur() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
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
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    std::printf("connected idle main window: %.2f %% of one core (goal 1 %%)\n", part);
    EXPECT_GE(part, 0.0);
    sim.Arreter();
}

} // namespace
