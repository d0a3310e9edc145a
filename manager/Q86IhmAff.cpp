// The display mirror of the main window: the window's texts, the full redraw from the link
// state, the mode ring, the time fields, the run state, the SET marker, the input
// indicators, the beeps, and the chronometer's keys sent from their pictures.
#include <cstdio>
#include <cstring>

#include "FQ86.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Param.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

int Q86ModeAffG = -1;
unsigned Q86EtatAffG = static_cast<unsigned>(-1);
int Q86ModeAvantG = 255;

// Input indicators, in the order of the four input flags of the chronometer.
const int Q86TopG[4] = {FQ86_TOP_SPLIT, FQ86_TOP_MEM, FQ86_TOP_MODE, FQ86_TOP_START};
// Key buttons: the position is the key number sent (0 SPLIT, 1 MEM, 2 MODE, 3 START/STOP).
const int Q86BpkG[4] = {FQ86_BPK_SPLIT, FQ86_BPK_MEM, FQ86_BPK_MODE, FQ86_BPK_START};

namespace {

// Value of the ring items that only head a group of modes.
constexpr int kEnteteAnneau = 255;
// Key sent by the beep key: the MODE key.
constexpr int kToucheMode = 2;
// Tone, in hertz, from which the high beep plays.
constexpr int kTonAigu = 800;
const char* const kBipGrave = "Bip500Hz.wav";
const char* const kBipAigu = "Bip1000Hz.wav";
// Play flag handed over with the beep sounds: do not wait for a busy sound device.
constexpr unsigned kSonSansAttente = 0x2000;
// Parameter that reads the run state of the chronometer into EtatChrono.
constexpr int kParamEtatChrono = 39;
// Device commands: send the mode, clear the memory.
constexpr int kCommandeMode = 3;
constexpr int kCommandeEffacerMemoire = 5;

enum { kTailleTexte = 256, kTailleChamp = 32 };
// The fraction field at rest: the chronometer's five digits.
const char* const kFractionZero = "00000";

bool Connecte() {
    return ZtComG.TypeCom != 0 || ZtComG.ModeLocal != 0;
}

// Whether the last full redraw showed the program connected.
bool ConnecteAfficheG = false;

// A text that may be missing, as a text.
const char* Txt(const char* t) {
    return t ? t : "";
}

const char* NomMode() {
    return Txt(Q86TxtMode(ZtComG.Edition, ZtComG.Mode));
}

const char* NomEdition() {
    int e = ZtComG.Edition;
    return (e >= 0 && e <= ZT_NB_EDITIONS) ? Txt(Q86TxtTypeG[e]) : "";
}

bool IndustryMinutes() {
    return ZtComG.Edition == ZT_EDITION_INDUSTRY &&
           (ZtComG.Mode == ZT_MODE_A || ZtComG.Mode == ZT_MODE_B);
}

void Visible(int Ctrl, bool Oui) {
    SetCtrlAttribute(Q86FIhmG, Ctrl, ATTR_VISIBLE, Oui ? 1 : 0);
}

void Grise(int Ctrl, bool Oui) {
    SetCtrlAttribute(Q86FIhmG, Ctrl, ATTR_DIMMED, Oui ? 1 : 0);
}

template <std::size_t N> void VisibleTous(const int (&Ctrls)[N], bool Oui) {
    for (int c : Ctrls)
        Visible(c, Oui);
}

template <std::size_t N> void GriseTous(const int (&Ctrls)[N], bool Oui) {
    for (int c : Ctrls)
        Grise(c, Oui);
}

// A text of an own text table, by an index the table holds.
const char* Lab(int i) {
    return Q86TxtLabelG[i];
}
const char* Set(int i) {
    return Q86TxtLabSetG[i];
}

// Button labels of the main window and the entry of their text table.
struct LabelBouton {
    int Ctrl;
    int Entree;
};
const LabelBouton kLabels[] = {
    {FQ86_BP_ON, Q86_LABEL_CONNEXION},
    {FQ86_BP_AT, Q86_LABEL_ANALYSE_COURSE},
    {FQ86_BP_PARAM_IHM, Q86_LABEL_PREFERENCES},
    {FQ86_BP_PDF, Q86_LABEL_MANUEL},
    {FQ86_BP_ABOUT, Q86_LABEL_A_PROPOS},
    {FQ86_BP_QUIT, Q86_LABEL_QUITTER},
    {FQ86_TMAJ, Q86_LABEL_TELECHARGER},
    {FQ86_TSAUVE, Q86_LABEL_ENREGISTRER},
    {FQ86_TCHARGE, Q86_LABEL_CHARGER},
    {FQ86_TPRINT, Q86_LABEL_IMPRIMER},
    {FQ86_TEFF, Q86_LABEL_EFFACER},
    {FQ86_TINVAL, Q86_LABEL_INVALIDE},
    {FQ86_TDANGER, Q86_LABEL_DOUTEUX},
    {FQ86_TVAL, Q86_LABEL_VALIDE},
};
const LabelBouton kLabelsReglages[] = {
    {FQ86_BP_SET_SYNC, Q86_LABSET_SYNCHRONISATION},
    {FQ86_BP_SET_ETAT, Q86_LABSET_ETAT},
    {FQ86_BP_SET_PARAM, Q86_LABSET_PARAMETRES},
};
const int kBoutonsReglages[] = {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM};
// Title of the time column of the time table.
constexpr int kColonneTemps = 4;

// The time fields with the texts that go with them.
const int kChampsTemps[] = {FQ86_DSP_MODE, FQ86_DSP_LAB_ETAT, FQ86_DSP_ETAT, FQ86_DSP_M,
                            FQ86_DSP_P,    FQ86_DSP_S,        FQ86_DSP_D};
// Dimmed while no link is open.
const int kGrisesHorsLigne[] = {FQ86_MTAB,   FQ86_TDECO_1, FQ86_TDECO_2, FQ86_TMAJ,
                                FQ86_TSAUVE, FQ86_TCHARGE, FQ86_TPRINT,  FQ86_TEFF,
                                FQ86_TINVAL, FQ86_TDANGER, FQ86_TVAL};

// Items of the mode ring ahead of the edition's sport modes: the label is the text of the
// ring's entry of Set, or Set[0] followed by the suffix.
struct ItemAnneau {
    int Entree;          // entry of Set: alone, or in front of the suffix
    const char* Suffixe; // nullptr: Set's entry alone
    int Valeur;
};
const ItemAnneau kItemsAnneau[] = {
    {Q86_LABSET_MODES_STANDARD, nullptr, kEnteteAnneau},
    {Q86_LABSET_MODE, "STOPWATCH", ZT_MODE_STOPWATCH},
    {Q86_LABSET_MODE, "TIME", ZT_MODE_TIME},
    {Q86_LABSET_MODE, "CD (countdown)", ZT_MODE_CD},
    {Q86_LABSET_MODE, "DATE", ZT_MODE_DATE},
    {Q86_LABSET_MODES_SPORT, nullptr, kEnteteAnneau},
};
const int kModesSport[] = {ZT_MODE_A, ZT_MODE_B, ZT_MODE_C};

// The ring has no item for the setting modes: it shows the mode being set, and the group
// header for any other value it does not hold.
int ValeurAnneau(int Mode) {
    switch (Mode) {
    case ZT_MODE_SET_DATE:
        return ZT_MODE_DATE;
    case ZT_MODE_SET_TIME:
        return ZT_MODE_TIME;
    case ZT_MODE_SET_CD:
        return ZT_MODE_CD;
    default:
        return Mode;
    }
}

void ChoisirMode(int Panel) {
    if (SetCtrlVal(Panel, FQ86_MODE, ValeurAnneau(ZtComG.Mode)) != 0)
        SetCtrlIndex(Panel, FQ86_MODE, 0);
}

// Run state bits and the text each one shows; a later row replaces an earlier one.
enum class Suite { Rien, Arret, BeepCache };
struct BitEtat {
    unsigned Masque;
    const char* Texte;
    Suite Action;
};
const BitEtat kBitsEtat[] = {
    {0x01, "STOP", Suite::Arret},  {0x02, "RUN", Suite::Rien},     {0x04, "SPLIT", Suite::Rien},
    {0x08, "FINISH", Suite::Rien}, {0x10, nullptr, Suite::Rien}, // by edition, below
    {0x20, "PAUSE", Suite::Rien},  {0x40, "RESTART", Suite::Rien}, {0x80, "STOP", Suite::BeepCache},
    {0xC0, "CANCEL", Suite::Rien},
};

const char* TexteFinPhase() {
    return ZtComG.Edition == ZT_EDITION_SWIMMING ? "IT FINISH" : "PH1. FINISH";
}

// The state bits whose consequences were last carried out. A forced redraw (after an error
// box or the preferences) shows the state again without clearing the time list a second
// time for a STOP the chronometer already reported; cleared device reports start afresh.
unsigned EtatAppliqueG = static_cast<unsigned>(-1);

void AfficherEtat(unsigned Etat) {
    const bool Nouveau = Etat != EtatAppliqueG;
    EtatAppliqueG = Etat;
    for (const BitEtat& b : kBitsEtat) {
        if ((Etat & b.Masque) != b.Masque) continue;
        if (b.Action == Suite::Arret) {
            Q86AffRazTemps();
            if (Nouveau) Q86EffacerChrono();
            Q86AffBpBeep(0);
        }
        SetCtrlVal(Q86FIhmG, FQ86_DSP_ETAT, b.Texte ? b.Texte : TexteFinPhase());
        if (b.Action == Suite::BeepCache) Q86AffBpBeep(0);
    }
}

bool ChangementSansQuestion(int Avant, int Apres) {
    if (ZtComG.ZtComParam.EtatChrono == 0) return true;
    auto pilotAB = [](int m) { return m == ZT_MODE_A || m == ZT_MODE_B; };
    return ZtComG.Edition == ZT_EDITION_PILOT && pilotAB(Avant) && pilotAB(Apres);
}

} // namespace

