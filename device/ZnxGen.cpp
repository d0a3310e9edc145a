// Common dialogs: wait box, about box, language choice, question, message and
// error box, all panels of "FZnxGen.uir".
#include "ZnxGen.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "FZnxGen.h"
#include "GenOutil.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "ZtHooks.h"

namespace {

const char* const kFZnxGen = "FZnxGen.uir";

// Addresses behind the three links of the about box.
struct ZnxLien {
    int Ctrl;
    const char* Adresse;
};
const ZnxLien kLiensAbout[] = {
    {FZNX_ABOUT_WEB_TIMING, "https://timing.kovaro.example/"}, // the maker's timing site
    {FZNX_ABOUT_WEB_ZNX, "https://www.kovaro.example/"},       // the maker's web site
    {FZNX_ABOUT_WEB_QORB, "https://www.qorb.example/"},        // the developer's web site
};

constexpr int kHauteurAboutReduite = 280;
constexpr int kHauteurErrPliee = 110;
constexpr int kHauteurDecoErrPliee = 70;

// Dialogs open in the middle of their parent (of the screen without one).
void Centrer(int Fen) {
    SetPanelPos(Fen, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
}

void Griser(int Fen, int Grise) {
    if (Fen != 0) SetPanelAttribute(Fen, ATTR_DIMMED, Grise);
}

// Loads a dialog as a child of Parent, dimming the parent first. On failure the
// parent is undimmed again and a negative handle returned.
int ZnxOuvrirDialogue(int Parent, int Panneau) {
    Griser(Parent, 1);
    int Fen = LoadPanel(Parent, kFZnxGen, Panneau);
    if (Fen < 0) Griser(Parent, 0);
    return Fen;
}

void ZnxFermerDialogue(int Parent, int Fen) {
    DiscardPanel(Fen);
    Griser(Parent, 0);
}

// Room kept around a dialog that grows: its frame and a margin in its window.
constexpr int kMargeDialogue = 40;

// The text box Txt of the dialog Fen shows its whole text: when the text takes more lines
// than the box shows, the box grows by the lines it lacks, and the panel with it, as far
// as the window the dialog is drawn in (its parent's, the screen without one) has room;
// a text still longer scrolls in the box. The controls of Dessous, under the box, move
// down with it. Returns the growth in pixels.
int ZnxAgrandir(int Parent, int Fen, int Txt, std::initializer_list<int> Dessous) {
    int Lignes = 0, Visibles = 0, Haut = 0, HautPanel = 0;
    if (GetCtrlAttribute(Fen, Txt, ATTR_TOTAL_LINES, &Lignes) != 0 ||
        GetCtrlAttribute(Fen, Txt, ATTR_VISIBLE_LINES, &Visibles) != 0)
        return 0;
    Visibles = std::max(Visibles, 1);
    if (Lignes <= Visibles) return 0;
    GetCtrlAttribute(Fen, Txt, ATTR_HEIGHT, &Haut);
    GetPanelAttribute(Fen, ATTR_HEIGHT, &HautPanel);
    int Place = 0, Largeur = 0;
    if (Parent > 0)
        GetPanelAttribute(Parent, ATTR_HEIGHT, &Place);
    else
        GetScreenSize(&Place, &Largeur);
    Place -= kMargeDialogue;
    int Delta = 0;
    for (int n = Lignes; n > Visibles; --n) {
        SetCtrlAttribute(Fen, Txt, ATTR_VISIBLE_LINES, n);
        int h = Haut;
        GetCtrlAttribute(Fen, Txt, ATTR_HEIGHT, &h);
        if (HautPanel + h - Haut <= Place) {
            Delta = std::max(0, h - Haut);
            break;
        }
    }
    SetCtrlAttribute(Fen, Txt, ATTR_HEIGHT, Haut + Delta);
    if (Delta == 0) return 0;
    for (int c : Dessous) {
        int Top = 0;
        GetCtrlAttribute(Fen, c, ATTR_TOP, &Top);
        SetCtrlAttribute(Fen, c, ATTR_TOP, Top + Delta);
    }
    SetPanelAttribute(Fen, ATTR_HEIGHT, HautPanel + Delta);
    return Delta;
}

} // namespace

// ---- modal loop ----------------------------------------------------------

int ZtBoucleModale(int Fen, const int* Bp, int NbBp, ZtTacheModale Tache, const int* Fin, int NbFin,
                   const GenModale& Suite) {
    GenModale M = Suite;
    M.Fen = Fen;
    M.Bp = Bp;
    M.NbBp = NbBp;
    if (M.TacheFond == nullptr && Tache == ZT_MODALE_TACHE_FOND)
        M.TacheFond = ZtHooksActifs().TacheFond;
    M.Fin = Fin;
    M.NbFin = NbFin;
    return GenBoucleModale(M);
}

// ---- wait box ------------------------------------------------------------

int ZtWaitFenG = -1;
int ZtWaitParentG = 0;
char ZtWaitTexteG[200] = "";

void ZtWait(int Parent, const char* Texte) {
    std::snprintf(ZtWaitTexteG, sizeof ZtWaitTexteG, "%s", Texte ? Texte : "");
    if (ZtWaitFenG >= 0) {
        ResetTextBox(ZtWaitFenG, FZNX_WAIT_TXT, ZtWaitTexteG);
        ProcessDrawEvents();
        return;
    }
    SetWaitCursor(1);
    ZtWaitParentG = Parent;
    if (Parent > 0) SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    int Fen = LoadPanel(Parent, kFZnxGen, FZNX_WAIT);
    if (Fen < 0) {
        // No box to close later: leave the parent and the cursor as they were.
        if (Parent > 0) SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        SetWaitCursor(0);
        return;
    }
    ZtWaitFenG = Fen;
    Centrer(Fen);
    ResetTextBox(ZtWaitFenG, FZNX_WAIT_TXT, ZtWaitTexteG);
    DisplayPanel(ZtWaitFenG);
    ProcessDrawEvents();
}

void ZtFermerWait(char Reactiver, double Delai) {
    if (ZtWaitFenG < 0) return;
    Delay(Delai);
    DiscardPanel(ZtWaitFenG);
    ZtWaitFenG = -1;
    if (ZtWaitParentG > 0 && Reactiver) SetPanelAttribute(ZtWaitParentG, ATTR_DIMMED, 0);
    SetWaitCursor(0);
}

// ---- about box -----------------------------------------------------------

int ZtAboutFenG = -1;
int ZtAboutParentG = 0;

void ZtAboutOuvrir(int Parent, const char* Titre, const char* Version, int Image, char Complet) {
    static const PlatCallbackNomme kRappels[] = {{"FZnxAbout", nullptr, FZnxAbout},
                                                 {"FZnxAboutFermer", FZnxAboutFermer, nullptr}};
    PlatEnregistrerCallbacks(kRappels);

    // One about box at a time: a second opening replaces the first.
    if (ZtAboutFenG >= 0) ZtAboutFermer();

    ZtAboutParentG = Parent;
    if (Parent != 0) SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    int Fen = LoadPanel(Parent, kFZnxGen, FZNX_ABOUT);
    if (Fen < 0) {
        if (Parent != 0) SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return;
    }
    ZtAboutFenG = Fen;
    SetCtrlVal(Fen, FZNX_ABOUT_TITRE, Titre ? Titre : "");
    SetCtrlVal(Fen, FZNX_ABOUT_VER, Version ? Version : "");
    SetCtrlVal(Fen, FZNX_ABOUT_CHOIX_IM, Image);
    if (!Complet) SetPanelAttribute(Fen, ATTR_HEIGHT, kHauteurAboutReduite);
    for (const ZnxLien& l : kLiensAbout)
        NewHyperLinkCtrl(Fen, l.Ctrl, l.Adresse);
    Centrer(Fen);
    DisplayPanel(Fen);
}

void ZtAboutFermer(void) {
    if (ZtAboutFenG < 0) return;
    DiscardPanel(ZtAboutFenG);
    ZtAboutFenG = -1;
    if (ZtAboutParentG != 0) SetPanelAttribute(ZtAboutParentG, ATTR_DIMMED, 0);
}

// True when the panel point (x, y) lies on one of the about box's links.
bool ZnxSurUnLien(int Fen, int x, int y) {
    for (const ZnxLien& l : kLiensAbout) {
        int Haut = 0, Gauche = 0, Largeur = 0, Hauteur = 0, Visible = 0;
        GetCtrlAttribute(Fen, l.Ctrl, ATTR_VISIBLE, &Visible);
        GetCtrlAttribute(Fen, l.Ctrl, ATTR_TOP, &Haut);
        GetCtrlAttribute(Fen, l.Ctrl, ATTR_LEFT, &Gauche);
        GetCtrlAttribute(Fen, l.Ctrl, ATTR_WIDTH, &Largeur);
        GetCtrlAttribute(Fen, l.Ctrl, ATTR_HEIGHT, &Hauteur);
        if (Visible && x >= Gauche && x < Gauche + Largeur && y >= Haut && y < Haut + Hauteur)
            return true;
    }
    return false;
}

int FZnxAbout(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_LEFT_CLICK) return 0;
    // Over a link the cursor is the hand and the click belongs to the link; the
    // click's own position (row, column) is checked too, for a link that does
    // not change the program's cursor.
    int Curseur = VAL_DEFAULT_CURSOR;
    GetMouseCursor(&Curseur);
    if (Curseur == VAL_DEFAULT_CURSOR && !ZnxSurUnLien(panel, eventData2, eventData1))
        ZtAboutFermer();
    return 0;
}

