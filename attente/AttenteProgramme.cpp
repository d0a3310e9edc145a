// Temporary definitions that let the program link while its part "Programme" is written;
// each goes as soon as its real definition lands.
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Param.h"
#include "Q86Txt.h"

// Defines the text tables, settings record, error state, link routines and main window functions
// that the Q86 headers declare. Every object starts zero-filled, and every function ignores its
// arguments, changes nothing and returns a value-initialized result, so each call yields 0 or a
// null pointer.
char Q86TxtLabelG[Q86_NB_LABELS][Q86_TAILLE_LABEL] = {};
char Q86TxtLabSetG[Q86_NB_LABSET][Q86_TAILLE_LABEL] = {};
char Q86TxtMesG[Q86_NB_MESSAGES][Q86_TAILLE_MESSAGE] = {};
// Every entry of these const tables is a null pointer and stays one, so any text read from them
// must be checked before use.
const char* const Q86TxtTypeG[10] = {};
const char* const Q86TxtModeJumpG[12] = {};
const char* const Q86TxtModeWinterG[12] = {};
const char* const Q86TxtModeCircuitG[12] = {};
const char* const Q86TxtModeIndusG[12] = {};
const char* const Q86TxtModeRallyG[13] = {};
const char* const Q86TxtModeAthleG[12] = {};
const char* const Q86TxtModeSwimmingG[12] = {};
const char* const Q86TxtModePilotG[12] = {};
// Returns a null pointer for any edition, so no mode table can be indexed through it.
const char* const* Q86TxtModes(int Edition) { return {}; }
const char* Q86TxtMode(int Edition, int Mode) { return {}; }
const char* const Q86LabLevelG[4] = {};
const char* const Q86ManuelG[4] = {};
int Q86IndexLangue(int Langue) { return {}; }
void Q86ChargerTextes(void) {}
char Q86ChargerLabels(int Langue) { return {}; }
char Q86ChargerMessages(int Langue) { return {}; }
// Q86G is value-initialized, so every member of Q86Donnees is zero, and Q86ValDef and Q86Raz leave
// it that way.
Q86Donnees Q86G = {};
void Q86ValDef(Q86Donnees* D) {}
void Q86Raz(Q86Donnees* D) {}
void Q86Sauver(const char* Fichier, Q86Donnees* D) {}
void Q86Charger(const char* Fichier, Q86Donnees* D) {}
int Q86ErreurG = {};
char Q86TitreErreurG[Q86_TAILLE_ERREUR] = {};
char Q86TexteErreurG[Q86_TAILLE_ERREUR] = {};
// Q86Erreur always reports 0, and Q86GererErreur returns 0 for any parent.
int Q86Erreur(void) { return {}; }
void Q86FormerErreur(const char* Titre, const char* Texte) {}
int Q86GererErreur(int Parent) { return {}; }
void Q86ComActiverBp(int Touche) {}
void Q86ComLireCountdown(int N) {}
void Q86ComEcrireCountdown(int N, int V) {}
void Q86ComSynchroTime(void) {}
void Q86ComChargerChrono(void) {}
void Q86ComLireLockTime(void) {}
void Q86ComEcrireLockTime(void) {}
void Q86ComGererStop(void) {}
void Q86ComInit(void) {}
void Q86ComQuitter(void) {}
int Q86QuitG = {};
int Q86FIhmG = {};
// Null, and nothing here allocates a time table for it.
ZtChrTime* Q86TempsNumG = {};
void Q86EnregistrerCallbacks(void) {}
void Q86Ihm(void) {}
void Q86TacheDeFond(char AvecErreur) {}
int FQ86Gere(int panel, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
void Q86ValidQuit(int Parent) {}
// Returns 0 without reading argc or argv.
int Q86Main(int argc, char* argv[]) { return {}; }
void Q86Connexion(int Parent) {}
char Q86ParamIhm(int Parent) { return {}; }
void Q86PIhmEcrire(int Fen) {}
void Q86PIhmLire(int Fen) {}
