// Internals of the race analysis shared by its source files (and reached by its tests):
// what the program handed in, the two-decimal ranking value, the ranking itself and the
// competitor lookup.
#pragma once

#include "Q86Race.h"

// What the program handed in (Q86RaceRelier), each callable at any time.
int Q86RaceLangueChoisie(void);                    // the language index chosen, as stored
const char* Q86RaceNomMode(int Edition, int Mode); // never null
const char* Q86RaceTexteClasseurIllisible(void);   // never null
const char* Q86RaceTexteLecteurAbsent(void);       // never null
void Q86RaceErreurFichier(const char* Chemin);
void Q86RaceErreurNonCharge(const char* Chemin);
void Q86RaceErreurCheminLong(const char* Chemin, bool Chargement);
void Q86RaceErreurSansVisionneuse(const char* Chemin);
void Q86RaceErreurVisionneuseEchouee(const char* Chemin);

// The two-decimal value of a record's main time, formed in single precision: 0.29 s gives
// 0.28, 61.07 s gives 61.06, 12.34 s stays 12.34.
float Q86RaceH(const Q86RaceCr* Rec);

// Ranks the Nb records of Tab by their two-decimal value (the lowest index first among
// equal values), writes each one's gap to the winner into TEcart, and gives records of
// equal gap the rank of the first of them in table order (ranks run 1, 2, 2, 4).
void Q86RaceClasser(Q86RaceCr* Tab, int Nb);

// The first competitor of the table whose number is Num; null when none. While an index
// is held (during a rebuild, when the competitor table cannot change), the lookup goes
// through it instead of searching the table.
const Q86RaceConcurrent* Q86RaceChercherConcurrent(int Num);
class Q86RaceIndexConcurrents {
  public:
    Q86RaceIndexConcurrents();
    ~Q86RaceIndexConcurrents();
    Q86RaceIndexConcurrents(const Q86RaceIndexConcurrents&) = delete;
    Q86RaceIndexConcurrents& operator=(const Q86RaceIndexConcurrents&) = delete;
};
