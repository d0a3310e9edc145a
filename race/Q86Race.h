// Race analysis: the race records received by sport and mode, the competitor table,
// the race window with its ranked result table, race files and text report, and the
// competitor import from a workbook with its column configuration.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZtChrChrono.h"

// ---- what the race analysis takes from the program ------------------------------
// The program that uses the race analysis hands in, once at start-up (Q86RaceRelier), the
// language its user chose, the mode names, the texts said of a workbook that cannot be
// read and of one whose reading helper could not be started, and the recording of the file errors
// it shows (a file not written, a file not loaded, a path too long, a print file that no viewer
// showed). An entry left null (or never handed in) gives English, an empty mode name, an empty
// text, and no error recorded.
struct Q86RaceProgramme {
    int (*Langue)(void) = nullptr;                           // language index as stored
    const char* (*NomMode)(int Edition, int Mode) = nullptr; // name of a mode of an edition
    const char* (*TexteClasseurIllisible)(void) = nullptr;   // a workbook that cannot be read
    const char* (*TexteLecteurAbsent)(void) = nullptr;       // its reader could not be started
    void (*ErreurFichier)(const char* Chemin) = nullptr;     // a file that was not written
    void (*ErreurNonCharge)(const char* Chemin) = nullptr;   // a file that was not loaded
    // a path that does not fit, chosen for loading (Chargement) or saving
    void (*ErreurCheminLong)(const char* Chemin, bool Chargement) = nullptr;
    // a print file written that no viewer could be started to show (called at once), or
    // whose viewer started and failed (called from the event processing once it has)
    void (*ErreurSansVisionneuse)(const char* Chemin) = nullptr;
    void (*ErreurVisionneuseEchouee)(const char* Chemin) = nullptr;
};
void Q86RaceRelier(const Q86RaceProgramme& Programme);

// ---- records ----------------------------------------------------------------
struct Q86RaceCr {
    int32_t Num;         // 0   report number; ZTCHR_NUM_EVENEMENT an event or clock record
    int32_t Code;        // 4   time number of the report, or a part of it
    int32_t Rang;        // 8   rank written by the rebuild
    int32_t Aux;         // 12  strokes, run, or -1 when early (RALLY A)
    ZtChrTime TDepart;   // 16
    ZtChrTime TEcart;    // 36
    ZtChrTime TTemps;    // 56  main time
    ZtChrTime TInter[4]; // 76  intermediate times
};
static_assert(sizeof(Q86RaceCr) == 156, "Q86RaceCr is 156 bytes");
static_assert(offsetof(Q86RaceCr, Num) == 0 && offsetof(Q86RaceCr, Code) == 4 &&
                  offsetof(Q86RaceCr, Rang) == 8 && offsetof(Q86RaceCr, Aux) == 12 &&
                  offsetof(Q86RaceCr, TDepart) == 16 && offsetof(Q86RaceCr, TEcart) == 36 &&
                  offsetof(Q86RaceCr, TTemps) == 56 && offsetof(Q86RaceCr, TInter) == 76,
              "Q86RaceCr offsets");

struct Q86RaceConcurrent {
    int32_t Num;     // 0
    int32_t Val;     // 4
    char Nom[64];    // 8
    char Prenom[64]; // 72
    char Pays[8];    // 136
    char Texte[32];  // 144
};
static_assert(sizeof(Q86RaceConcurrent) == 176, "Q86RaceConcurrent is 176 bytes");
static_assert(offsetof(Q86RaceConcurrent, Val) == 4 && offsetof(Q86RaceConcurrent, Nom) == 8 &&
                  offsetof(Q86RaceConcurrent, Prenom) == 72 &&
                  offsetof(Q86RaceConcurrent, Pays) == 136 &&
                  offsetof(Q86RaceConcurrent, Texte) == 144,
              "Q86RaceConcurrent offsets");

// Column configuration "QV-860.exclcnf" (284 bytes).
struct Q86RaceExcelCnf {
    int32_t Feuille;   // 0   worksheet index, from 1
    int32_t Ligne;     // 4   row of the first competitor
    int32_t Visible;   // 8   1: the workbook is shown while it is read
    int32_t Reserve1;  // 12
    char ColNum;       // 16  column letters 'A'..'Z', 0 = not read
    char ColNom;       // 17
    char ColPrenom;    // 18
    char ColVal;       // 19
    char ColPays;      // 20
    char ColTexte;     // 21
    char Reserve2[2];  // 22
    char Fichier[260]; // 24  last workbook read
};
static_assert(sizeof(Q86RaceExcelCnf) == 284, "Q86RaceExcelCnf is 284 bytes");
static_assert(offsetof(Q86RaceExcelCnf, ColNum) == 16 &&
                  offsetof(Q86RaceExcelCnf, Reserve2) == 22 &&
                  offsetof(Q86RaceExcelCnf, Fichier) == 24,
              "Q86RaceExcelCnf offsets");

