// The race window on the real widgets drawn off screen: created hidden with its tables
// and table layout, its texts and column labels in four languages, shown and hidden with
// the caller's toggle, the hover step, the sort by a clicked column label, Erase and the
// disposal.
#include "RaceEssai.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include "GenOutil.h"

namespace {

using raceessai::Fenetre;

bool ToutZero(const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

// ---- creation ---------------------------------------------------------------------

TEST_F(Fenetre, CreatedHiddenAtItsPlaceWithEmptyTables) {
    QWidget* w = PlatUiTestPanel(Q86RaceFenG);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    int top = -1, left = -1;
    GetPanelAttribute(Q86RaceFenG, ATTR_TOP, &top);
    GetPanelAttribute(Q86RaceFenG, ATTR_LEFT, &left);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(Q86RacePanelAppelG, Appel);
    EXPECT_EQ(Q86RaceBpAppelG, raceessai::kToggle);
    ASSERT_NE(Q86RaceCrG, nullptr);
    ASSERT_NE(Q86RaceTimeNumG, nullptr);
    ASSERT_NE(Q86RaceConcurrentG, nullptr);
    EXPECT_EQ(Q86RaceNbCrG, 0);
    EXPECT_TRUE(ToutZero(Q86RaceCrG, sizeof(Q86RaceCr) * Q86RACE_NB_SLOTS));
    EXPECT_TRUE(ToutZero(Q86RaceTimeNumG, sizeof(ZtChrTime) * Q86RACE_NB_SLOTS));
    EXPECT_TRUE(ToutZero(Q86RaceConcurrentG, sizeof(Q86RaceConcurrent) * Q86RACE_NB_SLOTS));
    EXPECT_EQ(NbLignes(), 0);
}

TEST_F(Fenetre, TableLaidOutOnceAtCreation) {
    auto Attr = [](int a) {
        int v = -1;
        GetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, a, &v);
        return v;
    };
    EXPECT_EQ(Attr(ATTR_COLUMN_LABELS_HEIGHT), 26);
    EXPECT_EQ(Attr(ATTR_ENABLE_COLUMN_SIZING), 0);
    EXPECT_EQ(Attr(ATTR_ENABLE_ROW_SIZING), 0);
    EXPECT_EQ(Attr(ATTR_ENABLE_POPUP_MENU), 0);
    EXPECT_EQ(Attr(ATTR_CTRL_MODE), VAL_HOT);
    const int largeurs[] = {70, 160, 140, 60, 144, 144, 144, 144, 144};
    for (int c = 1; c <= 9; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        auto Col = [c](int a) {
            int v = -1;
            GetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, a, &v);
            return v;
        };
        EXPECT_EQ(Col(ATTR_LABEL_POINT_SIZE), 11);
        EXPECT_EQ(Col(ATTR_CELL_TYPE), VAL_CELL_STRING);
        EXPECT_EQ(Col(ATTR_CELL_MODE), VAL_INDICATOR);
        EXPECT_EQ(Col(ATTR_COLUMN_WIDTH), largeurs[c - 1]);
    }
}

// 11-point texts in 16-pixel rows keep their accents: nothing of "MÜLLER" is cut.
TEST_F(Fenetre, RowTextsFitTheirRows) {
    Q86RaceOuvrir();
    Lignes({{"1",
             "M\xDC"
             "LLER",
             "J\xFC"
             "rgen",
             "GER", "\xC9", "00:01.20"}});
    const QModelIndex it = Table()->model()->index(0, 1);
    ASSERT_TRUE(it.data(Qt::DisplayRole).isValid());
    QFontMetrics fm(qvariant_cast<QFont>(it.data(Qt::FontRole)));
    const int h = Table()->rowHeight(0);
    EXPECT_EQ(h, 16);
    // The text line with its accents and descenders inside the row, less the grid line.
    EXPECT_LE(fm.height(), h - 1);
    QRect r = fm.boundingRect(QString::fromUtf8("MÜLLER ÉÀÇ gjp"));
    EXPECT_LE(r.height(), h - 1);
    // Labels too: 11 points in a label row of 26.
    QFontMetrics fl(
        qvariant_cast<QFont>(Table()->model()->headerData(1, Qt::Horizontal, Qt::FontRole)));
    EXPECT_LE(fl.height(), 26 - 2);
}

