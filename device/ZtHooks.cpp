// The hooks installed by the program, and their do-nothing defaults.
#include "ZtHooks.h"

namespace {

void RienTache() {}
void RienMessage(char*) {}
void RienCr(ZtChrChrono*) {}

// Listed in the order of the fields of ZtHooks. Both message hooks share RienMessage, and both
// record hooks share RienCr.
constexpr ZtHooks kDefauts{RienTache, RienMessage, RienMessage, RienCr, RienCr};

// Starts as the defaults, so every entry can be called before any table is installed.
ZtHooks HooksG = kDefauts;

} // namespace

void ZtInstallerHooks(const ZtHooks& Hooks) {
    // A null entry here resets the hook to its default rather than keeping one installed earlier.
    HooksG.TacheFond = Hooks.TacheFond ? Hooks.TacheFond : kDefauts.TacheFond;
    HooksG.TraiterDisplay = Hooks.TraiterDisplay ? Hooks.TraiterDisplay : kDefauts.TraiterDisplay;
    HooksG.TraiterTextScrol =
        Hooks.TraiterTextScrol ? Hooks.TraiterTextScrol : kDefauts.TraiterTextScrol;
    HooksG.TraiterCrTime = Hooks.TraiterCrTime ? Hooks.TraiterCrTime : kDefauts.TraiterCrTime;
    HooksG.TraiterCrResult =
        Hooks.TraiterCrResult ? Hooks.TraiterCrResult : kDefauts.TraiterCrResult;
}

const ZtHooks& ZtHooksActifs(void) {
    return HooksG;
}
