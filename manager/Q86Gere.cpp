// The device manager's pending error, shown once in the error box with the link
// errors, and its configuration record, the raw 40-byte image of its file.
#include "Q86Gere.h"

#include <cstdio>
#include <cstring>

#include "GenTxt.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "ZnxGen.h"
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

void Q86Sauver(const char* Fichier, Q86Donnees* D) {
    std::FILE* f = PlatFOpen(Fichier, "wb");
    if (!f) return;
    std::fwrite(D, 1, sizeof *D, f);
    std::fclose(f);
}

void Q86Charger(const char* Fichier, Q86Donnees* D) {
    std::FILE* f = PlatFOpen(Fichier, "rb");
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

int Q86GererErreur(int Parent) {
    if (!Q86Erreur()) return 0;
    if (ZtComErreur()) {
        char Titre[ZTCOM_TAILLE_ERREUR] = "";
        char Texte[ZTCOM_TAILLE_ERREUR] = "";
        ZtComTexteErreur(Titre, Texte);
        std::snprintf(Q86TitreErreurG, sizeof Q86TitreErreurG, "%s", Titre);
        std::snprintf(Q86TexteErreurG, sizeof Q86TexteErreurG, "%s", Texte);
        const char Deconnecter = ZtComG.TypeCom != 0 ? 1 : 0;
        if (ZtAfficherErreur(Parent, Q86TitreErreurG, Q86TexteErreurG, Q86InfoErreurG, GLabelBpG[2],
                             Deconnecter, GLabelBpG[6]) == 2) {
            ZtWait(Parent, GMesComG[1]);
            Q86ComQuitter();
            ZtFermerWait(1, 0.0);
        }
    } else {
        ZtAfficherErreur(Parent, Q86TitreErreurG, Q86TexteErreurG, Q86InfoErreurG, GLabelBpG[2], 0,
                         "");
    }
    Q86InfoErreurG[0] = '\0';
    ZtComDeplanter();
    Q86ErreurG = 0;
    return 1;
}
