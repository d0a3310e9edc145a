// For test programs only (library platform_testing, which the program never links): the
// Qt widgets behind panel handles and control ids, so that a test can click and type with
// QTest, hooks that answer the modal popups instead of blocking, a held mouse and screen,
// printing into a file and a faster clock. Linking it installs the hooks.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;

// The widget of a panel, of a control, of a control's separate label; null when none.
QWidget* PlatUiTestPanel(int panel);
QWidget* PlatUiTestCtrl(int panel, int control);
QLabel* PlatUiTestLabel(int panel, int control);
// Kind name of a control as written in its resource ("command", "ring"...), "" if none.
std::string PlatUiTestGenre(int panel, int control);
// Ids of the controls of a panel, in increasing order.
std::vector<int> PlatUiTestCtrls(int panel);
// Callback names of a loaded panel (its own, then its controls' in id order) for which no
// function is registered nor installed; empty when every name is bound.
std::vector<std::string> PlatUiTestCallbacksAbsents(int panel);
// Number of user events waiting for GetUserEvent or for a callback.
int PlatUiTestEnAttente();
// Forgets the resource folders read so far (a test rewrote one).
void PlatUiTestOublierRessources();

// Popups. MessagePopup records its texts; without a display (offscreen platform) it shows
// nothing, on a display its box is shown and its OK pressed at once. FileSelectPopup
// answers with the path given here or, without a display, none.
struct PlatUiTestMessage {
    std::string Titre; // 1252 bytes
    std::string Texte;
};
std::vector<PlatUiTestMessage>& PlatUiTestMessages();
// Next answers of FileSelectPopup, taken in order; an empty string means cancelled.
void PlatUiTestReponsesFichier(const std::vector<std::string>& Chemins);
// Arguments of the last FileSelectPopup (1252): folder, file pattern, title and button.
struct PlatUiTestDemandeFichier {
    std::string Dossier, Filtre, Types, Titre;
    int Bouton = 0;
};
const PlatUiTestDemandeFichier& PlatUiTestDerniereDemandeFichier();

// Mouse: the position GetRelativeMouseState reports (global, screen pixels) and the
// buttons held; PlatUiTestSourisReelle() goes back to the real cursor.
void PlatUiTestSouris(int xGlobal, int yGlobal, bool gauche = false, bool droit = false);
void PlatUiTestSourisSur(int panel, int control, int x, int y);
void PlatUiTestSourisReelle();
// Screen size reported by GetScreenSize; 0, 0 goes back to the real screen.
void PlatUiTestEcran(int hauteur, int largeur);
// Printing: PrintPanel without a file name writes a PDF here instead of a printer.
void PlatUiTestImpression(const std::string& CheminPdf);

// Clock: Timer, Delay and the serial time-outs run Facteur times faster than real time
// (1 goes back to real time), so that a test waits out a time-out quickly; the program's
// own delays stay what they are.
void PlatTestVitesseHorloge(double Facteur);