// The control mode is decided at creation: started in PILOT A the table never sorts, even
// after the device changed mode; started elsewhere it sorts in PILOT A too.
TEST_F(Fenetre, TableTakesInputUnlessCreatedInPilotA) {
    struct Cas {
        int Mode, Edition, ModeTable;
    };
    const Cas cas[] = {{ZT_MODE_A, ZT_EDITION_PILOT, VAL_INDICATOR},
                       {ZT_MODE_B, ZT_EDITION_PILOT, VAL_HOT},
                       {ZT_MODE_A, ZT_EDITION_SWIMMING, VAL_HOT},
                       {ZT_MODE_STOPWATCH, ZT_EDITION_PILOT, VAL_HOT}};
    for (const Cas& c : cas) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode) + " edition " + std::to_string(c.Edition));
        ASSERT_NO_FATAL_FAILURE(Recreer(c.Mode, c.Edition));
        int v = -1;
        GetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_CTRL_MODE, &v);
        EXPECT_EQ(v, c.ModeTable);
    }
    // Started in PILOT A, then the device goes to WINTER A: the labels still do not sort.
    ASSERT_NO_FATAL_FAILURE(Recreer(ZT_MODE_A, ZT_EDITION_PILOT));
    Q86RaceOuvrir();
    Lignes({{"2"}, {"1"}});
    ZtComG.Edition = ZT_EDITION_WINTER;
    CliquerLabel(1);
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(Q86RaceColTriG, 0);
    // Started in WINTER A, then the device goes to PILOT A: they do.
    ASSERT_NO_FATAL_FAILURE(Recreer(ZT_MODE_A, ZT_EDITION_WINTER));
    Q86RaceOuvrir();
    Lignes({{"2"}, {"1"}});
    ZtComG.Edition = ZT_EDITION_PILOT;
    CliquerLabel(1);
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{"1", "2"}));
}

// Created in PILOT A the table takes no input, yet rows below the window are reached: the
// wheel and the scroll bar scroll it; a click on a cell selects nothing there. A table that
// takes input scrolls the same way and selects the cell clicked.
TEST_F(Fenetre, TableScrollsByWheelAndScrollBarInEitherMode) {
    struct Cas {
        int Mode, Edition;
        bool Selection;
    };
    const Cas cas[] = {{ZT_MODE_A, ZT_EDITION_PILOT, false}, {ZT_MODE_A, ZT_EDITION_WINTER, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE("edition " + std::to_string(c.Edition));
        ASSERT_NO_FATAL_FAILURE(Recreer(c.Mode, c.Edition));
        Q86RaceOuvrir();
        std::vector<std::vector<std::string>> l;
        for (int i = 1; i <= 80; ++i)
            l.push_back({std::to_string(i), "NAME " + std::to_string(i)});
        Lignes(l);
        Traiter();
        QTableView* t = Table();
        QScrollBar* b = t->verticalScrollBar();
        ASSERT_TRUE(b->isVisible());
        ASSERT_GT(b->maximum(), 0);
        ASSERT_EQ(b->value(), 0);
        // One notch of the wheel over the rows.
        const QPoint p = t->viewport()->rect().center();
        QWheelEvent roue(p, t->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t->viewport(), &roue);
        Traiter();
        const int apresRoue = b->value();
        EXPECT_GT(apresRoue, 0);
        // A click on the scroll bar below its handle: a page further.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                          QPoint(b->width() / 2, b->height() * 7 / 8));
        Traiter();
        EXPECT_GT(b->value(), apresRoue);
        // The last row can be brought into view.
        b->setValue(b->maximum());
        Traiter();
        EXPECT_EQ(t->rowAt(t->viewport()->height() - 1), 79);
        // A click on a cell in view.
        const QModelIndex i = t->model()->index(t->rowAt(t->viewport()->height() / 2), 1);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(i).center());
        Traiter();
        EXPECT_EQ(t->selectionModel()->isSelected(i), c.Selection);
        if (!c.Selection) Photo("race-window-pilot-a-scrolled");
    }
}

