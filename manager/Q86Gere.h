// Device manager: its pending error and configuration file, the result hook that
// decides which results enter the time list, and the time list buttons.
#pragma once

#include <cstdint>

struct ZtChrChrono;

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
void Q86Sauver(const char* Fichier, Q86Donnees* D);
void Q86Charger(const char* Fichier, Q86Donnees* D);

// ---- pending error -----------------------------------------------------------
enum { Q86_TAILLE_ERREUR = 512 };
extern int Q86ErreurG;
extern char Q86TitreErreurG[Q86_TAILLE_ERREUR];
extern char Q86TexteErreurG[Q86_TAILLE_ERREUR];

int Q86Erreur(void);
void Q86FormerErreur(const char* Titre, const char* Texte);
int Q86GererErreur(int Parent);

// ---- result hook (ZtChrTraiterCrResult is declared in ZtHooks.h) ---------------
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
// Writes the header of the exported time table into Texte (at least 260 bytes).
void Q86FormerEntete(char* Texte);
