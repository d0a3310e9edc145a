// Common dialogs of the timing device library (resource "FZnxGen.uir"): the
// wait box, the about box, the language choice, the question, the message and
// the error box. Every text arrives as an argument. The modal ones dim their
// parent (when one is given), run their own polling loop and return the button
// that ended it.
//
// The modal loop of every dialog of the program is ZtBoucleModale: the general
// loop of GenOutil.h with the background task the program installed.
#pragma once

#include "GenOutil.h"

extern int ZtWaitFenG;         // the wait box, -1 when none is shown
extern int ZtWaitParentG;      // its parent, dimmed while it shows when above 0
extern char ZtWaitTexteG[200]; // copy of the wait text
extern int ZtAboutFenG;        // the about box, -1 when none is shown
extern int ZtAboutParentG;     // its parent, dimmed while it shows when not 0

// ---- modal loop ----------------------------------------------------------

// The background task a dialog's modal loop runs each turn.
enum ZtTacheModale {
    ZT_MODALE_SANS_TACHE = 0, // none
    ZT_MODALE_TACHE_FOND = 1, // the program's background task (ZtHooksActifs)
};

// Runs the modal loop (GenBoucleModale) of panel Fen: the hover step over the NbBp
// controls Bp, the background task Tache, one event without waiting, until a commit of
// one of the NbFin controls Fin (of any control of the panel when Fin is null). Suite
// brings what a dialog adds: the program's quit flag, the handler of the other commits
// and its data, the labelled buttons, and a background task of the dialog's own, which
// replaces Tache when set. Returns the ending control, or 0 when the panel went away or
// the quit flag was raised.
int ZtBoucleModale(int Fen, const int* Bp, int NbBp, ZtTacheModale Tache, const int* Fin, int NbFin,
                   const GenModale& Suite = GenModale());

// Shows the wait box over Parent with Texte, or, when one is shown already,
// only replaces its text and draws it at once.
void ZtWait(int Parent, const char* Texte);
// Closes the wait box after Delai seconds; the parent is undimmed only when
// Reactiver is set. Nothing happens when no box is shown.
void ZtFermerWait(char Reactiver, double Delai);

// Opens the about box (not modal) over Parent; Complet 0 cuts off its bottom.
void ZtAboutOuvrir(int Parent, const char* Titre, const char* Version, int Image, char Complet);
void ZtAboutFermer(void);
// Panel callback of the about box: a click outside the links closes it.
int FZnxAbout(int panel, int event, void* callbackData, int eventData1, int eventData2);
// The about box's close button (also pressed by the Escape key).
int FZnxAboutFermer(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);

// Language choice: 0 EN, 1 FR, 2 DT, 3 IT.
int ZtChoixLangue(int Parent);
// Question with two buttons: 1 yes, 0 no.
char ZtPopupValid(int Parent, const char* Titre, const char* Texte, const char* TxtOui,
                  const char* TxtNon);
// Message with one button.
void ZtPopup(int Parent, const char* Titre, const char* Texte, const char* TxtBp);
// Error box: 1 main button, 2 second button (shown when AffBpSpecial is not 0),
// 0 any other commit on the box. Info empty folds the information box away.
int ZtAfficherErreur(int Parent, const char* Titre, const char* Texte, const char* Info,
                     const char* TxtBp1, char AffBpSpecial, const char* TxtBp2);
