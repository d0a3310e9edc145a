// Common dialogs of the timing device library (resource "FZnxGen.uir"): the
// wait box, the about box, the language choice, the question, the message and
// the error box. Every text arrives as an argument. The modal ones dim their
// parent (when one is given), run their own polling loop and return the button
// that ended it.
#pragma once

extern int ZtWaitFenG;         // the wait box, -1 when none is shown
extern int ZtWaitParentG;      // its parent, dimmed while it shows when above 0
extern char ZtWaitTexteG[200]; // copy of the wait text
extern int ZtAboutFenG;        // the about box, -1 when none is shown
extern int ZtAboutParentG;     // its parent, dimmed while it shows when not 0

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
