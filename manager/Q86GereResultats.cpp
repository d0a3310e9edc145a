// The result hook: which results of the chronometer enter the time list, by sport
// edition and mode, and the rows derived from them (heat headers, laps, differences).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "GenTxt.h"
#include "GenUtil.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

// Colour-group flag passed to ZtChrAjouter with each line Traiter accepts. The edition rules set
// it before the line is added. The follow-ups run after the line is added, so what they set
// applies to the next line.
char Q86NouveauGroupeG = 1;
ZtChrChrono Q86CrCalculG;
int Q86DernierNumG;
ZtChrTime Q86TempsDepartG;
int Q86DernierNumAthleG;
ZtChrChrono Q86SerieAG;
int Q86NumPrecAG;
ZtChrTime Q86TempsPrecAG;
ZtChrTime Q86TempsTourAG;
ZtChrChrono Q86SerieBG;
ZtChrTime Q86TempsPrecBG[2];
ZtChrTime Q86TempsTourBG[2];
ZtChrChrono Q86Nageur1G[Q86_NB_TOURS];
ZtChrChrono Q86Nageur2G[Q86_NB_TOURS];
int Q86TourNageur1G;
int Q86TourNageur2G;
ZtChrChrono Q86SerieCG;
ZtChrChrono Q86CrTourG;
ZtChrTime Q86TempsPrecG;