// The close button, which the Escape key presses too.
int FZnxAboutFermer(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2) {
    if (event == EVENT_COMMIT) ZtAboutFermer();
    return 0;
}

// ---- language choice -----------------------------------------------------

int ZtChoixLangue(int Parent) {
    static const int kBp[] = {FZNX_LANG_BP_EN, FZNX_LANG_BP_FR, FZNX_LANG_BP_DT, FZNX_LANG_BP_IT};
    int Fen = ZnxOuvrirDialogue(Parent, FZNX_LANG);
    if (Fen < 0) return 0; // without its panel English is the only answer
    Centrer(Fen);
    DisplayPanel(Fen);
    int Ctrl = ZtBoucleModale(Fen, kBp, 4, ZT_MODALE_SANS_TACHE, kBp, 4);
    ZnxFermerDialogue(Parent, Fen);
    for (int i = 0; i < 4; ++i)
        if (kBp[i] == Ctrl) return i;
    return 0;
}

// ---- question and message ------------------------------------------------

char ZtPopupValid(int Parent, const char* Titre, const char* Texte, const char* TxtOui,
                  const char* TxtNon) {
    static const int kBp[] = {FZNX_POPUP_OUI, FZNX_POPUP_NON};
    int Fen = ZnxOuvrirDialogue(Parent, FZNX_POPUP);
    if (Fen < 0) return 0; // a question nobody saw is not agreed to
    SetCtrlAttribute(Fen, FZNX_POPUP_OK, ATTR_VISIBLE, 0);
    SetCtrlAttribute(Fen, FZNX_POPUP_OUI, ATTR_LABEL_TEXT, TxtOui ? TxtOui : "");
    SetCtrlAttribute(Fen, FZNX_POPUP_NON, ATTR_LABEL_TEXT, TxtNon ? TxtNon : "");
    SetCtrlVal(Fen, FZNX_POPUP_TITRE, Titre ? Titre : "");
    ResetTextBox(Fen, FZNX_POPUP_TXT, Texte ? Texte : "");
    ZnxAgrandir(Parent, Fen, FZNX_POPUP_TXT, {FZNX_POPUP_OUI, FZNX_POPUP_NON, FZNX_POPUP_OK});
    Centrer(Fen);
    DisplayPanel(Fen);
    int Ctrl = ZtBoucleModale(Fen, kBp, 2, ZT_MODALE_TACHE_FOND, kBp, 2);
    ZnxFermerDialogue(Parent, Fen);
    return Ctrl == FZNX_POPUP_OUI ? 1 : 0;
}