enum { Q86RACE_NB_SLOTS = 10000, Q86RACE_NB_MAX = 9999 };

// ---- tables (allocated by Q86RaceCreer, freed by Q86RaceQuitter) ----------------
extern Q86RaceCr* Q86RaceCrG;
extern int Q86RaceNbCrG;
extern Q86RaceConcurrent* Q86RaceConcurrentG;
extern int Q86RaceNbConcurrentG;
extern ZtChrTime* Q86RaceTimeNumG;
extern int Q86RaceNumAttenteG;
extern ZtChrTime Q86RaceInterG;
// Sport edition the race records were stored under: that of the chronometer connected when
// the first record came, or the edition in force when a race file was read (the file keeps
// none). It means something only while records exist; -1 (set by Q86RaceRaz) is no edition
// known, which imposes none.
extern int Q86RaceEditionG;
extern Q86RaceExcelCnf Q86RaceExcelCnfG;

// ---- records and intake ------------------------------------------------------
void Q86RaceRaz(void);
void Q86RaceEffacer(void);
// A report that comes under another edition than the stored records is dropped: records of
// one edition are never completed under another's rules.
void Q86RaceInsererCr(ZtChrChrono* Cr);
void Q86RaceStockerCr(ZtChrChrono* Cr);

// ---- rebuild, rankings and statistics ------------------------------------------
// The rebuild and the views compute, write and show nothing of records stored under another
// edition than the current one: the table then stays empty and the records as they are.
void Q86RaceAfficher(void);
void Q86RaceAfficherBest(void);
void Q86RaceAfficherMax(int Parent);
void Q86RaceSwimmingA(void);
void Q86RaceSwimmingB(void);
void Q86RaceSwimmingC(void);
// Popup titles of the statistics view by language, a null fifth entry.
extern const char* const Q86RaceTxtTempsG[5];
// States of the swimming views kept from one rebuild to the next: the colour of the
// current crossing band and its crossing (SWIMMING B), the time processed last (SWIMMING C).
extern int Q86RaceCouleurG;
extern int Q86RaceTraverseeG;
extern ZtChrTime Q86RaceTimePrecG;

// ---- rows --------------------------------------------------------------------
int Q86RaceAjouterLigne(Q86RaceCr* Rec, int Couleur);
void Q86RaceRemplirLigne(int Ligne, Q86RaceCr* Rec);
// Texte receives at most Q86RACE_TAILLE_NUMERO bytes.
void Q86RaceTxtNumero(Q86RaceCr* Rec, char* Texte);
enum { Q86RACE_TAILLE_NUMERO = 16 };
// Base shuttle count of each level of the shuttle run (levels 1 to 23 are read).
extern const int Q86RaceNavettesG[24];

// ---- window --------------------------------------------------------------------
extern int Q86RaceFenG;
extern int Q86RacePanelAppelG;
extern int Q86RaceBpAppelG;
extern int Q86RaceLangueG;
extern int Q86RaceColTriG;
extern int Q86RaceTriDescG;
extern const int Q86RaceBpG[9];
// Compiled-in texts by language index (Windows-1252), an empty fifth entry.
enum { Q86RACE_NB_LANGUES = 4, Q86RACE_NB_COLONNES = 9, Q86RACE_NB_BP_LABEL = 6 };
extern const char* const Q86RaceTxtTitreG[5];
extern const char* const Q86RaceTxtAideG[5];
// Labels of the buttons 8, 7, 6, 5, 4, 3 (the labelled entries of Q86RaceBpG).
extern const char* const Q86RaceTxtBpG[Q86RACE_NB_BP_LABEL][5];
// Column labels, one table per label.
enum Q86RaceTxtCol {
    Q86RACE_COL_NOM,
    Q86RACE_COL_PRENOM,
    Q86RACE_COL_START_TIME,
    Q86RACE_COL_NET_TIME,
    Q86RACE_COL_LAP,
    Q86RACE_COL_SPLIT,
    Q86RACE_COL_START_DATE,
    Q86RACE_COL_END_TIME,
    Q86RACE_COL_FLIGHT_TIME,
    Q86RACE_COL_DISTANCE,
    Q86RACE_COL_STROCK,
    Q86RACE_COL_TIME,
    Q86RACE_COL_FIN,
    Q86RACE_COL_INTER_1,
    Q86RACE_COL_INTER_2,
    Q86RACE_COL_INTER_3,
    Q86RACE_COL_INTER_4,
    Q86RACE_COL_IDEAL_TIME,
    Q86RACE_COL_DELTA,
    Q86RACE_COL_RANKING,
    Q86RACE_COL_GAP,
    Q86RACE_COL_INTER_TIME,
    Q86RACE_COL_PHASE,
    Q86RACE_COL_CROSSING,
    Q86RACE_COL_PHASE_1,
    Q86RACE_COL_PHASE_2,
    Q86RACE_COL_LEVEL_SHUTTLE,
    Q86RACE_COL_NUM_LAP, // "N°-Lap"
    Q86RACE_NB_TXT_COL
};
extern const char* const Q86RaceTxtColG[Q86RACE_NB_TXT_COL][5];
extern const char* const (&Q86RaceTxtChargerNumG)[5]; // "Load competitors"
extern const char* const (&Q86RaceTxtNomG)[5];        // "Last Name"
extern const char* const (&Q86RaceTxtPrenomG)[5];     // "First Name"
extern const char* const Q86RaceTxtNumeroG;           // "N°", column 1 in every language
// Titles of the race file dialogs: [0] save, [1] load.
extern const char* const Q86RaceTxtFichierG[2][5];
// A language index as a table index: 0 to 3 stay, any other value is English (0).
int Q86RaceLangue(int Langue);