namespace {

// In the acceptance and follow-up tables, matches any edition or any mode.
constexpr int kTous = -1; // any edition, any mode

// Groups of the time list (colour-group flag).
constexpr char kEntete = -1;
// Values of the colour-group flag: 0 keeps the line in the current band, 1 opens a new band, -1
// marks a heat header.
constexpr char kMemeBande = 0;
constexpr char kNouvelleBande = 1;

// Neither the number nor the time number marks an event or clock record.
bool Valide(const ZtChrChrono* Cr) {
    return Cr->Num != ZTCHR_NUM_EVENEMENT && Cr->NumTemps != ZTCHR_NUM_EVENEMENT;
}

// What a line must be to enter the time list.
struct Critere {
    const char* Types; // the accepted letters of Type
    char Etat;         // the Etat required, 0 any
    bool Valide;       // neither number is ZTCHR_NUM_EVENEMENT
    bool Sauf1Et11;    // a 'R' line of time number 1 or 11 is refused
};

// A zero Type is refused before strchr, because strchr finds the terminator of Types and would
// otherwise accept it.
bool Satisfait(const Critere& C, const ZtChrChrono* Cr) {
    if (Cr->Type == '\0' || std::strchr(C.Types, Cr->Type) == nullptr) return false;
    if (C.Etat != '\0' && Cr->Etat != C.Etat) return false;
    if (C.Valide && !Valide(Cr)) return false;
    // Only 'R' lines are checked here, so an 'I' line of time number 1 or 11 still passes.
    if (C.Sauf1Et11 && Cr->Type == 'R' && (Cr->NumTemps == 1 || Cr->NumTemps == 11)) return false;
    return true;
}

constexpr Critere kIOuRSauf1Et11{"IR", 0, false, true};
constexpr Critere kIOuRValide{"IR", 0, true, false};
constexpr Critere kRValide{"R", 0, true, false};
constexpr Critere kRSauf1Et11{"R", 0, false, true};
// Accepts a 'R' or '-' line, but only in run state 'R'.
constexpr Critere kRallyABC{"R-", 'R', true, false};
constexpr Critere kRally{"R", 'R', true, false};

// Acceptance by edition and mode, first matching row: either a criterion, or the edition
// rule that decides (and may change the line, the flag and its own state).
struct Acceptation {
    int Edition;
    int Mode;
    Critere C;
    char (*Regle)(ZtChrChrono* Cr);
};

char RegleAthleA(ZtChrChrono* Cr) {
    return Q86TraiterCrAthle(Cr, &Q86NouveauGroupeG);
}
// The flag is set to a new band whether or not the line is accepted.
char RegleAthleC(ZtChrChrono* Cr) {
    Q86NouveauGroupeG = kNouvelleBande;
    return Satisfait(kIOuRValide, Cr);
}
char ReglePilotA(ZtChrChrono* Cr) {
    return Q86TraiterCrPilot(Cr, &Q86NouveauGroupeG);
}

// Only the first matching row is used, so each edition's specific modes must come before its kTous
// row. Rows that have a rule leave the criterion empty; Accepter never reads the criterion when
// Regle is set.
const Acceptation kAcceptation[] = {
    {ZT_EDITION_CIRCUIT, ZT_MODE_A, {}, Q86TraiterCrCircuit},
    {ZT_EDITION_CIRCUIT, ZT_MODE_B, kIOuRValide, nullptr},
    {ZT_EDITION_CIRCUIT, kTous, kRValide, nullptr},
    {ZT_EDITION_RALLY, ZT_MODE_A, kRallyABC, nullptr},
    {ZT_EDITION_RALLY, ZT_MODE_B, kRallyABC, nullptr},
    {ZT_EDITION_RALLY, ZT_MODE_C, kRallyABC, nullptr},
    {ZT_EDITION_RALLY, kTous, kRally, nullptr},
    {ZT_EDITION_ATHLETICS, ZT_MODE_A, {}, RegleAthleA},
    {ZT_EDITION_ATHLETICS, ZT_MODE_C, {}, RegleAthleC},
    {ZT_EDITION_ATHLETICS, kTous, kRValide, nullptr},
    {ZT_EDITION_SWIMMING, ZT_MODE_A, {}, Q86TraiterCrSwimmingA},
    {ZT_EDITION_SWIMMING, ZT_MODE_B, {}, Q86TraiterCrSwimmingB},
    {ZT_EDITION_SWIMMING, ZT_MODE_C, {}, Q86TraiterCrSwimmingC},
    {ZT_EDITION_SWIMMING, kTous, kRSauf1Et11, nullptr},
    {ZT_EDITION_PILOT, ZT_MODE_A, {}, ReglePilotA},
    {ZT_EDITION_PILOT, kTous, kRValide, nullptr},
    // JUMPING, WINTER, INDUSTRY and any edition outside 0..7.
    {kTous, kTous, kIOuRSauf1Et11, nullptr},
};

bool Concerne(int Edition, int Mode, int E, int M) {
    return (E == kTous || E == Edition) && (M == kTous || M == Mode);
}

// Returns the rule's answer or the criterion's answer. A rule may change the line itself, for
// example by swapping its numbers or replacing its time.
char Accepter(ZtChrChrono* Cr) {
    for (const Acceptation& A : kAcceptation) {
        if (!Concerne(ZtComG.Edition, ZtComG.Mode, A.Edition, A.Mode)) continue;
        return A.Regle ? A.Regle(Cr) : Satisfait(A.C, Cr);
    }
    return 0;
}

// Rows the hook adds besides the line: where each field comes from. The bytes nobody
// sets are zero.
struct Derivee {
    bool NumDeLaLigne;      // Num of the line, else 0
    bool NumTempsDeLaLigne; // NumTemps of the line, else 0
    char Type;
    char Etat;
    char Canal0;
    char Canal1;
};

constexpr Derivee kEnteteAC{false, true, 'X', 'R', 0, 0};
constexpr Derivee kEnteteB{true, true, 'X', 'R', 0, 0};
constexpr Derivee kEcartInter{true, true, 'X', 'R', 0, 0};
constexpr Derivee kTempsManche{true, true, 'X', 'M', 0, 0};
constexpr Derivee kDepartArrivee{true, true, 'D', 'T', 0, 0};
constexpr Derivee kEcartPaire{false, false, 'R', 'R', 'D', 0};

// The record is zeroed first, so fields the Derivee does not name (and any padding) are zero. Num
// and NumTemps are copied from Ligne only when the flags ask for it.
void Former(ZtChrChrono* Row, const Derivee& D, const ZtChrChrono* Ligne, ZtChrTime Temps) {
    std::memset(Row, 0, sizeof *Row);
    Row->Num = D.NumDeLaLigne ? Ligne->Num : 0;
    Row->NumTemps = D.NumTempsDeLaLigne ? Ligne->NumTemps : 0;
    Row->Type = D.Type;
    Row->Etat = D.Etat;
    Row->Canal[0] = D.Canal0;
    Row->Canal[1] = D.Canal1;
    Row->Temps = Temps;
}

// Wraps ZtChrCalculDifTime of A and B so the result can be used in an expression.
ZtChrTime Ecart(ZtChrTime A, ZtChrTime B) {
    ZtChrTime R;
    ZtChrCalculDifTime(A, B, &R);
    return R;
}

ZtChrTime TempsNul() {
    ZtChrTime T;
    ZtChrEnTime(0.0, &T);
    return T;
}

// Heat and lap of a SWIMMING time number: 100 x heat + lap.
int Manche(int NumTemps) {
    return GenArrondir(std::trunc(NumTemps / 100.0));
}
// Example: 305 gives a fraction of 0.05. Times 100 it need not be exactly 5 in floating point, so
// the value goes through GenArrondir, giving lap 5. A negative number gives a negative lap.
int Tour(int NumTemps) {
    double Entier;
    return GenArrondir(std::modf(NumTemps / 100.0, &Entier) * 100.0);
}

// ---- follow-up of an appended line --------------------------------------------------

void SuiteSwimmingC(ZtChrChrono* Cr) {
    // The lap row is a copy of the line, marked 'D' in Canal[0], holding the time since the
    // previous result. A line with Num 1 or below adds no lap row but still becomes the previous
    // time.
    Q86CrTourG = *Cr;
    Q86CrTourG.Canal[0] = 'D';
    if (Cr->Num > 1) {
        Q86CrTourG.Temps = Ecart(Cr->Temps, Q86TempsPrecG);
        Q86SortiesG.ZtChrAjouter(&Q86CrTourG, kMemeBande);
    }
    Q86TempsPrecG = Cr->Temps;
}

void SuiteRallyBC(ZtChrChrono* Cr) {
    // A repeated number opens a new band for the next line. A new number is remembered and keeps
    // the next line in the same band.
    if (Cr->Num == Q86DernierNumG) {
        Q86NouveauGroupeG = kNouvelleBande;
    } else {
        Q86DernierNumG = Cr->Num;
        Q86NouveauGroupeG = kMemeBande;
    }
}

// Time numbers of the start and finish lines in RALLY A.
constexpr int kDepart = 4;
constexpr int kArrivee = 10;

void SuiteRallyA(ZtChrChrono* Cr) {
    // A '-' finish line adds no derived row; it only opens a new band for the next line.
    if (Cr->Type == '-' && Cr->NumTemps == kArrivee) {
        Q86NouveauGroupeG = kNouvelleBande;
    } else if (Cr->NumTemps == kDepart) {
        Q86TempsDepartG = Cr->Temps;
        Q86NouveauGroupeG = kMemeBande;
        Q86DernierNumG = Cr->Num;
    } else if (Cr->NumTemps == kArrivee) {
        // Start-to-finish row with type 'D' and state 'T'. Canal[1] gets '!' when the stored start
        // is later than this finish, for example a finish with no start since the last reset.
        Former(&Q86CrCalculG, kDepartArrivee, Cr, Ecart(Cr->Temps, Q86TempsDepartG));
        if (ZtChrEnSec(Q86TempsDepartG) > ZtChrEnSec(Cr->Temps)) Q86CrCalculG.Canal[1] = '!';
        Q86SortiesG.ZtChrAjouter(&Q86CrCalculG, Q86NouveauGroupeG);
        Q86NouveauGroupeG = kNouvelleBande;
    }
}

// Intermediate times are kept for numbers 0 to 9998; any other number has no slot.
ZtChrTime* TempsDuNumero(int Num) {
    // Returns null when the slot table is absent or the number falls outside it, and the caller
    // then skips the line.
    if (Q86TempsNumG == nullptr || Num < 0 || Num >= ZTCHR_NUM_EVENEMENT) return nullptr;
    return &Q86TempsNumG[Num];
}

// An 'I' line stores its time under its number. Any other line in state 'R' adds a row holding the
// difference from that stored intermediate. The WINTER catch-all criterion does not check the
// numbers, so the event number reaches this point and is stopped by TempsDuNumero.
void SuiteWinterB(ZtChrChrono* Cr) {
    if (Cr->Etat != 'R') return;
    ZtChrTime* Inter = TempsDuNumero(Cr->Num);
    if (Inter == nullptr) return;
    if (Cr->Type == 'I') {
        *Inter = Cr->Temps;
    } else {
        Former(&Q86CrCalculG, kEcartInter, Cr, Ecart(Cr->Temps, *Inter));
        Q86SortiesG.ZtChrAjouter(&Q86CrCalculG, Q86NouveauGroupeG);
    }
}

// Adds two rows with the line's time and numbers, state 'M' and then 'H', both in the current
// band.
void SuiteIndusC(ZtChrChrono* Cr) {
    if (Cr->Type != 'R' || Cr->Etat != 'R' || Cr->Num == ZTCHR_NUM_EVENEMENT) return;
    Former(&Q86CrCalculG, kTempsManche, Cr, Cr->Temps);
    Q86SortiesG.ZtChrAjouter(&Q86CrCalculG, kMemeBande);
    Q86CrCalculG.Etat = 'H';
    Q86SortiesG.ZtChrAjouter(&Q86CrCalculG, kMemeBande);
}

struct Suite {
    int Edition;
    int Mode;
    void (*Faire)(ZtChrChrono* Cr);
};

// Only the first matching row runs. Editions and modes not listed have no follow-up.
const Suite kSuites[] = {
    {ZT_EDITION_SWIMMING, ZT_MODE_C, SuiteSwimmingC}, {ZT_EDITION_RALLY, ZT_MODE_A, SuiteRallyA},
    {ZT_EDITION_RALLY, ZT_MODE_B, SuiteRallyBC},      {ZT_EDITION_RALLY, ZT_MODE_C, SuiteRallyBC},
    {ZT_EDITION_WINTER, ZT_MODE_B, SuiteWinterB},     {ZT_EDITION_INDUSTRY, ZT_MODE_C, SuiteIndusC},
};

void Poursuivre(ZtChrChrono* Cr) {
    for (const Suite& S : kSuites) {
        if (!Concerne(ZtComG.Edition, ZtComG.Mode, S.Edition, S.Mode)) continue;
        S.Faire(Cr);
        return;
    }
}

} // namespace

