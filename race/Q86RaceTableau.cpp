// The race table rebuilt whole from the race records: the window's texts and mode name,
// the buttons of the mode, the values computed across all records (end times, ranks and
// gaps), then the rows; the swimming views with their header, total and average rows;
// the Best of Best view and the maximum / average / minimum popup.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "FQ86Race.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Race.h"
#include "Q86RaceInterne.h"
#include "ZnxGen.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

const char* const Q86RaceTxtTempsG[5] = {"Analyze Time", "Analyse Temps", "Analysieren Zeit",
                                         "Analizzare Tempo", nullptr};
int Q86RaceCouleurG = ZTCHR_BLANC;
int Q86RaceTraverseeG = 0;
ZtChrTime Q86RaceTimePrecG = {};

namespace {

// The ranking's starting value: a record at or above it is never a candidate.
constexpr float kBorneClassement = 1.0e9f;
constexpr const char* kProduit = "KOVARO QV-860";
constexpr const char* kLabelNumTour = "N\xB0-Lap";

// Records in use that the current edition's rules may compute and show; none while the
// tables are not allocated, and none when the records were stored under another edition:
// they are then neither rewritten nor shown as records of this one.
int NbCr() {
    if (Q86RaceCrG == nullptr) return 0;
    if (Q86RaceNbCrG > 0 && Q86RaceEditionG >= 0 && Q86RaceEditionG != ZtComG.Edition) return 0;
    return std::clamp(Q86RaceNbCrG, 0, static_cast<int>(Q86RACE_NB_SLOTS));
}

int Langue() {
    return Q86RaceLangue(Q86RaceLangueChoisie());
}

bool Est(int Edition, int Mode) {
    return ZtComG.Edition == Edition && ZtComG.Mode == Mode;
}

void EcrireNomMode() {
    SetCtrlVal(Q86RaceFenG, FQ86R_MODE, Q86RaceNomMode(ZtComG.Edition, ZtComG.Mode));
}

void CacherEtViderTable() {
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_VISIBLE, 0);
    DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
}

// Shows the table again and drops the sort mark: its label goes back to white.
void MontrerTable() {
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_VISIBLE, 1);
    if (Q86RaceColTriG != 0) {
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, Q86RaceColTriG, ATTR_LABEL_COLOR,
                                ZTCHR_BLANC);
        Q86RaceColTriG = 0;
    }
}

void Boutons() {
    const int Fen = Q86RaceFenG;
    for (int c : {FQ86R_DECO_BEST, FQ86R_BP_BEST, FQ86R_DECO_MAX, FQ86R_BP_MAX})
        SetCtrlAttribute(Fen, c, ATTR_VISIBLE, 0);
    if (Est(ZT_EDITION_INDUSTRY, ZT_MODE_A)) {
        SetCtrlAttribute(Fen, FQ86R_DECO_MAX, ATTR_VISIBLE, 1);
        SetCtrlAttribute(Fen, FQ86R_BP_MAX, ATTR_VISIBLE, 1);
    }
    if (Est(ZT_EDITION_CIRCUIT, ZT_MODE_A)) {
        SetCtrlAttribute(Fen, FQ86R_DECO_BEST, ATTR_VISIBLE, 1);
        SetCtrlAttribute(Fen, FQ86R_BP_BEST, ATTR_VISIBLE, 1);
        SetTableColumnAttribute(Fen, FQ86R_TAB, 1, ATTR_LABEL_TEXT, kLabelNumTour);
    }
}

// End time of each stage: start plus net time, summed in single precision.
void CalculerFinsRallyC(int n) {
    for (int i = 0; i < n; ++i) {
        Q86RaceCr& R = Q86RaceCrG[i];
        const float s =
            static_cast<float>(ZtChrEnSec(R.TDepart)) + static_cast<float>(ZtChrEnSec(R.TTemps));
        ZtChrEnTime(s, &R.TInter[0]);
    }
}