void Q86RaceCreer(int Panel, int Toggle);
void Q86RaceFenTraduire(const char* Produit, int Langue);
void Q86RaceSurvol(void);
void Q86RaceOuvrir(void);
void Q86RaceFermer(void);
void Q86RaceQuitter(void);
void Q86RaceColorerLignes(void);
void Q86RaceInitTable(void);

#define Q86RACE_CTRL_CALLBACK(Nom)                                                                 \
    int Nom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
int FQ86RaceGere(int panel, int event, void* callbackData, int eventData1, int eventData2);
Q86RACE_CTRL_CALLBACK(FQ86RaceQuitter);
Q86RACE_CTRL_CALLBACK(FQ86RaceEffacer);
Q86RACE_CTRL_CALLBACK(FQ86RaceTraiter);
Q86RACE_CTRL_CALLBACK(FQ86RaceTable);
Q86RACE_CTRL_CALLBACK(FQ86RacePrint);
Q86RACE_CTRL_CALLBACK(FQ86RaceSauver);
Q86RACE_CTRL_CALLBACK(FQ86RaceCharger);
Q86RACE_CTRL_CALLBACK(FQ86RaceChargerNum);

// ---- race files and report ---------------------------------------------------------
// The text report and the race file are each written whole or not at all
// (PlatEcrireFichier): 1 when written, 0 when not, the file on disk then as it was.
int Q86RaceSauverAscii(const char* Chemin);
int Q86RaceSauverFichier(const char* Chemin);
// The race file holds the competitors of the last import and zero bytes in the slots after
// them. Reading gives back the competitor count (the leading slots with a number of 1 or
// more). 1 when read; 0 when the file cannot be opened or is refused whole (not a regular
// file, a mode that is not a device mode, a count outside 0 to 9999, fewer bytes than the
// count needs).
char Q86RaceChargerFichier(const char* Chemin);

// ---- competitor import -------------------------------------------------------------
// Texts of the column dialog by table and language index (Windows-1252), an empty fifth
// entry; the sheet, first-row and nation texts are labels formatted "%s :".
enum {
    Q86RACE_TXT_EXCEL_TITRE,
    Q86RACE_TXT_EXCEL_FEUILLE,
    Q86RACE_TXT_EXCEL_LIGNE,
    Q86RACE_TXT_EXCEL_COLONNE,
    Q86RACE_TXT_EXCEL_PAYS,
    Q86RACE_TXT_EXCEL_ANNULER,
    Q86RACE_TXT_EXCEL_VALIDER,
    Q86RACE_TXT_EXCEL_VISIBLE,
    Q86RACE_TXT_EXCEL_NB
};
extern const char* const Q86RaceTxtExcelG[Q86RACE_TXT_EXCEL_NB][5];
char Q86RaceLireExcel(int Parent, const char* Chemin, char Effacer, int Langue);
char Q86RaceConfigExcel(int Parent, Q86RaceExcelCnf* Cnf, int Langue);
void Q86RaceConfigExcelAfficher(int Dialogue, Q86RaceExcelCnf* Cnf, int Langue);
void Q86RaceConfigExcelLire(int Dialogue, Q86RaceExcelCnf* Cnf);
void Q86RaceChargerConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf);
// Written whole or not at all: 1 when written, 0 when not (the file on disk as it was).
int Q86RaceSauverConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf);
void Q86RaceConfigExcelDefaut(Q86RaceExcelCnf* Cnf);
