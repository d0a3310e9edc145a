// Hooks of the decoder tests: they keep what the decoder hands them.
#include "DecodeurOutils.h"
#include "ZtHooks.h"

AppelsHooks HooksG;

namespace {

void TraiterCrTime(ZtChrChrono* cr) {
    HooksG.Temps.push_back(*cr);
}
void TraiterCrResult(ZtChrChrono* cr) {
    HooksG.Resultats.push_back(*cr);
}
void TraiterDisplay(char* message) {
    HooksG.Displays.emplace_back(message);
    if (message == ZtComMessageG) HooksG.DisplayEstMessage++;
}
void TraiterTextScrol(char* message) {
    HooksG.Scrols.emplace_back(message);
}

// Installed before any test runs; the background task stays the do-nothing default.
const bool kInstalles = [] {
    ZtHooks Hooks;
    Hooks.TraiterCrTime = TraiterCrTime;
    Hooks.TraiterCrResult = TraiterCrResult;
    Hooks.TraiterDisplay = TraiterDisplay;
    Hooks.TraiterTextScrol = TraiterTextScrol;
    ZtInstallerHooks(Hooks);
    return true;
}();

} // namespace
