// The column dialog driven offscreen as a user drives it (rings, numeric fields, check
// box, validate and cancel) over the real race window, and the competitor import end to
// end from the checked-in workbooks into the competitor table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <QPointer>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClasseursHostiles.h"
#include "DialogueFichier.h"
#include "DialogsTestUtil.h"
#include "FQ86Race.h"
#include "FZnxGen.h"
#include "ImportTestUtil.h"
#include "PetitDisque.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "testing/PlatClasseurTest.h"
#include "Q86Txt.h"
#include "ZtComDonnees.h"
#include "TubeNomme.h"
#include "ZtModeles.h"

using importtest::Classeur;

namespace {

// The column dialog when it is shown, else 0.
int DialogueOuvert() {
    for (int h = 1; h < 20000; ++h) {
        QWidget* w = PlatUiTestPanel(h);
        if (w && w->isVisible() && w->objectName() == "FQ86R_EXL") return h;
    }
    return 0;
}

// The message box when it is shown, else 0.
int MessageOuvert() {
    for (int h = 1; h < 20000; ++h) {
        QWidget* w = PlatUiTestPanel(h);
        if (w && w->isVisible() && w->objectName() == "FZNX_POPUP") return h;
    }
    return 0;
}

// Reads the title and text of each message box shown, then closes it with its button.
struct Messages {
    std::vector<std::string> Titres, Textes;
};
std::unique_ptr<dlgtest::Planifie> LireMessages(Messages& M) {
    // The box clicked last stays shown until its loop has seen the click: it is read once.
    auto Clique = std::make_shared<QPointer<QWidget>>();
    return std::make_unique<dlgtest::Planifie>([&M, Clique] {
        const int h = MessageOuvert();
        if (!h) return false;
        if (*Clique && Clique->data() == PlatUiTestPanel(h)) return false;
        *Clique = PlatUiTestPanel(h);
        if (M.Textes.empty()) dlgtest::Photo(h, "raceimport_classeur_illisible");
        M.Titres.push_back(dlgtest::Texte(h, FZNX_POPUP_TITRE));
        M.Textes.push_back(dlgtest::Texte(h, FZNX_POPUP_TXT));
        EXPECT_TRUE(dlgtest::Cliquer(h, FZNX_POPUP_OK));
        return false; // and the next ones
    });
}

// The user's answer to the next column dialog: Geste on its controls, then a click on
// Bouton. Geste may check what the dialog shows.
std::unique_ptr<dlgtest::Planifie> Repondre(std::function<void(int)> Geste, int Bouton,
                                            int* Vu = nullptr) {
    return std::make_unique<dlgtest::Planifie>([=] {
        const int h = DialogueOuvert();
        if (!h) return false;
        if (Vu) *Vu = h;
        if (Geste) Geste(h);
        EXPECT_TRUE(dlgtest::Cliquer(h, Bouton));
        return true;
    });
}

// Picks the item of a ring with the keyboard, as a user does.
void Choisir(int h, int Ring, int Valeur) {
    auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(h, Ring));
    ASSERT_NE(cb, nullptr);
    const int Cible = cb->findData(Valeur);
    ASSERT_GE(Cible, 0) << Valeur;
    cb->setFocus();
    while (cb->currentIndex() < Cible)
        QTest::keyClick(cb, Qt::Key_Down);
    while (cb->currentIndex() > Cible)
        QTest::keyClick(cb, Qt::Key_Up);
}

int Valeur(int h, int Ctrl) {
    int v = -12345;
    GetCtrlVal(h, Ctrl, &v);
    return v;
}

std::string Label(int h, int Ctrl) {
    char t[128] = "";
    GetCtrlAttribute(h, Ctrl, ATTR_LABEL_TEXT, t);
    return t;
}

std::string Lu(const char* Chemin) {
    QFile f(Chemin);
    if (!f.open(QIODevice::ReadOnly)) return "";
    return f.readAll().toStdString();
}

std::string Octets(const Q86RaceExcelCnf& c) {
    return std::string(reinterpret_cast<const char*>(&c), sizeof c);
}

// A slot as an earlier import or a race file left it.
Q86RaceConcurrent Ancien(int i) {
    Q86RaceConcurrent c;
    std::memset(&c, 0, sizeof c);
    c.Num = 7000 + i;
    c.Val = -77;
    std::snprintf(c.Nom, sizeof c.Nom, "Ancien%d", i);
    std::snprintf(c.Prenom, sizeof c.Prenom, "Avant");
    std::snprintf(c.Pays, sizeof c.Pays, "OLD");
    std::snprintf(c.Texte, sizeof c.Texte, "texte %d", i);
    return c;
}

bool Pareil(const Q86RaceConcurrent& a, const Q86RaceConcurrent& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The race window with its competitor table, the program folder a temporary one (the
// configuration file is written into the current folder), the defaults configured.
class Import : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Ancien_ = QDir::currentPath();
        QDir::setCurrent(Dir.path());
        Q86InstallerHooks();
        Q86EnregistrerCallbacks();
        Fen = LoadPanel(0, "FQ86Race.uir", FQ86R);
        ASSERT_GT(Fen, 0);
        DisplayPanel(Fen);
        Q86RaceFenG = Fen;
        Q86G.Langue = 0;
        std::snprintf(Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], Q86_TAILLE_MESSAGE,
                      "Workbook unreadable.");
        Reprendre();
    }
    // The table as an earlier import left it, the defaults configured, no file yet.
    void Reprendre() {
        Tab.assign(Q86RACE_NB_SLOTS, Q86RaceConcurrent{});
        for (int i = 0; i < Q86RACE_NB_SLOTS; ++i)
            Tab[i] = Ancien(i);
        Avant = Tab;
        Q86RaceConcurrentG = Tab.data();
        Q86RaceNbConcurrentG = 1234;
        std::memset(&Q86RaceExcelCnfG, 0, sizeof Q86RaceExcelCnfG);
        Q86RaceConfigExcelDefaut(&Q86RaceExcelCnfG);
        QFile::remove("QV-860.exclcnf");
    }
    void TearDown() override {
        DiscardPanel(Fen);
        Q86RaceFenG = 0;
        Q86RaceConcurrentG = nullptr;
        Q86RaceNbConcurrentG = 0;
        QDir::setCurrent(Ancien_);
    }
    // Imports Fichier with the dialog answered by Bouton after Geste.
    char Importer(const std::string& Fichier, int Bouton = FQ86R_EXL_VALIDER,
                  std::function<void(int)> Geste = nullptr, char Effacer = 0) {
        auto r = Repondre(std::move(Geste), Bouton, &Vu);
        return Q86RaceLireExcel(Fen, Fichier.c_str(), Effacer, 0);
    }
    // Slots from Debut on are as they were before the import.
    void InchangesDepuis(int Debut) {
        for (int i = Debut; i < Q86RACE_NB_SLOTS; ++i)
            ASSERT_TRUE(Pareil(Tab[i], Avant[i])) << "slot " << i;
    }

    dlgtest::ChienDeGarde Garde{60};
    QTemporaryDir Dir;
    QString Ancien_;
    std::vector<Q86RaceConcurrent> Tab, Avant;
    int Fen = 0;
    int Vu = 0;
};

} // namespace

// ---- the dialog --------------------------------------------------------------------------