void Q86FenTraduire(void) {
    for (const LabelBouton& l : kLabels)
        SetCtrlAttribute(Q86FIhmG, l.Ctrl, ATTR_LABEL_TEXT, Lab(l.Entree));
    for (const LabelBouton& l : kLabelsReglages)
        SetCtrlAttribute(Q86FIhmG, l.Ctrl, ATTR_LABEL_TEXT, Set(l.Entree));
    char Texte[kTailleTexte];
    std::snprintf(Texte, sizeof Texte, "%s\n%s\n%s\n%s", Lab(Q86_LABEL_NUMERO_SERIE),
                  Lab(Q86_LABEL_MODE), Lab(Q86_LABEL_SERIE), Lab(Q86_LABEL_MANCHE));
    ResetTextBox(Q86FIhmG, FQ86_MLABEL, Texte);
    SetTableColumnAttribute(Q86FIhmG, FQ86_MTAB, kColonneTemps, ATTR_LABEL_TEXT,
                            Lab(Q86_LABEL_TEMPS));
    SetCtrlVal(Q86FIhmG, FQ86_DSP_LAB_ETAT, Set(Q86_LABSET_MODE));
}

bool Q86ConnexionPerdue(void) {
    return ConnecteAfficheG && !Connecte();
}

bool Q86Joignable(void) {
    if (Connecte()) return true;
    if (!ZtComErreur())
        ZtAfficherErreur(Q86FIhmG, GMesComG[GEN_MESCOM_ERREUR_CONNEXION],
                         GMesComG[GEN_MESCOM_LIEN_PERDU], "", GLabelBpG[GEN_LABEL_BP_OK], 0, "");
    return false;
}