// ---- texts ------------------------------------------------------------------------

struct CasLangue {
    int Langue;
    const char* Titre;
    const char* Aide;
    const char* Boutons[6]; // 8, 7, 6, 5, 4, 3
    const char* Nom;
    const char* Prenom;
};
const CasLangue kLangues[] = {
    {0,
     "Analyze Race",
     "Click on the column to sort.",
     {"Load competitors", "Save", "Erase", "Load", "Print", "Quit"},
     "Last Name",
     "First Name"},
    {1,
     "Analyse Course",
     "Cliquer sur les colonnes pour trier.",
     {"Charger concurrents", "Sauver", "Effacer", "Charger", "Imprimer", "Quitter"},
     "Nom",
     "Pr\xE9nom"},
    {2,
     "Analysieren Rennen",
     "Klicken Sie auf die Spalte zu sortieren.",
     {"Laden Konkurrenten", "Speichern", "L\xF6schen", "Laden", "Drucken", "Verlassen"},
     "Name",
     "Vorname"},
    {3,
     "Analizzare Corsa",
     "Clicca sulla colonna per ordinare.",
     {"Carico concorrenti", "Salva", "Cancella", "Carica", "Stampa", "Esci"},
     "Cognome",
     "Nome"},
};

TEST_F(Fenetre, EveryTextOfTheWindowInEachLanguage) {
    const int boutons[] = {FQ86R_CHARGER_NUM, FQ86R_SAUVER, FQ86R_EFFACER,
                           FQ86R_CHARGER,     FQ86R_PRINT,  FQ86R_QUITTER};
    Q86RaceOuvrir(); // shown: a change of language rewrites everything at once
    SetCtrlVal(Q86RaceFenG, FQ86R_MODE, "WINTER A");
    for (const CasLangue& c : kLangues) {
        SCOPED_TRACE("language " + std::to_string(c.Langue));
        Q86RaceFenTraduire(c.Langue % 2 ? "Kovaro QV-860" : "KOVARO QV-860", c.Langue);
        EXPECT_EQ(Q86RaceLangueG, c.Langue);
        char titre[64] = "";
        GetPanelAttribute(Q86RaceFenG, ATTR_TITLE, titre);
        EXPECT_STREQ(titre, c.Titre);
        EXPECT_EQ(Texte(FQ86R_ST), c.Titre);
        EXPECT_EQ(Texte(FQ86R_AIDE), c.Aide);
        EXPECT_EQ(Texte(FQ86R_NOM), c.Langue % 2 ? "Kovaro QV-860" : "KOVARO QV-860");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(LabelBouton(boutons[i]), c.Boutons[i]) << "button " << boutons[i];
        EXPECT_EQ(Label(1), "N\xB0");
        EXPECT_EQ(Label(2), c.Nom);
        EXPECT_EQ(Label(3), c.Prenom);
        // The mode name has no translation; the three text buttons keep theirs.
        EXPECT_EQ(Texte(FQ86R_MODE), "WINTER A");
        EXPECT_EQ(LabelBouton(FQ86R_BP_MAX), "__Max. / Moy. / Min.");
        EXPECT_EQ(LabelBouton(FQ86R_BP_BEST), "__Best of Best");
    }
    // A language outside 0 to 3 reads as English.
    Q86RaceFenTraduire("KOVARO QV-860", 7);
    EXPECT_EQ(Q86RaceLangueG, 0);
    EXPECT_EQ(Texte(FQ86R_ST), "Analyze Race");
    // The tables that other parts read.
    for (int l = 0; l < 4; ++l) {
        EXPECT_STREQ(Q86RaceTxtChargerNumG[l], kLangues[l].Boutons[0]);
        EXPECT_STREQ(Q86RaceTxtNomG[l], kLangues[l].Nom);
        EXPECT_STREQ(Q86RaceTxtPrenomG[l], kLangues[l].Prenom);
    }
    EXPECT_STREQ(Q86RaceTxtTitreG[4], "");
    EXPECT_STREQ(Q86RaceTxtAideG[4], "");
}