TEST_F(Import, TheDialogShowsItsTextsInEachLanguage) {
    // The two name rings say which is the last name (Nom, Name, Cognome) and which the
    // first name (Vorname, Nome, ...): the workbook's columns are mapped by them.
    struct {
        int Langue;
        const char *Titre, *Feuille, *Ligne, *Colonne, *Pays, *Annuler, *Valider, *Visible;
        const char *Nom, *Prenom;
    } Cas[] = {
        {0, "LOAD EXCEL FILE", "Sheet :", "First Row :", " Column ", "Nation :", "__CANCEL",
         "__VALIDATE", "Visible :", "Last Name :", "First Name :"},
        {1, "CHARGER FICHIER EXCEL", "Feuille :", "1\xE8re Ligne :", " Colonne ",
         "Pays :", "__ANNULER", "__VALIDER", "Visible :", "Nom :", "Pr\xE9nom :"},
        {2, "EXCEL DATEI LADEN", "Blatt :", "1. Linie :", " Kolonne ", "Land :", "__BEENDEN",
         "BESTATI__GEN", "Sichtbar :", "Name :", "Vorname :"},
        {3, "CARICA FILE EXCEL", "Foglio :", "Prima Riga  :", " Colonna ",
         "Nazione :", "__CANCELLA", "__CONFERMA", "Visibile :", "Cognome :", "Nome :"},
        {255, "LOAD EXCEL FILE", "Sheet :", "First Row :", " Column ", "Nation :", "__CANCEL",
         "__VALIDATE", "Visible :", "Last Name :", "First Name :"},
    };
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Langue);
        const int h = LoadPanel(Fen, "FQ86Race.uir", FQ86R_EXL);
        ASSERT_GT(h, 0);
        Q86RaceConfigExcelAfficher(h, &Q86RaceExcelCnfG, k.Langue);
        char t[64] = "";
        GetCtrlVal(h, FQ86R_EXL_ST, t);
        EXPECT_STREQ(t, k.Titre);
        GetCtrlVal(h, FQ86R_EXL_LABEL_1, t);
        EXPECT_STREQ(t, k.Colonne);
        EXPECT_EQ(Label(h, FQ86R_EXL_FEUILLE), k.Feuille);
        EXPECT_EQ(Label(h, FQ86R_EXL_LIGNE), k.Ligne);
        EXPECT_EQ(Label(h, FQ86R_EXL_PAY), k.Pays);
        EXPECT_EQ(Label(h, FQ86R_EXL_ANNULER), k.Annuler);
        EXPECT_EQ(Label(h, FQ86R_EXL_VALIDER), k.Valider);
        EXPECT_EQ(Label(h, FQ86R_EXL_VISIBLE), k.Visible);
        EXPECT_EQ(Label(h, FQ86R_EXL_NUM), "N\xB0 :");
        EXPECT_EQ(Label(h, FQ86R_EXL_NOM), k.Nom);
        EXPECT_EQ(Label(h, FQ86R_EXL_PRENOM), k.Prenom);
        if (k.Langue == 1) {
            DisplayPanel(h);
            dlgtest::Photo(h, "raceimport_colonnes_fr");
        }
        DiscardPanel(h);
    }
}

TEST_F(Import, TheRingsOfferTheLettersAndTheNameRingsAlsoNone) {
    const int h = LoadPanel(Fen, "FQ86Race.uir", FQ86R_EXL);
    ASSERT_GT(h, 0);
    // Shown twice: the rings are refilled, not added to.
    Q86RaceConfigExcelAfficher(h, &Q86RaceExcelCnfG, 0);
    Q86RaceConfigExcelAfficher(h, &Q86RaceExcelCnfG, 0);
    for (int Ring : {FQ86R_EXL_NUM, FQ86R_EXL_NOM, FQ86R_EXL_PRENOM, FQ86R_EXL_PAY}) {
        SCOPED_TRACE(Ring);
        auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(h, Ring));
        ASSERT_NE(cb, nullptr);
        const int d = Ring == FQ86R_EXL_NUM ? 0 : 1;
        ASSERT_EQ(cb->count(), 26 + d);
        if (d) {
            EXPECT_EQ(cb->itemText(0).toStdString(), "--");
            EXPECT_EQ(cb->itemData(0).toInt(), 0);
        }
        for (int i = 0; i < 26; ++i) {
            EXPECT_EQ(cb->itemText(i + d).toStdString(), std::string(1, char('A' + i)));
            EXPECT_EQ(cb->itemData(i + d).toInt(), 'A' + i);
        }
    }
    // Set from the configuration.
    EXPECT_EQ(Valeur(h, FQ86R_EXL_FEUILLE), 1);
    EXPECT_EQ(Valeur(h, FQ86R_EXL_LIGNE), 2);
    EXPECT_EQ(Valeur(h, FQ86R_EXL_VISIBLE), 0);
    EXPECT_EQ(Valeur(h, FQ86R_EXL_NUM), 'A');
    EXPECT_EQ(Valeur(h, FQ86R_EXL_NOM), 'B');
    EXPECT_EQ(Valeur(h, FQ86R_EXL_PRENOM), 'C');
    EXPECT_EQ(Valeur(h, FQ86R_EXL_PAY), 'E');
    DisplayPanel(h);
    dlgtest::Photo(h, "raceimport_colonnes_en");
    DiscardPanel(h);
}

TEST_F(Import, ValidatingStoresEveryControlAndWritesTheFile) {
    Q86RaceExcelCnf c = Q86RaceExcelCnfG;
    c.ColVal = 'D';
    c.ColTexte = 'F';
    c.Reserve1 = 0x01020304;
    c.Reserve2[0] = 9;
    std::snprintf(c.Fichier, sizeof c.Fichier, "ancien.xlsx");
    int Dimme = -1;
    auto r = Repondre(
        [&](int h) {
            GetPanelAttribute(Fen, ATTR_DIMMED, &Dimme);
            dlgtest::Photo(Fen, "raceimport_fenetre_colonnes");
            Taper(h, FQ86R_EXL_FEUILLE, "12");
            Taper(h, FQ86R_EXL_LIGNE, "345");
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_NUM, 'C'));
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_NOM, 0));
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PRENOM, 'D'));
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PAY, 'Z'));
            dlgtest::Cliquer(h, FQ86R_EXL_VISIBLE);
        },
        FQ86R_EXL_VALIDER);
    EXPECT_EQ(Q86RaceConfigExcel(Fen, &c, 0), 1);
    EXPECT_EQ(Dimme, 1); // the race window is dimmed while the dialog runs
    EXPECT_EQ(c.Feuille, 12);
    EXPECT_EQ(c.Ligne, 345);
    EXPECT_EQ(c.Visible, 1);
    EXPECT_EQ(c.ColNum, 'C');
    EXPECT_EQ(c.ColNom, 0);
    EXPECT_EQ(c.ColPrenom, 'D');
    EXPECT_EQ(c.ColPays, 'Z');
    // Not in the dialog: kept.
    EXPECT_EQ(c.ColVal, 'D');
    EXPECT_EQ(c.ColTexte, 'F');
    EXPECT_EQ(c.Reserve1, 0x01020304);
    EXPECT_EQ(c.Reserve2[0], 9);
    EXPECT_STREQ(c.Fichier, "ancien.xlsx");
    EXPECT_EQ(Lu("QV-860.exclcnf"), Octets(c));
    EXPECT_EQ(DialogueOuvert(), 0); // discarded
}

TEST_F(Import, CancellingKeepsOnlyTheVisibleBoxAndWritesNothing) {
    Q86RaceExcelCnf c = Q86RaceExcelCnfG;
    const Q86RaceExcelCnf Avant = c;
    auto r = Repondre(
        [&](int h) {
            Taper(h, FQ86R_EXL_FEUILLE, "4");
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_NUM, 'Q'));
            ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PAY, 0));
            dlgtest::Cliquer(h, FQ86R_EXL_VISIBLE);
        },
        FQ86R_EXL_ANNULER);
    EXPECT_EQ(Q86RaceConfigExcel(Fen, &c, 0), 0);
    Q86RaceExcelCnf Attendu = Avant;
    Attendu.Visible = 1;
    EXPECT_EQ(Octets(c), Octets(Attendu));
    EXPECT_FALSE(QFile::exists("QV-860.exclcnf"));
    EXPECT_EQ(DialogueOuvert(), 0);
}

