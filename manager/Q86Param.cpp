// The connection dialog (port, speed, rescan of the free ports, then the connect
// sequence) and the preferences dialog (language, remote keys, beeps).
#include "Q86Param.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FQ86.h"
#include "GenOutil.h"
#include "GenPortsCom.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"

namespace {

constexpr int kVitesseConnexion = 38400;
constexpr int kTypeLien = 2; // serial port without checksum
constexpr int kGaucheConnexion = 90;
constexpr int kGauchePreferences = 124;

const int kSurvolCon[] = {FQ86_CON_LIBRE, FQ86_CON_PORT, FQ86_CON_BAUDS, FQ86_CON_BP_OK,
                          FQ86_CON_BP_ANNUL};
const int kFinCon[] = {FQ86_CON_BP_ANNUL, FQ86_CON_BP_OK};

const int kSurvolPIhm[] = {FQ86_PIHM_LANGUE, FQ86_PIHM_SW_SON, FQ86_PIHM_SW_BP, FQ86_PIHM_BP_VALID,
                           FQ86_PIHM_BP_ANNUL};
const int kFinPIhm[] = {FQ86_PIHM_BP_VALID, FQ86_PIHM_BP_ANNUL};

// The stored port list, within its 64 entries whatever the link record file held.
int NbPortsStockes() {
    return std::clamp<int>(ZtComG.NbPortsLibres, 0, GEN_PORTS_COM_MAX);
}

struct Connexion {
    int Parent;
    int Fen;
};

// The rescan of the free ports, the only commit of the dialog that does not end it.
void RechercherPorts(int Ctrl, void* Donnee) {
    if (Ctrl != FQ86_CON_LIBRE) return;
    const Connexion* C = static_cast<const Connexion*>(Donnee);
    SetPanelAttribute(C->Fen, ATTR_DIMMED, 1);
    ZtWait(C->Parent, GMesComG[GEN_MESCOM_RECHERCHE_PORTS]);
    ZtComG.NbPortsLibres = GenPortsComLibres(ZtComG.PortsLibres);
    GenPortsComCtrl(C->Fen, FQ86_CON_PORT, ZtComG.PortsLibres, NbPortsStockes());
    SetPanelAttribute(C->Fen, ATTR_DIMMED, 0);
    ZtFermerWait(0, 0.0);
}

// Opens the link, with a second attempt when the first one fails.
void Ouvrir() {
    ZtComOuvrir(kTypeLien);
    if (ZtComG.TypeCom == 0) {
        ZtComDeplanter();
        ZtComOuvrir(kTypeLien);
    }
}

// What the link record says of the chronometer the lists came from; the "SN" reply of the
// next one to connect writes over it.
struct Identite {
    int32_t Edition, Modele, NumSerie, Mode;
    char NomModele[sizeof ZtComG.NomModele];
    char Version[sizeof ZtComG.Version];
};

Identite IdentiteChrono() {
    Identite I{ZtComG.Edition, ZtComG.Modele, ZtComG.NumSerie, ZtComG.Mode, {}, {}};
    std::memcpy(I.NomModele, ZtComG.NomModele, sizeof I.NomModele);
    std::memcpy(I.Version, ZtComG.Version, sizeof I.Version);
    return I;
}

void RemettreIdentite(const Identite& I) {
    ZtComG.Edition = I.Edition;
    ZtComG.Modele = I.Modele;
    ZtComG.NumSerie = I.NumSerie;
    ZtComG.Mode = I.Mode;
    std::memcpy(ZtComG.NomModele, I.NomModele, sizeof ZtComG.NomModele);
    std::memcpy(ZtComG.Version, I.Version, sizeof ZtComG.Version);
}

// The lists hold results of another sport edition than the chronometer that just answered:
// a time list recorded with the chronometer connected before, or race records stored under
// another edition (theirs, or that of the chronometer before when it is not known).
bool ListesDUneAutreEdition(int EditionAvant) {
    const int EditionCourse = Q86RaceEditionG >= 0 ? Q86RaceEditionG : EditionAvant;
    return (ChrG.Nb > 0 && ZtComG.Edition != EditionAvant) ||
           (Q86RaceNbCrG > 0 && ZtComG.Edition != EditionCourse);
}

// A chronometer of another edition than the results in the lists: the link stays open and
// what the chronometer sends meanwhile is held back, so that nothing of it reaches the lists
// while the user decides, and nothing of it is lost. Yes clears the lists (what was held
// then goes into the fresh ones); no forgets what was held (the chronometer still has it)
// and leaves the program disconnected, with the lists and the link record's chronometer as
// they were. True when the connection goes on.
bool AccepterEdition(int Parent, const Identite& Avant) {
    if (ZtComG.TypeCom == 0 || !ListesDUneAutreEdition(Avant.Edition)) return true;
    ZtFermerWait(1, 0.0);
    if (!ZtPopupValid(Q86FIhmG, GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                      Q86TxtMesG[Q86_MES_AUTRE_EDITION], GLabelBpG[GEN_LABEL_BP_OUI],
                      GLabelBpG[GEN_LABEL_BP_NON])) {
        ZtComOublierMessages();
        ZtComQuitter();
        RemettreIdentite(Avant);
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return false;
    }
    Q86EffacerChrono();
    ZtWait(Parent, GMesComG[GEN_MESCOM_PATIENTER]);
    return true;
}

void Connecter(int Parent) {
    const Identite Avant = IdentiteChrono();
    ZtWait(Parent, GMesComG[GEN_MESCOM_PATIENTER]);
    // Until the chronometer is known and its mode read, its results wait: they go into the
    // lists under the rules of its own edition and mode, after the question when there is
    // one.
    ZtComRetenirMessages();
    Ouvrir();
    if (!AccepterEdition(Parent, Avant)) {
        Q86GererErreur(Parent);
        return;
    }
    if (ZtComG.TypeCom != 0) {
        ZtWait(Q86FIhmG, Q86TxtMesG[Q86_MES_LECTURE]);
        Q86ComInit();
    }
    ZtComRelacherMessages();
    ZtFermerWait(1, 0.0);
    Q86GererErreur(Parent);
}

// The preferences dialog ends when the program quits or an error is pending; the flag
// is brought up to date by the background pass of each turn.
int sFinPreferences = 0;

void MajFinPreferences() {
    sFinPreferences = Q86QuitG != 0 || Q86Erreur() != 0;
}

void TachePreferences() {
    Q86TacheDeFond(0);
    MajFinPreferences();
}

} // namespace