void Q86InitAff(char RazCr, char RazAff) {
    if (RazCr) {
        std::memset(&ZtQ86CrG, 0, sizeof ZtQ86CrG);
        std::memset(&ZtCrG, 0, sizeof ZtCrG);
        EtatAppliqueG = static_cast<unsigned>(-1);
    }
    if (RazAff) {
        Q86EtatAffG = static_cast<unsigned>(-1);
        Q86ModeAffG = -1;
    }
    const bool co = Connecte();
    ConnecteAfficheG = co;
    char Texte[kTailleTexte];
    if (co)
        std::snprintf(Texte, sizeof Texte, "%s %s", GMessageG[GEN_MESSAGE_PRODUIT], NomEdition());
    else
        std::snprintf(Texte, sizeof Texte, "%s", GMessageG[GEN_MESSAGE_PRODUIT]);
    SetCtrlVal(Q86FIhmG, FQ86_NOM, Texte);

    Q86AffRazTemps();

    Visible(FQ86_ST, co);
    std::snprintf(Texte, sizeof Texte, "N\xB0%05d %.*s", static_cast<int>(ZtComG.NumSerie),
                  static_cast<int>(strnlen(ZtComG.Version, sizeof ZtComG.Version)), ZtComG.Version);
    SetCtrlVal(Q86FIhmG, FQ86_ST, Texte);

    for (int c : kBoutonsReglages)
        SetCtrlAttribute(Q86FIhmG, c, ATTR_LABEL_VISIBLE, co ? 1 : 0);

    Q86AffListeModes();

    Grise(FQ86_BP_AT, false);
    SetCtrlVal(Q86FIhmG, FQ86_BP_ON, co ? 1 : 0);

    Q86FSetTraduire();

    Visible(FQ86_MLABEL, co);
    GriseTous(kGrisesHorsLigne, !co);

    Q86SortiesG.Q86AffManche();

    Grise(FQ86_IM_FOND, !co);
    int Edition = ZtComG.Edition;
    if (!co || Edition < 0 || Edition >= ZT_NB_EDITIONS) Edition = ZT_EDITION_JUMPING;
    SetCtrlVal(Q86FIhmG, FQ86_IM_FOND, Edition);

    const bool Touches = Q86G.Bp != 0;
    for (int i = 0; i < 4; ++i) {
        Visible(Q86TopG[i], false);
        Grise(Q86BpkG[i], !(co && Touches));
    }
    Grise(FQ86_BPK_BEEP, !Touches);
    Grise(FQ86_BPK_RESET, !Touches);
    Visible(FQ86_BPK_RESET, false);
    Visible(FQ86_LABEL_BPK_RESET, false);

    Q86AffTops();
}

