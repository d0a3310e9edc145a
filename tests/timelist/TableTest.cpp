// The time table through the real table widget: rows, colour bands, the rebuild rule, the
// capacity, the selection and marks driven by clicks, and the boxed text export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "TimelistSupport.h"
#include "ZtChrono.h"

namespace {

constexpr int B = ZTCHR_BLANC, G = ZTCHR_GRIS, J = ZTCHR_JAUNE;

ZtChrChrono R(char Type, char Etat, char c0, char c1, int Num, int NumTemps, ZtChrTime t) {
    ZtChrChrono r;
    std::memset(&r, 0, sizeof r);
    r.Type = Type;
    r.Etat = Etat;
    r.Canal[0] = c0;
    r.Canal[1] = c1;
    r.Num = Num;
    r.NumTemps = NumTemps;
    r.Temps = t;
    return r;
}

class TimeTable : public ::testing::Test {
  protected:
    void SetUp() override {
        tl::LienOuvert();
        ZtChrEnregistrerCallbacks();
        Panel = LoadPanel(0, tl::EcrireRessourceTest(Rep.Chemin()).c_str(), tl::TEST_PANEL);
        ASSERT_GT(Panel, 0);
        DisplayPanel(Panel);
        Table = qobject_cast<QTableView*>(PlatUiTestCtrl(Panel, tl::TEST_TABLE));
        ASSERT_NE(Table, nullptr);
        ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", Panel, tl::TEST_TABLE);
    }
    void TearDown() override {
        ZtChrPanelG = 0;
        if (Panel > 0) DiscardPanel(Panel);
    }

    // Background of a row, checked to be the same in its four cells.
    int Couleur(int Ligne) const {
        int c = -1;
        for (int Col = 0; Col < 4; ++Col) {
            // -1 for a cell never written nor coloured.
            const QModelIndex it = Table->model()->index(Ligne - 1, Col);
            const QVariant Fond = it.data(Qt::BackgroundRole);
            const bool Vierge = !Fond.isValid() && !it.data(Qt::DisplayRole).isValid() &&
                                !it.data(Qt::FontRole).isValid();
            const int v =
                Vierge ? -1
                       : static_cast<int>(qvariant_cast<QBrush>(Fond).color().rgb() & 0xFFFFFF);
            if (Col == 0)
                c = v;
            else
                EXPECT_EQ(v, c) << "row " << Ligne << " column " << Col + 1;
        }
        return c;
    }
    std::vector<int> Couleurs() const {
        std::vector<int> v;
        for (int i = 1; i <= Table->model()->rowCount(); ++i)
            v.push_back(Couleur(i));
        return v;
    }
    std::string Texte(int Ligne, int Col) const {
        return Table->model()->index(Ligne - 1, Col - 1).data().toString().toStdString();
    }
    void Ajouter(const ZtChrChrono& r, char Groupe) { ZtChrAjouter(&r, Groupe); }
    void AjouterN(int n, char Groupe = 1) {
        for (int i = 1; i <= n; ++i)
            Ajouter(tl::Enregistrement(i), Groupe);
    }
    // A click on a cell as the user makes it, then the events are handled.
    void Cliquer(int Ligne, int Col = 2) {
        const QModelIndex it = Table->model()->index(Ligne - 1, Col - 1);
        ASSERT_TRUE(it.data().isValid() || it.data(Qt::BackgroundRole).isValid())
            << "row " << Ligne;
        Table->scrollTo(it);
        QTest::mouseClick(Table->viewport(), Qt::LeftButton, {}, Table->visualRect(it).center());
        ProcessSystemEvents();
    }
    void Bouton(int Id) {
        auto* w = PlatUiTestCtrl(Panel, Id);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        ProcessSystemEvents();
    }

    tl::Dossier Rep{"table"};
    int Panel = 0;
    QTableView* Table = nullptr;
};

TEST_F(TimeTable, OpeningShowsTwoEmptyRowsOfFourTextColumns) {
    EXPECT_EQ(ChrG.Nb, 0);
    ASSERT_EQ(Table->model()->rowCount(), 2);
    EXPECT_EQ(Table->model()->columnCount(), 4);
    EXPECT_EQ(Table->columnWidth(3), 144);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(Table->rowHeight(r), 14);
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(Texte(r + 1, c), "");
    }
    EXPECT_EQ(Couleurs(), (std::vector<int>{B, B}));
}