// ---- edition rules ---------------------------------------------------------------------

char Q86TraiterCrPilot(ZtChrChrono* Cr, char* NouveauGroupe) {
    // A '!' line is always accepted and opens a new band.
    if (Cr->Type == '!') {
        *NouveauGroupe = kNouvelleBande;
        return 1;
    }
    if (Cr->Type == 'R' && Valide(Cr)) {
        *NouveauGroupe = kMemeBande;
        return 1;
    }
    return 0;
}

char Q86TraiterCrAthle(ZtChrChrono* Cr, char* NouveauGroupe) {
    // A refused line still sets a new band, so the next accepted line starts one.
    if (!Satisfait(kIOuRValide, Cr)) {
        *NouveauGroupe = kNouvelleBande;
        return 0;
    }
    if (Cr->Num != Q86DernierNumAthleG) {
        Q86DernierNumAthleG = Cr->Num;
        *NouveauGroupe = kNouvelleBande;
    } else {
        *NouveauGroupe = kMemeBande;
    }
    return 1;
}

char Q86TraiterCrCircuit(ZtChrChrono* Cr) {
    // The numbers are swapped before the test, so a refused line keeps the swap. A line with a
    // zero time is refused.
    const int32_t Num = Cr->Num;
    Cr->Num = Cr->NumTemps;
    Cr->NumTemps = Num;
    return Satisfait(kIOuRValide, Cr) && ZtChrEnSec(Cr->Temps) != 0.0;
}

