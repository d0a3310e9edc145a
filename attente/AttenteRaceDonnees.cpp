// Temporary definitions that let the program link while its part "RaceDonnees" is written;
// each goes as soon as its real definition lands.
#include "Q86Race.h"

Q86RaceCr* Q86RaceCrG = {};
int Q86RaceNbCrG = {};
Q86RaceConcurrent* Q86RaceConcurrentG = {};
int Q86RaceNbConcurrentG = {};
ZtChrTime* Q86RaceTimeNumG = {};
int Q86RaceNumAttenteG = {};
ZtChrTime Q86RaceInterG = {};
void Q86RaceRaz(void) {}
void Q86RaceEffacer(void) {}
void Q86RaceInsererCr(ZtChrChrono* Cr) {}
void Q86RaceStockerCr(ZtChrChrono* Cr) {}
void Q86RaceAfficher(void) {}
void Q86RaceAfficherBest(void) {}
void Q86RaceAfficherMax(int Parent) {}
void Q86RaceSwimmingA(void) {}
void Q86RaceSwimmingB(void) {}
void Q86RaceSwimmingC(void) {}
int Q86RaceAjouterLigne(Q86RaceCr* Rec, int Couleur) { return {}; }
void Q86RaceRemplirLigne(int Ligne, Q86RaceCr* Rec) {}
void Q86RaceTxtNumero(Q86RaceCr* Rec, char* Texte) {}