TEST_F(TimeTable, AppendedRowsFollowTheirGroupFlags) {
    const char Flags[] = {1, 1, 0, -1, 1};
    for (int i = 0; i < 5; ++i)
        Ajouter(tl::Enregistrement(i + 1), Flags[i]);
    ASSERT_EQ(Table->model()->rowCount(), 7);
    EXPECT_EQ(Couleurs(), (std::vector<int>{G, B, B, J, B, B, B}));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Table->rowHeight(i - 1), 14);
        ZtChrTextesLigne T;
        ZtChrTextesLigneStd(&ChrG.Tab[i], &T);
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(Texte(i, c), T.Cellule[c - 1]);
    }
    // The two empty rows stay last.
    EXPECT_EQ(Texte(6, 2), "");
    EXPECT_EQ(Texte(7, 4), "");
    // A header followed by a new band starts it white.
    Ajouter(tl::Enregistrement(6), -1);
    Ajouter(tl::Enregistrement(7), 2);
    EXPECT_EQ(Couleur(6), J);
    EXPECT_EQ(Couleur(7), B);
}

TEST_F(TimeTable, RebuildFollowsTheRecordsNotTheirFlags) {
    const ZtChrTime t{0, 0, 12, 34000, 0};
    const char Etats[] = {'R', 'R', 'T', 'R', 'R'};
    const char Flags[] = {-1, -1, -1, 0, -1};
    for (int i = 0; i < 5; ++i)
        Ajouter(R('A', Etats[i], '0', '1', i + 1, i, t), Flags[i]);
    EXPECT_EQ(Couleur(5), J);
    ZtChrAfficher();
    ASSERT_EQ(Table->model()->rowCount(), 7);
    // From the yellow of the last row: white, grey, grey (clock row), white, grey.
    EXPECT_EQ(Couleurs(), (std::vector<int>{B, G, G, B, G, G, G}));
    EXPECT_EQ(Texte(3, 1), " T");
    EXPECT_EQ(Texte(5, 2), "    5");
}

TEST_F(TimeTable, ClearingAndLoadingRedrawTheTable) {
    AjouterN(3);
    const std::string Chemin = Rep / "trois.q86tps";
    ZtChrSauver(Chemin.c_str());
    ZtChrEffacer();
    EXPECT_EQ(Table->model()->rowCount(), 5); // the table is not touched by the clear
    ZtChrAfficher();
    EXPECT_EQ(Table->model()->rowCount(), 2);
    EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 1);
    ZtChrAfficher();
    ASSERT_EQ(Table->model()->rowCount(), 5);
    EXPECT_EQ(Texte(3, 2), "    3");
    EXPECT_EQ(Texte(4, 2), "");
}

TEST_F(TimeTable, TheTableHoldsAtMost9999Records) {
    AjouterN(9999);
    EXPECT_EQ(ChrG.Nb, 9999);
    EXPECT_EQ(Table->model()->rowCount(), 10001);
    Ajouter(tl::Enregistrement(10000), 1);
    EXPECT_EQ(ChrG.Nb, 9999);
    EXPECT_EQ(Table->model()->rowCount(), 10001);
    EXPECT_EQ(Texte(9999, 2), " 9999");
    EXPECT_EQ(Texte(10000, 2), "");
}

// The rows visible in the table, first and last (1-based).
std::pair<int, int> Visibles(QTableView* t) {
    const int Haut = t->rowAt(0) + 1;
    int Bas = t->rowAt(t->viewport()->height() - 1) + 1;
    if (Bas == 0) Bas = t->model()->rowCount();
    return {Haut, Bas};
}

TEST_F(TimeTable, TheNewestRowsStayInView) {
    AjouterN(100);
    QApplication::processEvents();
    auto [Haut, Bas] = Visibles(Table);
    EXPECT_GT(Haut, 1);
    EXPECT_LE(Haut, 100);
    EXPECT_GE(Bas, 100);
    // A rebuild ends where appending row by row would: the last rows in view.
    Table->scrollToTop();
    ZtChrAfficher();
    QApplication::processEvents();
    std::tie(Haut, Bas) = Visibles(Table);
    EXPECT_GT(Haut, 1);
    EXPECT_EQ(Bas, 102);
}

