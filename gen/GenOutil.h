// General tools of the user interface: documents opened in the default viewer,
// starting a program, the button hover step of every polling loop, label
// hiding, panel dimming, a screen-covering panel, the general error and wait
// boxes (resource "FenGen.uir"), printing of the active panel and the print files' path.
#pragma once

#include <cstddef>

// ---- documents and programs ----------------------------------------------
// Each opener shows Rep followed by Fic in the default viewer; when that fails
// a message box names the file. They differ only in the message.
void GenOuvrirPdf(const char* Rep, const char* Fic);
void GenOuvrirHtm(const char* Rep, const char* Fic);
void GenOuvrirAgn(const char* Rep, const char* Fic);
void GenOuvrirSW(const char* Rep, const char* Fic);

// A viewer that fails after its opener returned is told later: its message waits until
// the program's background task calls this, which shows the waiting message boxes in
// their order and returns how many, so that no box comes up inside whatever processes
// events meanwhile (a wait for the chronometer's acknowledgement, a dialog).
int GenDireEchecsDocuments(void);

// Starts Commande, waits for its end (processing no events), then 2 s more.
void GenLancerApplication(const char* Commande, int EtatWin);

// ---- hover ---------------------------------------------------------------
// Hover mechanism on (1) or off (0); off makes every hover step return at once.
extern char GenSurvolActifG;
// 1-based index of the entry last found under the mouse, 0 none, -1 never run;
// one per hover operation, shared by all its callers.
extern int GenSurvolBpDernierG;
extern int GenSurvolBpV1DernierG;
extern int GenSurvolBpV2DernierG;
extern int GenSurvolBpMultiFenDernierG;

// One hover step over the NbBp controls Bp of panel Fen (active panel only):
// hand cursor and label shown over a visible, undimmed button; the labels of
// the first NbAvecLabel buttons are hidden while the mouse is elsewhere.
void GenSurvolBp(int Fen, int NbBp, int NbAvecLabel, const int* Bp);
// Eligible: visible and either (undimmed and not an indicator) or Force != 0.
void GenSurvolBpV1(int Fen, int NbBp, int NbAvecLabel, const int* Bp, int Force);
void GenSurvolBpV2(int Fen, int NbBp, int NbAvecLabel, const int* Bp, int Force);
// GenSurvolBp without the active-panel test.
void GenSurvolBpMultiFen(int Fen, int NbBp, int NbAvecLabel, const int* Bp);
void GenActiverSurvol(char Ok);

// Hides the label of each of the NbBp controls Bp.
void GenEffaceLabel(int Fen, int NbBp, const int* Bp);
// Dims (1) or undims (0) each of the Nb panels pFen.
void GenDimmedPanel(int Dimmed, int Nb, const int* pFen);

// ---- modal loop ----------------------------------------------------------
// What one modal dialog's loop needs: its panel, its hover buttons, the background
// task to run each turn (none when null), the controls that end it (any control of
// the panel when Fin is null), the quit flag of the program that ends it too (none
// when null), and what to do with the other commits of its panel.
struct GenModale {
    int Fen = 0;
    const int* Bp = nullptr;
    int NbBp = 0;
    int NbAvecLabel = 0;
    void (*TacheFond)(void) = nullptr;
    const int* Fin = nullptr;
    int NbFin = 0;
    const int* Quitter = nullptr;
    void (*AutreCommit)(int Ctrl, void* Donnee) = nullptr;
    void* Donnee = nullptr;
};
// Runs the loop: each turn the hover step over Bp, the background task, then one
// event taken without waiting; only commits of Fen count. Returns the ending control,
// or 0 when the panel went away meanwhile (a callback discarded it or its parent)
// or the quit flag was raised: nobody is left to answer the dialog. The caller dims
// and undims the parent.
int GenBoucleModale(const GenModale& M);

// ---- screen --------------------------------------------------------------
// Shows a title-less panel of colour Couleur covering the screen (at least
// 800 x 600) and returns its handle.
int GenMasquerBureau(int Couleur);
// 1 when the screen is lower than HauteurPanel or narrower than LargeurPanel.
int GenTailleEcranInferieurTaillePanel(int HauteurPanel, int LargeurPanel);

// ---- general error and wait boxes ----------------------------------------
// Modal error box over the active panel: 1 first button, 2 second button
// (shown when AffBpSpecial is not 0), 0 any other commit.
int GenAfficheErreur(const char* Titre, const char* Texte, const char* Info, const char* TxtBp1,
                     int AffBpSpecial, const char* TxtBp2);

extern int GenWaitFenG;    // the wait box, -1 when none is shown
extern int GenWaitParentG; // panel dimmed by the wait box (when above 0)
extern char GenWaitTexteG[200];
// Shows the wait box over Fen, or only replaces its text when one is shown.
void GenWait(int Fen, const char* Message);
void GenFermerWait(void);

// Prints the active panel; Confirm 1 shows the print dialog first.
void GenPrintPanel(int Confirm);
// The path of the print file Fic in the print folder ("<Windows>\Temp\Fic"), where every
// window writes what it prints. False when the path does not fit in Taille bytes: it is
// not cut then, and nothing is to be written.
bool GenCheminImpression(const char* Fic, char* Chemin, std::size_t Taille);
