// Temporary definitions that let the program link while its part "Afficheur" is written;
// each goes as soon as its real definition lands.
#include "Q86Ihm.h"

int Q86ModeAffG = {};
unsigned Q86EtatAffG = {};
int Q86ModeAvantG = {};
const int Q86TopG[4] = {};
const int Q86BpkG[4] = {};
void Q86FenTraduire(void) {}
void Q86InitAff(char RazCr, char RazAff) {}
void Q86AffManche(void) {}
void Q86AffRazTemps(void) {}
void Q86AffListeModes(void) {}
void Q86AffTops(void) {}
void Q86InsererCrDisplay(ZtChrChrono* Cr) {}
void Q86AffDisplay(void) {}
void Q86GererBip(void) {}
void Q86AffBpBeep(char Visible) {}
int FQ86BpKovaro(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86BpReset(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86BpBeep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86ChoixMode(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