void ZtPopup(int Parent, const char* Titre, const char* Texte, const char* TxtBp) {
    static const int kBp[] = {FZNX_POPUP_OK};
    int Fen = ZnxOuvrirDialogue(Parent, FZNX_POPUP);
    if (Fen < 0) return;
    SetCtrlAttribute(Fen, FZNX_POPUP_OUI, ATTR_VISIBLE, 0);
    SetCtrlAttribute(Fen, FZNX_POPUP_NON, ATTR_VISIBLE, 0);
    SetCtrlAttribute(Fen, FZNX_POPUP_OK, ATTR_LABEL_TEXT, TxtBp ? TxtBp : "");
    SetCtrlVal(Fen, FZNX_POPUP_TITRE, Titre ? Titre : "");
    ResetTextBox(Fen, FZNX_POPUP_TXT, Texte ? Texte : "");
    ZnxAgrandir(Parent, Fen, FZNX_POPUP_TXT, {FZNX_POPUP_OUI, FZNX_POPUP_NON, FZNX_POPUP_OK});
    Centrer(Fen);
    DisplayPanel(Fen);
    ZtBoucleModale(Fen, kBp, 1, ZT_MODALE_TACHE_FOND, kBp, 1);
    ZnxFermerDialogue(Parent, Fen);
}

