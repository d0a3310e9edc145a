// The device manager's pending error, shown once in the error box with the link
// errors, and its configuration record, the raw 40-byte image of its file.
#include "Q86Gere.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "GenTxt.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtChrono.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"

static_assert(static_cast<int>(Q86_TAILLE_ERREUR) >= static_cast<int>(ZTCOM_TAILLE_ERREUR),
              "a copied link error always fits the pending error's texts");

Q86Donnees Q86G;

int Q86ErreurG = 0;
char Q86TitreErreurG[Q86_TAILLE_ERREUR];
char Q86TexteErreurG[Q86_TAILLE_ERREUR];
char Q86InfoErreurG[Q86_TAILLE_ERREUR];

// ---- configuration record --------------------------------------------------------

void Q86ValDef(Q86Donnees* D) {
    D->Langue = 255;
    D->Son = 1;
    D->Bp = 1;
}

void Q86Raz(Q86Donnees* D) {
    D->Serie = 0;
}

int Q86Sauver(const char* Fichier, Q86Donnees* D) {
    return PlatEcrireFichier(Fichier, D, sizeof *D) == 0 ? 1 : 0;
}

void Q86Charger(const char* Fichier, Q86Donnees* D) {
    // Only a regular file is read: a pipe under its name would hold the start.
    std::FILE* f = PlatOuvrirLecture(Fichier);
    if (f) {
        // A short file replaces the start of the record only; a longer one is read for
        // its first bytes.
        std::fread(D, 1, sizeof *D, f);
        std::fclose(f);
        return;
    }
    Q86ValDef(D);
    Q86Sauver(Fichier, D);
}

// ---- pending error -----------------------------------------------------------------

int Q86Erreur(void) {
    if (Q86ErreurG) return 1;
    return ZtComErreur() ? 1 : 0;
}

void Q86FormerErreur(const char* Titre, const char* Texte) {
    Q86ErreurG = 1;
    if (Titre) std::snprintf(Q86TitreErreurG, sizeof Q86TitreErreurG, "%s", Titre);
    if (Texte) std::snprintf(Q86TexteErreurG, sizeof Q86TexteErreurG, "%s", Texte);
}

namespace {

// The file's name, then what happened to it ("<name>: <message>"), so that the name
// shows first in the text of the error box. A second file that failed the same
// way while the first is still pending (both records at exit) is named beside it
// ("<a>; <b>: ...").
void ErreurNommee(const char* Titre, const char* Texte, const char* Chemin) {
    char Nom[260] = "";
    PlatCheminVersTexte(Chemin, Nom, sizeof Nom);
    const std::string Suite = std::string(": ") + Texte;
    std::string Noms = Nom;
    if (Q86ErreurG && std::strcmp(Q86TitreErreurG, Titre) == 0) {
        const std::string Avant = Q86TexteErreurG;
        if (Avant.size() > Suite.size() &&
            Avant.compare(Avant.size() - Suite.size(), Suite.size(), Suite) == 0)
            Noms = Avant.substr(0, Avant.size() - Suite.size()) + "; " + Nom;
    }
    Q86FormerErreur(Titre, (Noms + Suite).c_str());
}

void ErreurAvecChemin(int TitreBoite, int Texte, const char* Chemin) {
    ErreurNommee(Q86TxtMesG[TitreBoite], Q86TxtMesG[Texte], Chemin);
}

} // namespace

void Q86ErreurFichier(const char* Chemin) {
    ErreurAvecChemin(Q86_MES_TITRE_FICHIER, Q86_MES_NON_ECRIT, Chemin);
}

void Q86ErreurCheminLong(const char* Chemin, bool Chargement) {
    ErreurAvecChemin(Chargement ? Q86_MES_TITRE_NON_CHARGE : Q86_MES_TITRE_FICHIER,
                     Q86_MES_CHEMIN_LONG, Chemin);
}

void Q86ErreurNonCharge(const char* Chemin) {
    ErreurAvecChemin(Q86_MES_TITRE_NON_CHARGE, Q86_MES_NON_LU, Chemin);
}

// Named as the system writes it, so that the user finds the file to open it.
void Q86ErreurSansVisionneuse(const char* Chemin) {
    ErreurNommee(Q86TxtLabelG[Q86_LABEL_IMPRIMER], Q86TxtMesG[Q86_MES_SANS_VISIONNEUSE], Chemin);
}