// Column labels 5 to 9 (and 2, 3 in PILOT A) of every mode and edition, in the language
// of the case; "=" marks the label written for every mode (names, or empty).
struct CasLabels {
    int Mode, Edition, Langue;
    const char* Col[9];
};
const char* const E = "=";
const CasLabels kLabels[] = {
    {ZT_MODE_STOPWATCH, ZT_EDITION_INDUSTRY, 0, {E, E, E, E, E, "Lap", "Split", E, E}},
    {ZT_MODE_STOPWATCH, ZT_EDITION_PILOT, 2, {E, E, E, E, E, "Lap", "Split", E, E}},
    {ZT_MODE_TIME, ZT_EDITION_SWIMMING, 1, {E, E, E, E, "Heure D\xE9part", E, "Temps Net", E, E}},
    {ZT_MODE_A,
     ZT_EDITION_PILOT,
     2,
     {E, "Start Datum", "", E, "Startzeit", "Endzeit", "Flugzeit", E, E}},
    {ZT_MODE_A,
     ZT_EDITION_PILOT,
     1,
     {E, "Date D\xE9part", "", E, "Heure D\xE9part",
      "Heure Arriv\xE9"
      "e",
      "Temps Vol", E, E}},
    {ZT_MODE_A, ZT_EDITION_SWIMMING, 3, {E, E, E, E, "Distanza", "Braccia", "Tempo", E, E}},
    {ZT_MODE_A, ZT_EDITION_SWIMMING, 2, {E, E, E, E, "Entfernung", "Brustschwimmen", "Zeit", E, E}},
    {ZT_MODE_A,
     ZT_EDITION_ATHLETICS,
     0,
     {E, E, E, E, "Fin", "Inter. 1", "Inter. 2", "Inter. 3", "Inter. 4"}},
    {ZT_MODE_A,
     ZT_EDITION_ATHLETICS,
     2,
     {E, E, E, E, "End", "Zwis. 1", "Zwis. 2", "Zwis. 3", "Zwis. 4"}},
    {ZT_MODE_A, ZT_EDITION_INDUSTRY, 1, {E, E, E, E, E, E, "1/10'000 Min.", E, E}},
    {ZT_MODE_A,
     ZT_EDITION_RALLY,
     1,
     {E, E, E, E,
      "Heure Id\xE9"
      "ale",
      "Temps", "Delta", E, E}},
    {ZT_MODE_A, ZT_EDITION_CIRCUIT, 2, {E, E, E, E, "Rangliste", "Abstand", "Net zeit", E, E}},
    {ZT_MODE_A,
     ZT_EDITION_WINTER,
     3,
     {E, E, E, E, "Classifica", "Tempo Inter.", "Tempo Netto", E, E}},
    {ZT_MODE_A, ZT_EDITION_WINTER, 0, {E, E, E, E, "Ranking", "Inter. Time", "Net Time", E, E}},
    {ZT_MODE_A, ZT_EDITION_JUMPING, 0, {E, E, E, E, E, E, "Phase", E, E}},
    {ZT_MODE_B,
     ZT_EDITION_SWIMMING,
     2,
     {E, E, E, E,
      "\xDC"
      "berfahrt",
      "Delta", "Zeit", E, E}},
    {ZT_MODE_B,
     ZT_EDITION_SWIMMING,
     1,
     {E, E, E, E,
      "Travers\xE9"
      "e",
      "Delta", "Temps", E, E}},
    {ZT_MODE_B, ZT_EDITION_RALLY, 0, {E, E, E, E, E, "Start Time", "Net Time", E, E}},
    {ZT_MODE_B, ZT_EDITION_CIRCUIT, 1, {E, E, E, E, "Classement", "Ecart", "Temps Net", E, E}},
    {ZT_MODE_B, ZT_EDITION_WINTER, 3, {E, E, E, E, "Classifica", "Scarto", "Tempo Netto", E, E}},
    {ZT_MODE_B, ZT_EDITION_JUMPING, 0, {E, E, E, E, E, "Phase 1", "Phase 2", E, E}},
    {ZT_MODE_C, ZT_EDITION_SWIMMING, 0, {E, E, E, E, E, "Delta", "Time", E, E}},
    {ZT_MODE_C, ZT_EDITION_ATHLETICS, 1, {E, E, E, E, "Niveau/Nav.", "Temps", "VO2max", E, E}},
    {ZT_MODE_C, ZT_EDITION_INDUSTRY, 2, {E, E, E, E, "P/H", "P/Min.", "Net zeit", E, E}},
    {ZT_MODE_C, ZT_EDITION_RALLY, 3, {E, E, E, E, "Partenza", "Arrivo", "Tempo Netto", E, E}},
    {ZT_MODE_C, ZT_EDITION_WINTER, 2, {E, E, E, E, E, "Abstand", "Net zeit", E, E}},
    {ZT_MODE_C, ZT_EDITION_JUMPING, 0, {E, E, E, E, "", "Phase 1", "Phase 2", E, E}},
    // Combinations without labels of their own keep those written for every mode.
    {ZT_MODE_CD, ZT_EDITION_WINTER, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_DATE, ZT_EDITION_RALLY, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_SET_CD, ZT_EDITION_RALLY, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_B, ZT_EDITION_INDUSTRY, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_B, ZT_EDITION_ATHLETICS, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_B, ZT_EDITION_PILOT, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_C, ZT_EDITION_CIRCUIT, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_C, ZT_EDITION_PILOT, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_A, 8, 0, {E, E, E, E, E, E, E, E, E}},
    {ZT_MODE_C, -1, 0, {E, E, E, E, E, E, E, E, E}},
    {11, ZT_EDITION_WINTER, 0, {E, E, E, E, E, E, E, E, E}},
};