TEST_F(Import, OtherCommitsDoNotEndTheDialog) {
    Q86RaceExcelCnf c = Q86RaceExcelCnfG;
    int Etape = 0;
    dlgtest::Planifie p([&] {
        const int h = DialogueOuvert();
        if (!h) return false;
        if (Etape++ == 0) {
            Choisir(h, FQ86R_EXL_NOM, 'K');
            dlgtest::Cliquer(h, FQ86R_EXL_VISIBLE);
            return false; // still open on the next turns
        }
        if (Etape < 10) return false;
        dlgtest::Cliquer(h, FQ86R_EXL_VALIDER);
        return true;
    });
    EXPECT_EQ(Q86RaceConfigExcel(Fen, &c, 0), 1);
    EXPECT_GE(Etape, 10);
    EXPECT_EQ(c.ColNom, 'K');
    EXPECT_EQ(c.Visible, 1);
}

// ---- the import ----------------------------------------------------------------------------

TEST_F(Import, FiftyCompetitorsFromEitherFormat) {
    for (const char* f : {"concurrents.xlsx", "concurrents.xls"}) {
        SCOPED_TRACE(f);
        Reprendre();
        const std::string Chemin = Classeur(f);
        EXPECT_EQ(Importer(Chemin), 1);
        EXPECT_EQ(Q86RaceNbConcurrentG, 50);
        struct {
            int Slot, Num;
            const char *Nom, *Prenom, *Pays;
        } Cas[] = {
            {0, 1, "M\xFCller", "Ga\xEBlle", "SUI"},
            {1, 2, "Dvo?\xE1k", "Zo\xEB", "CZE"},
            {2, 3,
             "\x8C"
             "uvray",
             "Ren\xE9"
             "e",
             "FRA"},
            {3, 4, "Bront\xEB", "Bj\xF6rn", "SWE"}, // number stored as text
            {6, 7, "\x80uro",
             "\xC7"
             "a va",
             "BEL"},
            {7, 8, "?ukasz", "\xD8rjan", "NOR"},
            {49, 50, "Nom50", "Pr\xE9nom50", "GER"},
        };
        for (const auto& k : Cas) {
            SCOPED_TRACE(k.Slot);
            const Q86RaceConcurrent& c = Tab[k.Slot];
            EXPECT_EQ(c.Num, k.Num);
            EXPECT_STREQ(c.Nom, k.Nom);
            EXPECT_STREQ(c.Prenom, k.Prenom);
            EXPECT_STREQ(c.Pays, k.Pays);
            // Columns not configured are not read.
            EXPECT_EQ(c.Val, -77);
            EXPECT_STREQ(c.Texte, Avant[k.Slot].Texte);
        }
        // The empty row 52 ends the list: its number cell reads 0; the rest is untouched.
        EXPECT_EQ(Tab[50].Num, 0);
        EXPECT_STREQ(Tab[50].Nom, Avant[50].Nom);
        ASSERT_NO_FATAL_FAILURE(InchangesDepuis(51));
        EXPECT_EQ(std::string(Q86RaceExcelCnfG.Fichier), Chemin);
        // The file was written at validation, before the path was known.
        Q86RaceExcelCnf Ecrit = Q86RaceExcelCnfG;
        std::memset(Ecrit.Fichier, 0, sizeof Ecrit.Fichier);
        EXPECT_EQ(Lu("QV-860.exclcnf"), Octets(Ecrit));
    }
}

TEST_F(Import, TheWorkbookPathReachesTheFileAtTheNextValidation) {
    const std::string Premier = Classeur("concurrents.xlsx"), Second = Classeur("concurrents.xls");
    EXPECT_EQ(Importer(Premier), 1);
    EXPECT_EQ(Importer(Second), 1);
    EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, Second.c_str());
    const std::string Fichier = Lu("QV-860.exclcnf");
    ASSERT_EQ(Fichier.size(), sizeof(Q86RaceExcelCnf));
    EXPECT_STREQ(Fichier.c_str() + offsetof(Q86RaceExcelCnf, Fichier), Premier.c_str());
}

TEST_F(Import, ConfiguredValueAndTextColumnsAreReadTooAndABadValueKeepsTheOld) {
    Q86RaceExcelCnfG.ColVal = 'D';
    Q86RaceExcelCnfG.ColTexte = 'F';
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx")), 1);
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Tab[0].Val, 10);
    EXPECT_STREQ(Tab[0].Texte, "Club 1");
    EXPECT_EQ(Tab[5].Val, -77); // D7 holds a boolean
    EXPECT_EQ(Tab[6].Val, -77); // D8 holds 2.5
    EXPECT_STREQ(Tab[7].Texte, "12.75");
    EXPECT_EQ(Tab[49].Val, 500);
    EXPECT_EQ(Q86RaceExcelCnfG.ColVal, 'D'); // kept through the dialog
    EXPECT_EQ(Q86RaceExcelCnfG.ColTexte, 'F');
}

// With the name columns set to none the value is the last read of a row: a value that
// cannot be read ends the import after its row, which still counts, and the workbook is
// not remembered; an earlier read failing in a row does not end it (the test above).
TEST_F(Import, AReadErrorOnTheLastReadOfARowEndsTheImportAfterThatRow) {
    Q86RaceExcelCnfG.ColVal = 'D';
    std::snprintf(Q86RaceExcelCnfG.Fichier, sizeof Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx"), FQ86R_EXL_VALIDER,
                       [](int h) {
                           ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_NOM, 0));
                           ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PRENOM, 0));
                           ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PAY, 0));
                       }),
              0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 6); // rows 2 to 7; D7 holds a boolean
    EXPECT_EQ(Tab[4].Val, 50);
    EXPECT_EQ(Tab[5].Val, -77);
    EXPECT_NE(Tab[5].Num, Avant[5].Num);
    EXPECT_STREQ(Tab[5].Nom, Avant[5].Nom);
    EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(6));
}

TEST_F(Import, ColumnsSetToNoneAreNotRead) {
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx"), FQ86R_EXL_VALIDER,
                       [](int h) {
                           ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PAY, 0));
                           ASSERT_NO_FATAL_FAILURE(Choisir(h, FQ86R_EXL_PRENOM, 0));
                       }),
              1);
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Q86RaceExcelCnfG.ColPays, 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_STREQ(Tab[i].Pays, "OLD");
        EXPECT_STREQ(Tab[i].Prenom, "Avant");
    }
    EXPECT_STREQ(Tab[0].Nom, "M\xFCller");
}

