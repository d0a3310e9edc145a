// Temporary definitions that let the program link while its part "RaceImport" is written;
// each goes as soon as its real definition lands.
#include "Q86Race.h"

Q86RaceExcelCnf Q86RaceExcelCnfG = {};
int FQ86RaceChargerNum(int, int, int, void*, int, int) { return {}; }
char Q86RaceLireExcel(int Parent, const char* Chemin, char Effacer, int Langue) { return {}; }
char Q86RaceConfigExcel(int Parent, Q86RaceExcelCnf* Cnf, int Langue) { return {}; }
void Q86RaceConfigExcelAfficher(int Dialogue, Q86RaceExcelCnf* Cnf, int Langue) {}
void Q86RaceConfigExcelLire(int Dialogue, Q86RaceExcelCnf* Cnf) {}
void Q86RaceChargerConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf) {}
void Q86RaceSauverConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf) {}
void Q86RaceConfigExcelDefaut(Q86RaceExcelCnf* Cnf) {}
