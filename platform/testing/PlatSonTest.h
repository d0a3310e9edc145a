// For test programs only: every sound request, with the file named and whether a sound
// started (1) or nothing played (0).
#pragma once

using PlatSonObservateur = void (*)(const char* Fichier, int Joue);
// Null stops the reports.
void PlatSonTestObserver(PlatSonObservateur Observateur);