TEST_F(Import, TheListEndsAtTheFirstRowWithoutAPositiveNumber) {
    // Resultat 0: the list ended on a read error, and the workbook is not remembered.
    struct {
        int Feuille, Ligne, Nb;
        int Premier;
        char Resultat;
    } Cas[] = {
        {2, 2, 3, 101, 1}, // second sheet
        {3, 2, 2, 1, 1},   // -5 in its third row
        {4, 2, 1, 7, 0},   // 1e300 is no number: the list ends there
        {1, 3, 49, 2, 1},  // another first row
        {1, 53, 1, 99, 1}, // the competitor below the empty row
        {1, 1, 0, 0, 0},   // the heading is no number
    };
    const std::string Chemin = Classeur("concurrents.xlsx");
    for (const auto& k : Cas) {
        SCOPED_TRACE(std::to_string(k.Feuille) + "/" + std::to_string(k.Ligne));
        Reprendre();
        std::snprintf(Q86RaceExcelCnfG.Fichier, sizeof Q86RaceExcelCnfG.Fichier, "avant.xlsx");
        EXPECT_EQ(Importer(Chemin, FQ86R_EXL_VALIDER,
                           [&](int h) {
                               Taper(h, FQ86R_EXL_FEUILLE, std::to_string(k.Feuille).c_str());
                               Taper(h, FQ86R_EXL_LIGNE, std::to_string(k.Ligne).c_str());
                           }),
                  k.Resultat);
        EXPECT_EQ(std::string(Q86RaceExcelCnfG.Fichier), k.Resultat ? Chemin : "avant.xlsx");
        EXPECT_EQ(Q86RaceNbConcurrentG, k.Nb);
        if (k.Nb) {
            EXPECT_EQ(Tab[0].Num, k.Premier);
        }
        // The row that ends the list is not counted and keeps its names.
        EXPECT_STREQ(Tab[k.Nb].Nom, Avant[k.Nb].Nom);
        ASSERT_NO_FATAL_FAILURE(InchangesDepuis(k.Nb + 1));
    }
}

TEST_F(Import, AnUnreadableNumberEndsTheListInsteadOfTakingTheSlotsOldNumber) {
    Q86RaceExcelCnfG.Feuille = 4; // 7, 1e300, 9
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx")), 0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 1);
    EXPECT_TRUE(Pareil(Tab[1], Avant[1]));
    EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, "");
}

TEST_F(Import, TenThousandRowsAtMost) {
    for (const char* f : {"20000-lignes.xlsx", "10000-lignes.xls"}) {
        SCOPED_TRACE(f);
        Reprendre();
        EXPECT_EQ(Importer(Classeur(f)), 1);
        EXPECT_EQ(Q86RaceNbConcurrentG, Q86RACE_NB_SLOTS);
        EXPECT_EQ(Tab[0].Num, 1);
        EXPECT_EQ(Tab[9999].Num, 10000);
        EXPECT_STREQ(Tab[9999].Nom, "Nom10000");
        EXPECT_STREQ(Tab[9999].Prenom, "Pr\xE9nom");
        EXPECT_STREQ(Tab[9999].Pays, "FRA");
    }
}

TEST_F(Import, LongCellsAreCutToTheirFields) {
    Q86RaceExcelCnfG.ColVal = 'D';
    Q86RaceExcelCnfG.ColTexte = 'F';
    EXPECT_EQ(Importer(Classeur("longs.xlsx")), 1);
    EXPECT_EQ(Q86RaceNbConcurrentG, 2);
    const Q86RaceConcurrent& c = Tab[0];
    EXPECT_EQ(c.Num, 1);
    EXPECT_EQ(c.Val, 5);
    EXPECT_EQ(std::string(c.Nom, sizeof c.Nom), std::string(63, '\xE9') + '\0');
    EXPECT_EQ(std::string(c.Prenom, sizeof c.Prenom), std::string(63, 'x') + '\0');
    EXPECT_EQ(std::string(c.Pays, sizeof c.Pays), std::string(7, '\xDC') + '\0');
    EXPECT_EQ(std::string(c.Texte, sizeof c.Texte), std::string(31, 't') + '\0');
    EXPECT_EQ(Tab[1].Num, 2);
    EXPECT_STREQ(Tab[1].Nom, "Court");
    EXPECT_STREQ(Tab[1].Texte, "Fin");
    EXPECT_EQ(Tab[2].Num, 0);
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(3));
}

TEST_F(Import, ACancelledDialogImportsNothingAndKeepsTheCompetitors) {
    std::snprintf(Q86RaceExcelCnfG.Fichier, sizeof Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx"), FQ86R_EXL_ANNULER), 0);
    EXPECT_GT(Vu, 0); // the dialog was shown
    EXPECT_EQ(Q86RaceNbConcurrentG, 1234);
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(0));
    EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    EXPECT_FALSE(QFile::exists("QV-860.exclcnf"));
}

TEST_F(Import, ASheetBeyondTheWorkbookImportsNothing) {
    std::snprintf(Q86RaceExcelCnfG.Fichier, sizeof Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    for (const char* f : {"concurrents.xlsx", "concurrents.xls"}) {
        EXPECT_EQ(Importer(Classeur(f), FQ86R_EXL_VALIDER,
                           [](int h) { Taper(h, FQ86R_EXL_FEUILLE, "9"); }),
                  0);
        EXPECT_EQ(Q86RaceNbConcurrentG, 0);
        ASSERT_NO_FATAL_FAILURE(InchangesDepuis(0));
        EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, "avant.xlsx");
        EXPECT_EQ(Q86RaceExcelCnfG.Feuille, 9);
    }
}

TEST_F(Import, AWorkbookThatCannotBeOpenedIsSaidNamingItAndChangesNothing) {
    Messages M;
    auto Lecteur = LireMessages(M);
    const char* Fichiers[] = {"zero-octet.xlsx",   "pas-un-classeur.xlsx", "sans-classeur.xlsx",
                              "sans-feuille.xlsx", "ole-abime.xls",        "ole-debordement.xls",
                              "absent.xls"};
    for (const char* f : Fichiers) {
        SCOPED_TRACE(f);
        Vu = 0;
        Q86RaceNbConcurrentG = 5;
        auto r = Repondre(nullptr, FQ86R_EXL_VALIDER, &Vu);
        EXPECT_EQ(Q86RaceLireExcel(Fen, Classeur(f).c_str(), 1, 0), 0);
        EXPECT_EQ(Vu, 0); // no column dialog
        EXPECT_EQ(Q86RaceNbConcurrentG, 5);
        ASSERT_NO_FATAL_FAILURE(InchangesDepuis(0));
        ASSERT_FALSE(M.Textes.empty()) << "nothing was said";
        EXPECT_EQ(M.Textes.back(), Classeur(f) + "\n\nWorkbook unreadable.");
        EXPECT_EQ(M.Titres.back(), Q86RaceTxtChargerNumG[0] ? Q86RaceTxtChargerNumG[0] : "");
    }
    EXPECT_EQ(M.Textes.size(), std::size(Fichiers)); // once each
    EXPECT_FALSE(QFile::exists("QV-860.exclcnf"));
}

TEST_F(Import, ASheetThatCannotBeReadIsSaidAfterTheDialogAndKeepsTheCompetitors) {
    const std::string Chemin = Dir.filePath("geant.xlsx").toStdString();
    // One huge name in every row: beyond what the import may hold.
    ASSERT_TRUE(hostile::EcrireZip(
        Chemin, hostile::Classeur(hostile::Lignes(100, [](int) { return 0; }),
                                  "<si><t>" + std::string(4 << 20, 'x') + "</t></si>")));
    std::snprintf(Q86RaceExcelCnfG.Fichier, sizeof Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    Messages M;
    auto Lecteur = LireMessages(M);
    EXPECT_EQ(Importer(Chemin), 0);
    EXPECT_GT(Vu, 0); // the dialog came first
    EXPECT_EQ(Q86RaceNbConcurrentG, 1234);
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(0));
    // With the clear flag too: nothing is cleared before the sheet was read.
    EXPECT_EQ(Importer(Chemin, FQ86R_EXL_VALIDER, nullptr, 1), 0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 1234);
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(0));
    EXPECT_STREQ(Q86RaceExcelCnfG.Fichier, "avant.xlsx");
    ASSERT_EQ(M.Textes.size(), 2u);
    EXPECT_EQ(M.Textes[0], Chemin + "\n\nWorkbook unreadable.");
    EXPECT_EQ(M.Textes[1], M.Textes[0]);
    // A sheet beyond the workbook's is no unreadable workbook: nothing is said.
    M.Textes.clear();
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx"), FQ86R_EXL_VALIDER,
                       [](int h) { Taper(h, FQ86R_EXL_FEUILLE, "9"); }),
              0);
    QTest::qWait(50);
    EXPECT_TRUE(M.Textes.empty());
}

