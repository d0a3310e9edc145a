// Language text files: names, the reader of both layouts and the general tables.
#include "GenTxt.h"

#include <cstdio>
#include <cstring>

#include "PlatUtil.h"

char GLabelBpG[GEN_NB_LABELS_BP][GEN_TAILLE_LABEL_BP];
char GMessageG[GEN_NB_MESSAGES][GEN_TAILLE_MESSAGE];
char GMesComG[GEN_NB_MESCOM][GEN_TAILLE_MESCOM];

namespace {

constexpr int SIGNE_SECTION = 0xA7; // section sign in Windows-1252

// Reads a file one character at a time the way a Windows text stream does: a CR
// LF pair comes out as a single LF (a CR alone stays). Once the end is seen every
// further read gives EOF.
class LecteurTexte {
  public:
    explicit LecteurTexte(std::FILE* f) : f_(f) {}

    int Lire() {
        if (fin_) return EOF;
        int c = std::getc(f_);
        if (c == EOF) {
            fin_ = true;
            return EOF;
        }
        if (c == '\r') {
            int suivant = std::getc(f_);
            if (suivant == '\n') return '\n';
            if (suivant == EOF)
                fin_ = true;
            else
                std::ungetc(suivant, f_);
        }
        return c;
    }

  private:
    std::FILE* f_;
    bool fin_ = false;
};

} // namespace

const char* GenCodeLangue(int langue) {
    switch (langue) {
    case 1:
        return "FR";
    case 2:
        return "DT";
    case 3:
        return "IT";
    default:
        return "EN";
    }
}

int GenNomFichierTextes(char* Nom, std::size_t Taille, const char* Prefixe, int langue) {
    if (!Nom || Taille == 0) return -1;
    Nom[0] = '\0';
    if (!Prefixe) return -1;
    int n = std::snprintf(Nom, Taille, "%s%s.gentxt", Prefixe, GenCodeLangue(langue));
    if (n < 0 || static_cast<std::size_t>(n) >= Taille ||
        static_cast<std::size_t>(n) > GEN_LONGUEUR_NOM_TEXTES) {
        Nom[0] = '\0';
        return -1;
    }
    return 0;
}

int GenLireFichierTextes(const char* Fichier, char* Table, int NbEntrees, int TailleEntree,
                         int Sections, int Minimum) {
    if (!Table || NbEntrees <= 0 || TailleEntree < 2) return GEN_TEXTES_ABSENTS;
    std::memset(Table, 0, static_cast<std::size_t>(NbEntrees) * TailleEntree);

    // Only a regular file is read (CR LF is taken apart below, so byte mode reads it as
    // text mode would): a pipe under its name would hold the start.
    std::FILE* f = PlatOuvrirLecture(Fichier);
    if (!f) return GEN_TEXTES_ABSENTS;

    LecteurTexte lecteur(f);
    const bool enSections = Sections != GEN_TEXTES_LIGNES;
    const int maxCaracteres = TailleEntree - 1;
    int nb = 0;
    bool finFichier = false;
    do {
        // An entry counts as soon as its reading begins, even if the file ends at once.
        char* entree = Table + static_cast<std::size_t>(nb) * TailleEntree;
        int pos = 0;
        for (;;) {
            int c = lecteur.Lire();
            if (c == EOF) {
                finFichier = true;
                break;
            }
            if (!enSections && c == '\n') break;
            if (enSections && c == SIGNE_SECTION) {
                // The line break before the sign's line ends the text; the one
                // after the sign is skipped. A sign that opens the entry leaves it
                // empty and nothing more is read.
                if (pos > 0) {
                    entree[pos - 1] = '\0';
                    lecteur.Lire();
                }
                break;
            }
            entree[pos++] = static_cast<char>(c);
            if (pos == maxCaracteres) break; // the rest begins the next entry
        }
        ++nb;
    } while (!finFichier && nb < NbEntrees);

    std::fclose(f);
    return nb < Minimum ? GEN_TEXTES_COURTS : GEN_TEXTES_COMPLETS;
}

int GenChargerFichierLangue(const char* Prefixe, int langue, char* Table, int NbEntrees,
                            int TailleEntree, int Sections, int Minimum) {
    char nom[GEN_LONGUEUR_NOM_TEXTES + 1];
    if (GenNomFichierTextes(nom, sizeof nom, Prefixe, langue) != 0) {
        if (Table && NbEntrees > 0 && TailleEntree > 0)
            std::memset(Table, 0, static_cast<std::size_t>(NbEntrees) * TailleEntree);
        return GEN_TEXTES_ABSENTS;
    }
    return GenLireFichierTextes(nom, Table, NbEntrees, TailleEntree, Sections, Minimum);
}

char GenChargerTextes(int langue) {
    int labels =
        GenChargerFichierLangue("Texts\\Gen_LabelsBp_", langue, &GLabelBpG[0][0], GEN_NB_LABELS_BP,
                                GEN_TAILLE_LABEL_BP, GEN_TEXTES_LIGNES, GEN_MIN_LABELS_BP);
    int messages =
        GenChargerFichierLangue("Texts\\Gen_Messages_", langue, &GMessageG[0][0], GEN_NB_MESSAGES,
                                GEN_TAILLE_MESSAGE, GEN_TEXTES_SECTIONS, GEN_MIN_MESSAGES);
    return static_cast<char>(messages != GEN_TEXTES_COMPLETS ? messages : labels);
}

char GenChargerTextesCom(int langue) {
    return static_cast<char>(GenChargerFichierLangue("Texts\\Gen_MesCom_", langue, &GMesComG[0][0],
                                                     GEN_NB_MESCOM, GEN_TAILLE_MESCOM,
                                                     GEN_TEXTES_SECTIONS, GEN_MIN_MESCOM));
}