char Q86TraiterCrSwimmingA(ZtChrChrono* Cr) {
    if (!Satisfait(kIOuRValide, Cr)) return 0;
    const int Heat = Manche(Cr->NumTemps);
    // A heat that differs from the Serie kept in Q86G adds a header. The header takes the line's
    // NumTemps, Num 0 and the line's time. Previous number and time then restart from zero. Q86Raz
    // sets Serie to 0, so a first result of heat 0 gets no header.
    if (Heat != Q86G.Serie) {
        Q86NumPrecAG = 0;
        Former(&Q86SerieAG, kEnteteAC, Cr, Cr->Temps);
        Q86SortiesG.ZtChrAjouter(&Q86SerieAG, kEntete);
        Q86TempsPrecAG = TempsNul();
        Q86G.Serie = Heat;
    }
    const int32_t Num = Cr->Num;
    // Num becomes the count since the previous result. Example: numbers 3 then 5 give 2.
    Cr->Num = Num - Q86NumPrecAG;
    Q86NumPrecAG = Num;
    Q86TempsTourAG = Ecart(Cr->Temps, Q86TempsPrecAG);
    Q86TempsPrecAG = Cr->Temps;
    Cr->Temps = Q86TempsTourAG;
    return 1;
}

char Q86TraiterCrSwimmingB(ZtChrChrono* Cr) {
    if (!Satisfait(kIOuRValide, Cr)) return 0;
    const int Heat = Manche(Cr->NumTemps);
    const int Lap = Tour(Cr->NumTemps);
    // Laps are kept for swimmers 1 and 2 and lap numbers 0 to 44 only.
    if ((Cr->Num != 1 && Cr->Num != 2) || Lap < 0 || Lap >= Q86_NB_TOURS) return 0;
    if (Heat != Q86G.Serie) {
        Former(&Q86SerieBG, kEnteteB, Cr, Cr->Temps);
        Q86SortiesG.ZtChrAjouter(&Q86SerieBG, kEntete);
        Q86TempsPrecBG[0] = Q86TempsPrecBG[1] = TempsNul();
        Q86G.Serie = Heat;
        Q86TourNageur1G = Q86TourNageur2G = 0;
    }
    const int i = Cr->Num - 1;
    Q86TempsTourBG[i] = Ecart(Cr->Temps, Q86TempsPrecBG[i]);
    Q86TempsPrecBG[i] = Cr->Temps;
    Cr->Temps = Q86TempsTourBG[i];
    // The display gets the line with its lap time before any comparison.
    Q86SortiesG.Q86InsererCrDisplay(Cr);
    if (Cr->Num == 1) {
        Q86Nageur1G[Lap] = *Cr;
        Q86TourNageur1G = Lap;
        // The pair is compared only when the swimmer just recorded is not ahead of the other.
        // Example: swimmer 1 at lap 3 and swimmer 2 at lap 2 gives no comparison; swimmer 2
        // reaching lap 3 compares lap 3.
        if (Q86TourNageur1G <= Q86TourNageur2G) Q86ComparerCr(&Q86Nageur1G[Lap], &Q86Nageur2G[Lap]);
    } else {
        Q86Nageur2G[Lap] = *Cr;
        Q86TourNageur2G = Lap;
        if (Q86TourNageur2G <= Q86TourNageur1G) Q86ComparerCr(&Q86Nageur1G[Lap], &Q86Nageur2G[Lap]);
    }
    // Always returns 0. The lines reach the time list only through Q86ComparerCr, never through
    // Traiter.
    return 0;
}

