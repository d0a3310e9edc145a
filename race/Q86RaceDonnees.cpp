// Race data: the record, competitor and per-number time tables, and the intake that turns
// each time report of the chronometer into new or completed race records by the device
// mode and the sport edition.
//
// The free slot is the slot just past the last record: some rules leave values in it
// ("pend") and a later report "commits" it by raising the count. The intake never raises
// the count beyond Q86RACE_NB_MAX, so the free slot always exists.
#include <climits>
#include <cstring>

#include "Q86Race.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

Q86RaceCr* Q86RaceCrG = nullptr;
int Q86RaceNbCrG = 0;
Q86RaceConcurrent* Q86RaceConcurrentG = nullptr;
int Q86RaceNbConcurrentG = 0;
ZtChrTime* Q86RaceTimeNumG = nullptr;
int Q86RaceNumAttenteG = 0;
ZtChrTime Q86RaceInterG = {};
int Q86RaceEditionG = -1;

namespace {

// The per-number time of a report number; numbers outside the table read as a time that
// was never stored.
ZtChrTime TempsNum(int Num) {
    if (Q86RaceTimeNumG == nullptr || Num < 0 || Num >= Q86RACE_NB_SLOTS) return ZtChrTime{};
    return Q86RaceTimeNumG[Num];
}

// Keeps a time for a later report of the same number; numbers outside the table keep none.
void GarderTempsNum(int Num, ZtChrTime Temps) {
    if (Q86RaceTimeNumG == nullptr || Num < 0 || Num >= Q86RACE_NB_SLOTS) return;
    Q86RaceTimeNumG[Num] = Temps;
}

Q86RaceCr& Libre() {
    return Q86RaceCrG[Q86RaceNbCrG];
}

void Valider() {
    ++Q86RaceNbCrG;
}

// The number and time code every rule writes first.
void Numeroter(const ZtChrChrono* Cr) {
    Libre().Num = Cr->Num;
    Libre().Code = Cr->NumTemps;
}

// The pair rule of RALLY B and C: any two consecutive reports of one number make a record.
void StockerPaire(const ZtChrChrono* Cr) {
    if (Cr->Num != Q86RaceNumAttenteG) {
        GarderTempsNum(Cr->Num, Cr->Temps);
        Q86RaceNumAttenteG = Cr->Num;
        return;
    }
    Numeroter(Cr);
    Libre().TDepart = TempsNum(Cr->Num);
    Libre().TTemps = Cr->Temps;
    Valider();
    Q86RaceNumAttenteG = 0;
}

// Intermediate reports keep their time for the next result, which takes it over.
void StockerAvecInter(const ZtChrChrono* Cr) {
    Numeroter(Cr);
    if (Cr->Type == 'I') {
        Q86RaceInterG = Cr->Temps;
    } else if (Cr->Type == 'R') {
        if (Cr->Num != ZTCHR_NUM_EVENEMENT) Libre().TInter[0] = Q86RaceInterG;
        Libre().TTemps = Cr->Temps;
        Valider();
    }
}

// A take-off clock reply opens a flight record; the result then completes the last record.
void StockerPilotA(const ZtChrChrono* Cr) {
    if (Cr->Type == '!' && Cr->Etat == 'T' && Cr->Num == ZTCHR_NUM_EVENEMENT) {
        Libre().TDepart = Cr->Temps;
        if (Q86RaceNbCrG > 0) {
            const int Prec = Q86RaceCrG[Q86RaceNbCrG - 1].Num;
            Libre().Num = Prec < INT_MAX ? Prec + 1 : Prec;
        }
        Valider();
    } else if (Cr->Type == 'R' && Q86RaceNbCrG > 0) {
        Q86RaceCr& Der = Q86RaceCrG[Q86RaceNbCrG - 1];
        Der.Num = Cr->Num;
        Der.Code = Cr->NumTemps;
        Der.TTemps = Cr->Temps;
        ZtChrCalculSommeTime(Der.TDepart, Der.TTemps, &Der.TInter[0]);
    }
}

void StockerModeA(const ZtChrChrono* Cr) {
    const bool Concurrent = Cr->Num != ZTCHR_NUM_EVENEMENT;
    switch (ZtComG.Edition) {
    case ZT_EDITION_PILOT:
        StockerPilotA(Cr);
        return;
    case ZT_EDITION_SWIMMING:
        Libre().Num = Cr->NumTemps / 100;
        Libre().Code = Cr->NumTemps % 100;
        Libre().Aux = Cr->Num;
        Libre().TTemps = Cr->Temps;
        Valider();
        return;
    case ZT_EDITION_ATHLETICS:
        if (Cr->Type == 'I' && Cr->Etat == 'R' && Concurrent && Cr->NumTemps >= 1 &&
            Cr->NumTemps <= 4) {
            Libre().TInter[Cr->NumTemps - 1] = Cr->Temps;
        } else if (Cr->Type == 'R' && Concurrent) {
            Numeroter(Cr);
            Libre().TTemps = Cr->Temps;
            Valider();
        }
        return;
    case ZT_EDITION_RALLY:
        if (Cr->NumTemps == 4) {
            GarderTempsNum(Cr->Num, Cr->Temps);
        } else if (Cr->NumTemps == 10) {
            Q86RaceCr& R = Libre();
            R.Num = Cr->Num;
            R.Code = 10;
            R.TDepart = TempsNum(Cr->Num);
            if (Cr->Type != '-') {
                R.TTemps = Cr->Temps;
                if (ZtChrCalculDifTime(R.TTemps, R.TDepart, &R.TEcart) < 0.0) R.Aux = -1;
            }
            Valider();
        }
        return;
    case ZT_EDITION_WINTER:
        if (Cr->Type == 'I' && Cr->Etat == 'R' && Concurrent) {
            GarderTempsNum(Cr->Num, Cr->Temps);
        } else if (Cr->Type == 'R' && Concurrent) {
            Numeroter(Cr);
            Libre().TInter[0] = TempsNum(Cr->Num);
            Libre().TTemps = Cr->Temps;
            Valider();
        }
        return;
    default:
        Numeroter(Cr);
        Libre().TTemps = Cr->Temps;
        Valider();
        return;
    }
}

void StockerModeB(const ZtChrChrono* Cr) {
    const bool Concurrent = Cr->Num != ZTCHR_NUM_EVENEMENT;
    switch (ZtComG.Edition) {
    case ZT_EDITION_PILOT:
        return;
    case ZT_EDITION_SWIMMING:
        Libre().Num = Cr->Num;
        Libre().Aux = Cr->NumTemps / 100;
        Libre().Code = Cr->NumTemps % 100;
        Libre().TTemps = Cr->Temps;
        Valider();
        return;
    case ZT_EDITION_RALLY:
        StockerPaire(Cr);
        return;
    case ZT_EDITION_CIRCUIT:
        Numeroter(Cr);
        if (Cr->Type == 'R' && Concurrent) {
            Libre().TTemps = Cr->Temps;
            Valider();
        }
        return;
    case ZT_EDITION_WINTER:
        if (Cr->Type == 'I' && Cr->Etat == 'R' && Concurrent) {
            GarderTempsNum(Cr->Num, Cr->Temps);
        } else if (Cr->Type == 'R' && Cr->Etat == 'R' && Concurrent) {
            Numeroter(Cr);
            const ZtChrTime Depart = TempsNum(Cr->Num);
            Libre().TDepart = Depart;
            ZtChrCalculDifTime(Cr->Temps, Depart, &Libre().TTemps);
            Valider();
        }
        return;
    default:
        StockerAvecInter(Cr);
        return;
    }
}

void StockerModeC(const ZtChrChrono* Cr) {
    switch (ZtComG.Edition) {
    case ZT_EDITION_RALLY:
        StockerPaire(Cr);
        return;
    case ZT_EDITION_WINTER:
        Numeroter(Cr);
        if (Cr->Type == 'R') {
            Libre().TTemps = Cr->Temps;
            Valider();
        }
        return;
    default:
        StockerAvecInter(Cr);
        return;
    }
}

} // namespace

