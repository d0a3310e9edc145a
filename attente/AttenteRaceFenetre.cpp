// Temporary definitions that let the program link while its part "RaceFenetre" is written;
// each goes as soon as its real definition lands.
#include "Q86Race.h"

// Defines the race window's handles, sort state, button and text tables, callbacks and file
// routines. Every handle and flag reads 0, every text entry is null, and every callback returns 0
// for any event.
int Q86RaceFenG = {};
int Q86RacePanelAppelG = {};
int Q86RaceBpAppelG = {};
int Q86RaceLangueG = {};
int Q86RaceColTriG = {};
int Q86RaceTriDescG = {};
// The nine button identifiers are all 0, because the const array is value-initialized.
const int Q86RaceBpG[9] = {};
const char* const Q86RaceTxtTitreG[5] = {};
const char* const Q86RaceTxtAideG[5] = {};
const char* const Q86RaceTxtChargerNumG[5] = {};
const char* const Q86RaceTxtNomG[5] = {};
const char* const Q86RaceTxtPrenomG[5] = {};
void Q86RaceCreer(int Panel, int Toggle) {}
void Q86RaceFenTraduire(const char* Produit, int Langue) {}
void Q86RaceSurvol(void) {}
void Q86RaceOuvrir(void) {}
void Q86RaceFermer(void) {}
void Q86RaceQuitter(void) {}
void Q86RaceColorerLignes(void) {}
void Q86RaceInitTable(void) {}
// Ignores every panel event and returns 0.
int FQ86RaceGere(int panel, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86RaceQuitter(int, int, int, void*, int, int) { return {}; }
int FQ86RaceEffacer(int, int, int, void*, int, int) { return {}; }
int FQ86RaceTraiter(int, int, int, void*, int, int) { return {}; }
int FQ86RaceTable(int, int, int, void*, int, int) { return {}; }
int FQ86RacePrint(int, int, int, void*, int, int) { return {}; }
int FQ86RaceSauver(int, int, int, void*, int, int) { return {}; }
int FQ86RaceCharger(int, int, int, void*, int, int) { return {}; }
void Q86RaceSauverAscii(const char* Chemin) {}
void Q86RaceSauverFichier(const char* Chemin) {}
// Returns 0 for any path without opening the file, and the two save routines above write nothing.
char Q86RaceChargerFichier(const char* Chemin) { return {}; }