// ---- error box -----------------------------------------------------------

int ZtAfficherErreur(int Parent, const char* Titre, const char* Texte, const char* Info,
                     const char* TxtBp1, char AffBpSpecial, const char* TxtBp2) {
    static const int kBp[] = {FZNX_ERR_VALIDER, FZNX_ERR_BP};
    SetWaitCursor(0);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    int Fen = ZnxOuvrirDialogue(Parent, FZNX_ERR);
    if (Fen < 0) return 0;
    SetCtrlVal(Fen, FZNX_ERR_TITRE, Titre ? Titre : "");
    ResetTextBox(Fen, FZNX_ERR_TXT, Texte ? Texte : "");
    ResetTextBox(Fen, FZNX_ERR_INFO, Info ? Info : "");
    SetCtrlAttribute(Fen, FZNX_ERR_BP, ATTR_VISIBLE, AffBpSpecial ? 1 : 0);
    SetCtrlAttribute(Fen, FZNX_ERR_BP, ATTR_LABEL_TEXT, TxtBp2 ? TxtBp2 : "");
    // Before the texts are loaded (their files missing) the main button has no label of
    // its own: it reads "OK" then.
    SetCtrlAttribute(Fen, FZNX_ERR_VALIDER, ATTR_LABEL_TEXT, TxtBp1 && *TxtBp1 ? TxtBp1 : "OK");
    if (!Info || Info[0] == '\0') {
        SetCtrlAttribute(Fen, FZNX_ERR_INFO, ATTR_VISIBLE, 0);
        SetCtrlAttribute(Fen, FZNX_ERR_DECO_2, ATTR_HEIGHT, kHauteurDecoErrPliee);
        SetPanelAttribute(Fen, ATTR_HEIGHT, kHauteurErrPliee);
    }
    // The whole message shows, the file's name and what happened to it, however long
    // the name: the frame grows with the message, the information box moves down.
    if (const int Delta = ZnxAgrandir(Parent, Fen, FZNX_ERR_TXT, {FZNX_ERR_INFO}); Delta > 0) {
        int Deco = 0;
        GetCtrlAttribute(Fen, FZNX_ERR_DECO_2, ATTR_HEIGHT, &Deco);
        SetCtrlAttribute(Fen, FZNX_ERR_DECO_2, ATTR_HEIGHT, Deco + Delta);
    }
    Centrer(Fen);
    DisplayPanel(Fen);
    int Ctrl = ZtBoucleModale(Fen, kBp, 2, ZT_MODALE_SANS_TACHE, nullptr, 0);
    ZnxFermerDialogue(Parent, Fen);
    return Ctrl == FZNX_ERR_VALIDER ? 1 : Ctrl == FZNX_ERR_BP ? 2 : 0;
}
