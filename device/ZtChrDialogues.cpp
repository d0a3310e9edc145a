// The insert, duplicate and identify dialogs of the time table, and the callbacks of the
// buttons that open them.
#include <climits>
#include <cstring>
#include <type_traits>

#include "FZtChrono.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "ZnxGen.h"
#include "ZtChrInterne.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtHooks.h"

using namespace ZtChrInterne;

// ---- time dialogs -----------------------------------------------------------------------

namespace {

const char RESSOURCE[] = "FZtChrono.uir";

// Dims the parent, loads the dialog as its child at the left position Gauche, centred
// vertically, and labels its two buttons. Negative when the dialog cannot be loaded (the
// parent is then undimmed again).
int OuvrirDialogue(int Parent, int Gauche, int PanelId, int Annuler, int Valider) {
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    const int Fen = LoadPanel(Parent, RESSOURCE, PanelId);
    if (Fen < 0) {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return Fen;
    }
    SetPanelPos(Fen, VAL_AUTO_CENTER, Gauche);
    SetCtrlAttribute(Fen, Annuler, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_ANNULER]);
    SetCtrlAttribute(Fen, Valider, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_OK]);
    return Fen;
}

void FermerDialogue(int Fen, int Parent) {
    DiscardPanel(Fen);
    SetPanelAttribute(Parent, ATTR_DIMMED, 0);
}

// The modal loop: hover step, background task, one event without waiting, until the
// confirm (1) or cancel (0) button is committed, or the dialog's panel went away (0).
// Other commits of the dialog go to AutreCommit; commits of other panels are ignored.
template <class F> char Boucle(int Fen, int Annuler, int Valider, F&& AutreCommit) {
    const int Bp[2] = {Valider, Annuler};
    GenModale Suite;
    using Fn = std::remove_reference_t<F>;
    Suite.AutreCommit = [](int Ctrl, void* Donnee) { (*static_cast<Fn*>(Donnee))(Ctrl); };
    Suite.Donnee = &AutreCommit;
    return ZtBoucleModale(Fen, Bp, 2, ZT_MODALE_TACHE_FOND, Bp, 2, Suite) == Valider ? 1 : 0;
}

char Boucle(int Fen, int Annuler, int Valider) {
    return Boucle(Fen, Annuler, Valider, [](int) {});
}

int LireEntier(int Fen, int Ctrl, int Min, int Max) {
    int v = Min;
    GetCtrlVal(Fen, Ctrl, &v);
    if (v < Min) v = Min;
    if (v > Max) v = Max;
    return v;
}

// The long spaced form of a record's time, with the list's decimals.
void TexteTemps(int Fen, int Ctrl, const ZtChrChrono& Cr) {
    char Txt[ZTCHR_TAILLE_TXT];
    ZtChrTxtTime(Txt, 0, ZtComG.ZtComParam.NbDecimales, 0, 1, Cr.Temps);
    SetCtrlVal(Fen, Ctrl, Txt);
}