char Q86TraiterCrSwimmingC(ZtChrChrono* Cr) {
    if (!Satisfait(kIOuRValide, Cr)) return 0;
    // Serie here holds the whole time number, not a heat, so each new time number gets a header.
    if (Cr->NumTemps != Q86G.Serie) {
        Former(&Q86SerieCG, kEnteteAC, Cr, Cr->Temps);
        Q86SortiesG.ZtChrAjouter(&Q86SerieCG, kEntete);
        Q86G.Serie = Cr->NumTemps;
    }
    return 1;
}

void Q86ComparerCr(ZtChrChrono* Nageur1, ZtChrChrono* Nageur2) {
    // On equal times, swimmer 1 goes first.
    const bool Premier1 = ZtChrEnSec(Nageur1->Temps) <= ZtChrEnSec(Nageur2->Temps);
    ZtChrChrono* Devant = Premier1 ? Nageur1 : Nageur2;
    ZtChrChrono* Derriere = Premier1 ? Nageur2 : Nageur1;
    Q86SortiesG.ZtChrAjouter(Devant, kNouvelleBande);
    Q86SortiesG.Q86RaceInsererCr(Devant);
    Q86SortiesG.ZtChrAjouter(Derriere, kMemeBande);
    Q86SortiesG.Q86RaceInsererCr(Derriere);
    ZtChrChrono Paire;
    // The pair row has both numbers 0 and 'D' in Canal[0], and holds the difference of swimmer 1's
    // time and swimmer 2's. The race intake does not receive it.
    Former(&Paire, kEcartPaire, Nageur1, Ecart(Nageur1->Temps, Nageur2->Temps));
    Q86SortiesG.ZtChrAjouter(&Paire, kMemeBande);
}

