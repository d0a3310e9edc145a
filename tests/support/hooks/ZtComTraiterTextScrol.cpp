// Do-nothing hook for test programs that do not define their own.
#include "ZtHooks.h"

void ZtComTraiterTextScrol(char*) {}
