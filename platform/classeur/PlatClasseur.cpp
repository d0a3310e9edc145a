// Workbooks: the application, workbook and worksheet handles, cell names and the
// conversions of a cell's value to an integer or a text.
#include "PlatClasseur.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <variant>

#include "PlatClasseurInterne.h"
#include "testing/PlatClasseurTest.h"
#include "PlatTexte.h"
#include "PlatUtil.h"

namespace {

struct Application {
    int Visible = 0;
    bool Active = true;
};
struct Classeur {
    std::unique_ptr<PlatLecteurClasseur> Lecteur; // null once closed
    PlatRestriction Restriction;
};
struct Feuille {
    std::shared_ptr<const PlatFeuilleCellules> Cellules;
};
using Objet = std::variant<Application, Classeur, Feuille>;

std::map<int, Objet>& Objets() {
    static std::map<int, Objet> o;
    return o;
}
int gProchainHandle = 1;
bool gXlsxEnPlace = false; // .xlsx read in this process: the fuzz targets' own

int Nouveau(Objet&& O) {
    const int h = gProchainHandle++;
    Objets().emplace(h, std::move(O));
    return h;
}

template <class T> T* Trouver(int Handle) {
    auto it = Objets().find(Handle);
    return it == Objets().end() ? nullptr : std::get_if<T>(&it->second);
}

bool EstBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A whole number within 32 bits.
bool Entier32(double v, int* Valeur) {
    if (!std::isfinite(v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
        return false;
    *Valeur = static_cast<int>(v);
    return true;
}

// A text holding a number written in decimal (blanks around it allowed).
bool NombreDuTexte(const std::string& T, double& v) {
    std::size_t d = 0, f = T.size();
    while (d < f && EstBlanc(T[d]))
        ++d;
    while (f > d && EstBlanc(T[f - 1]))
        --f;
    if (d < f && T[d] == '+' && d + 1 < f && T[d + 1] != '-') ++d;
    if (d == f) return false;
    // from_chars would take "inf" and "nan": only digits and the marks of a decimal.
    for (std::size_t i = d; i < f; ++i) {
        const char c = T[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return false;
    }
    const char* Fin = T.data() + f;
    auto r = std::from_chars(T.data() + d, Fin, v);
    return r.ec == std::errc() && r.ptr == Fin;
}

// A number as a spreadsheet's general format shows it: at most 15 significant digits.
std::string TexteDuNombre(double v) {
    if (v == 0) return "0"; // also -0
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
    return std::string(b, r.ptr);
}

// A number as an integer: the one its text shows, so that a formula's 3.0000000000000004,
// shown as "3", is 3, and 2.5 is none.
bool EntierDuNombre(double v, int* Valeur) {
    if (!std::isfinite(v)) return false;
    const std::string t = TexteDuNombre(v);
    const char* Fin = t.data() + t.size();
    long long n = 0;
    auto r = std::from_chars(t.data(), Fin, n);
    if (r.ec != std::errc() || r.ptr != Fin || n < -2147483648LL || n > 2147483647LL) return false;
    *Valeur = static_cast<int>(n);
    return true;
}

const PlatCelluleClasseur* Cellule(const Feuille& F, const char* Nom, int& Erreur) {
    uint32_t Ligne = 0, Colonne = 0;
    if (!PlatNomCellule(Nom, Ligne, Colonne)) {
        Erreur = EXR_CELLULE;
        return nullptr;
    }
    Erreur = 0;
    auto it = F.Cellules->find(PlatCleCellule(Ligne, Colonne));
    return it == F.Cellules->end() ? nullptr : &it->second;
}

} // namespace

int ExcelRpt_ApplicationNew(int Visible, int* Application_) {
    if (!Application_) return EXR_PARAMETRE;
    *Application_ = Nouveau(Application{Visible ? 1 : 0, true});
    return 0;
}

namespace {

int OuvrirClasseur(int Application_, const char* Chemin, int* Classeur_) {
    Application* App = Trouver<Application>(Application_);
    if (!App || !App->Active) return EXR_HANDLE_INVALIDE;
    const std::string Natif = PlatCheminNatif(Chemin);
    // Only a regular file is read: a pipe or a device is refused before it is opened, and
    // its name is given to nothing else. Closed on exec: no program started meanwhile
    // holds it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(PlatOuvrirLecture(Natif.c_str()),
                                                      std::fclose);
    if (!f) return EXR_FICHIER_ABSENT;
    unsigned char Tete[8] = {};
    const std::size_t n = std::fread(Tete, 1, sizeof Tete, f.get());

    static const unsigned char kZip[4] = {'P', 'K', 3, 4};
    static const unsigned char kZipVide[4] = {'P', 'K', 5, 6};
    static const unsigned char kOle[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    int Erreur = EXR_FORMAT;
    std::unique_ptr<PlatLecteurClasseur> L;
    // The reader is given the file just opened, whatever its name has become since.
    if (n >= 4 && (!std::memcmp(Tete, kZip, 4) || !std::memcmp(Tete, kZipVide, 4)))
        L = gXlsxEnPlace ? PlatOuvrirXlsxEnPlace(f.release(), Erreur)
                         : PlatOuvrirParLecteur(false, f.release(), Erreur);
    else if (n == 8 && !std::memcmp(Tete, kOle, 8) && (Erreur = PlatTailleXlsAdmise(f.get())) == 0)
        L = PlatOuvrirParLecteur(true, f.release(), Erreur);
    if (!L) return Erreur;

    *Classeur_ = Nouveau(Classeur{std::move(L), PlatRestriction{}});
    // The user sees the workbook while choosing its columns; whether a viewer took it
    // changes nothing to the reading.
    if (App->Visible) OpenDocumentInDefaultViewer(Chemin, 1);
    return 0;
}

int LireFeuille(Classeur& C, int Index, int* Feuille_) {
    auto Cellules = std::make_shared<PlatFeuilleCellules>();
    const int r = C.Lecteur->LireFeuille(Index - 1, C.Restriction, *Cellules);
    if (r < 0) return r;
    *Feuille_ = Nouveau(Feuille{std::move(Cellules)});
    return 0;
}

} // namespace

int ExcelRpt_WorkbookOpen(int Application_, const char* Chemin, int* Classeur_) {
    if (!Classeur_ || !Chemin) return EXR_PARAMETRE;
    // A workbook that needs more memory than there is is refused like one beyond the
    // bounds: the program goes on with what it holds.
    try {
        return OuvrirClasseur(Application_, Chemin, Classeur_);
    } catch (const std::bad_alloc&) {
        return EXR_DEMESURE;
    }
}

int PlatClasseurRestreindre(int Classeur_, const char* Colonnes, int Ligne, int Nb) {
    Classeur* C = Trouver<Classeur>(Classeur_);
    if (!C || !C->Lecteur) return EXR_HANDLE_INVALIDE;
    if (Ligne < 1 || Nb < 1) return EXR_PARAMETRE;
    PlatRestriction R;
    for (const char* c = Colonnes ? Colonnes : ""; *c; ++c) {
        if (*c < 'A' || *c > 'Z') return EXR_PARAMETRE;
        R.Colonnes |= 1u << (*c - 'A');
    }
    R.Premiere = static_cast<uint32_t>(Ligne);
    R.Derniere = static_cast<uint32_t>(std::min<long long>(1048576, 0LL + Ligne + Nb - 1));
    C->Restriction = R;
    return 0;
}

int ExcelRpt_GetWorksheetFromIndex(int Classeur_, int Index, int* Feuille_) {
    if (!Feuille_) return EXR_PARAMETRE;
    Classeur* C = Trouver<Classeur>(Classeur_);
    if (!C || !C->Lecteur) return EXR_HANDLE_INVALIDE;
    if (Index < 1 || Index > C->Lecteur->NbFeuilles()) return EXR_FEUILLE_ABSENTE;
    try {
        return LireFeuille(*C, Index, Feuille_);
    } catch (const std::bad_alloc&) {
        return EXR_DEMESURE;
    }
}

int ExcelRpt_GetCellValue(int Feuille_, const char* Nom, int* Valeur) {
    if (!Valeur) return EXR_PARAMETRE;
    const Feuille* F = Trouver<Feuille>(Feuille_);
    if (!F) return EXR_HANDLE_INVALIDE;
    int Erreur = 0;
    const PlatCelluleClasseur* c = Cellule(*F, Nom, Erreur);
    if (Erreur < 0) return Erreur;
    if (!c || c->G == PlatCelluleClasseur::Vide ||
        (c->G == PlatCelluleClasseur::Texte && c->T.empty())) {
        *Valeur = 0;
        return 0;
    }
    if (c->G == PlatCelluleClasseur::Nombre)
        return EntierDuNombre(c->N, Valeur) ? 0 : EXR_CONVERSION;
    double v = 0;
    if (c->G != PlatCelluleClasseur::Texte || !NombreDuTexte(c->T, v)) return EXR_CONVERSION;
    return Entier32(v, Valeur) ? 0 : EXR_CONVERSION;
}

int ExcelRpt_GetCellValue(int Feuille_, const char* Nom, char* Texte, std::size_t Taille) {
    if (!Texte || Taille == 0) return EXR_PARAMETRE;
    const Feuille* F = Trouver<Feuille>(Feuille_);
    if (!F) return EXR_HANDLE_INVALIDE;
    int Erreur = 0;
    const PlatCelluleClasseur* c = Cellule(*F, Nom, Erreur);
    if (Erreur < 0) return Erreur;
    if (!c || c->G == PlatCelluleClasseur::Vide) {
        Texte[0] = '\0';
        return 0;
    }
    switch (c->G) {
    case PlatCelluleClasseur::Nombre:
        PlatCopier1252(QString::fromStdString(TexteDuNombre(c->N)), Texte, Taille);
        break;
    case PlatCelluleClasseur::Booleen:
        PlatCopier1252(QString::fromLatin1(c->N != 0 ? "TRUE" : "FALSE"), Texte, Taille);
        break;
    default:
        PlatCopier1252(QString::fromUtf8(c->T.data(), static_cast<qsizetype>(c->T.size())), Texte,
                       Taille);
        break;
    }
    return 0;
}

int ExcelRpt_WorkbookClose(int Classeur_, int Sauver) {
    Classeur* C = Trouver<Classeur>(Classeur_);
    if (!C || !C->Lecteur) return EXR_HANDLE_INVALIDE;
    C->Lecteur.reset();
    return Sauver ? EXR_PARAMETRE : 0;
}

int ExcelRpt_ApplicationQuit(int Application_) {
    Application* App = Trouver<Application>(Application_);
    if (!App || !App->Active) return EXR_HANDLE_INVALIDE;
    App->Active = false;
    return 0;
}

int CA_DiscardObjHandle(int Objet_) {
    return Objets().erase(Objet_) ? 0 : EXR_HANDLE_INVALIDE;
}

void PlatClasseurTestXlsxEnPlace(bool En) {
    gXlsxEnPlace = En;
}