void Q86Connexion(int Parent) {
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    const int Fen = LoadPanel(Parent, "FQ86.uir", FQ86_CON);
    if (Fen < 0) {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return;
    }
    SetPanelPos(Fen, VAL_AUTO_CENTER, kGaucheConnexion);
    ZtComG.Vitesse = kVitesseConnexion;
    GenPortsComCtrl(Fen, FQ86_CON_PORT, ZtComG.PortsLibres, NbPortsStockes());
    SetCtrlVal(Fen, FQ86_CON_ST, Q86TxtLabelG[Q86_LABEL_CONNEXION]);
    SetCtrlAttribute(Fen, FQ86_CON_LIBRE, ATTR_LABEL_TEXT, Q86TxtLabelG[Q86_LABEL_PORTS_LIBRES]);
    SetCtrlVal(Fen, FQ86_CON_PORT, ZtComG.Port);
    SetCtrlVal(Fen, FQ86_CON_BAUDS, ZtComG.Vitesse);
    SetCtrlAttribute(Fen, FQ86_CON_BP_OK, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_CONNECTER]);
    SetCtrlAttribute(Fen, FQ86_CON_BP_ANNUL, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_ANNULER]);
    DisplayPanel(Fen);

    Connexion C{Parent, Fen};
    GenModale Suite;
    Suite.Quitter = &Q86QuitG;
    Suite.AutreCommit = RechercherPorts;
    Suite.Donnee = &C;
    const int Fin = ZtBoucleModale(Fen, kSurvolCon, 5, ZT_MODALE_SANS_TACHE, kFinCon, 2, Suite);

    // Whatever ended the dialog, the port and speed shown are kept; an empty port ring
    // (a rescan found nothing) leaves the stored port as it was.
    int NbItems = 0;
    if (GetNumListItems(Fen, FQ86_CON_PORT, &NbItems) == 0 && NbItems > 0)
        GetCtrlVal(Fen, FQ86_CON_PORT, &ZtComG.Port);
    GetCtrlVal(Fen, FQ86_CON_BAUDS, &ZtComG.Vitesse);
    DiscardPanel(Fen);

    if (Fin != FQ86_CON_BP_OK) {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return;
    }
    Connecter(Parent);
}