TEST_F(Fenetre, ColumnLabelsOfEveryModeAndEdition) {
    // One window for all the cases, in this order: each translation starts from the
    // labels of the one before, so a label left over from another mode shows.
    SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, 4, ATTR_LABEL_TEXT, "NAT");
    for (const CasLabels& c : kLabels) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode) + " edition " + std::to_string(c.Edition) +
                     " language " + std::to_string(c.Langue));
        ZtComG.Mode = c.Mode;
        ZtComG.Edition = c.Edition;
        Q86RaceFenTraduire("KOVARO QV-860", c.Langue);
        const std::string communs[9] = {
            "N\xB0", kLangues[c.Langue].Nom, kLangues[c.Langue].Prenom, "NAT", "", "", "", "", ""};
        for (int col = 1; col <= 9; ++col) {
            std::string attendu =
                std::strcmp(c.Col[col - 1], E) == 0 ? communs[col - 1] : c.Col[col - 1];
            EXPECT_EQ(Label(col), attendu) << "column " << col;
        }
    }
}

// ---- showing and hiding --------------------------------------------------------------

TEST_F(Fenetre, OpenedAndClosedWithTheCallersToggle) {
    const int avecLabel[] = {FQ86R_CHARGER_NUM, FQ86R_SAUVER, FQ86R_EFFACER,
                             FQ86R_CHARGER,     FQ86R_PRINT,  FQ86R_QUITTER};
    QWidget* w = PlatUiTestPanel(Q86RaceFenG);
    ASSERT_NE(w, nullptr);
    Q86RaceNbCrG = 3;
    // Each way of closing: the function, the Quit button, the close box.
    enum { Fonction, Bouton, CaseFermeture };
    for (int maniere : {Fonction, Bouton, CaseFermeture}) {
        SCOPED_TRACE("closing " + std::to_string(maniere));
        Q86RaceOuvrir();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Toggle(Appel), 1);
        // The six labels are hidden until the mouse is over their button.
        for (int b : avecLabel) {
            int v = -1;
            GetCtrlAttribute(Q86RaceFenG, b, ATTR_LABEL_VISIBLE, &v);
            EXPECT_EQ(v, 0) << "button " << b;
        }
        if (maniere == Fonction) {
            Q86RaceFermer();
        } else if (maniere == Bouton) {
            ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_QUITTER));
        } else {
            w->close();
            Traiter();
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Toggle(Appel), 0);
        EXPECT_EQ(Q86RaceNbCrG, 3); // the race data stays
    }
}

