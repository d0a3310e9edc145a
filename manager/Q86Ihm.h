// The main window: start of the program's window, its polling loop and the hooks
// of the timing device library, the display mirror of the chronometer and its keys.
#pragma once

#include <cstddef>

#include "ZtChrChrono.h"

extern int Q86QuitG; // 1 once the user quits
extern int Q86FIhmG; // panel of the main window
// Times by competitor number 0..9999 (WINTER B intermediate times).
extern ZtChrTime* Q86TempsNumG;
enum { Q86_NB_TEMPS_NUM = 10000 };

// Makes every callback named in the panels of the device manager and of the race
// window known to the panel loader.
void Q86EnregistrerCallbacks(void);
// The names and functions it registers (Nb receives their count).
struct PlatCallbackNomme;
const PlatCallbackNomme* Q86TableCallbacks(std::size_t* Nb);

// Installs what the libraries below call back: the device manager's five hooks into the
// timing device library, and the language, mode names, message and error recording the
// race analysis takes. The first step of the start-up, before the link can deliver anything.
void Q86InstallerHooks(void);

void Q86Ihm(void);
void Q86TacheDeFond(char AvecErreur);
int FQ86Gere(int panel, int event, void* callbackData, int eventData1, int eventData2);
void Q86ValidQuit(int Parent);
// The program from start-up to shutdown; main hands over its arguments.
int Q86Main(int argc, char* argv[]);

// ---- display mirror ----------------------------------------------------------
extern int Q86ModeAffG;
extern unsigned Q86EtatAffG;
extern int Q86ModeAvantG;
extern const int Q86TopG[4];
extern const int Q86BpkG[4];

void Q86FenTraduire(void);
void Q86InitAff(char RazCr, char RazAff);
// True when the main window still shows a link that has closed by itself since it was
// drawn (the chronometer went away).
bool Q86ConnexionPerdue(void);
// Whether the chronometer can be reached (a link open, or the local mode). Without it a
// command would send nothing, and what the PC holds (its time list, the values of a
// settings page) would change alone: the caller then does nothing, and the loss is told
// here in the link's own box. A link error still waiting for its box (the loss itself,
// just now) is left to the background task, which tells it once.
bool Q86Joignable(void);
void Q86AffManche(void);
void Q86AffRazTemps(void);
void Q86AffListeModes(void);
void Q86AffTops(void);
void Q86InsererCrDisplay(ZtChrChrono* Cr);
void Q86AffDisplay(void);
void Q86GererBip(void);
void Q86AffBpBeep(char Visible);

int FQ86BpKovaro(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
int FQ86BpReset(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int FQ86BpBeep(int panel, int control, int event, void* callbackData, int eventData1,
               int eventData2);
int FQ86ChoixMode(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2);
