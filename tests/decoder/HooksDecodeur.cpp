// Hooks of the decoder tests: they keep what the decoder hands them.
#include "DecodeurOutils.h"
#include "ZtHooks.h"

AppelsHooks HooksG;

void ZtChrTraiterCrTime(ZtChrChrono* cr) {
    HooksG.Temps.push_back(*cr);
}
void ZtChrTraiterCrResult(ZtChrChrono* cr) {
    HooksG.Resultats.push_back(*cr);
}
void ZtComTraiterDisplay(char* message) {
    HooksG.Displays.emplace_back(message);
    if (message == ZtComMessageG) HooksG.DisplayEstMessage++;
}
void ZtComTraiterTextScrol(char* message) {
    HooksG.Scrols.emplace_back(message);
}
