// Loading a race file (".q86race") of any content: refused whole, or read within the
// race and competitor tables; a file that loads is then rebuilt in the real race window
// (drawn off screen) in the mode it holds, under every edition, so that every row is
// formed from the loaded records, and shown in the Best of Best view too.
#include <cstdlib>

#include "FQ86Race.h"
#include "FuzzFichier.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace {

bool Preparer() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PlatInitialiser(0, nullptr);
    Q86RaceCrG = static_cast<Q86RaceCr*>(std::calloc(Q86RACE_NB_SLOTS, sizeof(Q86RaceCr)));
    Q86RaceConcurrentG =
        static_cast<Q86RaceConcurrent*>(std::calloc(Q86RACE_NB_SLOTS, sizeof(Q86RaceConcurrent)));
    Q86RaceTimeNumG = static_cast<ZtChrTime*>(std::calloc(Q86RACE_NB_SLOTS, sizeof(ZtChrTime)));
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
    Q86RaceFenG = LoadPanel(0, "FQ86Race.uir", FQ86R);
    if (Q86RaceFenG <= 0) std::abort(); // the panels are missing beside the program
    Q86G.Langue = 0;
    ZtComG.Modele = ZT_MODELE_QV860;
    ZtComG.TypeCom = 1;
    ZtComG.ZtComParam.NbDecimales = 2;
    ZtComG.ZtComParam.LongueurBassin = 25;
    return true;
}

} // namespace

// The font configuration that Qt loads once for the window keeps a few blocks to the end
// of the process; they are not this program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static bool Pret = Preparer();
    (void)Pret;
    if (!Q86RaceChargerFichier(FuzzEcrireFichier(Data, Size))) return 0;
    // The edition is not in the file: the loaded mode is rebuilt under each of them, and
    // under one outside the editions.
    for (int Edition = 0; Edition <= ZT_NB_EDITIONS; ++Edition) {
        ZtComG.Edition = Edition;
        Q86RaceAfficher();
    }
    ZtComG.Edition = ZT_EDITION_CIRCUIT;
    Q86RaceAfficherBest();
    return 0;
}
