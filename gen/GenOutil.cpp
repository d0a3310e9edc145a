// General user-interface tools: documents, programs, hover, dimming, the
// screen-covering panel, the general error and wait boxes and printing.
#include "GenOutil.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "FenGen.h"
#include "PlatUi.h"
#include "PlatUtil.h"

namespace {

// A path or a message of the document openers keeps at most 259 characters.
constexpr std::size_t kTailleChemin = 260;
constexpr std::size_t kTailleMessage = 260;

const char* const kFenGen = "FenGen.uir";

// What a document opener says when its document cannot be shown: a title, and a text
// that names the path.
struct Ouvreur {
    const char* Titre;
    const char* Format;
};

constexpr Ouvreur kPdf{"Ouverture fichier PDF", "Impossible de lire le fichier ''%s'' :\n"
                                                "   - une version r\xE9"
                                                "cente d'AcrobatReader doit-\xEAtre install\xE9"
                                                "e sur votre PC ;\n"
                                                "   - v\xE9rifier la pr\xE9sence du fichier."};
constexpr Ouvreur kHtm{"Ouverture page HTML",
                       "Impossible de lire le fichier ''%s'' :\n"
                       "   - une version d'un explorateur Internet doit-\xEAtre install\xE9"
                       "e sur votre PC ;\n"
                       "   - v\xE9rifier la pr\xE9sence du fichier."};
constexpr Ouvreur kAgn{"Ouverture projet AUTOMGEN",
                       "Impossible de lire le fichier ''%s'' :\n"
                       "   - une version de AUTOMGEN V7 doit-\xEAtre install\xE9"
                       "e sur votre PC ;\n"
                       "   - v\xE9rifier la pr\xE9sence du fichier."};
constexpr Ouvreur kSw{"Ouverture fichier SolidWorks",
                      "Impossible de lire le fichier ''%s'' :\n"
                      "   - SolidWorks 2001 ou le Viewer doit-\xEAtre install\xE9"
                      "e sur votre PC ;"};

// The opener's message about Chemin; what does not fit is cut, within the message's size.
template <const Ouvreur& O> std::string Message(const char* Chemin) {
    char Texte[kTailleMessage];
    if (std::snprintf(Texte, sizeof Texte, O.Format, Chemin ? Chemin : "") < 0) Texte[0] = '\0';
    return Texte;
}

// The message boxes of viewers that failed after their opener returned, in their order:
// the failure comes from wherever events are processed (a wait for the chronometer's
// acknowledgement, a dialog), so it is only kept there, and the program's background task
// shows it (GenDireEchecsDocuments).
struct EchecDocument {
    const char* Titre;
    std::string Texte;
};
std::deque<EchecDocument>& EchecsEnAttente() {
    static std::deque<EchecDocument> e;
    return e;
}

template <const Ouvreur& O> void Dire(const char* Chemin) {
    MessagePopup(O.Titre, Message<O>(Chemin).c_str());
}

template <const Ouvreur& O> void DireEnsuite(const char* Chemin) {
    EchecsEnAttente().push_back({O.Titre, Message<O>(Chemin)});
}

// At once when no viewer could be started; later, from the background task, once the
// viewer has failed.
template <const Ouvreur& O> void OuvrirDocument(const char* Rep, const char* Fic) {
    SetWaitCursor(1);
    char Chemin[kTailleChemin];
    std::snprintf(Chemin, sizeof Chemin, "%s%s", Rep ? Rep : "", Fic ? Fic : "");
    if (OpenDocumentInDefaultViewer(Chemin, 0, DireEnsuite<O>) != 0) Dire<O>(Chemin);
    SetWaitCursor(0);
}

// Eligibility rules of the hover variants.
enum class Regle { Normale, AvecMode };

// What the last change of a hover operation left shown: on which panel, the label of
// which control, and whether that label is one shown only while hovered.
struct Montre {
    int Fen = 0;
    int Ctrl = 0;
    bool SurDemande = false;
};

Montre gMontreBp, gMontreV1, gMontreV2, gMontreMultiFen;

void Survol(int Fen, int NbBp, int NbAvecLabel, const int* Bp, Regle regle, int Force,
            bool TestActif, int& Dernier, Montre& Vu) {
    if (!GenSurvolActifG) return;
    if (TestActif && GetActivePanel() != Fen) return;
    if (!Bp || NbBp < 0) NbBp = 0;

    // The last change was made on another panel, and the mouse has left that panel (a
    // dialog or another window took it, the panel was hidden or closed): its step no
    // longer runs while this one is active, so its label goes now and this panel's
    // labels and cursor are set afresh.
    if (Vu.Fen != 0 && Vu.Fen != Fen && !PlatSourisSurPanel(Vu.Fen)) {
        if (Vu.SurDemande) SetCtrlAttribute(Vu.Fen, Vu.Ctrl, ATTR_LABEL_VISIBLE, 0);
        Vu = Montre{};
        Dernier = -1;
    }

    int Trouve = 0;
    // Nothing of the panel is under the mouse while it is over another window or over a
    // child panel shown on top.
    const int NbCherche = PlatSourisSurPanel(Fen) ? NbBp : 0;
    for (int i = 0; i < NbCherche && Trouve == 0; ++i) {
        int Visible = 0, Grise = 0;
        GetCtrlAttribute(Fen, Bp[i], ATTR_VISIBLE, &Visible);
        if (!Visible) continue;
        if (regle == Regle::Normale) {
            GetCtrlAttribute(Fen, Bp[i], ATTR_DIMMED, &Grise);
            if (Grise) continue;
        } else if (Force == 0) {
            int Mode = VAL_INDICATOR;
            GetCtrlAttribute(Fen, Bp[i], ATTR_DIMMED, &Grise);
            GetCtrlAttribute(Fen, Bp[i], ATTR_CTRL_MODE, &Mode);
            if (Grise || Mode == VAL_INDICATOR) continue;
        }
        int x = -1, y = -1, g = 0, d = 0, k = 0, w = 0, h = 0;
        GetRelativeMouseState(Fen, Bp[i], &x, &y, &g, &d, &k);
        GetCtrlAttribute(Fen, Bp[i], ATTR_WIDTH, &w);
        GetCtrlAttribute(Fen, Bp[i], ATTR_HEIGHT, &h);
        if (x >= 0 && x <= w && y >= 0 && y <= h) Trouve = i + 1;
    }

    // Attributes change only when the hovered entry changes.
    if (Trouve == Dernier) return;
    if (Trouve != 0) {
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
        for (int j = 0; j < NbBp && j < NbAvecLabel; ++j)
            if (j != Trouve - 1) SetCtrlAttribute(Fen, Bp[j], ATTR_LABEL_VISIBLE, 0);
        SetCtrlAttribute(Fen, Bp[Trouve - 1], ATTR_LABEL_VISIBLE, 1);
        Vu = Montre{Fen, Bp[Trouve - 1], Trouve - 1 < NbAvecLabel};
    } else {
        SetMouseCursor(VAL_DEFAULT_CURSOR);
        for (int j = 0; j < NbBp && j < NbAvecLabel; ++j)
            SetCtrlAttribute(Fen, Bp[j], ATTR_LABEL_VISIBLE, 0);
        Vu = Montre{Fen, 0, false};
    }
    Dernier = Trouve;
}

} // namespace