TEST_F(Import, OnlyTheConfiguredColumnsOfTheRowsTakenAreRead) {
    // Column F holds a 4 MB text in every row and is not configured: the import reads on.
    const std::string Chemin = Dir.filePath("large.xlsx").toStdString();
    std::string Lignes = hostile::Lignes(10000);
    const std::string F = "<c t=\"s\"><v>0</v></c>";
    for (std::size_t p = 0; (p = Lignes.find("</row>", p)) != std::string::npos; p += F.size() + 6)
        Lignes.insert(p, F);
    ASSERT_TRUE(hostile::EcrireZip(
        Chemin, hostile::Classeur(Lignes, "<si><t>" + std::string(4 << 20, 'x') + "</t></si>")));
    EXPECT_EQ(Importer(Chemin), 1);
    EXPECT_EQ(Q86RaceNbConcurrentG, Q86RACE_NB_SLOTS);
    EXPECT_STREQ(Tab[9999].Nom, "Nom10000");
    EXPECT_STREQ(Tab[9999].Pays, "FRA");
    EXPECT_STREQ(Tab[9999].Prenom, "");
}

TEST_F(Import, AnEmptyWorkbookGivesNoCompetitor) {
    EXPECT_EQ(Importer(Classeur("vide.xlsx")), 1);
    EXPECT_EQ(Q86RaceNbConcurrentG, 0);
    EXPECT_EQ(Tab[0].Num, 0);
    ASSERT_NO_FATAL_FAILURE(InchangesDepuis(1));
}

TEST_F(Import, TheClearFlagEmptiesTheWholeTableFirst) {
    EXPECT_EQ(Importer(Classeur("concurrents.xlsx"), FQ86R_EXL_VALIDER, nullptr, 1), 1);
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    const Q86RaceConcurrent Zero = {};
    for (int i = 51; i < Q86RACE_NB_SLOTS; ++i)
        ASSERT_TRUE(Pareil(Tab[i], Zero)) << i;
    EXPECT_STREQ(Tab[0].Texte, "");
}

TEST_F(Import, AVisibleImportShowsTheWorkbookWhileTheDialogRuns) {
    importtest::FauxVisionneur Viewer;
    const std::string Chemin = Classeur("concurrents.xlsx");
    const std::string Absolu =
        QFileInfo(QString::fromStdString(Chemin)).absoluteFilePath().toStdString();
    std::string VuPendant;
    EXPECT_EQ(Importer(Chemin, FQ86R_EXL_VALIDER, [&](int) { VuPendant = Viewer.Ouverts(); }), 1);
    EXPECT_EQ(VuPendant, ""); // hidden: never shown

    Q86RaceExcelCnfG.Visible = 1;
    EXPECT_EQ(Importer(Chemin, FQ86R_EXL_VALIDER, [&](int) { VuPendant = Viewer.Ouverts(1); }), 1);
    EXPECT_EQ(VuPendant, Absolu + "\n");

    // Unticked then cancelled: the next import is hidden, the file keeps the old value.
    EXPECT_EQ(
        Importer(Chemin, FQ86R_EXL_ANNULER, [](int h) { dlgtest::Cliquer(h, FQ86R_EXL_VISIBLE); }),
        0);
    EXPECT_EQ(Q86RaceExcelCnfG.Visible, 0);
    const std::string Fichier = Lu("QV-860.exclcnf");
    ASSERT_EQ(Fichier.size(), sizeof(Q86RaceExcelCnf));
    EXPECT_EQ(Fichier[offsetof(Q86RaceExcelCnf, Visible)], 1);
    const std::string Deja = Viewer.Ouverts(2);
    EXPECT_EQ(Deja, Absolu + "\n" + Absolu + "\n");
    EXPECT_EQ(Importer(Chemin, FQ86R_EXL_VALIDER, [&](int) { VuPendant = Viewer.Ouverts(); }), 1);
    EXPECT_EQ(VuPendant, Deja);
}

// ---- the Load competitors button -----------------------------------------------------------

TEST_F(Import, TheButtonAsksForAWorkbookThenImportsIt) {
    Q86G.Langue = 1;
    PlatUiTestReponsesFichier({Classeur("concurrents.xls")});
    int Dimme = -1;
    std::string Titre;
    bool AttentePendant = true;
    QPoint Centre, CentreFen;
    auto r = Repondre(
        [&](int h) {
            GetPanelAttribute(Fen, ATTR_DIMMED, &Dimme);
            char t[64] = "";
            GetCtrlVal(h, FQ86R_EXL_ST, t);
            Titre = t;
            // The user chooses the columns with the ordinary cursor.
            AttentePendant = QApplication::overrideCursor() != nullptr;
            Centre = PlatUiTestPanel(h)->geometry().center();
            CentreFen = PlatUiTestPanel(Fen)->rect().center();
        },
        FQ86R_EXL_VALIDER);
    EXPECT_EQ(FQ86RaceChargerNum(Fen, FQ86R_CHARGER_NUM, EVENT_COMMIT, nullptr, 0, 0), 0);
    const PlatUiTestDemandeFichier& d = PlatUiTestDerniereDemandeFichier();
    EXPECT_EQ(d.Dossier, "");
    EXPECT_EQ(d.Filtre, "*.xlsx;*.xls;");
    EXPECT_EQ(d.Types, "");
    EXPECT_EQ(d.Titre, Q86RaceTxtChargerNumG[1] ? Q86RaceTxtChargerNumG[1] : "");
    EXPECT_EQ(d.Bouton, VAL_LOAD_BUTTON);
    EXPECT_EQ(Dimme, 1);
    EXPECT_EQ(Titre, "CHARGER FICHIER EXCEL"); // in the configured language
    EXPECT_FALSE(AttentePendant);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // and back after the import
    EXPECT_LE((Centre - CentreFen).manhattanLength(), 2); // centred on the race window
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    int Apres = -1;
    GetPanelAttribute(Fen, ATTR_DIMMED, &Apres);
    EXPECT_EQ(Apres, 0);
}

