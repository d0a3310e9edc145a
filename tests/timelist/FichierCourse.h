// A race file as the race window's Save writes it (Q86RaceSauverFichier), for the tests
// that hand one to a reader of other files: the mode, the count, the race records and the
// 10,000 competitor slots.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Q86Race.h"
#include "ZtComDonnees.h"

namespace tl {

// Writes a race file of Nb records (numbers 1 to Nb) in Mode to Chemin, through tables of
// its own when the race window has none; the race data and the link record's mode are put
// back as they were. True when written.
inline bool EcrireFichierCourse(const std::string& Chemin, int Nb, int Mode) {
    std::vector<Q86RaceCr> Records(Q86RACE_NB_SLOTS);
    std::vector<Q86RaceConcurrent> Concurrents(Q86RACE_NB_SLOTS);
    for (int i = 0; i < Nb && i < Q86RACE_NB_MAX; ++i) {
        Records[static_cast<std::size_t>(i)].Num = i + 1;
        Records[static_cast<std::size_t>(i)].TTemps = ZtChrTime{0, 1, 10 + i, 25000, 0};
    }
    Q86RaceCr* const CrAvant = Q86RaceCrG;
    Q86RaceConcurrent* const ConcurrentsAvant = Q86RaceConcurrentG;
    const int NbAvant = Q86RaceNbCrG, NbConcurrentsAvant = Q86RaceNbConcurrentG;
    const int32_t ModeAvant = ZtComG.Mode;
    Q86RaceCrG = Records.data();
    Q86RaceConcurrentG = Concurrents.data();
    Q86RaceNbCrG = Nb;
    Q86RaceNbConcurrentG = 0;
    ZtComG.Mode = Mode;
    const bool Ecrit = Q86RaceSauverFichier(Chemin.c_str()) != 0;
    ZtComG.Mode = ModeAvant;
    Q86RaceCrG = CrAvant;
    Q86RaceConcurrentG = ConcurrentsAvant;
    Q86RaceNbCrG = NbAvant;
    Q86RaceNbConcurrentG = NbConcurrentsAvant;
    return Ecrit;
}

} // namespace tl