TEST_F(Fenetre, HoverShowsTheLabelOfTheButtonUnderTheMouse) {
    Q86RaceOuvrir();
    SetActivePanel(Q86RaceFenG);
    GenSurvolBpDernierG = -1; // whatever an earlier hover step left
    auto Visible = [](int b) {
        int v = -1;
        GetCtrlAttribute(Q86RaceFenG, b, ATTR_LABEL_VISIBLE, &v);
        return v;
    };
    PlatUiTestSourisSur(Q86RaceFenG, FQ86R_SAUVER, 10, 10);
    Q86RaceSurvol();
    EXPECT_EQ(Visible(FQ86R_SAUVER), 1);
    EXPECT_EQ(Visible(FQ86R_PRINT), 0);
    int curseur = 0;
    GetMouseCursor(&curseur);
    EXPECT_EQ(curseur, VAL_POINTING_FINGER_CURSOR);
    // A hover button without label: the pointing hand, the other labels hidden.
    PlatUiTestSourisSur(Q86RaceFenG, FQ86R_BP_RAZ, 5, 5);
    Q86RaceSurvol();
    EXPECT_EQ(Visible(FQ86R_SAUVER), 0);
    GetMouseCursor(&curseur);
    EXPECT_EQ(curseur, VAL_POINTING_FINGER_CURSOR);
    // Over the table: no button.
    PlatUiTestSourisSur(Q86RaceFenG, FQ86R_TAB, 100, 100);
    Q86RaceSurvol();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Visible(Q86RaceBpG[i]), 0) << "button " << Q86RaceBpG[i];
    GetMouseCursor(&curseur);
    EXPECT_EQ(curseur, VAL_DEFAULT_CURSOR);
    PlatUiTestSourisReelle();
}

// ---- sorting -------------------------------------------------------------------------