TEST_F(TimeTable, ClicksMoveTheHighlight) {
    AjouterN(5); // grey, white, grey, white, grey
    ASSERT_NO_FATAL_FAILURE(Cliquer(3));
    EXPECT_EQ(ZtChrLigneSelG, 3);
    EXPECT_EQ(Couleurs(), (std::vector<int>{G, B, J, B, G, B, B}));
    ASSERT_NO_FATAL_FAILURE(Cliquer(4));
    EXPECT_EQ(ZtChrLigneSelG, 4);
    EXPECT_EQ(Couleurs(), (std::vector<int>{G, B, G, J, G, B, B}));
    ASSERT_NO_FATAL_FAILURE(Cliquer(6)); // an empty row selects nothing
    EXPECT_EQ(ZtChrLigneSelG, 0);
    EXPECT_EQ(Couleurs(), (std::vector<int>{G, B, G, B, G, B, B}));
}

TEST_F(TimeTable, MarkButtonsRewriteTheSelectedRow) {
    const ZtChrTime t{0, 0, 12, 34000, 0};
    Ajouter(R('A', 'R', '0', '1', 1, 1, t), 1);
    Ajouter(R('A', 'R', '0', '2', 2, 2, t), 1);
    // Without a selection the buttons do nothing.
    ASSERT_NO_FATAL_FAILURE(Bouton(tl::TEST_TINVAL));
    EXPECT_EQ(ChrG.Tab[1].Etat, 'R');
    EXPECT_EQ(ChrG.Tab[2].Etat, 'R');

    ASSERT_NO_FATAL_FAILURE(Cliquer(2));
    ASSERT_EQ(ZtChrLigneSelG, 2);
    EXPECT_EQ(Texte(2, 4), std::string(15, ' ') + "12.34"); // a result: short form
    struct {
        int Bouton;
        char Marque;
        const char* Cellule1;
    } Cas[] = {
        {tl::TEST_TINVAL, 'X', " X"}, {tl::TEST_TDANGER, '!', " !"}, {tl::TEST_TVAL, 'N', "  "}};
    for (const auto& c : Cas) {
        ASSERT_NO_FATAL_FAILURE(Bouton(c.Bouton));
        EXPECT_EQ(ChrG.Tab[2].Etat, c.Marque);
        EXPECT_EQ(Texte(2, 1), c.Cellule1);
        EXPECT_EQ(Texte(2, 4), " 00 : 00 : 12.34"); // no longer a result: long form
        EXPECT_EQ(Couleur(2), J);                   // the highlight stays
        EXPECT_EQ(ChrG.Tab[1].Etat, 'R');
    }
}

// A click on a column label changes no active cell: the row the user picked, or none,
// stays the target of the mark buttons.
TEST_F(TimeTable, AColumnLabelClickLeavesTheMarkTarget) {
    AjouterN(4);
    QHeaderView* h = Table->horizontalHeader();
    for (int Choisie : {0, 3}) { // nothing picked yet, then row 3
        SCOPED_TRACE("row picked " + std::to_string(Choisie));
        if (Choisie) {
            ASSERT_NO_FATAL_FAILURE(Cliquer(Choisie));
        }
        const std::vector<int> avant = Couleurs();
        for (int col : {2, 4, 1}) {
            const int x = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2;
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
            ProcessSystemEvents();
            EXPECT_EQ(ZtChrLigneSelG, Choisie) << "label " << col;
        }
        EXPECT_EQ(Couleurs(), avant);
        ASSERT_NO_FATAL_FAILURE(Bouton(tl::TEST_TINVAL));
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(ChrG.Tab[r].Etat == 'X', r == Choisie) << "record " << r;
    }
}

TEST_F(TimeTable, MarksFollowTheQv860Rules) {
    ZtComG.Modele = 860;
    ZtComG.Edition = 5; // ATHLETICS
    ZtComG.Mode = 5;    // C
    Ajouter(R('R', 'R', '0', '1', 4, 305, ZtChrTime{0, 0, 12, 34000, 0}), 1);
    EXPECT_EQ(Texte(1, 4), "03 / 05 ");
    ASSERT_NO_FATAL_FAILURE(Cliquer(1));
    ASSERT_NO_FATAL_FAILURE(Bouton(tl::TEST_TINVAL));
    EXPECT_EQ(Texte(1, 1), " X");
    EXPECT_EQ(Texte(1, 4), " 00 : 00 : 12.34");
}

