// Temporary definitions that let the program link while its part "Resultats" is written;
// each goes as soon as its real definition lands.
#include "Q86Gere.h"

// Defines the result handlers for each sport mode and the callbacks of the result list. None of
// them reads its record, writes through NouveauGroupe or touches Q86NouveauGroupeG, which stays 0,
// and every result is 0.
char Q86NouveauGroupeG = {};
char Q86TraiterCrPilot(ZtChrChrono* Cr, char* NouveauGroupe) { return {}; }
char Q86TraiterCrAthle(ZtChrChrono* Cr, char* NouveauGroupe) { return {}; }
char Q86TraiterCrCircuit(ZtChrChrono* Cr) { return {}; }
char Q86TraiterCrSwimmingA(ZtChrChrono* Cr) { return {}; }
char Q86TraiterCrSwimmingB(ZtChrChrono* Cr) { return {}; }
char Q86TraiterCrSwimmingC(ZtChrChrono* Cr) { return {}; }
// Leaves both swimmers' records unchanged.
void Q86ComparerCr(ZtChrChrono* Nageur1, ZtChrChrono* Nageur2) {}
void Q86RazResultats(void) {}
int FQ86ChronosMaj(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86ChronosSauver(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86ChronosCharger(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86ChronosEffacer(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
int FQ86ChronosPrint(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) { return {}; }
void Q86EffacerChrono(void) {}
// Writes nothing into Texte, so the buffer keeps whatever the caller put there.
void Q86FormerEntete(char* Texte) {}