TEST_F(Import, TheButtonDoesNothingMoreWhenNoWorkbookIsChosen) {
    PlatUiTestReponsesFichier({""});
    Vu = 0;
    auto r = Repondre(nullptr, FQ86R_EXL_VALIDER, &Vu);
    EXPECT_EQ(FQ86RaceChargerNum(Fen, FQ86R_CHARGER_NUM, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 1234);
    int Apres = -1;
    GetPanelAttribute(Fen, ATTR_DIMMED, &Apres);
    EXPECT_EQ(Apres, 0);
    // Other events are not acted on.
    PlatUiTestReponsesFichier({Classeur("concurrents.xlsx")});
    EXPECT_EQ(FQ86RaceChargerNum(Fen, FQ86R_CHARGER_NUM, EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
    QTest::qWait(50);
    EXPECT_EQ(Vu, 0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 1234);
    PlatUiTestReponsesFichier({});
}

// The button through the real file dialog, no answering hook: in a folder with two
// workbooks and a text file, the dialog lists the two workbooks and imports the one clicked.
TEST_F(Import, TheButtonsDialogListsTheWorkbooksAndImportsTheOneChosen) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur("concurrents.xlsx")), "a.xlsx"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur("concurrents.xls")), "b.xls"));
    {
        QFile t("c.txt");
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    }
    DialoguesReels Reels;
    QStringList Liste;
    QString Titre;
    auto Fichier = RepondreDialogueFichier(&Liste, [&](QFileDialog* d) {
        Titre = d->windowTitle();
        EXPECT_TRUE(dlgtest::Photo(d, "competitor-dialog"));
        EXPECT_TRUE(ChoisirFichier(d, "b.xls"));
    });
    auto Colonnes = Repondre(nullptr, FQ86R_EXL_VALIDER, &Vu);
    ASSERT_TRUE(dlgtest::Cliquer(Fen, FQ86R_CHARGER_NUM));
    // The callback runs from the event processing and returns once both dialogs closed.
    ASSERT_TRUE(Pomper([&] { return Fichier->Fait(); }));
    EXPECT_TRUE(Colonnes->Fait());
    EXPECT_EQ(Liste, (QStringList{"a.xlsx", "b.xls"}));
    EXPECT_EQ(Titre, "Load competitors");
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(QFileInfo(Q86RaceExcelCnfG.Fichier).canonicalFilePath(),
              QFileInfo("b.xls").canonicalFilePath());
}

TEST_F(Import, ValidatingInAFolderThatCannotBeWrittenKeepsTheFileAndNamesIt) {
    const std::string Ancien(sizeof(Q86RaceExcelCnf), '\x07');
    {
        QFile f("QV-860.exclcnf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Ancien.data(), static_cast<qint64>(Ancien.size()));
    }
    DossierLectureSeule LectureSeule(Dir.path().toStdString());
    if (!LectureSeule.Pourquoi().empty()) GTEST_SKIP() << LectureSeule.Pourquoi();
    // The current folder entered again is the read-only one.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Q86ErreurG = 0;
    Q86RaceExcelCnf c = Q86RaceExcelCnfG;
    auto r = Repondre([&](int h) { Taper(h, FQ86R_EXL_LIGNE, "7"); }, FQ86R_EXL_VALIDER);
    // Validated: this run goes on with the values chosen; the file is as it was.
    EXPECT_EQ(Q86RaceConfigExcel(Fen, &c, 0), 1);
    EXPECT_EQ(c.Ligne, 7);
    EXPECT_EQ(Lu("QV-860.exclcnf"), Ancien);
    EXPECT_EQ(Q86ErreurG, 1);
    EXPECT_NE(std::string(Q86TexteErreurG).find("QV-860.exclcnf"), std::string::npos)
        << Q86TexteErreurG;
    Q86ErreurG = 0;
}

// ---- the competitors of a race file ----------------------------------------------------------

namespace {

// The race window as the program creates it, in JUMPING A with the results of competitors 3
// and 40, opened; the checked-in workbook holds competitors 1 to 50 on its first sheet and
// competitors 1 and 2 on its third.
class Course : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Ancien_ = QDir::currentPath();
        QDir::setCurrent(Dir.path());
        std::memset(&ZtComG, 0, sizeof ZtComG);
        ZtComG.Edition = ZT_EDITION_JUMPING;
        ZtComG.Mode = ZT_MODE_A;
        Q86InstallerHooks();
        Q86EnregistrerCallbacks();
        Q86G.Langue = 0;
        std::snprintf(Q86TxtMesG[Q86_MES_TITRE_NON_CHARGE], Q86_TAILLE_MESSAGE, "File not loaded");
        std::snprintf(Q86TxtMesG[Q86_MES_NON_LU], Q86_TAILLE_MESSAGE,
                      "could not be read; the lists are kept.");
        // A copy of the workbook, so that nothing a case writes reaches the checked-in one.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur("concurrents.xlsx")),
                                Dir.filePath("concurrents.xlsx")));
        ASSERT_NO_FATAL_FAILURE(Demarrer());
    }
    void TearDown() override {
        Q86RaceQuitter();
        Q86RaceNbConcurrentG = 0;
        Q86ErreurG = 0;
        PlatUiTestReponsesFichier({});
        QDir::setCurrent(Ancien_);
    }
    // A start of the program: the window and its tables created anew, no competitor yet.
    void Demarrer() {
        Q86RaceCreer(0, 3);
        ASSERT_GT(Q86RaceFenG, 0);
        Q86RaceNbConcurrentG = 0;
        Q86RaceNbCrG = 0;
        for (int n : {3, 40}) {
            Q86RaceCr& r = Q86RaceCrG[Q86RaceNbCrG++];
            std::memset(&r, 0, sizeof r);
            r.Num = n;
            r.TTemps = ZtChrTime{0, 1, n % 60, 0, 0};
        }
        Q86RaceOuvrir();
        Q86RaceAfficher();
    }
    void Redemarrer() {
        Q86RaceQuitter();
        ASSERT_NO_FATAL_FAILURE(Demarrer());
    }
    // Clicks a button of the race window with the file dialog answered by Fichier; the
    // column dialog, when one comes, is answered by Bouton after Geste.
    void Bouton(int Ctrl, const std::string& Fichier, int Reponse = FQ86R_EXL_VALIDER,
                std::function<void(int)> Geste = nullptr) {
        PlatUiTestReponsesFichier({Fichier});
        Vu = 0;
        auto r = Repondre(std::move(Geste), Reponse, &Vu);
        ASSERT_TRUE(dlgtest::Cliquer(Q86RaceFenG, Ctrl));
        // The callback runs from the event processing; the import returns once the column
        // dialog was answered and the table rebuilt.
        if (Ctrl == FQ86R_CHARGER_NUM) {
            ASSERT_TRUE(Pomper([&] { return r->Fait(); }));
        }
        for (int i = 0; i < 5; ++i)
            ProcessSystemEvents();
        ASSERT_EQ(dlgtest::AttrPanel(Q86RaceFenG, ATTR_DIMMED), 0);
    }
    void Importer(int Feuille, int Reponse = FQ86R_EXL_VALIDER) {
        const std::string f = std::to_string(Feuille);
        ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER_NUM, Chemin("concurrents.xlsx"), Reponse,
                                       [f](int h) { Taper(h, FQ86R_EXL_FEUILLE, f.c_str()); }));
    }
    std::string Chemin(const char* Nom) const { return Dir.filePath(Nom).toStdString(); }
    // The last names the race table shows, row by row.
    std::vector<std::string> Noms() const {
        int n = 0;
        GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) {
            char t[128] = "";
            GetTableCellVal(Q86RaceFenG, FQ86R_TAB, MakePoint(2, i), t);
            v.push_back(t);
        }
        return v;
    }
    std::string Octets(const std::string& Chemin) const { return Lu(Chemin.c_str()); }
    // The bytes of every competitor slot, to see that a refused import changed none.
    static std::string ImageConcurrents() {
        return std::string(reinterpret_cast<const char*>(Q86RaceConcurrentG),
                           Q86RACE_NB_SLOTS * sizeof(Q86RaceConcurrent));
    }

    dlgtest::ChienDeGarde Garde{60};
    QTemporaryDir Dir;
    QString Ancien_;
    int Vu = 0;
};

const std::vector<std::string> kNommes = {"\x8Cuvray", "Nom40"};
const std::vector<std::string> kSansNom = {"", ""};

} // namespace