// ---- documents and programs ----------------------------------------------

void GenOuvrirPdf(const char* Rep, const char* Fic) {
    OuvrirDocument<kPdf>(Rep, Fic);
}

void GenOuvrirHtm(const char* Rep, const char* Fic) {
    OuvrirDocument<kHtm>(Rep, Fic);
}

void GenOuvrirAgn(const char* Rep, const char* Fic) {
    OuvrirDocument<kAgn>(Rep, Fic);
}

void GenOuvrirSW(const char* Rep, const char* Fic) {
    OuvrirDocument<kSw>(Rep, Fic);
}

int GenDireEchecsDocuments(void) {
    // A box waits for the user: a failure that comes meanwhile waits for the next call.
    static bool Dedans = false;
    if (Dedans) return 0;
    Dedans = true;
    int n = 0;
    auto& Echecs = EchecsEnAttente();
    while (!Echecs.empty()) {
        const EchecDocument e = std::move(Echecs.front());
        Echecs.pop_front();
        MessagePopup(e.Titre, e.Texte.c_str());
        ++n;
    }
    Dedans = false;
    return n;
}

void GenLancerApplication(const char* Commande, int EtatWin) {
    SetWaitCursor(1);
    int Handle = -1;
    if (LaunchExecutableEx(Commande ? Commande : "", EtatWin, &Handle) == 0) {
        // No events are processed while the program runs; a short pause
        // between the polls keeps the processor free.
        while (!ExecutableHasTerminated(Handle))
            Delay(0.02);
        RetireExecutableHandle(Handle);
    }
    Delay(2.0);
    SetWaitCursor(0);
}

// ---- hover ---------------------------------------------------------------

char GenSurvolActifG = 1;
int GenSurvolBpDernierG = -1;
int GenSurvolBpV1DernierG = -1;
int GenSurvolBpV2DernierG = -1;
int GenSurvolBpMultiFenDernierG = -1;