class Tri : public Fenetre {
  protected:
    void SetUp() override {
        Fenetre::SetUp();
        Q86RaceOuvrir();
        Q86RaceFenTraduire("KOVARO QV-860", 0);
        // Rows as the rebuild leaves them, the second one a yellow winner row.
        Lignes({{"3", "ROSSI", "Marco", "ITA", "2", "00:00.84", "01:03.19"},
                {"1", "MARTIN", "Julie", "FRA", "1", "", "01:02.35"},
                {"12",
                 "M\xDC"
                 "LLER",
                 "J\xFC"
                 "rgen",
                 "GER", "3", "00:01.20", "01:03.55"},
                {"2", "BERNARD", "Luc", "FRA", "4", "00:02.00", "01:04.35"}});
        SetTableCellRangeAttribute(Q86RaceFenG, FQ86R_TAB, MakeRect(2, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                   0xFFFF00);
    }
    // The single selected cell, (row, column) from 1; (0, 0) when the selection is not one.
    std::pair<int, int> Selection() {
        const QItemSelection r = Table()->selectionModel()->selection();
        if (r.size() != 1 || r[0].height() != 1 || r[0].width() != 1) return {0, 0};
        return {r[0].top() + 1, r[0].left() + 1};
    }
    void AlternanceAttendue() {
        for (int r = 1; r <= NbLignes(); ++r)
            for (int c = 1; c <= 9; ++c)
                ASSERT_EQ(Fond(r, c), r % 2 ? 0xE8E8E8 : 0xFFFFFF)
                    << "row " << r << " column " << c;
    }
};

TEST_F(Tri, SameColumnAlternatesAscendingAndDescendingAndIsMarkedYellow) {
    const std::vector<std::string> asc = {"BERNARD", "MARTIN",
                                          "M\xDC"
                                          "LLER",
                                          "ROSSI"};
    const std::vector<std::string> desc(asc.rbegin(), asc.rend());
    const std::vector<std::string>* attendus[] = {&asc, &desc, &asc};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        CliquerLabel(2);
        EXPECT_EQ(Colonne(2), *attendus[i]);
        EXPECT_EQ(Q86RaceColTriG, 2);
        EXPECT_EQ(Q86RaceTriDescG, i % 2);
        EXPECT_EQ(CouleurLabel(2), 0xFFFF00);
        EXPECT_EQ(Selection(), std::make_pair(1, 2));
        ASSERT_NO_FATAL_FAILURE(AlternanceAttendue());
    }
    // Whole rows move together.
    EXPECT_EQ(Cellule(1, 1), "2");
    EXPECT_EQ(Cellule(1, 3), "Luc");
    EXPECT_EQ(Cellule(1, 7), "01:04.35");
    // Another column: ascending by it, the first label back to white.
    CliquerLabel(1);
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{"1", "12", "2", "3"})); // texts compared
    EXPECT_EQ(Q86RaceTriDescG, 0);
    EXPECT_EQ(CouleurLabel(1), 0xFFFF00);
    EXPECT_EQ(CouleurLabel(2), 0xFFFFFF);
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    Photo("race-window-sorted");
}

TEST_F(Tri, EveryRowTakesTheAlternatingBackgroundAfterASort) {
    EXPECT_EQ(Fond(2, 1), 0xFFFF00);
    CliquerLabel(7);
    EXPECT_EQ(Colonne(7),
              (std::vector<std::string>{"01:02.35", "01:03.19", "01:03.55", "01:04.35"}));
    ASSERT_NO_FATAL_FAILURE(AlternanceAttendue());
}

TEST_F(Tri, RankingColumnOfWinterAAndBIsNotSortedButTakesTheSortState) {
    for (int mode : {ZT_MODE_A, ZT_MODE_B}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ZtComG.Mode = mode;
        CliquerLabel(2);
        ASSERT_EQ(CouleurLabel(2), 0xFFFF00);
        const std::vector<std::string> avant = Colonne(5);
        CliquerLabel(5);
        EXPECT_EQ(Colonne(5), avant);
        EXPECT_EQ(CouleurLabel(2), 0xFFFFFF);
        EXPECT_NE(CouleurLabel(5), 0xFFFF00);
        EXPECT_EQ(Q86RaceColTriG, 5);
        EXPECT_EQ(Q86RaceTriDescG, 0);
        EXPECT_EQ(Selection(), std::make_pair(1, 5));
        // A second click counts as the same column.
        CliquerLabel(5);
        EXPECT_EQ(Colonne(5), avant);
        EXPECT_EQ(Q86RaceTriDescG, 1);
    }
    // Column 5 of another edition sorts.
    ZtComG.Edition = ZT_EDITION_CIRCUIT;
    ZtComG.Mode = ZT_MODE_A;
    Q86RaceColTriG = 0;
    CliquerLabel(5);
    EXPECT_EQ(Colonne(5), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(CouleurLabel(5), 0xFFFF00);
}

TEST_F(Tri, ARowLabelOrAnotherEventSortsNothing) {
    const std::vector<std::string> avant = Colonne(2);
    FQ86RaceTable(Q86RaceFenG, FQ86R_TAB, EVENT_COLUMN_LABEL_CLICK, nullptr, 3, 0);
    FQ86RaceTable(Q86RaceFenG, FQ86R_TAB, EVENT_COMMIT, nullptr, 0, 2);
    FQ86RaceTable(Q86RaceFenG, FQ86R_TAB, EVENT_COLUMN_LABEL_CLICK, nullptr, 0, 10);
    EXPECT_EQ(Colonne(2), avant);
    EXPECT_EQ(Q86RaceColTriG, 0);
    EXPECT_EQ(Fond(2, 1), 0xFFFF00);
}

TEST_F(Tri, EraseEmptiesTheTableButKeepsRecordsSortAndLabels) {
    Q86RaceNbCrG = 4;
    CliquerLabel(6);
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_EFFACER));
    EXPECT_EQ(NbLignes(), 0);
    EXPECT_EQ(Q86RaceNbCrG, 4);
    EXPECT_EQ(Q86RaceColTriG, 6);
    EXPECT_EQ(CouleurLabel(6), 0xFFFF00);
    EXPECT_EQ(Label(2), "Last Name");
    // A sort of the empty table changes only the label colours and the selection.
    CliquerLabel(3);
    EXPECT_EQ(NbLignes(), 0);
    EXPECT_EQ(CouleurLabel(6), 0xFFFFFF);
    EXPECT_EQ(CouleurLabel(3), 0xFFFF00);
    EXPECT_TRUE(Table()->selectionModel()->selection().isEmpty());
}