// The rows of the export: several models, editions and modes, cells of every width.
void RemplirPourExport(void (*Ajout)(const ZtChrChrono&)) {
    ZtComG.Modele = 860;
    ZtComG.Edition = 0;
    ZtComG.Mode = 1;
    Ajout(R('A', 'R', '0', '1', 12, 1, ZtChrTime{0, 0, 12, 34000, 0}));
    Ajout(R('T', 'T', ' ', ' ', 9999, 7, ZtChrTime{10, 5, 0, 0, 0}));
    Ajout(R('G', '!', '0', '2', 7, 2, ZtChrTime{1, 2, 3, 45678, 0}));
    ZtComG.Mode = 4; // JUMPING B: whole seconds
    Ajout(R('R', 'R', '0', '1', 3, 3, ZtChrTime{0, 1, 5, 12678, 0}));
    ZtComG.Edition = 3; // INDUSTRY C: a rate row
    ZtComG.Mode = 5;
    Ajout(R('X', 'H', ' ', ' ', 0, 30, ZtChrTime{0, 1, 30, 0, 0}));
    ZtComG.Mode = 3; // INDUSTRY A: minutes
    Ajout(R('R', 'R', '0', '1', 5, 4, ZtChrTime{0, 1, 30, 0, 0}));
    ZtComG.Edition = 6; // SWIMMING C: a header wider than its field
    ZtComG.Mode = 5;
    Ajout(R('X', 'R', '0', '1', 0, 123, ZtChrTime{0, 0, 0, 0, 0}));
    ZtComG.Modele = 612;
    Ajout(R('A', 'R', '0', '2', 12, 34, ZtChrTime{0, 3, 7, 5000, 0}));
}

TEST_F(TimeTable, TextExportMatchesItsReference) {
    RemplirPourExport([](const ZtChrChrono& r) { ZtChrAjouter(&r, 1); });
    const std::string Chemin = Rep / "export.txt";
    ZtChrSauverAsciiTable(Chemin.c_str(), Panel, tl::TEST_TABLE,
                          "      S\xE9rie N\xB0 00042 \n           Mode TIME \n\n", "Temps");
    const char* Donnees = std::getenv("QV860_TEST_DATA");
    ASSERT_NE(Donnees, nullptr);
    const auto Reference = tl::LireOctets(std::string(Donnees) + "/timelist/export.txt");
    ASSERT_FALSE(Reference.empty());
    EXPECT_EQ(tl::LireOctets(Chemin), Reference);
}

TEST_F(TimeTable, TextExportOfAnEmptyListAndCellWidths) {
    const std::string Chemin = Rep / "vide.txt";
    ZtChrSauverAsciiTable(Chemin.c_str(), Panel, tl::TEST_TABLE, "Titre\n", "Temps");
    const std::string Regle = "|------------------------------------|\r\n";
    const std::string Attendu =
        "Titre\r\n" + Regle + "|    |  N\xB0  |  C |             Temps |\r\n" + Regle + Regle;
    const auto o = tl::LireOctets(Chemin);
    EXPECT_EQ(std::string(o.begin(), o.end()), Attendu);

    // A 20-character time cell keeps its last 17 characters behind one blank; a shorter
    // one is right-aligned.
    Ajouter(R('A', 'R', '0', '1', 12, 1, ZtChrTime{0, 0, 12, 34000, 0}), 1);
    Ajouter(R('A', 'T', '0', '1', 13, 1, ZtChrTime{0, 0, 12, 34000, 0}), 1);
    SetTableCellVal(Panel, tl::TEST_TABLE, MakePoint(4, 2), "12345678901");
    ASSERT_EQ(Texte(1, 4).size(), 20u);
    ZtChrSauverAsciiTable(Chemin.c_str(), Panel, tl::TEST_TABLE, "", "Temps");
    const auto o2 = tl::LireOctets(Chemin);
    const std::string s(o2.begin(), o2.end());
    EXPECT_NE(s.find("|  R |   12 | 01 |             12.34 |\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("|  T |   13 | 01 |       12345678901 |\r\n"), std::string::npos) << s;
    // Lines follow the count of the list, not the rows of the table.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 3 + 2 + 1);
}

} // namespace
