// Rows of the race table: one row per race record (or per header, total and average row
// of the swimming views), its number text, the competitor's names and the values of the
// current mode and sport edition, read from the link record when the row is written.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FQ86Race.h"
#include "GenUtil.h"
#include "PlatUi.h"
#include "Q86Race.h"
#include "Q86RaceInterne.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

const int Q86RaceNavettesG[24] = {0,   8,   8,   16,  24,  33,  42,  52,  62,  73,  84,  95,
                                  107, 119, 132, 145, 158, 172, 186, 201, 216, 232, 248, 264};

namespace {

constexpr int kHauteurLigne = 16;
constexpr int kTaillePolice = 11;
constexpr int kNbColonnes = 9;

// VO2max of the shuttle run from the total shuttle count.
constexpr double kVo2Constante = 18.043461;
constexpr double kVo2Lineaire = 0.3689295;
constexpr double kVo2Carre = -0.000349;

enum { TAILLE_CELLULE = 48 };

// ---- competitor lookup ---------------------------------------------------------------

int NbConcurrents() {
    if (Q86RaceConcurrentG == nullptr) return 0;
    return std::clamp(Q86RaceNbConcurrentG, 0, static_cast<int>(Q86RACE_NB_SLOTS));
}

// Number and table index of the first competitor of each number, sorted by number.
std::vector<std::pair<int, int>>* IndexG = nullptr;
int ProfondeurIndexG = 0;

// ---- number texts ----------------------------------------------------------------------

// v right-aligned with blanks in Largeur characters, into t of Taille bytes, cut and
// terminated within it.
void Nombre(char* t, std::size_t Taille, long long v, int Largeur) {
    if (Taille == 0) return;
    char c[24];
    const int n = static_cast<int>(GenEcrireEntier(c, v) - c);
    char b[64];
    const int Blancs = std::clamp(Largeur - n, 0, static_cast<int>(sizeof b) - n);
    std::memset(b, ' ', static_cast<std::size_t>(Blancs));
    std::memcpy(b + Blancs, c, static_cast<std::size_t>(n));
    const std::size_t l = std::min(static_cast<std::size_t>(Blancs + n), Taille - 1);
    std::memcpy(t, b, l);
    t[l] = '\0';
}

// Two numbers joined by a dash, the first right-aligned in two characters, the second of
// two digits at least.
void DeuxNombres(char* t, std::size_t Taille, long long a, long long b) {
    if (Taille == 0) return;
    char c[64];
    Nombre(c, sizeof c, a, 2);
    char* p = c + std::strlen(c);
    *p++ = '-';
    p = GenEcrireEntier(p, b, 2);
    const std::size_t l = std::min(static_cast<std::size_t>(p - c), Taille - 1);
    std::memcpy(t, c, l);
    t[l] = '\0';
}

// ---- cells -----------------------------------------------------------------------------

void Ecrire(int Ligne, int Colonne, const char* Texte) {
    SetTableCellVal(Q86RaceFenG, FQ86R_TAB, MakePoint(Colonne, Ligne), Texte);
}

// A field of the competitor record as a text within its width, terminated or not.
void EcrireChamp(int Ligne, int Colonne, const char* Champ, std::size_t Taille) {
    const std::string t(Champ, strnlen(Champ, Taille));
    Ecrire(Ligne, Colonne, t.c_str());
}

// Time text of a cell: the short compact form, a blank (or '-') as sign character.
void EcrireTemps(int Ligne, int Colonne, ZtChrTime Temps, int Signe = 0,
                 bool SansDecimales = false) {
    char t[ZTCHR_TAILLE_TXT];
    ZtChrTxtTime(t, Signe, SansDecimales ? 0 : ZtComG.ZtComParam.NbDecimales, 1, 0, Temps);
    Ecrire(Ligne, Colonne, t);
}

void EcrireNombre(int Ligne, int Colonne, long long v, int Largeur = 0) {
    char t[TAILLE_CELLULE];
    Nombre(t, sizeof t, v, Largeur);
    Ecrire(Ligne, Colonne, t);
}

template <class... A> void EcrireF(int Ligne, int Colonne, const char* Format, A... Args) {
    char t[TAILLE_CELLULE];
    std::snprintf(t, sizeof t, Format, Args...);
    Ecrire(Ligne, Colonne, t);
}

// ---- column 1 ---------------------------------------------------------------------------

void TexteColonne1(const Q86RaceCr* Rec, char* t, std::size_t Taille) {
    const int Ed = ZtComG.Edition, Mode = ZtComG.Mode;
    if (Ed == ZT_EDITION_SWIMMING && Mode == ZT_MODE_C) {
        if (Rec->Rang == -1)
            std::snprintf(t, Taille, "%2d RUN", Rec->Code);
        else
            DeuxNombres(t, Taille, Rec->Code, Rec->Num);
    } else if (Ed == ZT_EDITION_SWIMMING && Mode == ZT_MODE_B) {
        if (Rec->Rang == -1)
            std::snprintf(t, Taille, "%2d RUN", Rec->Aux);
        else
            DeuxNombres(t, Taille, Rec->Aux, Rec->Num);
    } else if (Ed == ZT_EDITION_SWIMMING && Mode == ZT_MODE_A) {
        if (Rec->Rang == -1)
            std::snprintf(t, Taille, "%2d Total", Rec->Num);
        else if (Rec->Rang == -2)
            std::snprintf(t, Taille, "%2d Moy.", Rec->Num);
        else
            DeuxNombres(t, Taille, Rec->Num, Rec->Code);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        Nombre(t, Taille, Rec->Num, 5);
    } else if (Ed == ZT_EDITION_CIRCUIT && Mode == ZT_MODE_A) {
        DeuxNombres(t, Taille, Rec->Num, Rec->Code);
    } else {
        char n[Q86RACE_TAILLE_NUMERO];
        Q86RaceTxtNumero(const_cast<Q86RaceCr*>(Rec), n);
        if (Taille == 0) return;
        const std::size_t l = std::min(std::strlen(n), Taille - 1);
        std::memcpy(t, n, l);
        t[l] = '\0';
    }
}

// The competitor key of a number text: its leading whole number after leading blanks;
// 0 when the text does not begin with one.
int CleDuTexte(const char* t) {
    while (*t == ' ')
        ++t;
    char* Fin = nullptr;
    const long v = std::strtol(t, &Fin, 10);
    if (Fin == t || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int>(v);
}

// ---- columns 2 to 4 ------------------------------------------------------------------

void EcrireConcurrent(int Ligne, const Q86RaceCr* Rec, const char* TexteNumero) {
    const int Ed = ZtComG.Edition, Mode = ZtComG.Mode;
    if (Ed == ZT_EDITION_PILOT && (Mode == ZT_MODE_A || Mode == ZT_MODE_B)) return;
    const bool Nageur =
        Ed == ZT_EDITION_SWIMMING && (Mode == ZT_MODE_A || Mode == ZT_MODE_B || Mode == ZT_MODE_C);
    const int Cle = Nageur ? Rec->Num : CleDuTexte(TexteNumero);
    if (Cle == 0) return;
    const Q86RaceConcurrent* C = Q86RaceChercherConcurrent(Cle);
    if (C == nullptr) return;
    EcrireChamp(Ligne, 2, C->Nom, sizeof C->Nom);
    EcrireChamp(Ligne, 3, C->Prenom, sizeof C->Prenom);
    EcrireChamp(Ligne, 4, C->Pays, sizeof C->Pays);
}

// ---- columns 5 to 9 ------------------------------------------------------------------

// Rank of the ranked tables; the winner reads "BEST" on a yellow row, and when column 6
// holds the gap, it is emptied.
void EcrireRang(int Ligne, const Q86RaceCr* Rec, bool Ecart) {
    if (Rec->Rang != 1) {
        EcrireNombre(Ligne, 5, Rec->Rang);
        return;
    }
    Ecrire(Ligne, 5, "BEST");
    SetTableCellRangeAttribute(Q86RaceFenG, FQ86R_TAB, MakeRect(Ligne, 1, 1, VAL_TO_EDGE),
                               ATTR_TEXT_BGCOLOR, ZTCHR_JAUNE);
    if (Ecart) Ecrire(Ligne, 6, "");
}

// Rank, then the gap to the winner (Ecart) or the intermediate time, then the net time.
void EcrireClasse(int Ligne, const Q86RaceCr* Rec, bool Ecart) {
    EcrireTemps(Ligne, 6, Ecart ? Rec->TEcart : Rec->TInter[0]);
    EcrireTemps(Ligne, 7, Rec->TTemps);
    EcrireRang(Ligne, Rec, Ecart);
}

// Start date of a flight: day, month and the year less 2000 as the calendar gives them;
// empty for a day number past the calendar's last day, for which it gives none.
void EcrireDateDepart(int Ligne, int NbJours) {
    int Jour = 0, Mois = 0, An = 0;
    GenGregorienDate(NbJours, &Jour, &Mois, &An);
    if (Mois == 0) {
        Ecrire(Ligne, 2, "");
        return;
    }
    EcrireF(Ligne, 2, "%02d/%02d/%2d", Jour, Mois, An);
}

// Lap rows and the total row show distance, strokes and time; the average row the metres
// per stroke, the strokes per lap and the strokes per minute (empty where the divisor is 0).
void EcrireSwimmingA(int Ligne, const Q86RaceCr* Rec) {
    const long long Distance = static_cast<long long>(Rec->Code) * ZtComG.ZtComParam.LongueurBassin;
    if (Rec->Rang != -2) {
        EcrireF(Ligne, 5, "%5lld", Distance);
        EcrireNombre(Ligne, 6, Rec->Aux, 2);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    }
    const double Minutes = ZtChrEnSec(Rec->TTemps) / 60.0;
    if (Rec->Aux != 0) EcrireF(Ligne, 5, "%5.2f", static_cast<double>(Distance) / Rec->Aux);
    if (Rec->Code != 0) EcrireF(Ligne, 6, "%5.1f", static_cast<double>(Rec->Aux) / Rec->Code);
    if (Minutes != 0.0) EcrireF(Ligne, 7, "%5.2f", Rec->Aux / Minutes);
}

void EcrireModeA(int Ligne, const Q86RaceCr* Rec) {
    switch (ZtComG.Edition) {
    case ZT_EDITION_PILOT:
        EcrireTemps(Ligne, 5, Rec->TDepart, 0, true);
        EcrireTemps(Ligne, 6, Rec->TInter[0], 0, true);
        EcrireTemps(Ligne, 7, Rec->TTemps, 0, true);
        if (Rec->Num < 1) Ecrire(Ligne, 1, "");
        EcrireDateDepart(Ligne, Rec->TDepart.NbJours);
        return;
    case ZT_EDITION_SWIMMING:
        EcrireSwimmingA(Ligne, Rec);
        return;
    case ZT_EDITION_ATHLETICS:
        EcrireTemps(Ligne, 5, Rec->TTemps);
        for (int k = 0; k < 4; ++k)
            EcrireTemps(Ligne, 6 + k, Rec->TInter[k]);
        return;
    case ZT_EDITION_RALLY:
        EcrireTemps(Ligne, 5, Rec->TDepart);
        EcrireTemps(Ligne, 6, Rec->TTemps);
        EcrireTemps(Ligne, 7, Rec->TEcart, Rec->Aux == -1 ? -1 : 0);
        return;
    case ZT_EDITION_CIRCUIT:
        EcrireClasse(Ligne, Rec, true);
        return;
    case ZT_EDITION_WINTER:
        EcrireClasse(Ligne, Rec, false);
        return;
    default:
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    }
}

// Intermediate time and result of the modes that attach the last intermediate report.
void EcrireAvecInter(int Ligne, const Q86RaceCr* Rec, ZtChrTime Inter) {
    if (Rec->Num != ZTCHR_NUM_EVENEMENT) EcrireTemps(Ligne, 6, Inter);
    EcrireTemps(Ligne, 7, Rec->TTemps);
}

void EcrireModeB(int Ligne, const Q86RaceCr* Rec) {
    switch (ZtComG.Edition) {
    case ZT_EDITION_SWIMMING:
        if (Rec->Rang == -1) return;
        if (Rec->Rang == -2)
            Ecrire(Ligne, 5, "Total :");
        else
            EcrireF(Ligne, 5, "%02d", Rec->Code);
        if (ZtChrEnSec(Rec->TEcart) <= 0.0)
            Ecrire(Ligne, 6, "WIN");
        else
            EcrireTemps(Ligne, 6, Rec->TEcart, -1);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_EDITION_RALLY:
        EcrireTemps(Ligne, 6, Rec->TDepart);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_EDITION_WINTER:
    case ZT_EDITION_CIRCUIT:
        EcrireClasse(Ligne, Rec, true);
        return;
    default:
        EcrireAvecInter(Ligne, Rec, Rec->TInter[0]);
        return;
    }
}

void EcrireAthleticsC(int Ligne, const Q86RaceCr* Rec) {
    const int Niveau = Rec->Code / 100;
    const int Navette = Rec->Code % 100;
    EcrireF(Ligne, 5, "%02d / %02d ", Niveau, Navette);
    EcrireTemps(Ligne, 6, Rec->TTemps);
    double Vo2 = 0.0;
    if (Niveau >= 1 && Niveau <= 23) {
        const double Ts = Q86RaceNavettesG[Niveau] + Navette;
        Vo2 = (kVo2Lineaire * Ts + kVo2Constante) + (kVo2Carre * Ts) * Ts;
    }
    EcrireF(Ligne, 7, "%.1f", Vo2);
}

// Pieces per hour and per minute; both empty for a zero net time.
void EcrireIndustryC(int Ligne, const Q86RaceCr* Rec) {
    const double s = ZtChrEnSec(Rec->TTemps);
    if (s != 0.0) {
        EcrireF(Ligne, 6, "%.2f", (Rec->Code / s) * 60.0);
        EcrireF(Ligne, 5, "%.2f", (Rec->Code / s) * 3600.0);
    }
    EcrireTemps(Ligne, 7, Rec->TTemps);
}

void EcrireModeC(int Ligne, const Q86RaceCr* Rec) {
    switch (ZtComG.Edition) {
    case ZT_EDITION_SWIMMING:
        if (Rec->Rang == -1) return;
        if (ZtChrEnSec(Rec->TEcart) > 0.0) EcrireTemps(Ligne, 6, Rec->TEcart);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_EDITION_ATHLETICS:
        EcrireAthleticsC(Ligne, Rec);
        return;
    case ZT_EDITION_RALLY:
        EcrireTemps(Ligne, 5, Rec->TDepart);
        EcrireTemps(Ligne, 6, Rec->TInter[0]);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_EDITION_INDUSTRY:
        EcrireIndustryC(Ligne, Rec);
        return;
    case ZT_EDITION_WINTER:
        EcrireAvecInter(Ligne, Rec, Rec->TEcart);
        return;
    default:
        EcrireAvecInter(Ligne, Rec, Rec->TInter[0]);
        return;
    }
}

} // namespace

// ---- competitor lookup -------------------------------------------------------------------

const Q86RaceConcurrent* Q86RaceChercherConcurrent(int Num) {
    if (IndexG != nullptr) {
        auto it = std::lower_bound(IndexG->begin(), IndexG->end(), std::make_pair(Num, 0),
                                   [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                                       return a.first < b.first;
                                   });
        if (it == IndexG->end() || it->first != Num) return nullptr;
        return &Q86RaceConcurrentG[it->second];
    }
    const int n = NbConcurrents();
    for (int i = 0; i < n; ++i)
        if (Q86RaceConcurrentG[i].Num == Num) return &Q86RaceConcurrentG[i];
    return nullptr;
}

Q86RaceIndexConcurrents::Q86RaceIndexConcurrents() {
    if (ProfondeurIndexG++ > 0) return;
    const int n = NbConcurrents();
    auto* Index = new std::vector<std::pair<int, int>>;
    Index->reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        Index->emplace_back(Q86RaceConcurrentG[i].Num, i);
    // By number, then by position: the first of each number is the one kept.
    std::sort(Index->begin(), Index->end());
    Index->erase(std::unique(Index->begin(), Index->end(),
                             [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                                 return a.first == b.first;
                             }),
                 Index->end());
    IndexG = Index;
}

Q86RaceIndexConcurrents::~Q86RaceIndexConcurrents() {
    if (--ProfondeurIndexG > 0) return;
    delete IndexG;
    IndexG = nullptr;
}

// ---- rows --------------------------------------------------------------------------------

int Q86RaceAjouterLigne(Q86RaceCr* Rec, int Couleur) {
    if (Rec == nullptr) return 0;
    const int Fen = Q86RaceFenG;
    int n = 0;
    GetNumTableRows(Fen, FQ86R_TAB, &n);
    ++n;
    InsertTableRows(Fen, FQ86R_TAB, n, 1, -1);
    const int Fond = Couleur != 0 ? Couleur : (n % 2 == 1 ? ZTCHR_GRIS : ZTCHR_BLANC);
    SetTableCellRangeAttribute(Fen, FQ86R_TAB, MakeRect(n, 1, 1, VAL_TO_EDGE), ATTR_TEXT_BGCOLOR,
                               Fond);
    SetTableRowAttribute(Fen, FQ86R_TAB, n, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
    SetTableRowAttribute(Fen, FQ86R_TAB, n, ATTR_ROW_HEIGHT, kHauteurLigne);
    SetTableCellRangeAttribute(Fen, FQ86R_TAB, MakeRect(n, 1, 1, kNbColonnes), ATTR_TEXT_POINT_SIZE,
                               kTaillePolice);
    Q86RaceRemplirLigne(n, Rec);
    return n;
}

void Q86RaceRemplirLigne(int Ligne, Q86RaceCr* Rec) {
    if (Rec == nullptr) return;
    char Numero[TAILLE_CELLULE];
    TexteColonne1(Rec, Numero, sizeof Numero);
    Ecrire(Ligne, 1, Numero);
    EcrireConcurrent(Ligne, Rec, Numero);
    switch (ZtComG.Mode) {
    case ZT_MODE_STOPWATCH:
        EcrireTemps(Ligne, 6, Rec->TEcart);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_MODE_TIME:
        EcrireTemps(Ligne, 5, Rec->TDepart);
        EcrireTemps(Ligne, 7, Rec->TTemps);
        return;
    case ZT_MODE_A:
        EcrireModeA(Ligne, Rec);
        return;
    case ZT_MODE_B:
        EcrireModeB(Ligne, Rec);
        return;
    case ZT_MODE_C:
        EcrireModeC(Ligne, Rec);
        return;
    default:
        return;
    }
}

void Q86RaceTxtNumero(Q86RaceCr* Rec, char* Texte) {
    if (Texte == nullptr) return;
    Texte[0] = '\0';
    if (Rec == nullptr) return;
    const std::size_t Taille = Q86RACE_TAILLE_NUMERO;
    if (Rec->Num != ZTCHR_NUM_EVENEMENT) {
        Nombre(Texte, Taille, Rec->Num, 5);
        return;
    }
    switch (Rec->Code) {
    case 2:
    case 10:
        std::snprintf(Texte, Taille, "STOP");
        break;
    case 5:
        std::snprintf(Texte, Taille, "CD");
        break;
    case 7:
    case 8:
    case 9:
        std::snprintf(Texte, Taille, "PAUSE");
        break;
    default:
        break;
    }
}