// ---- disposal --------------------------------------------------------------------------

TEST_F(Fenetre, DisposalDiscardsThePanelAndFreesTheTables) {
    int h = Q86RaceFenG;
    Q86RaceOuvrir();
    Q86RaceQuitter();
    EXPECT_EQ(PlatUiTestPanel(h), nullptr);
    EXPECT_EQ(Q86RaceCrG, nullptr);
    EXPECT_EQ(Q86RaceTimeNumG, nullptr);
    EXPECT_EQ(Q86RaceConcurrentG, nullptr);
    // Disposed of twice (the fixture does it again): nothing happens.
    Q86RaceQuitter();
}

// ---- pictures for review ---------------------------------------------------------------

TEST_F(Fenetre, Screenshots) {
    struct Cas {
        const char* Nom;
        int Mode, Edition, Langue;
        const char* NomMode;
        std::vector<std::vector<std::string>> Lignes;
    };
    const Cas cas[] = {
        {"race-window-winter-a-en",
         ZT_MODE_A,
         ZT_EDITION_WINTER,
         0,
         "WINTER A",
         {{"1",
           "M\xDC"
           "LLER",
           "J\xFC"
           "rgen",
           "GER", "1", "00:31.20", "01:02.35"},
          {"7",
           "BJ\xD8"
           "RNDALEN",
           "\xC5"
           "sa",
           "NOR", "2", "00:31.84", "01:03.19"},
          {"12", "DUPR\xC9", "C\xE9line", "FRA", "3", "00:32.02", "01:03.55"}}},
        {"race-window-athletics-a-de",
         ZT_MODE_A,
         ZT_EDITION_ATHLETICS,
         2,
         "ATHLETICS A",
         {{"4",
           "SCHR\xD6"
           "DER",
           "Lena", "GER", "00:12.11", "00:24.30", "00:36.52", "00:48.70", "01:00.99"}}},
        {"race-window-pilot-a-fr",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         1,
         "PILOT A",
         {{"1", "15/03/2026", "", "", "10:02:11", "10:14:40", "00:12:29"}}},
        {"race-window-industry-c-it",
         ZT_MODE_C,
         ZT_EDITION_INDUSTRY,
         3,
         "INDUSTRY C",
         {{"2", "BIANCHI", "Giulia", "ITA", "1234", "20.57", "00:00:02.918"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_NO_FATAL_FAILURE(Recreer(c.Mode, c.Edition));
        Q86RaceOuvrir();
        Q86RaceFenTraduire("KOVARO QV-860", c.Langue);
        SetCtrlVal(Q86RaceFenG, FQ86R_MODE, c.NomMode);
        Lignes(c.Lignes);
        Photo(c.Nom);
    }
}

} // namespace