// Gap of each record to the first one of the table; no rank.
void CalculerEcartsAuPremier(int n) {
    if (n <= 0) return;
    const float H0 = Q86RaceH(&Q86RaceCrG[0]);
    for (int i = 0; i < n; ++i) {
        Q86RaceCr& R = Q86RaceCrG[i];
        ZtChrEnTime(std::fabs(Q86RaceH(&R) - H0), &R.TEcart);
    }
}

int Borne(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

float Q86RaceH(const Q86RaceCr* Rec) {
    const float S = static_cast<float>(ZtChrEnSec(Rec->TTemps));
    return static_cast<float>(TruncateRealNumber(static_cast<double>(S) * 100.0) / 100.0);
}

// The records in increasing value, the lowest index first among equal values, give the
// ranks 1, 2, 3...; then the records of one gap share the rank of the first of them in
// table order. A value at or above the ranking's bound (a time of some 31 years, found
// only in a damaged file) is never a pass's candidate: such records rank after all the
// others and share no rank with them.
void Q86RaceClasser(Q86RaceCr* Tab, int Nb) {
    if (Tab == nullptr || Nb <= 0) return;
    const std::size_t n = static_cast<std::size_t>(Nb);
    std::vector<float> H(n);
    std::vector<char> Hors(n);
    for (std::size_t i = 0; i < n; ++i) {
        H[i] = Q86RaceH(&Tab[i]);
        Hors[i] = !(H[i] < kBorneClassement);
    }
    std::vector<int> Ordre(n);
    std::iota(Ordre.begin(), Ordre.end(), 0);
    std::stable_sort(Ordre.begin(), Ordre.end(), [&](int a, int b) {
        const std::size_t i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
        if (Hors[i] != Hors[j]) return Hors[i] < Hors[j];
        return H[i] < H[j];
    });
    for (std::size_t k = 0; k < n; ++k)
        Tab[Ordre[k]].Rang = static_cast<int>(k) + 1;

    // The gap in seconds counts its whole days too: a gap of one day is no tie.
    const float Hg = H[static_cast<std::size_t>(Ordre[0])];
    std::vector<double> Ecart(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float d = H[i] - Hg;
        ZtChrEnTime(std::fabs(d), &Tab[i].TEcart);
        Ecart[i] = ZtChrEnSec(Tab[i].TEcart) + 86400.0 * Tab[i].TEcart.NbJours;
    }

    std::vector<int> ParEcart(n);
    std::iota(ParEcart.begin(), ParEcart.end(), 0);
    const auto Avant = [&](int a, int b) {
        const std::size_t i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
        if (Hors[i] != Hors[j]) return Hors[i] < Hors[j];
        return Ecart[i] < Ecart[j];
    };
    std::stable_sort(ParEcart.begin(), ParEcart.end(), Avant);
    for (std::size_t k = 0; k < n;) {
        const int Premier = ParEcart[k];
        const int Rang = Tab[Premier].Rang; // the group's first record in table order
        std::size_t f = k;
        while (f < n && !Avant(Premier, ParEcart[f]))
            Tab[ParEcart[f++]].Rang = Rang;
        k = f;
    }
}

void Q86RaceAfficher(void) {
    const int Fen = Q86RaceFenG;
    Q86RaceFenTraduire(kProduit, Langue());
    if (Est(ZT_EDITION_ATHLETICS, ZT_MODE_A)) {
        SetCtrlAttribute(Fen, FQ86R_TAB, ATTR_SCROLL_BARS, VAL_BOTH_SCROLL_BARS);
    } else {
        SetCtrlAttribute(Fen, FQ86R_TAB, ATTR_SCROLL_BARS, VAL_VERT_SCROLL_BAR);
        SetCtrlAttribute(Fen, FQ86R_TAB, ATTR_HSCROLL_OFFSET, 0);
    }
    EcrireNomMode();
    CacherEtViderTable();
    Boutons();

    const int n = NbCr();
    const int Ed = ZtComG.Edition, Mode = ZtComG.Mode;
    const bool Classe = Ed == ZT_EDITION_WINTER || Ed == ZT_EDITION_CIRCUIT;
    if (Est(ZT_EDITION_RALLY, ZT_MODE_C))
        CalculerFinsRallyC(n);
    else if (Classe && (Mode == ZT_MODE_A || Mode == ZT_MODE_B))
        Q86RaceClasser(Q86RaceCrG, n);
    else if (Classe && Mode == ZT_MODE_C)
        CalculerEcartsAuPremier(n);

    if (Est(ZT_EDITION_SWIMMING, ZT_MODE_A)) {
        Q86RaceSwimmingA();
    } else if (Est(ZT_EDITION_SWIMMING, ZT_MODE_B)) {
        Q86RaceSwimmingB();
    } else if (Est(ZT_EDITION_SWIMMING, ZT_MODE_C)) {
        Q86RaceSwimmingC();
    } else {
        Q86RaceIndexConcurrents Index;
        for (int i = 0; i < n; ++i)
            if (Q86RaceCrG[i].Num != ZTCHR_NUM_EVENEMENT) Q86RaceAjouterLigne(&Q86RaceCrG[i], 0);
    }
    MontrerTable();
}

void Q86RaceSwimmingA(void) {
    Q86RaceIndexConcurrents Index;
    const int n = NbCr();
    int Nageur = 0;
    for (int i = 0; i < n; ++i) {
        Q86RaceCr& R = Q86RaceCrG[i];
        if (R.Num != Nageur) {
            long long Coups = 0;
            double Secondes = 0.0;
            int j = i;
            for (; j < n && Q86RaceCrG[j].Num == R.Num; ++j) {
                Coups += Q86RaceCrG[j].Aux;
                Secondes += ZtChrEnSec(Q86RaceCrG[j].TTemps);
            }
            Q86RaceCr Total = Q86RaceCrG[j - 1];
            Total.Aux = Borne(Coups);
            ZtChrEnTime(Secondes, &Total.TTemps);
            Total.Rang = -1;
            Q86RaceAjouterLigne(&Total, ZTCHR_JAUNE);
            Q86RaceCr Moyenne = Total;
            Moyenne.Rang = -2;
            Q86RaceAjouterLigne(&Moyenne, ZTCHR_JAUNE);
            Nageur = R.Num;
        }
        Q86RaceAjouterLigne(&R, 0);
    }
}

void Q86RaceSwimmingB(void) {
    Q86RaceIndexConcurrents Index;
    const int n = NbCr();
    int Run = 0;
    for (int i = 0; i < n; ++i) {
        Q86RaceCr& R = Q86RaceCrG[i];
        if (R.Aux != Run) {
            double Somme1 = 0.0, Somme2 = 0.0;
            for (int j = i; j < n && Q86RaceCrG[j].Aux == R.Aux; ++j) {
                if (Q86RaceCrG[j].Num == 1) Somme1 += ZtChrEnSec(Q86RaceCrG[j].TTemps);
                if (Q86RaceCrG[j].Num == 2) Somme2 += ZtChrEnSec(Q86RaceCrG[j].TTemps);
            }
            Q86RaceCr Tete{};
            Tete.Rang = -1;
            Tete.Aux = R.Aux;
            Q86RaceAjouterLigne(&Tete, ZTCHR_JAUNE);
            // The faster swimmer first, with the zero delta that reads "WIN"; swimmer 1
            // first on equal times.
            Q86RaceCr Premier{}, Second{};
            Premier.Rang = Second.Rang = -2;
            Premier.Aux = Second.Aux = R.Aux;
            const bool Deux = Somme2 < Somme1;
            Premier.Num = Deux ? 2 : 1;
            Second.Num = Deux ? 1 : 2;
            ZtChrEnTime(Deux ? Somme2 : Somme1, &Premier.TTemps);
            ZtChrEnTime(Deux ? Somme1 : Somme2, &Second.TTemps);
            ZtChrEnTime(Deux ? Somme1 - Somme2 : Somme2 - Somme1, &Second.TEcart);
            Q86RaceAjouterLigne(&Premier, ZTCHR_JAUNE);
            Q86RaceAjouterLigne(&Second, ZTCHR_JAUNE);
            Run = R.Aux;
        }
        if (R.Code != Q86RaceTraverseeG) {
            Q86RaceTraverseeG = R.Code;
            Q86RaceCouleurG = Q86RaceCouleurG == ZTCHR_BLANC ? ZTCHR_GRIS : ZTCHR_BLANC;
        }
        if (i % 2 == 1)
            ZtChrCalculDifTime(R.TTemps, Q86RaceCrG[i - 1].TTemps, &R.TEcart);
        else
            R.TEcart = ZtChrTime{};
        Q86RaceAjouterLigne(&R, Q86RaceCouleurG);
    }
}

void Q86RaceSwimmingC(void) {
    Q86RaceIndexConcurrents Index;
    const int n = NbCr();
    int Run = 0;
    for (int i = 0; i < n; ++i) {
        Q86RaceCr& R = Q86RaceCrG[i];
        if (R.Code != Run) {
            Q86RaceCr Tete{};
            Tete.Rang = -1;
            Tete.Code = R.Code;
            Q86RaceAjouterLigne(&Tete, ZTCHR_JAUNE);
            Run = R.Code;
        }
        if (R.Num > 1) ZtChrCalculDifTime(R.TTemps, Q86RaceTimePrecG, &R.TEcart);
        Q86RaceTimePrecG = R.TTemps;
        Q86RaceAjouterLigne(&R, 0);
    }
}

void Q86RaceAfficherBest(void) {
    EcrireNomMode();
    CacherEtViderTable();
    const int n = NbCr();
    if (n > 0) {
        // The best record of each number from 1 to the number of the last record: the
        // smallest value below the ranking's bound, the lowest index among equal values.
        const int Dernier = Q86RaceCrG[n - 1].Num;
        struct Candidat {
            int Num;
            float H;
            int Indice;
        };
        std::vector<Candidat> Candidats;
        for (int i = 0; i < n; ++i) {
            const int Num = Q86RaceCrG[i].Num;
            const float H = Q86RaceH(&Q86RaceCrG[i]);
            if (Num >= 1 && Num <= Dernier && H < kBorneClassement)
                Candidats.push_back({Num, H, i});
        }
        std::sort(Candidats.begin(), Candidats.end(), [](const Candidat& a, const Candidat& b) {
            if (a.Num != b.Num) return a.Num < b.Num;
            if (a.H != b.H) return a.H < b.H;
            return a.Indice < b.Indice;
        });
        std::vector<Q86RaceCr> Copies;
        Copies.reserve(static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < Candidats.size(); ++k)
            if (k == 0 || Candidats[k].Num != Candidats[k - 1].Num)
                Copies.push_back(Q86RaceCrG[Candidats[k].Indice]);
        Q86RaceClasser(Copies.data(), static_cast<int>(Copies.size()));
        Q86RaceIndexConcurrents Index;
        for (Q86RaceCr& c : Copies)
            Q86RaceAjouterLigne(&c, 0);
    }
    MontrerTable();
}

void Q86RaceAfficherMax(int Parent) {
    double Max = -1.0, Min = 1000000.0, Somme = 0.0;
    int Nb = 0;
    const int n = NbCr();
    for (int i = 0; i < n; ++i) {
        if (Q86RaceCrG[i].Num == ZTCHR_NUM_EVENEMENT) continue;
        const double v = ZtChrEnMin(Q86RaceCrG[i].TTemps);
        if (v > Max) Max = v;
        if (v < Min) Min = v;
        Somme += v;
        ++Nb;
    }
    // Without a time the three figures read zero.
    double Moyenne = 0.0;
    if (Nb > 0)
        Moyenne = Somme / Nb;
    else
        Max = Min = 0.0;
    char Texte[256];
    std::snprintf(Texte, sizeof Texte, "Max. : %12.4f min\nMoy. : %12.4f min\nMin. : %12.4f min",
                  Max, Moyenne, Min);
    ZtPopup(Parent, Q86RaceTxtTempsG[Langue()], Texte, "__OK");
}