void Q86PIhmEcrire(int Fen) {
    SetCtrlVal(Fen, FQ86_PIHM_LANGUE, static_cast<int>(Q86G.Langue));
    SetCtrlVal(Fen, FQ86_PIHM_SW_SON, static_cast<int>(Q86G.Son));
    SetCtrlVal(Fen, FQ86_PIHM_SW_BP, static_cast<int>(Q86G.Bp));
}

void Q86PIhmLire(int Fen) {
    GetCtrlVal(Fen, FQ86_PIHM_LANGUE, &Q86G.Langue);
    GetCtrlVal(Fen, FQ86_PIHM_SW_SON, &Q86G.Son);
    GetCtrlVal(Fen, FQ86_PIHM_SW_BP, &Q86G.Bp);
}

char Q86ParamIhm(int Parent) {
    const int LangueAvant = Q86G.Langue;
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    const int Fen = LoadPanel(Parent, "FQ86.uir", FQ86_PIHM);
    if (Fen < 0) {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return 0;
    }
    SetCtrlVal(Fen, FQ86_PIHM_ST_1, Q86TxtLabelG[Q86_LABEL_PREFERENCES]);
    SetCtrlAttribute(Fen, FQ86_PIHM_BP_ANNUL, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_ANNULER]);
    SetCtrlAttribute(Fen, FQ86_PIHM_BP_VALID, ATTR_LABEL_TEXT, GLabelBpG[GEN_LABEL_BP_OK]);
    SetCtrlAttribute(Fen, FQ86_PIHM_LANGUE, ATTR_LABEL_TEXT, Q86TxtLabelG[Q86_LABEL_LANGUE]);
    SetCtrlAttribute(Fen, FQ86_PIHM_SW_SON, ATTR_LABEL_TEXT, Q86TxtLabelG[Q86_LABEL_SON_PC]);
    SetCtrlAttribute(Fen, FQ86_PIHM_SW_BP, ATTR_LABEL_TEXT,
                     Q86TxtLabelG[Q86_LABEL_TOUCHES_DISTANCE]);
    Q86PIhmEcrire(Fen);
    SetPanelPos(Fen, VAL_AUTO_CENTER, kGauchePreferences);
    DisplayPanel(Fen);

    MajFinPreferences();
    GenModale Suite;
    Suite.TacheFond = TachePreferences;
    Suite.Quitter = &sFinPreferences;
    const int Fin = ZtBoucleModale(Fen, kSurvolPIhm, 5, ZT_MODALE_TACHE_FOND, kFinPIhm, 2, Suite);
    // A pending error ends the dialog without storing what it shows.
    const char Valide = Fin == FQ86_PIHM_BP_VALID && Q86Erreur() == 0 ? 1 : 0;
    if (Valide) Q86PIhmLire(Fen);
    DiscardPanel(Fen);

    if (Q86G.Langue != LangueAvant) {
        ZtWait(Parent, GMesComG[GEN_MESCOM_PATIENTER]);
        Q86ChargerTextes();
        if (Q86Erreur() == 0) {
            Q86RaceFenTraduire("Kovaro QV-860", Q86G.Langue);
            Q86FenTraduire();
            Q86FSetTraduire();
        }
        ZtFermerWait(1, 0.0);
    } else {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
    }
    return Valide;
}
