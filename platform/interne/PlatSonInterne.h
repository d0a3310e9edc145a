// Where the test library watches the sounds asked for: each request, with the file named
// and whether a sound started (1) or nothing played (0). Null in the program.
#pragma once

extern void (*PlatSonObservateurG)(const char* Fichier, int Joue);