void Q86AffManche(void) {
    const bool co = Connecte();
    char Texte[kTailleTexte];
    std::snprintf(Texte, sizeof Texte, "%05d\n%s\n", static_cast<int>(ZtComG.NumSerie), NomMode());
    Grise(FQ86_MFOND_BOX, !co);
    Grise(FQ86_MLABEL, !co);
    Visible(FQ86_MVAL, co);
    ResetTextBox(Q86FIhmG, FQ86_MVAL, Texte);
    const bool Niveau = ZtComG.Edition == ZT_EDITION_ATHLETICS && ZtComG.Mode == ZT_MODE_C;
    SetTableColumnAttribute(Q86FIhmG, FQ86_MTAB, kColonneTemps, ATTR_LABEL_TEXT,
                            Niveau ? Txt(Q86LabLevelG[Q86IndexLangue(Q86G.Langue)])
                                   : Lab(Q86_LABEL_TEMPS));
}

void Q86AffRazTemps(void) {
    VisibleTous(kChampsTemps, Connecte());
    for (int c : {FQ86_DSP_M, FQ86_DSP_S})
        SetCtrlVal(Q86FIhmG, c, "00");
    SetCtrlVal(Q86FIhmG, FQ86_DSP_D, kFractionZero);
    if (IndustryMinutes()) {
        for (int c : {FQ86_DSP_S, FQ86_DSP_P, FQ86_DSP_D})
            Visible(c, false);
        SetCtrlVal(Q86FIhmG, FQ86_DSP_M, "00.0000");
    }
}

void Q86AffListeModes(void) {
    const bool co = Connecte();
    Visible(FQ86_MODE, co);
    DeleteListItem(Q86FIhmG, FQ86_MODE, 0, -1);
    char Label[kTailleTexte];
    for (const ItemAnneau& it : kItemsAnneau) {
        if (it.Suffixe)
            std::snprintf(Label, sizeof Label, "%s %s", Set(it.Entree), it.Suffixe);
        else
            std::snprintf(Label, sizeof Label, "%s", Set(it.Entree));
        InsertListItem(Q86FIhmG, FQ86_MODE, -1, Label, it.Valeur);
    }
    // The edition's sport modes carry the names of its mode-name table (PILOT has no C).
    for (int m : kModesSport) {
        const char* Nom = Q86TxtMode(ZtComG.Edition, m);
        if (!Nom || !Nom[0]) continue;
        std::snprintf(Label, sizeof Label, "%s %s", Set(0), Nom);
        InsertListItem(Q86FIhmG, FQ86_MODE, -1, Label, m);
    }
    ChoisirMode(Q86FIhmG);
    for (int c : {FQ86_BP_DECO_MODE, FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM})
        Grise(c, !co);
}

void Q86AffTops(void) {
    for (int i = 0; i < 4; ++i)
        Visible(Q86TopG[i], ZtQ86CrG.Entrees[i] != 0);
}

