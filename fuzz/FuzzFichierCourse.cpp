// Loading a race file (".q86race") of any content: refused whole, or read within the
// race and competitor tables.
#include <cstdlib>

#include "FuzzFichier.h"
#include "Q86Race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static bool Pret = [] {
        Q86RaceCrG = static_cast<Q86RaceCr*>(std::calloc(Q86RACE_NB_SLOTS, sizeof(Q86RaceCr)));
        Q86RaceConcurrentG = static_cast<Q86RaceConcurrent*>(
            std::calloc(Q86RACE_NB_SLOTS, sizeof(Q86RaceConcurrent)));
        Q86RaceTimeNumG = static_cast<ZtChrTime*>(std::calloc(Q86RACE_NB_SLOTS, sizeof(ZtChrTime)));
        return true;
    }();
    (void)Pret;
    Q86RaceChargerFichier(FuzzEcrireFichier(Data, Size));
    return 0;
}