void GenSurvolBp(int Fen, int NbBp, int NbAvecLabel, const int* Bp) {
    Survol(Fen, NbBp, NbAvecLabel, Bp, Regle::Normale, 0, true, GenSurvolBpDernierG, gMontreBp);
}

void GenSurvolBpV1(int Fen, int NbBp, int NbAvecLabel, const int* Bp, int Force) {
    Survol(Fen, NbBp, NbAvecLabel, Bp, Regle::AvecMode, Force, true, GenSurvolBpV1DernierG,
           gMontreV1);
}

void GenSurvolBpV2(int Fen, int NbBp, int NbAvecLabel, const int* Bp, int Force) {
    Survol(Fen, NbBp, NbAvecLabel, Bp, Regle::AvecMode, Force, true, GenSurvolBpV2DernierG,
           gMontreV2);
}

void GenSurvolBpMultiFen(int Fen, int NbBp, int NbAvecLabel, const int* Bp) {
    Survol(Fen, NbBp, NbAvecLabel, Bp, Regle::Normale, 0, false, GenSurvolBpMultiFenDernierG,
           gMontreMultiFen);
}

void GenActiverSurvol(char Ok) {
    GenSurvolActifG = Ok;
}

void GenEffaceLabel(int Fen, int NbBp, const int* Bp) {
    for (int i = 0; Bp && i < NbBp; ++i)
        SetCtrlAttribute(Fen, Bp[i], ATTR_LABEL_VISIBLE, 0);
    // A hover operation that showed one of these labels shows it again at its next step
    // when the mouse is still there.
    struct Memoire {
        Montre& Vu;
        int& Dernier;
    };
    const Memoire memoires[] = {{gMontreBp, GenSurvolBpDernierG},
                                {gMontreV1, GenSurvolBpV1DernierG},
                                {gMontreV2, GenSurvolBpV2DernierG},
                                {gMontreMultiFen, GenSurvolBpMultiFenDernierG}};
    for (const Memoire& m : memoires)
        for (int i = 0; Bp && i < NbBp; ++i)
            if (m.Vu.Fen == Fen && m.Vu.Ctrl == Bp[i] && m.Vu.SurDemande) {
                m.Vu = Montre{};
                m.Dernier = -1;
                break;
            }
}

void GenDimmedPanel(int Dimmed, int Nb, const int* pFen) {
    for (int i = 0; pFen && i < Nb; ++i)
        SetPanelAttribute(pFen[i], ATTR_DIMMED, Dimmed);
}

// ---- screen --------------------------------------------------------------

int GenMasquerBureau(int Couleur) {
    int Hauteur = 0, Largeur = 0;
    GetScreenSize(&Hauteur, &Largeur);
    if (Hauteur < 600 || Largeur < 800) {
        Hauteur = 600;
        Largeur = 800;
    }
    int Fen = NewPanel(0, "", 0, 0, Hauteur, Largeur);
    if (Fen < 0) return Fen;
    SetPanelAttribute(Fen, ATTR_BACKCOLOR, Couleur);
    SetPanelAttribute(Fen, ATTR_TITLEBAR_VISIBLE, 0);
    DisplayPanel(Fen);
    return Fen;
}

int GenTailleEcranInferieurTaillePanel(int HauteurPanel, int LargeurPanel) {
    int Hauteur = 0, Largeur = 0;
    GetScreenSize(&Hauteur, &Largeur);
    return (Hauteur < HauteurPanel || Largeur < LargeurPanel) ? 1 : 0;
}

// ---- general error and wait boxes ----------------------------------------