void Q86ErreurVisionneuseEchouee(const char* Chemin) {
    ErreurNommee(Q86TxtLabelG[Q86_LABEL_IMPRIMER], Q86TxtMesG[Q86_MES_VISIONNEUSE_ECHOUEE], Chemin);
}

namespace {

// A box is drawn inside the window of its parent: given the main window, it comes in the
// race window instead when that window is shown and is the one the user works in (the
// one clicked last), so that the race window standing over the main window hides nothing.
int FenetreDeTravail(int Parent) {
    if (Parent <= 0 || Parent != Q86FIhmG || Q86RaceFenG <= 0) return Parent;
    int Visible = 0;
    if (GetActivePanel() == Q86RaceFenG &&
        GetPanelAttribute(Q86RaceFenG, ATTR_VISIBLE, &Visible) == 0 && Visible)
        return Q86RaceFenG;
    return Parent;
}

} // namespace

int Q86GererErreur(int Parent) {
    if (!Q86Erreur()) return 0;
    Parent = FenetreDeTravail(Parent);
    // Only an error of the link itself recovers the link, which empties its queues of
    // what may belong to the fault. After the box of a file or of the full list, the lines
    // that came in while it waited are results like any other, and they stay.
    const bool Lien = ZtComErreur() != 0;
    // An error of the program recorded with the link's (the run's time file that failed in
    // the turn the chronometer went away) keeps its texts: it has a box of its own, right
    // after the link's.
    const bool Propre = Lien && Q86ErreurG != 0;
    char TitrePropre[Q86_TAILLE_ERREUR] = "", TextePropre[Q86_TAILLE_ERREUR] = "";
    if (Propre) {
        std::snprintf(TitrePropre, sizeof TitrePropre, "%s", Q86TitreErreurG);
        std::snprintf(TextePropre, sizeof TextePropre, "%s", Q86TexteErreurG);
    }
    if (Lien) ZtComTexteErreur(Q86TitreErreurG, Q86TexteErreurG);
    // The box shows copies: what is recorded while it waits (the run's time file that
    // fails, a link error after a file's box) is pending for a box of its own.
    char Titre[Q86_TAILLE_ERREUR], Texte[Q86_TAILLE_ERREUR], Info[Q86_TAILLE_ERREUR];
    std::snprintf(Titre, sizeof Titre, "%s", Q86TitreErreurG);
    std::snprintf(Texte, sizeof Texte, "%s", Q86TexteErreurG);
    std::snprintf(Info, sizeof Info, "%s", Q86InfoErreurG);
    Q86InfoErreurG[0] = '\0';
    Q86ErreurG = 0;
    if (Lien) {
        const char Deconnecter = ZtComG.TypeCom != 0 ? 1 : 0;
        if (ZtAfficherErreur(Parent, Titre, Texte, Info, GLabelBpG[GEN_LABEL_BP_OK], Deconnecter,
                             GLabelBpG[GEN_LABEL_BP_DECONNECTER]) == 2) {
            ZtWait(Parent, GMesComG[GEN_MESCOM_DECONNEXION]);
            Q86ComQuitter();
            ZtFermerWait(1, 0.0);
            // As the disconnect button leaves it: no device report of the closed link
            // survives, and the main window, when shown, is redrawn not connected.
            if (Q86FIhmG > 0) Q86InitAff(1, 1);
        }
        ZtComDeplanter();
        if (Propre)
            ZtAfficherErreur(Parent, TitrePropre, TextePropre, "", GLabelBpG[GEN_LABEL_BP_OK], 0,
                             "");
    } else {
        ZtAfficherErreur(Parent, Titre, Texte, Info, GLabelBpG[GEN_LABEL_BP_OK], 0, "");
    }
    return 1;
}

namespace {

constexpr Q86Sorties kSorties{ZtChrAjouter,     ZtChrEffacer,   ZtChrAfficher, Q86InsererCrDisplay,
                              Q86RaceInsererCr, Q86RaceEffacer, Q86Raz,        Q86ComChargerChrono,
                              Q86AffManche,     FileSelectPopup};

} // namespace

Q86Sorties Q86SortiesG = kSorties;

Q86Sorties Q86SortiesDefaut(void) {
    return kSorties;
}