// ---- the hook --------------------------------------------------------------------------

namespace {

// The full time list is told once, in the error box of the main loop: the whole message,
// once, in the box's text (which shows every line of it). While another error waits to
// be shown, the drop is not asked for: it stays to be told after a later result.
void DireListePleine() {
    // While an error is pending, ZtChrPerteListePleine is not called.
    if (Q86Erreur() || !ZtChrPerteListePleine()) return;
    const char* Message = Q86TxtMesG[Q86_MES_LISTE_PLEINE];
    // strnlen caps the message at its array, so a text without a terminator is still bounded.
    const std::string Texte(Message, strnlen(Message, sizeof Q86TxtMesG[Q86_MES_LISTE_PLEINE]));
    Q86FormerErreur(GMessageG[GEN_MESSAGE_TITRE_INFORMATION], Texte.c_str());
}

void Traiter(ZtChrChrono* Cr) {
    // Every result counts toward the download, including refused ones, because the count is taken
    // before acceptance.
    Q86ChargementRecu();
    if (!Accepter(Cr)) return;
    // The line is added before its follow-up, so derived rows come after it. The display and race
    // intake get it only after both.
    Q86SortiesG.ZtChrAjouter(Cr, Q86NouveauGroupeG);
    Poursuivre(Cr);
    Q86SortiesG.Q86InsererCrDisplay(Cr);
    Q86SortiesG.Q86RaceInsererCr(Cr);
}

} // namespace

void ZtChrTraiterCrResult(ZtChrChrono* Cr) {
    if (Cr == nullptr) return;
    Traiter(Cr);
    DireListePleine();
}

// The flag goes back to a new band, as at start. Q86G.Serie is not touched here.
void Q86RazResultats(void) {
    Q86NouveauGroupeG = kNouvelleBande;
    std::memset(&Q86CrCalculG, 0, sizeof Q86CrCalculG);
    Q86DernierNumG = 0;
    Q86TempsDepartG = {};
    Q86DernierNumAthleG = 0;
    std::memset(&Q86SerieAG, 0, sizeof Q86SerieAG);
    Q86NumPrecAG = 0;
    Q86TempsPrecAG = Q86TempsTourAG = {};
    std::memset(&Q86SerieBG, 0, sizeof Q86SerieBG);
    for (int i = 0; i < 2; ++i)
        Q86TempsPrecBG[i] = Q86TempsTourBG[i] = {};
    std::memset(Q86Nageur1G, 0, sizeof Q86Nageur1G);
    std::memset(Q86Nageur2G, 0, sizeof Q86Nageur2G);
    Q86TourNageur1G = Q86TourNageur2G = 0;
    std::memset(&Q86SerieCG, 0, sizeof Q86SerieCG);
    std::memset(&Q86CrTourG, 0, sizeof Q86CrTourG);
    Q86TempsPrecG = {};
}
