// Dialogs of the device manager: the connection and preferences dialogs, and the
// three settings pages (clock, status, parameters) with their device actions.
#pragma once

void Q86Connexion(int Parent);
char Q86ParamIhm(int Parent);
void Q86PIhmEcrire(int Fen);
void Q86PIhmLire(int Fen);

// ---- settings pages ---------------------------------------------------------
enum { Q86_PAGE_SYNC = 0, Q86_PAGE_ETAT = 1, Q86_PAGE_PARAM = 2, Q86_NB_PAGES = 3 };
extern int Q86FSetFenG[Q86_NB_PAGES]; // panels of the three pages
extern int Q86FSetCourantG;           // page shown, -1 none

void Q86FSetCharger(void);
void Q86FSetTraduire(void);
void Q86FSetTraduirePage(int Page);
void Q86FSetOuvrir(int Page, int Ouvreur, char Lire);
void Q86FSetFermer(void);
void Q86FSetSurvol(void);
void FQ86SetParam(int Page);
void Q86FSetAfficherDate(void);
void Q86FSetAfficherHeure(void);
void Q86FSetAfficherCtdn(void);
void Q86FSetLireAppareil(int Page);
void Q86FSetLireSaisie(int Page);

// The RALLY B countdown chosen on page 2 (1 to 266); kept for the whole run.
extern int Q86CtdnNumG;

// Controls of the countdown rows 1 to 6 of page 2 (entry 0 repeats entry 1): the row
// label, the first, second and seconds fields.
enum { Q86_NB_RANGS = 6 };
extern const int Q86CtdnLabelG[7];
extern const int Q86CtdnHeureG[7];
extern const int Q86CtdnMinG[7];
extern const int Q86CtdnSecG[7];

// Sport cases of the settings pages, from Edition and Mode of the link record.
enum {
    Q86_CAS_AUTRE = 0,
    Q86_CAS_CD,        // any edition, mode CD
    Q86_CAS_ATHLE_A,   // ATHLETICS, mode A
    Q86_CAS_ATHLE_B,   // ATHLETICS, mode B
    Q86_CAS_RALLY_B,   // RALLY, mode B
    Q86_CAS_CIRCUIT_C, // CIRCUIT, mode C
    Q86_CAS_PILOT_B,   // PILOT, mode B
    Q86_CAS_INDUS_B,   // INDUSTRY, mode B
    Q86_CAS_INDUS_C,   // INDUSTRY, mode C
    Q86_CAS_SWIM_A,    // SWIMMING, mode A
};
int Q86FSetCas(void);

// How the countdown box of page 2 shows and stores the countdowns of a case.
enum {
    Q86_UNITE_SECONDES,  // Countdown[i] in seconds: minutes and seconds fields
    Q86_UNITE_DIZAINES,  // in tens of seconds: hours, minutes and seconds
    Q86_UNITE_MINUTES,   // in minutes: hours and minutes
    Q86_UNITE_CENTIEMES, // in hundredths of a minute: minutes and hundredths
};
struct Q86CtdnCas {
    int Cas;
    const char* Titre;   // title of the sport countdown box; null: no sport box
    char Boite;          // countdown box and its write button shown
    char ChampsCd;       // minutes and seconds of countdown 0 shown
    int NbRangs;         // rows shown, from row 1; also the countdowns read and written
    int Unite;           // Q86_UNITE_...
    char PremierVisible; // first field of the rows shown
    int MaxPremier;      // ranges of the first and second fields
    int MaxSecond;
    char SecondesSaisie; // the seconds field takes input (else an indicator at 0)
    int PasSecondes;     // step of the seconds field
    int Defaut[7];       // countdown defaults, -1 left as it is
};
// The entry of a case (the entry of every other case when it has none of its own).
const Q86CtdnCas& Q86FSetCtdnCas(int Cas);

// The sport parameter of a case: its device parameter, 0 for none.
int Q86FSetParamSport(int Cas);

// Wall clock of the PC as the clock page reads it; the PC's own clock unless a test
// puts a clock of its own in its place.
struct Q86HorlogePc {
    int Heure, Minute, Seconde;
    int Jour, Mois, An; // An in full (2026)
};
extern void (*Q86FSetHorlogePcG)(Q86HorlogePc* H);
void Q86FSetHorlogeSysteme(Q86HorlogePc* H);

#define Q86_CTRL_CALLBACK(Nom)                                                                     \
    int Nom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
Q86_CTRL_CALLBACK(FQ86Set);
Q86_CTRL_CALLBACK(FQ86SetQuit);
Q86_CTRL_CALLBACK(FQ86SetLire);
Q86_CTRL_CALLBACK(FQ86SetSynchroBp);
Q86_CTRL_CALLBACK(FQ86SetParamCtdnNum);
Q86_CTRL_CALLBACK(FQ86SetParamCtdnSec);
Q86_CTRL_CALLBACK(FQ86SetParamBp);
Q86_CTRL_CALLBACK(FQ86SetRazMem);
#undef Q86_CTRL_CALLBACK
