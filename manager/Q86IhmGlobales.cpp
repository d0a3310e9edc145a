// State of the main window shared by the whole device manager, kept apart from the
// window itself so that a test may use it without the program's hooks.
#include "Q86Ihm.h"

int Q86QuitG = 0;
int Q86FIhmG = 0;
ZtChrTime* Q86TempsNumG = nullptr;
