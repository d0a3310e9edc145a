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
extern int Q86FSetOuverteG;           // page shown, -1 none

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

#define Q86_CTRL_CALLBACK(Nom)                                                                 \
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