// The workbook's reading helper starts while the user chooses the workbook: even where none
// waits when the import is asked for, its workbook is given to a helper started ahead.
TEST_F(Course, AnImportIsReadByAHelperStartedWhileTheWorkbookIsChosen) {
    int Dernier = 0, Reserve = 0;
    PlatClasseurTestLecteurs(Dernier, Reserve);
    if (Reserve > 0) {
        // The one an earlier import started ends, left for the program to reap.
        ASSERT_EQ(::kill(Reserve, SIGKILL), 0);
        siginfo_t i{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Reserve), &i, WEXITED | WNOWAIT), 0);
    }
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_TRUE(PlatClasseurTestLecteurEnAvance());
}

TEST_F(Course, ALoadedRaceFileNamesItsCompetitorsAfterAShorterImport) {
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Noms(), kNommes);
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_SAUVER, Chemin("finale.txt")));
    // The third sheet holds competitors 1 and 2 only.
    ASSERT_NO_FATAL_FAILURE(Importer(3));
    EXPECT_EQ(Q86RaceNbConcurrentG, 2);
    EXPECT_EQ(Noms(), kSansNom);
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER, Chemin("finale.q86race")));
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Noms(), kNommes);
    dlgtest::Photo(Q86RaceFenG, "raceimport_race_file_names");
    // And in a run that imported nothing.
    ASSERT_NO_FATAL_FAILURE(Redemarrer());
    EXPECT_EQ(Noms(), kSansNom);
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER, Chemin("finale.q86race")));
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Noms(), kNommes);
}

TEST_F(Course, ARaceFileHoldsNoBytesOfAnEarlierLongerImport) {
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_NO_FATAL_FAILURE(Importer(3));
    ASSERT_EQ(Q86RaceNbConcurrentG, 2);
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_SAUVER, Chemin("seconde.txt")));
    const std::string b = Octets(Chemin("seconde.q86race"));
    const std::size_t Debut = 8 + 2 * sizeof(Q86RaceCr);
    ASSERT_EQ(b.size(), Debut + Q86RACE_NB_SLOTS * sizeof(Q86RaceConcurrent));
    // The two competitors of the last import, then zero bytes.
    EXPECT_EQ(b.compare(Debut, 2 * sizeof(Q86RaceConcurrent),
                        reinterpret_cast<const char*>(Q86RaceConcurrentG),
                        2 * sizeof(Q86RaceConcurrent)),
              0);
    EXPECT_EQ(std::string(b.c_str() + Debut + 8), "Ligne 1");
    // Each of them whole: the third sheet holds a number and a last name, and its empty
    // first names and nations leave nothing of the first import's ("M\xFCller Ga\xEBlle
    // SUI", "Dvo?\xE1k Zo\xEB CZE") in their fields.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        Q86RaceConcurrent Attendu;
        std::memset(&Attendu, 0, sizeof Attendu);
        Attendu.Num = i + 1;
        std::snprintf(Attendu.Nom, sizeof Attendu.Nom, "Ligne %d", i + 1);
        const std::string Slot =
            b.substr(Debut + i * sizeof(Q86RaceConcurrent), sizeof(Q86RaceConcurrent));
        const std::string Voulu(reinterpret_cast<const char*>(&Attendu), sizeof Attendu);
        EXPECT_EQ(Slot.substr(offsetof(Q86RaceConcurrent, Nom), sizeof Attendu.Nom),
                  Voulu.substr(offsetof(Q86RaceConcurrent, Nom), sizeof Attendu.Nom));
        EXPECT_EQ(Slot.substr(offsetof(Q86RaceConcurrent, Prenom), sizeof Attendu.Prenom),
                  Voulu.substr(offsetof(Q86RaceConcurrent, Prenom), sizeof Attendu.Prenom));
        EXPECT_EQ(Slot.substr(offsetof(Q86RaceConcurrent, Pays), sizeof Attendu.Pays),
                  Voulu.substr(offsetof(Q86RaceConcurrent, Pays), sizeof Attendu.Pays));
        EXPECT_TRUE(Slot == Voulu);
    }
    const std::size_t Reste = Debut + 2 * sizeof(Q86RaceConcurrent);
    EXPECT_EQ(b.find_first_not_of('\0', Reste), std::string::npos)
        << "byte " << b.find_first_not_of('\0', Reste) - Debut << " of the competitors";
    // Read back, it gives those two.
    ASSERT_NO_FATAL_FAILURE(Redemarrer());
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER, Chemin("seconde.q86race")));
    EXPECT_EQ(Q86RaceNbConcurrentG, 2);
}

TEST_F(Course, CancellingTheColumnDialogKeepsTheCompetitorsAndValidatingReplacesThem) {
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    ASSERT_NO_FATAL_FAILURE(Importer(3, FQ86R_EXL_ANNULER));
    EXPECT_GT(Vu, 0);
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_EQ(Noms(), kNommes);
    ASSERT_NO_FATAL_FAILURE(Importer(3));
    EXPECT_EQ(Q86RaceNbConcurrentG, 2);
    EXPECT_EQ(Noms(), kSansNom);
}

TEST_F(Course, ARaceFileThatCannotBeLoadedIsNamedAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_SAUVER, Chemin("finale.txt")));
    std::string Abime = Octets(Chemin("finale.q86race"));
    Abime.resize(Abime.size() - 1);
    {
        QFile f(QString::fromStdString(Chemin("court.q86race")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Abime.data(), static_cast<qint64>(Abime.size()));
    }
    ASSERT_NO_FATAL_FAILURE(Importer(3));
    const std::vector<std::string> Avant = Noms();
    const int Mode = ZtComG.Mode;
    for (const char* Nom : {"court.q86race", "absent.q86race"}) {
        SCOPED_TRACE(Nom);
        Q86ErreurG = 0;
        ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER, Chemin(Nom)));
        EXPECT_EQ(Q86RaceNbConcurrentG, 2);
        EXPECT_EQ(Q86RaceNbCrG, 2);
        EXPECT_EQ(ZtComG.Mode, Mode);
        EXPECT_EQ(Noms(), Avant);
        EXPECT_EQ(Q86ErreurG, 1);
        EXPECT_STREQ(Q86TitreErreurG, "File not loaded");
        EXPECT_EQ(std::string(Q86TexteErreurG),
                  Chemin(Nom) + ": could not be read; the lists are kept.");
    }
}

// A pipe or a device chosen as a race file is refused at once and told: the records, the
// competitors, the device mode and the table stay. A pipe that a loader waited on would be
// written, after the delay, what /dev/zero gives: a race file of mode 0 with no record.
TEST_F(Course, ARaceFileThatIsNoFileIsRefusedAtOnceAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    const std::string Zero(8 + Q86RACE_NB_SLOTS * sizeof(Q86RaceConcurrent), '\0');
    TubeNomme Tube(Chemin("tube.q86race"), Zero);
    ASSERT_TRUE(Tube.Cree());
    const std::string Concurrents = ImageConcurrents();
    const int Mode = ZtComG.Mode;
    ASSERT_NE(Mode, 0);
    for (const std::string& Nom : {std::string("/dev/zero"), Tube.Chemin()}) {
        SCOPED_TRACE(Nom);
        Q86ErreurG = 0;
        const double Duree =
            TubeNomme::Duree([&] { ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER, Nom)); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_LT(Duree, Tube.Delai());
        EXPECT_EQ(Q86RaceNbCrG, 2);
        EXPECT_EQ(Q86RaceNbConcurrentG, 50);
        EXPECT_TRUE(Concurrents == ImageConcurrents());
        EXPECT_EQ(ZtComG.Mode, Mode);
        EXPECT_EQ(Noms(), kNommes);
        EXPECT_EQ(Q86ErreurG, 1);
        EXPECT_STREQ(Q86TitreErreurG, "File not loaded");
        EXPECT_EQ(std::string(Q86TexteErreurG), Nom + ": could not be read; the lists are kept.");
    }
}

