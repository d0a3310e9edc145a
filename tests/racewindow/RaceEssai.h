// Helpers of the race window tests: the window created for a caller panel with its
// toggle, its callbacks known by name as the program makes them known, clicks on the
// real column labels, rows written as the rebuild writes them, and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Essai.h"
#include "FQ86Race.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace raceessai {

// A file of tests/data/racewindow.
inline std::string Donnee(const char* Nom) {
    const char* d = std::getenv("QV860_TEST_DATA");
#ifdef RACEWINDOW_TEST_DATA
    if (!d || !*d) d = RACEWINDOW_TEST_DATA;
#endif
    return std::string(d ? d : ".") + "/racewindow/" + Nom;
}

// The program's own table of callbacks, the race window's among them.
inline void EnregistrerCallbacks() {
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
}

constexpr int kToggle = 3; // the caller's toggle, as in the main window

// The race window created in a mode and edition, with a caller panel holding its toggle.
class Fenetre : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Creer(ZT_MODE_A, ZT_EDITION_WINTER)); }
    void TearDown() override { Detruire(); }

    void Creer(int Mode, int Edition) {
        std::memset(&ZtComG, 0, sizeof ZtComG);
        ZtComG.Mode = Mode;
        ZtComG.Edition = Edition;
        EnregistrerCallbacks();
        Appel = LoadPanel(0, Donnee("TAppel.uir").c_str(), 1);
        ASSERT_GT(Appel, 0);
        Q86RaceCreer(Appel, kToggle);
        ASSERT_GT(Q86RaceFenG, 0);
        // What earlier cases left in the data that lives for the whole run.
        Q86RaceNbCrG = 0;
        Q86RaceNbConcurrentG = 0;
        Q86RaceColTriG = 0;
        Q86RaceTriDescG = 0;
    }
    void Detruire() {
        Q86RaceQuitter();
        if (Appel > 0) DiscardPanel(Appel);
        Appel = 0;
    }
    void Recreer(int Mode, int Edition) {
        Detruire();
        ASSERT_NO_FATAL_FAILURE(Creer(Mode, Edition));
    }

    QTableView* Table() const {
        return qobject_cast<QTableView*>(PlatUiTestCtrl(Q86RaceFenG, FQ86R_TAB));
    }
    // Runs what the clicks queued, as the main loop would.
    static void Traiter() {
        for (int i = 0; i < 5; ++i)
            ProcessSystemEvents();
    }
    // A click on the label of column c (from 1) of the shown window.
    void CliquerLabel(int c) {
        QHeaderView* hv = Table()->horizontalHeader();
        QPoint p(hv->sectionViewportPosition(c - 1) + hv->sectionSize(c - 1) / 2, hv->height() / 2);
        QTest::mouseClick(hv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        Traiter();
    }
    void Cliquer(int Ctrl) {
        QWidget* w = PlatUiTestCtrl(Q86RaceFenG, Ctrl);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        Traiter();
    }
    // Rows appended as the rebuild appends them: 16 pixels high, 11-point text,
    // alternating backgrounds.
    void Lignes(const std::vector<std::vector<std::string>>& L) {
        for (const auto& l : L) {
            int n = 0;
            GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
            InsertTableRows(Q86RaceFenG, FQ86R_TAB, -1, 1, VAL_CELL_STRING);
            ++n;
            SetTableRowAttribute(Q86RaceFenG, FQ86R_TAB, n, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
            SetTableRowAttribute(Q86RaceFenG, FQ86R_TAB, n, ATTR_ROW_HEIGHT, 16);
            SetTableCellRangeAttribute(Q86RaceFenG, FQ86R_TAB, MakeRect(n, 1, 1, -1),
                                       ATTR_TEXT_POINT_SIZE, 11);
            SetTableCellRangeAttribute(Q86RaceFenG, FQ86R_TAB, MakeRect(n, 1, 1, -1),
                                       ATTR_TEXT_BGCOLOR, n % 2 ? 0xE8E8E8 : 0xFFFFFF);
            for (std::size_t c = 0; c < l.size(); ++c)
                SetTableCellVal(Q86RaceFenG, FQ86R_TAB, MakePoint(static_cast<int>(c) + 1, n),
                                l[c].c_str());
        }
    }
    static int NbLignes() {
        int n = -1;
        GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
        return n;
    }
    static std::string Cellule(int Ligne, int Colonne) {
        char t[256] = "";
        GetTableCellVal(Q86RaceFenG, FQ86R_TAB, MakePoint(Colonne, Ligne), t);
        return t;
    }
    // The texts of one column, from row 1 down.
    static std::vector<std::string> Colonne(int c) {
        std::vector<std::string> v;
        for (int r = 1; r <= NbLignes(); ++r)
            v.push_back(Cellule(r, c));
        return v;
    }
    static std::string Label(int c) {
        char t[256] = "";
        GetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_LABEL_TEXT, t);
        return t;
    }
    static int CouleurLabel(int c) {
        int v = -1;
        GetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_LABEL_COLOR, &v);
        return v;
    }
    static int Fond(int Ligne, int Colonne) {
        int v = -1;
        GetTableCellAttribute(Q86RaceFenG, FQ86R_TAB, MakePoint(Colonne, Ligne), ATTR_TEXT_BGCOLOR,
                              &v);
        return v;
    }
    static int Toggle(int Panel) {
        int v = -1;
        GetCtrlVal(Panel, kToggle, &v);
        return v;
    }
    static std::string Texte(int Ctrl) {
        char t[256] = "";
        GetCtrlVal(Q86RaceFenG, Ctrl, t);
        return t;
    }
    static std::string LabelBouton(int Ctrl) {
        char t[256] = "";
        GetCtrlAttribute(Q86RaceFenG, Ctrl, ATTR_LABEL_TEXT, t);
        return t;
    }
    static void Photo(const char* Nom) { EXPECT_TRUE(::Photo(Q86RaceFenG, Nom)) << Nom; }

    int Appel = 0;
};

} // namespace raceessai