void Q86RaceRaz(void) {
    Q86RaceNbCrG = 0;
    if (Q86RaceCrG != nullptr) std::memset(Q86RaceCrG, 0, sizeof(Q86RaceCr) * Q86RACE_NB_SLOTS);
    if (Q86RaceTimeNumG != nullptr)
        std::memset(Q86RaceTimeNumG, 0, sizeof(ZtChrTime) * Q86RACE_NB_SLOTS);
    Q86RaceEditionG = -1;
}

void Q86RaceEffacer(void) {
    Q86RaceRaz();
    Q86RaceAfficher();
}

void Q86RaceInsererCr(ZtChrChrono* Cr) {
    if (Cr == nullptr || Q86RaceCrG == nullptr) return;
    if (Q86RaceNbCrG < 0 || Q86RaceNbCrG >= Q86RACE_NB_MAX) return;
    if (ZtComG.TypeCom == 0 && ZtComG.ModeLocal == 0) return;
    if (Cr->Num <= 0) return;
    // The first record gives the data its edition; a report of another one is dropped.
    if (Q86RaceNbCrG == 0)
        Q86RaceEditionG = ZtComG.Edition;
    else if (Q86RaceEditionG >= 0 && Q86RaceEditionG != ZtComG.Edition)
        return;
    Q86RaceStockerCr(Cr);
}

void Q86RaceStockerCr(ZtChrChrono* Cr) {
    // The free slot must lie inside the table whoever calls.
    if (Cr == nullptr || Q86RaceCrG == nullptr) return;
    if (Q86RaceNbCrG < 0 || Q86RaceNbCrG >= Q86RACE_NB_MAX) return;
    switch (ZtComG.Mode) {
    case ZT_MODE_STOPWATCH: {
        Numeroter(Cr);
        Libre().TTemps = Cr->Temps;
        if (Q86RaceNbCrG > 0)
            ZtChrCalculDifTime(Libre().TTemps, Q86RaceCrG[Q86RaceNbCrG - 1].TTemps,
                               &Libre().TEcart);
        Valider();
        return;
    }
    case ZT_MODE_TIME: {
        Numeroter(Cr);
        Libre().TTemps = Cr->Temps;
        const ZtChrTime Horloge{ZtComG.ZtComHorloge.Heure, ZtComG.ZtComHorloge.Minute,
                                ZtComG.ZtComHorloge.Seconde, 0, 0};
        ZtChrCalculSommeTime(Libre().TTemps, Horloge, &Libre().TDepart);
        Valider();
        return;
    }
    case ZT_MODE_A:
        StockerModeA(Cr);
        return;
    case ZT_MODE_B:
        StockerModeB(Cr);
        return;
    case ZT_MODE_C:
        StockerModeC(Cr);
        return;
    default:
        return;
    }
}