// A number proposed in a numeric control, kept within the int range.
int Borner(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

char ZtChrPopupInserer(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_IT, FZTC_IT_ANNULER, FZTC_IT_VALIDER);
    if (Fen < 0) return 0;
    const bool AvecNumTemps = ZtChrAvecNumTemps() != 0;
    SetCtrlAttribute(Fen, FZTC_IT_NUM, ATTR_MIN_VALUE, AvecNumTemps ? 0 : 1);
    SetCtrlVal(Fen, FZTC_IT_NUM, static_cast<int>(Cr.Num));
    SetCtrlAttribute(Fen, FZTC_IT_NUM, ATTR_DIMMED, AvecNumTemps ? 1 : 0);
    SetCtrlVal(Fen, FZTC_IT_CANAL, Cr.Canal[1] - '0');
    SetCtrlVal(Fen, FZTC_IT_H, static_cast<int>(Cr.Temps.Heure));
    SetCtrlVal(Fen, FZTC_IT_M, static_cast<int>(Cr.Temps.Minute));
    SetCtrlVal(Fen, FZTC_IT_S, static_cast<int>(Cr.Temps.Seconde));
    SetCtrlVal(Fen, FZTC_IT_DEC, 0);
    DisplayPanel(Fen);

    const char Ok = Boucle(Fen, FZTC_IT_ANNULER, FZTC_IT_VALIDER);
    if (Ok) {
        ZtChrChrono Nouveau = Cr;
        Nouveau.Num = LireEntier(Fen, FZTC_IT_NUM, 0, 9999);
        const int Canal = LireEntier(Fen, FZTC_IT_CANAL, 1, 8);
        Nouveau.Canal[1] = static_cast<char>('0' + Canal);
        Nouveau.Temps.Heure = LireEntier(Fen, FZTC_IT_H, 0, 23);
        Nouveau.Temps.Minute = LireEntier(Fen, FZTC_IT_M, 0, 59);
        Nouveau.Temps.Seconde = LireEntier(Fen, FZTC_IT_S, 0, 59);
        Nouveau.Temps.Fraction = LireEntier(Fen, FZTC_IT_DEC, 0, 99999);
        if (ZtComG.ModeLocal) {
            Nouveau.Etat = ZTCHR_MARQUE_INSERE_LOCAL;
            ZtHooksActifs().TraiterCrTime(&Nouveau);
        } else {
            ZtComCommandeInsererTime(static_cast<char>('0' + Canal), Nouveau.Num, Nouveau.Temps);
        }
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}

char ZtChrPopupDupliquer(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_DT, FZTC_DT_ANNULER, FZTC_DT_VALIDER);
    if (Fen < 0) return 0;
    const int Propose = Borner(Cr.Num != 0 ? static_cast<long long>(Cr.Num)
                                           : static_cast<long long>(Cr.NumTemps) + 1);
    SetCtrlVal(Fen, FZTC_DT_NUM_1, Propose);
    SetCtrlVal(Fen, FZTC_DT_NUM_2, Propose);
    // The last number never lies below the first.
    auto Suivre = [Fen]() {
        int Premier = 1;
        GetCtrlVal(Fen, FZTC_DT_NUM_1, &Premier);
        SetCtrlAttribute(Fen, FZTC_DT_NUM_2, ATTR_MIN_VALUE, Premier);
        SetCtrlVal(Fen, FZTC_DT_NUM_2, Premier);
    };
    Suivre();
    SetCtrlVal(Fen, FZTC_DT_CANAL, Cr.Canal[1] - '0');
    TexteTemps(Fen, FZTC_DT_TPS, Cr);
    DisplayPanel(Fen);

    const char Ok = Boucle(Fen, FZTC_DT_ANNULER, FZTC_DT_VALIDER, [&](int Ctrl) {
        if (Ctrl == FZTC_DT_NUM_1) Suivre();
    });
    if (Ok) {
        const int Premier = LireEntier(Fen, FZTC_DT_NUM_1, 1, 9999);
        int Dernier = LireEntier(Fen, FZTC_DT_NUM_2, 1, 9999);
        if (Dernier < Premier) Dernier = Premier;
        if (!ZtComG.ModeLocal)
            ZtComCommandeDupliquerTime(Cr.Canal[1], Cr.NumTemps, Premier, Dernier);
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}

char ZtChrPopupIdentifier(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_RT, FZTC_RT_ANNULER, FZTC_RT_VALIDER);
    if (Fen < 0) return 0;
    SetCtrlVal(Fen, FZTC_RT_NUM, static_cast<int>(Cr.Num));
    SetCtrlVal(Fen, FZTC_RT_CANAL, Cr.Canal[1] - '0');
    TexteTemps(Fen, FZTC_RT_TPS, Cr);
    DisplayPanel(Fen);

    const char Ok = Boucle(Fen, FZTC_RT_ANNULER, FZTC_RT_VALIDER);
    if (Ok) {
        const int n = LireEntier(Fen, FZTC_RT_NUM, 0, 9999);
        if (ZtComG.ModeLocal) {
            ZtChrChrono Copie = Cr;
            Copie.Etat = ZTCHR_MARQUE_IDENTIFIE_LOCAL;
            Copie.Num = n;
            Copie.Canal[1] = static_cast<char>('0' + LireEntier(Fen, FZTC_RT_CANAL, 1, 8));
            ZtHooksActifs().TraiterCrTime(&Copie);
        } else {
            ZtComCommandeIndentifierTime(Cr.Canal[1], Cr.NumTemps, n);
        }
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}

// ---- the buttons that open them ------------------------------------------------------

int FZtChronoInserer(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // The last record is the template; on an empty list the zeroed slot 0.
    ZtChrChrono Modele;
    std::memset(&Modele, 0, sizeof Modele);
    if (ChrG.Tab != nullptr && ChrG.Nb >= 0 && ChrG.Nb <= ZTCHR_NB_MAX)
        std::memcpy(&Modele, &ChrG.Tab[ChrG.Nb], sizeof Modele);
    ZtChrPopupInserer(panel, ZTCHR_GAUCHE_POPUP, Modele);
    return 0;
}

int FZtChronoDupliquer(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event != EVENT_COMMIT || !LigneEnregistrement(ZtChrLigneSelG)) return 0;
    ZtChrPopupDupliquer(panel, ZTCHR_GAUCHE_POPUP, ChrG.Tab[ZtChrLigneSelG]);
    return 0;
}

int FZtChronoIdentifier(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    if (event != EVENT_COMMIT || !LigneEnregistrement(ZtChrLigneSelG)) return 0;
    const int Ligne = ZtChrLigneSelG;
    if (ZtChrPopupIdentifier(panel, ZTCHR_GAUCHE_POPUP, ChrG.Tab[Ligne]) != 1) return 0;
    // The list may have been cleared or reloaded while the dialog was open.
    if (!LigneEnregistrement(Ligne)) return 0;
    ChrG.Tab[Ligne].Etat = ZTCHR_MARQUE_IDENTIFIE;
    ZtChrAfficherLigne(Ligne, &ChrG.Tab[Ligne]);
    return 0;
}