int GenAfficheErreur(const char* Titre, const char* Texte, const char* Info, const char* TxtBp1,
                     int AffBpSpecial, const char* TxtBp2) {
    SetWaitCursor(0);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    int Parent = GetActivePanel();
    if (Parent > 0) SetPanelAttribute(Parent, ATTR_DIMMED, 1);

    int Resultat = 0;
    int Fen = LoadPanel(0, kFenGen, FENGEN_ERREUR);
    if (Fen >= 0) {
        // Without the texts loaded the first button reads "OK".
        SetCtrlAttribute(Fen, FENGEN_ERREUR_BP_1, ATTR_LABEL_TEXT,
                         TxtBp1 && *TxtBp1 ? TxtBp1 : "OK");
        SetCtrlAttribute(Fen, FENGEN_ERREUR_BP_2, ATTR_VISIBLE, AffBpSpecial ? 1 : 0);
        SetCtrlAttribute(Fen, FENGEN_ERREUR_BP_2, ATTR_LABEL_TEXT, TxtBp2 ? TxtBp2 : "");
        SetCtrlAttribute(Fen, FENGEN_ERREUR_TEXTE, ATTR_LABEL_TEXT, Titre ? Titre : "");
        ResetTextBox(Fen, FENGEN_ERREUR_TEXTE, Texte ? Texte : "");
        if (!Info || Info[0] == '\0')
            SetPanelAttribute(Fen, ATTR_HEIGHT, FENGEN_ERREUR_HAUTEUR_PLIE);
        else
            ResetTextBox(Fen, FENGEN_ERREUR_INFO, Info);

        SetPanelPos(Fen, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
        InstallPopup(Fen);
        // A box discarded by a callback meanwhile can no longer be answered.
        GenModale M;
        M.Fen = Fen;
        const int Ctrl = GenBoucleModale(M);
        Resultat = Ctrl == FENGEN_ERREUR_BP_1 ? 1 : Ctrl == FENGEN_ERREUR_BP_2 ? 2 : 0;
        DiscardPanel(Fen);
    }
    // Without its panel the box cannot be answered: it returns 0 at once.
    if (Parent > 0) SetPanelAttribute(Parent, ATTR_DIMMED, 0);
    return Resultat;
}

int GenBoucleModale(const GenModale& M) {
    for (;;) {
        int Visible = 0;
        if (GetPanelAttribute(M.Fen, ATTR_VISIBLE, &Visible) < 0) return 0;
        if (M.Quitter && *M.Quitter) return 0;
        if (M.NbBp > 0) GenSurvolBp(M.Fen, M.NbBp, M.NbAvecLabel, M.Bp);
        if (M.TacheFond) M.TacheFond();
        int Pan = 0, Ctrl = 0;
        const int Evt = GetUserEvent(0, &Pan, &Ctrl);
        if (Evt != EVENT_COMMIT || Pan != M.Fen) continue;
        if (!M.Fin) return Ctrl;
        for (int i = 0; i < M.NbFin; ++i)
            if (M.Fin[i] == Ctrl) return Ctrl;
        if (M.AutreCommit) M.AutreCommit(Ctrl, M.Donnee);
    }
}

int GenWaitFenG = -1;
int GenWaitParentG = 0;
char GenWaitTexteG[200] = "";

void GenWait(int Fen, const char* Message) {
    std::snprintf(GenWaitTexteG, sizeof GenWaitTexteG, "%s", Message ? Message : "");
    if (GenWaitFenG >= 0) {
        SetCtrlVal(GenWaitFenG, FENGEN_WAIT_TXT, GenWaitTexteG);
        return;
    }
    SetWaitCursor(1);
    GenWaitParentG = Fen;
    if (Fen > 0) SetPanelAttribute(Fen, ATTR_DIMMED, 1);
    int Boite = LoadPanel(Fen, kFenGen, FENGEN_WAIT);
    if (Boite < 0) {
        // No box to close later: leave the parent and the cursor as they were.
        if (Fen > 0) SetPanelAttribute(Fen, ATTR_DIMMED, 0);
        SetWaitCursor(0);
        return;
    }
    GenWaitFenG = Boite;
    SetPanelPos(Boite, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
    SetCtrlVal(GenWaitFenG, FENGEN_WAIT_TXT, GenWaitTexteG);
    DisplayPanel(GenWaitFenG);
}

void GenFermerWait(void) {
    if (GenWaitFenG < 0) return;
    DiscardPanel(GenWaitFenG);
    GenWaitFenG = -1;
    if (GenWaitParentG > 0) SetPanelAttribute(GenWaitParentG, ATTR_DIMMED, 0);
    SetWaitCursor(0);
}

// ---- printing ------------------------------------------------------------

void GenPrintPanel(int Confirm) {
    SetWaitCursor(1);
    SetPrintAttributeEx(1302, -1);
    SetPrintAttributeEx(1301, -1);
    SetPrintAttributeEx(1308, 0);
    PrintPanel(GetActivePanel(), "", 0, 1, Confirm);
    SetWaitCursor(0);
}

bool GenCheminImpression(const char* Fic, char* Chemin, std::size_t Taille) {
    char Windows[kTailleChemin] = "", Systeme[kTailleChemin] = "";
    GetWindowsDirs(Windows, sizeof Windows, Systeme, sizeof Systeme);
    const int n = std::snprintf(Chemin, Taille, "%s\\Temp\\%s", Windows, Fic ? Fic : "");
    return n > 0 && static_cast<std::size_t>(n) < Taille;
}
