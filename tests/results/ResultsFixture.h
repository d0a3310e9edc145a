// Shared set-up of the result and time list button tests: the real main window drawn off
// screen with the time list bound to its table, the link record of an open QV-860 link,
// the WINTER B time block, the hook's state as at start, and an empty journal of calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogsTestUtil.h"
#include "FQ86.h"
#include "Journal.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "TimelistSupport.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

class FenetrePrincipale : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&ZtComG, 0, sizeof ZtComG);
        ZtComG.Modele = ZT_MODELE_QV860;
        ZtComG.TypeCom = 1;
        ZtComG.StockageActif = 1;
        ZtComG.ZtComParam.NbDecimales = 5;
        Q86InstallerHooks();
        EnregistrerCallbacks();
        Q86FIhmG = LoadPanel(0, "FQ86.uir", FQ86);
        ASSERT_GT(Q86FIhmG, 0);
        DisplayPanel(Q86FIhmG);
        ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", Q86FIhmG, FQ86_MTAB);
        Q86TempsNumG = Temps.data();
        Q86RazResultats();
        Q86G.Serie = 0;
        jr::Journal().clear();
    }
    void TearDown() override {
        Q86TempsNumG = nullptr;
        ZtChrPanelG = 0;
        ZtChrTableG = 0;
        DiscardPanel(Q86FIhmG);
        Q86FIhmG = 0;
    }

    static void EnregistrerCallbacks() {
        ZtChrEnregistrerCallbacks();
        static const PlatCallbackNomme kBoutons[] = {
            {"FQ86ChronosMaj", FQ86ChronosMaj, nullptr},
            {"FQ86ChronosSauver", FQ86ChronosSauver, nullptr},
            {"FQ86ChronosEffacer", FQ86ChronosEffacer, nullptr},
            {"FQ86ChronosCharger", FQ86ChronosCharger, nullptr},
            {"FQ86ChronosPrint", FQ86ChronosPrint, nullptr},
        };
        PlatEnregistrerCallbacks(kBoutons);
    }

    // Background of a row of the table, the same in its four cells.
    int Couleur(int Ligne) const {
        int c = -1;
        for (int Col = 1; Col <= 4; ++Col) {
            int v = -1;
            GetTableCellAttribute(Q86FIhmG, FQ86_MTAB, MakePoint(Col, Ligne), ATTR_TEXT_BGCOLOR,
                                  &v);
            if (Col == 1)
                c = v;
            else
                EXPECT_EQ(v, c) << "row " << Ligne << " column " << Col;
        }
        return c;
    }
    std::string Texte(int Ligne, int Col) const {
        char t[ZTCHR_TAILLE_CELLULE] = "";
        GetTableCellVal(Q86FIhmG, FQ86_MTAB, MakePoint(Col, Ligne), t);
        return t;
    }
    int Lignes() const {
        int n = -1;
        GetNumTableRows(Q86FIhmG, FQ86_MTAB, &n);
        return n;
    }
    // The store and its table agree row by row and hold two empty rows at the end.
    void TableConforme() const {
        ASSERT_EQ(Lignes(), ChrG.Nb + 2);
        for (int i = 1; i <= ChrG.Nb; ++i) {
            ZtChrTextesLigne T;
            ZtChrTextesLigneQ86(&ChrG.Tab[i], &T);
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(Texte(i, c), T.Cellule[c - 1]) << "row " << i << " column " << c;
        }
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(Texte(ChrG.Nb + 1, c), "");
            EXPECT_EQ(Texte(ChrG.Nb + 2, c), "");
        }
    }
    std::vector<std::string> Store() const {
        std::vector<std::string> v;
        for (int i = 1; i <= ChrG.Nb; ++i)
            v.push_back(jr::Decrire(ChrG.Tab[i]));
        return v;
    }

    tl::Dossier Rep{"results"};
    std::vector<ZtChrTime> Temps = std::vector<ZtChrTime>(Q86_NB_TEMPS_NUM);
    dlgtest::ChienDeGarde Garde{60};
};
