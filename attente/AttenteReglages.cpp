// Temporary definitions that let the program link while its part "Reglages" is written;
// each goes as soon as its real definition lands.
#include "Q86Param.h"

int Q86FSetFenG[Q86_NB_PAGES] = {};
int Q86FSetOuverteG = {};
void Q86FSetCharger(void) {}
void Q86FSetTraduire(void) {}
void Q86FSetTraduirePage(int Page) {}
void Q86FSetOuvrir(int Page, int Ouvreur, char Lire) {}
void Q86FSetFermer(void) {}
void Q86FSetSurvol(void) {}
void FQ86SetParam(int Page) {}
void Q86FSetAfficherDate(void) {}
void Q86FSetAfficherHeure(void) {}
void Q86FSetAfficherCtdn(void) {}
void Q86FSetLireAppareil(int Page) {}
void Q86FSetLireSaisie(int Page) {}
int FQ86Set(int, int, int, void*, int, int) { return {}; }
int FQ86SetQuit(int, int, int, void*, int, int) { return {}; }
int FQ86SetLire(int, int, int, void*, int, int) { return {}; }
int FQ86SetSynchroBp(int, int, int, void*, int, int) { return {}; }
int FQ86SetParamCtdnNum(int, int, int, void*, int, int) { return {}; }
int FQ86SetParamCtdnSec(int, int, int, void*, int, int) { return {}; }
int FQ86SetParamBp(int, int, int, void*, int, int) { return {}; }
int FQ86SetRazMem(int, int, int, void*, int, int) { return {}; }