void Q86InsererCrDisplay(ZtChrChrono* Cr) {
    if (!Cr) return;
    char Champ[kTailleChamp];
    if (IndustryMinutes()) {
        std::snprintf(Champ, sizeof Champ, "%02.4f", ZtChrEnMin(Cr->Temps));
        SetCtrlVal(Q86FIhmG, FQ86_DSP_M, Champ);
        return;
    }
    // The fraction counts 1/100000 s: its five digits are all shown, leading zeros
    // too, so that 56.03 s reads 03000 and not 3000.
    const struct {
        int Ctrl;
        const char* Format;
        int32_t Valeur;
    } champs[] = {{FQ86_DSP_M, "%02d", Cr->Temps.Minute},
                  {FQ86_DSP_S, "%02d", Cr->Temps.Seconde},
                  {FQ86_DSP_D, "%05d", Cr->Temps.Fraction}};
    for (const auto& c : champs) {
        std::snprintf(Champ, sizeof Champ, c.Format, static_cast<int>(c.Valeur));
        SetCtrlVal(Q86FIhmG, c.Ctrl, Champ);
    }
}

void Q86AffDisplay(void) {
    const bool Reglage =
        Connecte() && (ZtComG.Mode == ZT_MODE_SET_DATE || ZtComG.Mode == ZT_MODE_SET_TIME ||
                       ZtComG.Mode == ZT_MODE_SET_CD);
    if (ZtComG.Mode != Q86ModeAffG) {
        ChoisirMode(Q86FIhmG);
        Q86AffRazTemps();
        Visible(FQ86_DSP_SET, Reglage);
        SetCtrlVal(Q86FIhmG, FQ86_DSP_MODE, NomMode());
        if (ZtComG.Mode == ZT_MODE_TIME) ZtComLireSynchroTime();
        Q86ModeAffG = ZtComG.Mode;
    }
    const unsigned Etat = static_cast<unsigned>(ZtQ86CrG.Etat);
    if (Etat != Q86EtatAffG) {
        Q86AffBpBeep(1);
        AfficherEtat(Etat);
        Q86EtatAffG = Etat;
    }
    Q86AffTops();
    Q86GererBip();
}

void Q86GererBip(void) {
    if (!ZtCrG.Bip) return;
    if (Q86G.Son) PlatJouerSon(ZtCrG.BipTon < kTonAigu ? kBipGrave : kBipAigu, kSonSansAttente);
    ZtCrG.Bip = 0;
}

void Q86AffBpBeep(char Visible) {
    const bool Oui = ZtComG.TypeCom != 0 && ZtComG.Mode == ZT_MODE_CD && Visible != 0;
    SetCtrlAttribute(Q86FIhmG, FQ86_BPK_BEEP, ATTR_VISIBLE, Oui ? 1 : 0);
}

int FQ86BpKovaro(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    for (int Touche = 0; Touche < 4; ++Touche)
        if (Q86BpkG[Touche] == control) Q86ComActiverBp(Touche);
    return 0;
}

int FQ86BpReset(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2) {
    return 0;
}

int FQ86BpBeep(int panel, int control, int event, void* callbackData, int eventData1,
               int eventData2) {
    if (event == EVENT_COMMIT) Q86ComActiverBp(kToucheMode);
    return 0;
}

int FQ86ChoixMode(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    Q86ModeAvantG = ZtComG.Mode;
    int Valeur = kEnteteAnneau;
    GetCtrlVal(panel, control, &Valeur);
    // A mode is changed only with the chronometer: the mode and the lists of the PC stay
    // as they were without it, also when it went away while the question was up.
    if (Valeur != kEnteteAnneau && Valeur != Q86ModeAvantG && Q86Joignable()) {
        ZtComLireParam(kParamEtatChrono);
        bool Permis = ChangementSansQuestion(Q86ModeAvantG, Valeur);
        if (!Permis &&
            ZtPopupValid(panel, GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                         Q86TxtMesG[Q86_MES_CHANGER_MODE], GLabelBpG[GEN_LABEL_BP_OUI],
                         GLabelBpG[GEN_LABEL_BP_NON]) &&
            Q86Joignable()) {
            Q86ComGererStop();
            ZtComCommande(kCommandeEffacerMemoire);
            Permis = true;
        }
        if (Permis) {
            ZtComG.Mode = Valeur;
            ZtComCommande(kCommandeMode);
            Q86EffacerChrono();
            Q86InitAff(0, 1);
        }
    }
    ChoisirMode(panel);
    return 0;
}
