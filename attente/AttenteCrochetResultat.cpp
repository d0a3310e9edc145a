// Temporary definition that lets the program link while the result hook is written;
// weak, so that the real hook replaces it as soon as it lands, and goes then.
#include "ZtHooks.h"

[[gnu::weak]] void ZtChrTraiterCrResult(ZtChrChrono* cr) {}