// Load competitors on a pipe or a device: refused at once, told, no column dialog, and the
// competitors stay. A pipe that the reader waited on would be given the checked-in workbook.
TEST_F(Course, CompetitorsFromWhatIsNoFileAreRefusedAtOnceAndKept) {
    std::snprintf(Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], Q86_TAILLE_MESSAGE,
                  "Workbook unreadable.");
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    TubeNomme Tube(Chemin("tube.xlsx"), Octets(Chemin("concurrents.xlsx")));
    ASSERT_TRUE(Tube.Cree());
    Messages M;
    auto Lecteur = LireMessages(M);
    for (const std::string& Nom : {std::string("/dev/zero"), Tube.Chemin()}) {
        SCOPED_TRACE(Nom);
        M.Textes.clear();
        PlatUiTestReponsesFichier({Nom});
        Vu = 0;
        auto r = Repondre(nullptr, FQ86R_EXL_VALIDER, &Vu);
        const double Duree = TubeNomme::Duree([&] {
            ASSERT_TRUE(dlgtest::Cliquer(Q86RaceFenG, FQ86R_CHARGER_NUM));
            ASSERT_TRUE(Pomper([&] { return !M.Textes.empty(); }));
            for (int i = 0; i < 5; ++i)
                ProcessSystemEvents();
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_LT(Duree, Tube.Delai());
        EXPECT_EQ(Vu, 0);
        ASSERT_EQ(M.Textes.size(), 1u);
        EXPECT_EQ(M.Textes[0], Nom + "\n\nWorkbook unreadable.");
        EXPECT_EQ(Q86RaceNbConcurrentG, 50);
        EXPECT_EQ(Noms(), kNommes);
        EXPECT_EQ(dlgtest::AttrPanel(Q86RaceFenG, ATTR_DIMMED), 0);
    }
}

// A workbook that opens but whose sheet the bounds refuse, once the columns are validated:
// told, and the fifty competitors of the last import stay, names in the table.
TEST_F(Course, ASheetRefusedByTheBoundsKeepsTheCompetitorsOfTheLastImport) {
    std::snprintf(Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], Q86_TAILLE_MESSAGE,
                  "Workbook unreadable.");
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    const std::string Concurrents = ImageConcurrents();
    const struct {
        const char* Nom;
        hostile::Parties Parties;
    } Cas[] = {
        // The name of every competitor a 60 MB shared string.
        {"chaine-60-mo.xlsx",
         hostile::Classeur(hostile::Lignes(10, [](int) { return 0; }),
                           "<si><t>" + std::string(60 << 20, 'x') + "</t></si>")},
        // Elements nested 257 deep in a cell.
        {"imbrication-257.xlsx",
         hostile::Classeur(hostile::Lignes(10) + "<row r=\"20\"><c r=\"B20\">" +
                           hostile::Repete("<x>", 3 * 257) + hostile::Repete("</x>", 4 * 257) +
                           "</c></row>")},
    };
    Messages M;
    auto Lecteur = LireMessages(M);
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        const std::string f = Chemin(c.Nom);
        ASSERT_TRUE(hostile::EcrireZip(f, c.Parties));
        M.Textes.clear();
        ASSERT_NO_FATAL_FAILURE(Bouton(FQ86R_CHARGER_NUM, f));
        EXPECT_GT(Vu, 0); // the workbook opened: the columns were asked for
        ASSERT_EQ(M.Textes.size(), 1u);
        EXPECT_EQ(M.Textes[0], f + "\n\nWorkbook unreadable.");
        EXPECT_EQ(Q86RaceNbConcurrentG, 50);
        EXPECT_TRUE(Concurrents == ImageConcurrents());
        EXPECT_EQ(Noms(), kNommes);
    }
}

// A reading child killed by its processor time or by the program's wait, once the columns
// are validated: the workbook is told as one that cannot be read, within seconds, and the
// fifty competitors of the last import stay, names in the table.
TEST_F(Course, AReadingChildKilledByItsBoundsKeepsTheCompetitorsOfTheLastImport) {
    std::snprintf(Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], Q86_TAILLE_MESSAGE,
                  "Workbook unreadable.");
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    const std::string Concurrents = ImageConcurrents();
    Messages M;
    auto Lecteur = LireMessages(M);
    for (const char* Quoi : {"travailler", "attendre"}) {
        SCOPED_TRACE(Quoi);
        M.Textes.clear();
        // Bounds set low: a second of processor time, half a second without any.
        PlatClasseurTestEssai({Quoi});
        PlatClasseurTestBornes(0, 1, 500, 0);
        const auto Debut = std::chrono::steady_clock::now();
        Bouton(FQ86R_CHARGER_NUM, Chemin("concurrents.xlsx"));
        const double Duree =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
        PlatClasseurTestEssai({});
        PlatClasseurTestBornes(0, 0, 0, 0);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(Vu, 0); // the workbook opened: the columns were asked for
        EXPECT_LT(Duree, 10.0 * hostile::kLenteur);
        const int Fin = PlatClasseurTestFinEnfant();
        EXPECT_TRUE(WIFSIGNALED(Fin) && WTERMSIG(Fin) == SIGKILL) << Fin;
        ASSERT_EQ(M.Textes.size(), 1u);
        EXPECT_EQ(M.Textes[0], Chemin("concurrents.xlsx") + "\n\nWorkbook unreadable.");
        EXPECT_EQ(Q86RaceNbConcurrentG, 50);
        EXPECT_TRUE(Concurrents == ImageConcurrents());
        EXPECT_EQ(Noms(), kNommes);
    }
}

// A reading helper that cannot be started makes no unreadable workbook of a sound one: the
// import says what failed, and the fifty competitors of the last import stay.
TEST_F(Course, AReadingHelperThatCannotBeStartedIsToldAsSuchAndKeepsTheCompetitors) {
    std::snprintf(Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], Q86_TAILLE_MESSAGE,
                  "Workbook unreadable.");
    std::snprintf(Q86TxtMesG[Q86_MES_LECTEUR_ABSENT], Q86_TAILLE_MESSAGE, "No reader started.");
    ASSERT_NO_FATAL_FAILURE(Importer(1));
    ASSERT_EQ(Q86RaceNbConcurrentG, 50);
    const std::string Concurrents = ImageConcurrents();
    Messages M;
    auto Lecteur = LireMessages(M);
    PlatClasseurTestProgrammeLecteur("/nonexistent/qv860-lecteur");
    // The workbook does not open: no column dialog comes.
    PlatUiTestReponsesFichier({Chemin("concurrents.xlsx")});
    const bool Clic = dlgtest::Cliquer(Q86RaceFenG, FQ86R_CHARGER_NUM);
    const bool Dit = Clic && Pomper([&] { return !M.Textes.empty(); });
    for (int i = 0; i < 5; ++i)
        ProcessSystemEvents();
    PlatClasseurTestProgrammeLecteur(nullptr);
    ASSERT_TRUE(Dit);
    EXPECT_EQ(dlgtest::AttrPanel(Q86RaceFenG, ATTR_DIMMED), 0);
    ASSERT_EQ(M.Textes.size(), 1u);
    EXPECT_EQ(M.Textes[0], Chemin("concurrents.xlsx") + "\n\nNo reader started.");
    EXPECT_EQ(Q86RaceNbConcurrentG, 50);
    EXPECT_TRUE(Concurrents == ImageConcurrents());
    EXPECT_EQ(Noms(), kNommes);
}
