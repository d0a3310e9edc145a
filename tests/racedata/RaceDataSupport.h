// Shared helpers of the race data tests: the three race tables allocated as the race
// window allocates them (with one guard slot past each, which no operation may touch),
// the real race window panel loaded off screen, the link record in a known state, reports,
// time values, and the cells, colours and sizes of the race table as drawn.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTableView>

#include <cstring>
#include <string>
#include <vector>

#include "Essai.h"
#include "FQ86Race.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

namespace rd {

constexpr int kGarde = 1; // guard slots past each table

inline ZtChrTime T(int h, int m, int s, int f = 0, int j = 0) {
    return ZtChrTime{h, m, s, f, j};
}

// A time of Secondes seconds and hundredths written as whole numbers (12.34 s: 12, 34000).
inline ZtChrTime Sec(int Secondes, int Fraction = 0) {
    return T(Secondes / 3600, (Secondes / 60) % 60, Secondes % 60, Fraction);
}

inline bool MemeTemps(const ZtChrTime& a, const ZtChrTime& b) {
    return a.Heure == b.Heure && a.Minute == b.Minute && a.Seconde == b.Seconde &&
           a.Fraction == b.Fraction && a.NbJours == b.NbJours;
}

inline std::string Txt(const ZtChrTime& t) {
    return std::to_string(t.Heure) + ":" + std::to_string(t.Minute) + ":" +
           std::to_string(t.Seconde) + "." + std::to_string(t.Fraction) + " d" +
           std::to_string(t.NbJours);
}

#define EXPECT_TEMPS(a, b)                                                                         \
    EXPECT_TRUE(rd::MemeTemps((a), (b))) << rd::Txt(a) << " vs " << rd::Txt(b)

struct Rapport {
    int Num;
    int NumTemps;
    char Type;
    char Etat;
    ZtChrTime Temps;
};

inline ZtChrChrono Chrono(const Rapport& r) {
    ZtChrChrono c;
    std::memset(&c, 0, sizeof c);
    c.Num = r.Num;
    c.NumTemps = r.NumTemps;
    c.Type = r.Type;
    c.Etat = r.Etat;
    c.Canal[0] = ' ';
    c.Canal[1] = '1';
    c.Temps = r.Temps;
    return c;
}

inline void Inserer(const std::vector<Rapport>& Rapports) {
    for (const Rapport& r : Rapports) {
        ZtChrChrono c = Chrono(r);
        Q86RaceInsererCr(&c);
    }
}

// The tables, allocated once for the whole program.
struct Tables {
    std::vector<Q86RaceCr> Cr = std::vector<Q86RaceCr>(Q86RACE_NB_SLOTS + kGarde);
    std::vector<Q86RaceConcurrent> Conc = std::vector<Q86RaceConcurrent>(Q86RACE_NB_SLOTS + kGarde);
    std::vector<ZtChrTime> Num = std::vector<ZtChrTime>(Q86RACE_NB_SLOTS + kGarde);
};
inline Tables& LesTables() {
    static Tables t;
    return t;
}

// The race window, loaded once, shown off screen.
inline int Fenetre() {
    static int f = [] {
        Q86InstallerHooks();
        Q86EnregistrerCallbacks();
        int h = LoadPanel(0, "FQ86Race.uir", FQ86R);
        if (h > 0) DisplayPanel(h);
        return h;
    }();
    return f;
}

// Every race datum and the link record set back to a known state: a QV-860 on an open
// link, two decimals, a 25 m pool, the given mode and edition.
inline void Preparer(int Mode, int Edition) {
    Tables& t = LesTables();
    std::memset(t.Cr.data(), 0, t.Cr.size() * sizeof(Q86RaceCr));
    std::memset(t.Conc.data(), 0, t.Conc.size() * sizeof(Q86RaceConcurrent));
    std::memset(t.Num.data(), 0, t.Num.size() * sizeof(ZtChrTime));
    Q86RaceCrG = t.Cr.data();
    Q86RaceConcurrentG = t.Conc.data();
    Q86RaceTimeNumG = t.Num.data();
    Q86RaceNbCrG = 0;
    Q86RaceNbConcurrentG = 0;
    Q86RaceNumAttenteG = 0;
    Q86RaceInterG = ZtChrTime{};
    Q86RaceEditionG = -1;
    Q86RaceColTriG = 0;
    Q86RaceFenG = Fenetre();
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.TypeCom = 1;
    ZtComG.Modele = ZT_MODELE_QV860;
    ZtComG.Mode = Mode;
    ZtComG.Edition = Edition;
    ZtComG.ZtComParam.NbDecimales = 2;
    ZtComG.ZtComParam.LongueurBassin = 25;
}

// Nothing was written past the tables.
inline void VerifierGardes() {
    Tables& t = LesTables();
    const Q86RaceCr z{};
    const ZtChrTime zt{};
    EXPECT_EQ(std::memcmp(&t.Cr[Q86RACE_NB_SLOTS], &z, sizeof z), 0);
    EXPECT_EQ(std::memcmp(&t.Num[Q86RACE_NB_SLOTS], &zt, sizeof zt), 0);
}

inline void AjouterConcurrent(int Num, const char* Nom, const char* Prenom, const char* Pays) {
    Q86RaceConcurrent& c = Q86RaceConcurrentG[Q86RaceNbConcurrentG++];
    c.Num = Num;
    std::snprintf(c.Nom, sizeof c.Nom, "%s", Nom);
    std::snprintf(c.Prenom, sizeof c.Prenom, "%s", Prenom);
    std::snprintf(c.Pays, sizeof c.Pays, "%s", Pays);
}

// Appends stored records as the intake would leave them.
inline Q86RaceCr& Enregistrer(int Num, int Code, ZtChrTime TTemps) {
    Q86RaceCr& r = Q86RaceCrG[Q86RaceNbCrG++];
    r.Num = Num;
    r.Code = Code;
    r.TTemps = TTemps;
    return r;
}

// ---- the table as drawn ---------------------------------------------------------------

inline QTableView* Table() {
    return qobject_cast<QTableView*>(PlatUiTestCtrl(Q86RaceFenG, FQ86R_TAB));
}

inline int NbLignes() {
    int n = -1;
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
    return n;
}

inline std::string Cellule(int Ligne, int Colonne) {
    char t[256] = "?";
    GetTableCellVal(Q86RaceFenG, FQ86R_TAB, MakePoint(Colonne, Ligne), t);
    return t;
}

// The cell text without its leading blanks.
inline std::string Valeur(int Ligne, int Colonne) {
    std::string s = Cellule(Ligne, Colonne);
    return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
}

inline int Fond(int Ligne, int Colonne = 1) {
    int c = -1;
    GetTableCellAttribute(Q86RaceFenG, FQ86R_TAB, MakePoint(Colonne, Ligne), ATTR_TEXT_BGCOLOR, &c);
    return c;
}

inline int Visible(int Ctrl) {
    int v = -1;
    GetCtrlAttribute(Q86RaceFenG, Ctrl, ATTR_VISIBLE, &v);
    return v;
}

// Writes the race window as drawn into <build>/screenshots/<Nom>.png.
inline void Photo(const char* Nom) {
    EXPECT_TRUE(::Photo(Q86RaceFenG, Nom)) << Nom;
}

} // namespace rd
