// Device manager: its pending error and configuration file, the result hook that
// decides which results enter the time list, and the time list buttons.
#pragma once

#include <cstdint>

#include "ZtChrChrono.h"

// ---- configuration record "QV-860_V6-0.q86cnf" (40 bytes) ------------------
struct Q86Donnees {
    uint8_t Langue;       // 0 language index; 255 = not chosen yet
    uint8_t Son;          // 1 beeps played on the PC
    uint8_t Bp;           // 2 remote keys enabled
    uint8_t Reserve1[5];  // 3
    int32_t Serie;        // 8 heat number of the running SWIMMING series
    uint8_t Reserve2[28]; // 12
};
static_assert(sizeof(Q86Donnees) == 40, "Q86Donnees is a 40-byte file image");

extern Q86Donnees Q86G;

void Q86ValDef(Q86Donnees* D);
void Q86Raz(Q86Donnees* D);
int Q86Sauver(const char* Fichier, Q86Donnees* D);
void Q86Charger(const char* Fichier, Q86Donnees* D);

// ---- pending error -----------------------------------------------------------
enum { Q86_TAILLE_ERREUR = 512 };
extern int Q86ErreurG;
extern char Q86TitreErreurG[Q86_TAILLE_ERREUR];
extern char Q86TexteErreurG[Q86_TAILLE_ERREUR];

int Q86Erreur(void);
void Q86FormerErreur(const char* Titre, const char* Texte);
// Records the error of a file that could not be written (the file on disk kept as it
// was), naming the file.
void Q86ErreurFichier(const char* Chemin);
// Records the error of a file that could not be loaded (refused, or not opened): nothing
// was read from it and the lists are as they were. Names the file.
void Q86ErreurNonCharge(const char* Chemin);
// Records the error of a path too long for the program's 260-byte paths, naming its
// start: nothing was read or written. Titled as a file not loaded when the path was
// chosen for loading (Chargement), as a file not saved otherwise.
void Q86ErreurCheminLong(const char* Chemin, bool Chargement);
// Records that a print file was written but no viewer could be started to show it (none
// installed), naming the file, so that the user can open it another way.
void Q86ErreurSansVisionneuse(const char* Chemin);
// Records that a print file was written and its viewer started, but the viewer failed
// (called from the event processing once the opener has ended with an error), naming the
// file.
void Q86ErreurVisionneuseEchouee(const char* Chemin);
int Q86GererErreur(int Parent);
// Information text of the next error box (what the error cut short); emptied once shown.
extern char Q86InfoErreurG[Q86_TAILLE_ERREUR];

// ---- what the result hook and the time list buttons call -----------------------------
// The calls that the device manager makes, for the results it accepts and for the time
// list buttons, to the time list, the display mirror, the race intake, the heat reset, the
// download command, the run header and the file dialog go through this table. Each entry
// is the function of its name (Q86SortiesDefaut); a caller may put its own in place, to see
// the calls in the order they are made and hand each on.
struct Q86Sorties {
    void (*ZtChrAjouter)(const ZtChrChrono* Cr, char Groupe);
    void (*ZtChrEffacer)(void);
    void (*ZtChrAfficher)(void);
    void (*Q86InsererCrDisplay)(ZtChrChrono* Cr);
    void (*Q86RaceInsererCr)(ZtChrChrono* Cr);
    void (*Q86RaceEffacer)(void);
    void (*Q86Raz)(Q86Donnees* D);
    void (*Q86ComChargerChrono)(void);
    void (*Q86AffManche)(void);
    int (*FileSelectPopup)(const char* defaultDir, const char* fileSpec, const char* typeList,
                           const char* title, int buttonLabel, int restrictDir, int restrictExt,
                           int allowCancel, int allowMakeDir, char* path);
};
extern Q86Sorties Q86SortiesG;
// The table of the functions themselves.
Q86Sorties Q86SortiesDefaut(void);

// ---- result hook (ZtChrTraiterCrResult is declared in ZtHooks.h) ---------------
// Colour-group flag handed to the time list with each accepted record (1 at start).
extern char Q86NouveauGroupeG;
char Q86TraiterCrPilot(ZtChrChrono* Cr, char* NouveauGroupe);
char Q86TraiterCrAthle(ZtChrChrono* Cr, char* NouveauGroupe);
char Q86TraiterCrCircuit(ZtChrChrono* Cr);
char Q86TraiterCrSwimmingA(ZtChrChrono* Cr);
char Q86TraiterCrSwimmingB(ZtChrChrono* Cr);
char Q86TraiterCrSwimmingC(ZtChrChrono* Cr);
void Q86ComparerCr(ZtChrChrono* Nageur1, ZtChrChrono* Nageur2);
// Clears the state the hook keeps between results (a new run of the program).
void Q86RazResultats(void);

// What the hook keeps from one result to the next.
enum {
    Q86_NB_TOURS = 45, // SWIMMING B laps 0 to 44 of each swimmer
};
extern ZtChrChrono Q86CrCalculG;    // derived row of WINTER B, INDUSTRY C and RALLY A
extern int Q86DernierNumG;          // RALLY: number of the last result
extern ZtChrTime Q86TempsDepartG;   // RALLY A: start time
extern int Q86DernierNumAthleG;     // ATHLETICS A: number of the last accepted result
extern ZtChrChrono Q86SerieAG;      // SWIMMING A heat header
extern int Q86NumPrecAG;            // SWIMMING A: number of the previous result
extern ZtChrTime Q86TempsPrecAG;    // SWIMMING A: time of the previous result
extern ZtChrTime Q86TempsTourAG;    // SWIMMING A: the last difference
extern ZtChrChrono Q86SerieBG;      // SWIMMING B heat header
extern ZtChrTime Q86TempsPrecBG[2]; // SWIMMING B: previous time of swimmers 1 and 2
extern ZtChrTime Q86TempsTourBG[2]; // SWIMMING B: last lap time of swimmers 1 and 2
extern ZtChrChrono Q86Nageur1G[Q86_NB_TOURS];
extern ZtChrChrono Q86Nageur2G[Q86_NB_TOURS];
extern int Q86TourNageur1G;     // SWIMMING B: lap of the last result of swimmer 1
extern int Q86TourNageur2G;     // and of swimmer 2
extern ZtChrChrono Q86SerieCG;  // SWIMMING C heat header
extern ZtChrChrono Q86CrTourG;  // SWIMMING C lap row
extern ZtChrTime Q86TempsPrecG; // SWIMMING C: time of the previous result

// ---- time list buttons ---------------------------------------------------------
int FQ86ChronosMaj(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int FQ86ChronosSauver(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2);
int FQ86ChronosCharger(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int FQ86ChronosEffacer(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int FQ86ChronosPrint(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
void Q86EffacerChrono(void);
// The download of the stored times under way: each result received counts (called by the
// result hook); it ends once every stored time came, or when the link closes.
void Q86ChargementRecu(void);
// The link closed: a download still under way was cut short, and the next error box
// says so, with the times received and stored.
void Q86ChargementInterrompu(void);
// An orderly disconnection ends the download without a word.
void Q86ChargementArreter(void);
// Writes the header of the exported time table into Texte (at least 260 bytes).
enum { Q86_TAILLE_ENTETE = 260 };
void Q86FormerEntete(char* Texte);
// Stored times the chronometer holds at most in an edition and mode.
int Q86CapaciteMemoire(int Edition, int Mode);
