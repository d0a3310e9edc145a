// Texts of the device manager: the twelve language files shipped in Texts/ with their
// entry counts, the loaders on good, short, long and missing files, the error recorded
// by the loading of all six files, the name tables, and the manuals against the texts the
// program shows.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "GenTxt.h"
#include "PlatTexte.h"
#include "PlatUtil.h"
#include "ProgrammeEssai.h"
#include "Q86Gere.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZtModeles.h"

namespace {

struct Table {
    const char* Prefixe;
    int Nb;
    int Taille;
    int Genre;
};
const Table kTables[] = {
    {"Texts\\Q86_Labels_", Q86_NB_LABELS, Q86_TAILLE_LABEL, GEN_TEXTES_LIGNES},
    {"Texts\\Q86_LabSet_", Q86_NB_LABSET, Q86_TAILLE_LABEL, GEN_TEXTES_LIGNES},
    {"Texts\\Q86_Messages_", Q86_NB_MESSAGES, Q86_TAILLE_MESSAGE, GEN_TEXTES_SECTIONS},
};

// Each shipped file holds exactly its table's count of texts, none of them empty and
// none cut (an entry too long for its table would run on into the next one). The reader
// counts one more, empty entry after the last line end.
TEST(FichiersTextes, EveryFileOfEveryLanguageHoldsExactlyItsEntries) {
    for (int langue = 0; langue < 4; ++langue)
        for (const Table& t : kTables) {
            SCOPED_TRACE(std::string(t.Prefixe) + GenCodeLangue(langue));
            const int place = t.Nb + 2;
            std::vector<char> plus(static_cast<std::size_t>(place) * t.Taille);
            EXPECT_EQ(GenChargerFichierLangue(t.Prefixe, langue, plus.data(), place, t.Taille,
                                              t.Genre, t.Nb + 1),
                      GEN_TEXTES_COMPLETS);
            EXPECT_EQ(GenChargerFichierLangue(t.Prefixe, langue, plus.data(), place, t.Taille,
                                              t.Genre, t.Nb + 2),
                      GEN_TEXTES_COURTS);
            for (int i = 0; i < t.Nb; ++i)
                EXPECT_NE(plus[static_cast<std::size_t>(i) * t.Taille], '\0') << "entry " << i;
            EXPECT_EQ(plus[static_cast<std::size_t>(t.Nb) * t.Taille], '\0');
        }
}

TEST(FichiersTextes, LoadersReadTheFourLanguagesComplete) {
    const char* connexion[] = {"Connection", "Connexion", "Verbindung", "Connessione"};
    for (int langue = 0; langue < 4; ++langue) {
        EXPECT_EQ(Q86ChargerLabels(langue), 0) << langue;
        EXPECT_EQ(Q86ChargerMessages(langue), 0) << langue;
        EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], connexion[langue]);
    }
}

TEST(FichiersTextes, UnchosenOrForeignLanguageReadsEnglish) {
    for (int langue : {255, 7, -1}) {
        EXPECT_EQ(Q86ChargerLabels(langue), 0) << langue;
        EXPECT_EQ(Q86ChargerMessages(langue), 0) << langue;
        EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connection");
        EXPECT_STREQ(Q86TxtLabSetG[Q86_LABSET_SYNCHRONISATION], "Synchronisation");
        EXPECT_STREQ(Q86TxtMesG[Q86_MES_EFFACER_LISTE], "Clear the time list?");
    }
}

// The entries the program reads by name hold, in the shipped English files, the texts
// they are named after (the messages: their beginning): a text inserted or moved in a
// file shows up here.
TEST(FichiersTextes, NamedEntriesHoldTheirEnglishTexts) {
    ASSERT_EQ(Q86ChargerLabels(0), 0);
    ASSERT_EQ(Q86ChargerMessages(0), 0);
    struct Cas {
        const char* Entree;
        const char* Texte;
    };
    const Cas labels[] = {
        {Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connection"},
        {Q86TxtLabelG[Q86_LABEL_ANALYSE_COURSE], "Race analysis"},
        {Q86TxtLabelG[Q86_LABEL_PREFERENCES], "Preferences"},
        {Q86TxtLabelG[Q86_LABEL_MANUEL], "User manual"},
        {Q86TxtLabelG[Q86_LABEL_A_PROPOS], "About"},
        {Q86TxtLabelG[Q86_LABEL_QUITTER], "Quit"},
        {Q86TxtLabelG[Q86_LABEL_TELECHARGER], "Download"},
        {Q86TxtLabelG[Q86_LABEL_ENREGISTRER], "Save"},
        {Q86TxtLabelG[Q86_LABEL_CHARGER], "Load"},
        {Q86TxtLabelG[Q86_LABEL_IMPRIMER], "Print"},
        {Q86TxtLabelG[Q86_LABEL_EFFACER], "Clear"},
        {Q86TxtLabelG[Q86_LABEL_INVALIDE], "Invalid"},
        {Q86TxtLabelG[Q86_LABEL_DOUTEUX], "Doubtful"},
        {Q86TxtLabelG[Q86_LABEL_VALIDE], "Valid"},
        {Q86TxtLabelG[Q86_LABEL_LIRE], "Read"},
        {Q86TxtLabelG[Q86_LABEL_NUMERO_SERIE], "Serial number"},
        {Q86TxtLabelG[Q86_LABEL_MODE], "Mode"},
        {Q86TxtLabelG[Q86_LABEL_SERIE], "Heat"},
        {Q86TxtLabelG[Q86_LABEL_MANCHE], "Run"},
        {Q86TxtLabelG[Q86_LABEL_TEMPS], "Time"},
        {Q86TxtLabelG[Q86_LABEL_PORTS_LIBRES], "Free ports"},
        {Q86TxtLabelG[Q86_LABEL_LANGUE], "Language"},
        {Q86TxtLabelG[Q86_LABEL_SON_PC], "Sound on the PC"},
        {Q86TxtLabelG[Q86_LABEL_TOUCHES_DISTANCE], "Remote keys"},
        {Q86TxtLabSetG[Q86_LABSET_MODE], "Mode"},
        {Q86TxtLabSetG[Q86_LABSET_MODES_STANDARD], "--- Standard modes ---"},
        {Q86TxtLabSetG[Q86_LABSET_MODES_SPORT], "--- Sport modes ---"},
        {Q86TxtLabSetG[Q86_LABSET_SYNCHRONISATION], "Synchronisation"},
        {Q86TxtLabSetG[Q86_LABSET_ETAT], "Status"},
        {Q86TxtLabSetG[Q86_LABSET_PARAMETRES], "Parameters"},
        {Q86TxtLabSetG[Q86_LABSET_DATE], "Date"},
        {Q86TxtLabSetG[Q86_LABSET_HEURE], "Time"},
        {Q86TxtLabSetG[Q86_LABSET_CHAMP_HEURE], "Hour"},
        {Q86TxtLabSetG[Q86_LABSET_CHAMP_MINUTE], "Minute"},
        {Q86TxtLabSetG[Q86_LABSET_CHAMP_JOUR], "Day"},
        {Q86TxtLabSetG[Q86_LABSET_CHAMP_MOIS], "Month"},
        {Q86TxtLabSetG[Q86_LABSET_CHAMP_ANNEE], "Year"},
        {Q86TxtLabSetG[Q86_LABSET_SYNCHRO_HEURE], "Time synchronisation"},
        {Q86TxtLabSetG[Q86_LABSET_BATTERIE], "Battery"},
        {Q86TxtLabSetG[Q86_LABSET_BATTERIE_PLEINE], "Full"},
        {Q86TxtLabSetG[Q86_LABSET_MEMOIRE], "Memory"},
        {Q86TxtLabSetG[Q86_LABSET_EFFACER_MEMOIRE], "Clear memory"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_COUNTDOWNS], "Write countdowns"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_LOCK], "Write lock time"},
        {Q86TxtLabSetG[Q86_LABSET_DUREE_LOCK], "Lock time input 1 (s)"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_INDUS_C], "Write INDUSTRY C value"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_ATHLE_A], "Write ATHLETICS A value"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_ATHLE_B], "Write ATHLETICS B value"},
        {Q86TxtLabSetG[Q86_LABSET_ACTIVE], "Enabled"},
        {Q86TxtLabSetG[Q86_LABSET_ECRIRE_BASSIN], "Write pool length"},
    };
    for (const Cas& c : labels)
        EXPECT_STREQ(c.Entree, c.Texte);
    const Cas messages[] = {
        {Q86TxtMesG[Q86_MES_LECTURE], "Reading the chronometer"},
        {Q86TxtMesG[Q86_MES_CHANGER_MODE], "The chronometer is running."},
        {Q86TxtMesG[Q86_MES_EFFACER_MEMOIRE],
         "Clear the memory of the chronometer and the time list?"},
        {Q86TxtMesG[Q86_MES_EFFACER_LISTE], "Clear the time list?"},
        {Q86TxtMesG[Q86_MES_TELECHARGER], "Download the times"},
        {Q86TxtMesG[Q86_MES_TITRE_SAUVER], "Save the time list"},
        {Q86TxtMesG[Q86_MES_TITRE_CHARGER], "Load a time file"},
        {Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE], "Setting the chronometer's clock"},
        {Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE], "This file could not be read as a competitor"},
        {Q86TxtMesG[Q86_MES_TITRE_FICHIER], "File not saved"},
        {Q86TxtMesG[Q86_MES_NON_ECRIT], "could not be written"},
        {Q86TxtMesG[Q86_MES_CHEMIN_LONG], "path too long"},
        {Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU], "The download was cut short."},
        {Q86TxtMesG[Q86_MES_TITRE_NON_CHARGE], "File not loaded"},
        {Q86TxtMesG[Q86_MES_NON_LU], "could not be read; nothing was loaded"},
        {Q86TxtMesG[Q86_MES_LISTE_PLEINE], "The time list is full"},
        {Q86TxtMesG[Q86_MES_AUTRE_EDITION], "This chronometer is of another sport edition"},
    };
    for (const Cas& c : messages)
        EXPECT_EQ(std::string(c.Entree).substr(0, std::strlen(c.Texte)), c.Texte);
}

// The wait text of the clock synchronisation adds a line "hh:mm:ss" to its message in
// 128 bytes.
TEST(FichiersTextes, ClockSynchronisationMessageLeavesRoomForTheClock) {
    for (int langue = 0; langue < 4; ++langue) {
        ASSERT_EQ(Q86ChargerMessages(langue), 0);
        EXPECT_LE(std::strlen(Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE]), 118u) << langue;
    }
}

// The memory clear empties the PC's time list with the chronometer's memory: its question
// says so in every language.
TEST(FichiersTextes, TheMemoryClearQuestionNamesTheTimeListToo) {
    const char* const kListe[] = {"the time list", "la liste des temps", "Zeitliste",
                                  "l'elenco dei tempi"};
    for (int langue = 0; langue < 4; ++langue) {
        ASSERT_EQ(Q86ChargerMessages(langue), 0);
        const std::string Question = Q86TxtMesG[Q86_MES_EFFACER_MEMOIRE];
        const std::size_t Fin = Question.find('?');
        ASSERT_NE(Fin, std::string::npos) << langue;
        EXPECT_NE(Question.substr(0, Fin).find(kListe[langue]), std::string::npos)
            << langue << ": " << Question;
    }
}

// ---- loaders on files of the test's own ---------------------------------------------------

std::string Lignes(int n, const char* base = "line ") {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += base + std::to_string(i) + "\r\n";
    return s;
}

std::string Sections(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "message " + std::to_string(i) + "\r\nsecond line\r\n\xA7\r\n";
    return s;
}

class Chargeurs : public ::testing::Test {
  protected:
    void SetUp() override {
        Q86ErreurG = 0;
        SetDir(d_.Chemin().c_str());
    }
    void TearDown() override { Q86ErreurG = 0; }
    progtest::DossierProgramme d_;
};

// 32 lines and the empty entry after the last line end: 33 entries.
TEST_F(Chargeurs, ShortLabelsFileGivesTwoAndKeepsWhatWasRead) {
    d_.EcrireTexte("Q86_Labels_FR.gentxt", Lignes(32));
    EXPECT_EQ(Q86ChargerLabels(1), 2);
    EXPECT_STREQ(Q86TxtLabelG[31], "line 31");
    EXPECT_STREQ(Q86TxtLabelG[32], "");
    EXPECT_STREQ(Q86TxtLabSetG[Q86_LABSET_MODE], "Mode"); // the second file read fine
}

TEST_F(Chargeurs, MissingSettingsLabelsWithCompleteLabelsGivesOne) {
    d_.Ecrire("Texts/Q86_LabSet_EN.gentxt", "");
    std::filesystem::remove(d_.Chemin() + "/Texts/Q86_LabSet_EN.gentxt");
    EXPECT_EQ(Q86ChargerLabels(0), 1);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connection");
    EXPECT_STREQ(Q86TxtLabSetG[Q86_LABSET_MODE], "");
}

TEST_F(Chargeurs, SecondFileFailureReplacesTheFirstsAndAGoodSecondKeepsIt) {
    d_.EcrireTexte("Q86_Labels_IT.gentxt", Lignes(2));
    EXPECT_EQ(Q86ChargerLabels(3), 2); // second file fine: the first's result stays
    std::filesystem::remove(d_.Chemin() + "/Texts/Q86_LabSet_IT.gentxt");
    EXPECT_EQ(Q86ChargerLabels(3), 1);
}

TEST_F(Chargeurs, ExtraLinesAreNotReadAndOverlongLinesStayWithinTheirEntries) {
    std::string longue(200, 'L');
    d_.EcrireTexte("Q86_Labels_DT.gentxt", Lignes(40));
    EXPECT_EQ(Q86ChargerLabels(2), 0);
    EXPECT_STREQ(Q86TxtLabelG[33], "line 33");
    // An overlong line fills its entry and runs on into the next ones, never past them.
    d_.EcrireTexte("Q86_Labels_DT.gentxt", longue + "\r\n" + Lignes(40));
    EXPECT_EQ(Q86ChargerLabels(2), 0);
    EXPECT_EQ(std::strlen(Q86TxtLabelG[0]), std::size_t(Q86_TAILLE_LABEL - 1));
    for (int i = 0; i < Q86_NB_LABELS; ++i)
        EXPECT_LT(std::strlen(Q86TxtLabelG[i]), std::size_t(Q86_TAILLE_LABEL));
}

TEST_F(Chargeurs, MessagesKeepTheirLineBreaksAndAShortFileGivesTwo) {
    d_.EcrireTexte("Q86_Messages_EN.gentxt", Sections(Q86_NB_MESSAGES));
    EXPECT_EQ(Q86ChargerMessages(0), 0);
    EXPECT_STREQ(Q86TxtMesG[12], "message 12\nsecond line");
    d_.EcrireTexte("Q86_Messages_EN.gentxt", Sections(Q86_NB_MESSAGES - 2));
    EXPECT_EQ(Q86ChargerMessages(0), 2);
    EXPECT_STREQ(Q86TxtMesG[Q86_NB_MESSAGES - 3],
                 ("message " + std::to_string(Q86_NB_MESSAGES - 3) + "\nsecond line").c_str());
    EXPECT_STREQ(Q86TxtMesG[Q86_NB_MESSAGES - 2], "");
    std::filesystem::remove(d_.Chemin() + "/Texts/Q86_Messages_EN.gentxt");
    EXPECT_EQ(Q86ChargerMessages(0), 1);
    EXPECT_STREQ(Q86TxtMesG[0], "");
}

struct CasTextes {
    const char* Fichier;
    const char* Contenu; // nullptr: the file is removed
    const char* Texte;   // error text, nullptr: no error
};

class ChargerTextes : public Chargeurs, public ::testing::WithParamInterface<CasTextes> {};

TEST_P(ChargerTextes, RecordsTheErrorOfTheLastStepThatRan) {
    const CasTextes& c = GetParam();
    if (c.Fichier) {
        if (c.Contenu)
            d_.EcrireTexte(c.Fichier, c.Contenu);
        else
            std::filesystem::remove(d_.Chemin() + "/Texts/" + c.Fichier);
    }
    Q86G.Langue = 0;
    Q86ChargerTextes();
    if (!c.Texte) {
        EXPECT_EQ(Q86Erreur(), 0);
        return;
    }
    EXPECT_EQ(Q86Erreur(), 1);
    EXPECT_STREQ(Q86TitreErreurG, "Dedir Uredi QV-860 ZAZEVEZER FAILURE");
    EXPECT_STREQ(Q86TexteErreurG, c.Texte);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ChargerTextes,
    ::testing::Values(
        CasTextes{nullptr, nullptr, nullptr},
        CasTextes{"Gen_LabelsBp_EN.gentxt", nullptr, "Opening text files is impossible !"},
        CasTextes{"Gen_MesCom_EN.gentxt", "x\r\n\xA7\r\n", "Reading text files incomplete !"},
        CasTextes{"Q86_LabSet_EN.gentxt", nullptr, "Opening text files is impossible !"},
        CasTextes{"Q86_Labels_EN.gentxt", "one\r\n", "Reading text files incomplete !"},
        CasTextes{"Q86_Messages_EN.gentxt", nullptr, "Opening text files is impossible !"}));

// A failing step stops the loading: the tables of the later steps keep what they held.
TEST_F(Chargeurs, StepsAfterAFailureDoNotRun) {
    ASSERT_EQ(Q86ChargerLabels(1), 0);
    std::filesystem::remove(d_.Chemin() + "/Texts/Gen_MesCom_EN.gentxt");
    Q86G.Langue = 0;
    Q86ChargerTextes();
    EXPECT_EQ(Q86Erreur(), 1);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connexion");
}

// ---- name tables ----------------------------------------------------------------------------

TEST(Noms, ModeNamesByEditionAndTheirEnds) {
    struct Cas {
        int Edition, Mode;
        const char* Nom;
    } cas[] = {
        {ZT_EDITION_JUMPING, ZT_MODE_A, "JUMPING A"},
        {ZT_EDITION_WINTER, ZT_MODE_B, "WINTER B"},
        {ZT_EDITION_CIRCUIT, ZT_MODE_C, "CIRCUIT C"},
        {ZT_EDITION_INDUSTRY, ZT_MODE_A, "INDUSTRY A"},
        {ZT_EDITION_RALLY, 11, "RALLY B"}, // the one name after the empty text
        {ZT_EDITION_RALLY, 12, ""},        // the end marker reads as an empty name
        {ZT_EDITION_JUMPING, 11, ""},
        {ZT_EDITION_PILOT, 12, ""}, // past the end of the table
        {ZT_EDITION_ATHLETICS, ZT_MODE_C, "ATHLETICS C"},
        {ZT_EDITION_SWIMMING, ZT_MODE_STOPWATCH, "STOPWATCH"},
        {ZT_EDITION_PILOT, ZT_MODE_C, ""},
        {ZT_EDITION_PILOT, ZT_MODE_SET_CD, "CD"},
        {42, ZT_MODE_B, "JUMPING B"},
        {-3, ZT_MODE_SET_TIME, "TIME"},
        {ZT_EDITION_SWIMMING, 10, ""},
        {ZT_EDITION_SWIMMING, -1, ""},
        {ZT_EDITION_SWIMMING, 1000, ""},
    };
    for (const Cas& c : cas)
        EXPECT_STREQ(Q86TxtMode(c.Edition, c.Mode), c.Nom) << c.Edition << " " << c.Mode;
    EXPECT_STREQ(Q86TxtModeRallyG[11], "RALLY B");
    EXPECT_EQ(Q86TxtModeRallyG[12], nullptr);
    for (int e = 0; e < ZT_NB_EDITIONS; ++e)
        EXPECT_EQ(Q86TxtModes(e)[e == ZT_EDITION_RALLY ? 12 : 11], nullptr) << e;
    EXPECT_STREQ(Q86TxtTypeG[ZT_EDITION_SWIMMING], "SWIMMING");
    EXPECT_STREQ(Q86TxtTypeG[8], "");
    EXPECT_EQ(Q86TxtTypeG[9], nullptr);
}

TEST(Noms, LanguageTablesCoverEveryIndex) {
    EXPECT_STREQ(Q86ManuelG[Q86IndexLangue(2)], "QV860_Manager_DE.pdf");
    EXPECT_STREQ(Q86ManuelG[Q86IndexLangue(7)], "QV860_Manager_EN.pdf");
    EXPECT_STREQ(Q86ManuelG[Q86IndexLangue(255)], "QV860_Manager_EN.pdf");
    EXPECT_STREQ(Q86LabLevelG[Q86IndexLangue(1)], "Niveau/Nav.");
    EXPECT_STREQ(Q86LabLevelG[Q86IndexLangue(3)], "Level/Shuttle");
}

// ---- the manual ------------------------------------------------------------------------

const char* const kManuels[] = {"EN", "FR", "DE", "IT"};

// The manual of a language with its lines joined by single blanks: a name may be broken
// across two lines of the text. Empty when it cannot be read.
std::string Manuel(int Langue) {
    std::ifstream f(std::string(MANUELS_DIR) + "/QV860_Manager_" + kManuels[Langue] + ".md",
                    std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    std::string manuel;
    for (char c : b.str()) {
        const bool blanc = c == ' ' || c == '\n' || c == '\r';
        if (!blanc || manuel.empty() || manuel.back() != ' ') manuel += blanc ? ' ' : c;
    }
    return manuel;
}

// A text as the manual would quote it: without the blanks around it and a closing colon.
QString Citable(QString t) {
    t = t.simplified();
    if (t.endsWith(':')) t = t.chopped(1).trimmed();
    return t;
}

// The texts of the panels as they are shipped (the ui folder beside the program): what
// the title, label, button and tip properties hold.
QSet<QString> TextesDesPanneaux() {
    QSet<QString> t;
    QDirIterator it(QStringLiteral("ui"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader x(&f);
        bool texte = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("property")) {
                const auto n = x.attributes().value(QLatin1String("name"));
                texte = n == QLatin1String("text") || n == QLatin1String("label") ||
                        n == QLatin1String("windowTitle") || n == QLatin1String("toolTip");
            } else if (x.isStartElement() && x.name() == QLatin1String("string") && texte) {
                t.insert(Citable(x.readElementText()));
            } else if (x.isEndElement() && x.name() == QLatin1String("property")) {
                texte = false;
            }
        }
    }
    return t;
}

// Every text the program shows in the language loaded (Q86ChargerTextes): the language
// files' tables and the compiled-in texts of the race window and its column dialog.
QSet<QString> TextesDuProgramme(int Langue) {
    QSet<QString> t;
    auto Table = [&t](const char* Textes, int Nb, int Taille) {
        for (int i = 0; i < Nb; ++i) {
            const char* e = Textes + static_cast<std::size_t>(i) * Taille;
            t.insert(Citable(PlatDe1252(e, strnlen(e, static_cast<std::size_t>(Taille)))));
        }
    };
    Table(GLabelBpG[0], GEN_NB_LABELS_BP, GEN_TAILLE_LABEL_BP);
    Table(GMessageG[0], GEN_NB_MESSAGES, GEN_TAILLE_MESSAGE);
    Table(GMesComG[0], GEN_NB_MESCOM, GEN_TAILLE_MESCOM);
    Table(Q86TxtLabelG[0], Q86_NB_LABELS, Q86_TAILLE_LABEL);
    Table(Q86TxtLabSetG[0], Q86_NB_LABSET, Q86_TAILLE_LABEL);
    Table(Q86TxtMesG[0], Q86_NB_MESSAGES, Q86_TAILLE_MESSAGE);
    const int L = Q86RaceLangue(Langue);
    t.insert(Citable(PlatDe1252(Q86RaceTxtTitreG[L])));
    t.insert(Citable(PlatDe1252(Q86RaceTxtAideG[L])));
    for (const auto& b : Q86RaceTxtBpG)
        t.insert(Citable(PlatDe1252(b[L])));
    for (const auto& c : Q86RaceTxtColG)
        t.insert(Citable(PlatDe1252(c[L])));
    // The column dialog's texts, shown without the marks of their underlined letter.
    for (const auto& e : Q86RaceTxtExcelG)
        t.insert(Citable(PlatDe1252(e[L]).remove(QStringLiteral("__"))));
    t.remove(QString());
    return t;
}

// The texts the manual quotes: in bold (**...**, its own headings are in italics), in
// guillemets or in double quotes.
std::vector<QString> Citations(const std::string& Manuel) {
    static const QRegularExpression kCitation(
        QStringLiteral("\\*\\*(.+?)\\*\\*|\u00AB\\s*(.+?)\\s*\u00BB|\"([^\"]+)\""));
    std::vector<QString> v;
    auto it = kCitation.globalMatch(QString::fromUtf8(Manuel.c_str()));
    while (it.hasNext()) {
        const auto m = it.next();
        for (int g = 1; g <= 3; ++g)
            if (m.hasCaptured(g)) v.push_back(Citable(m.captured(g)));
    }
    return v;
}

// The manual of each language calls the buttons of the dialogs and pages by the texts the
// program gives them in that language, and gives the speed the connection dialog sets.
TEST(Manuel, NamesTheButtonsAsTheProgramShowsThemAndItsSpeed) {
    const unsigned char avant = Q86G.Langue;
    for (int langue = 0; langue < 4; ++langue) {
        SCOPED_TRACE(kManuels[langue]);
        Q86G.Langue = static_cast<unsigned char>(langue);
        Q86ErreurG = 0;
        Q86ChargerTextes();
        ASSERT_EQ(Q86ErreurG, 0);
        const std::string manuel = Manuel(langue);
        ASSERT_FALSE(manuel.empty());
        // The texts named here hold no character that Latin-1 and Windows-1252 read
        // differently.
        auto Gras = [](const char* t) {
            return "**" + QString::fromLatin1(t).toStdString() + "**";
        };
        const char* const boutons[] = {
            Q86TxtLabelG[Q86_LABEL_CONNEXION],
            GLabelBpG[GEN_LABEL_BP_CONNECTER],
            GLabelBpG[GEN_LABEL_BP_ANNULER],
            GLabelBpG[GEN_LABEL_BP_OK],
            Q86TxtLabelG[Q86_LABEL_PORTS_LIBRES],
            Q86TxtLabelG[Q86_LABEL_SON_PC],
            Q86TxtLabelG[Q86_LABEL_TOUCHES_DISTANCE],
            Q86TxtLabSetG[Q86_LABSET_SYNCHRONISATION],
            Q86TxtLabSetG[Q86_LABSET_ETAT],
            Q86TxtLabSetG[Q86_LABSET_PARAMETRES],
            Q86TxtLabSetG[Q86_LABSET_EFFACER_MEMOIRE],
            Q86TxtLabelG[Q86_LABEL_LIRE],
            Q86TxtLabelG[Q86_LABEL_TELECHARGER],
            Q86TxtLabelG[Q86_LABEL_ENREGISTRER],
            Q86TxtLabelG[Q86_LABEL_CHARGER],
            Q86TxtLabelG[Q86_LABEL_IMPRIMER],
            Q86TxtLabelG[Q86_LABEL_EFFACER],
            Q86TxtLabelG[Q86_LABEL_INVALIDE],
            Q86TxtLabelG[Q86_LABEL_DOUTEUX],
            Q86TxtLabelG[Q86_LABEL_VALIDE],
            Q86RaceTxtChargerNumG[langue],
        };
        for (const char* t : boutons)
            EXPECT_NE(manuel.find(Gras(t)), std::string::npos) << Gras(t);
        EXPECT_NE(manuel.find("38400"), std::string::npos);
        EXPECT_EQ(manuel.find("9600"), std::string::npos);
    }
    Q86G.Langue = avant;
}

// Every text a manual quotes is one the program shows in the manual's language: a text of
// that language, or a panel text that no language replaces (one the English texts do not
// hold, such as "Multi Beep").
TEST(Manuel, QuotesOnlyTextsTheProgramShowsInItsLanguage) {
    const unsigned char avant = Q86G.Langue;
    const QSet<QString> panneaux = TextesDesPanneaux();
    ASSERT_TRUE(panneaux.contains(QStringLiteral("Multi Beep")));
    Q86G.Langue = 0;
    Q86ErreurG = 0;
    Q86ChargerTextes();
    ASSERT_EQ(Q86ErreurG, 0);
    const QSet<QString> anglais = TextesDuProgramme(0);
    const QSet<QString> neutres = QSet<QString>(panneaux).subtract(anglais);
    for (int langue = 0; langue < 4; ++langue) {
        SCOPED_TRACE(kManuels[langue]);
        Q86G.Langue = static_cast<unsigned char>(langue);
        Q86ErreurG = 0;
        Q86ChargerTextes();
        ASSERT_EQ(Q86ErreurG, 0);
        QSet<QString> textes = TextesDuProgramme(langue);
        textes.unite(neutres);
        if (langue == 0) textes.unite(panneaux);
        const std::vector<QString> citations = Citations(Manuel(langue));
        EXPECT_GE(citations.size(), 20u);
        for (const QString& c : citations)
            EXPECT_TRUE(textes.contains(c)) << "quoted, not shown: " << c.toStdString();
    }
    Q86G.Langue = avant;
}

// The Status page shows the free memory out of the whole memory: after a clear both are
// the chronometer's memory, the figure each manual gives with the page's name.
TEST(Manuel, GivesTheStatusPageFigureOfAClearedMemory) {
    const unsigned char avant = Q86G.Langue;
    const int Capacite = Q86CapaciteMemoire(ZT_EDITION_JUMPING, ZT_MODE_A);
    const std::string Figure = std::to_string(Capacite) + " / " + std::to_string(Capacite);
    for (int langue = 0; langue < 4; ++langue) {
        SCOPED_TRACE(kManuels[langue]);
        Q86G.Langue = static_cast<unsigned char>(langue);
        Q86ErreurG = 0;
        Q86ChargerTextes();
        ASSERT_EQ(Q86ErreurG, 0);
        const std::string manuel = Manuel(langue);
        const std::string page =
            "**" + PlatDe1252(Q86TxtLabSetG[Q86_LABSET_ETAT]).toUtf8().toStdString() + "**";
        const std::size_t debut = manuel.find(page);
        ASSERT_NE(debut, std::string::npos) << page;
        // The page's item of the list, up to the next one.
        const std::string item = manuel.substr(debut, manuel.find(" - **", debut) - debut);
        EXPECT_NE(item.find(Figure), std::string::npos) << item;
    }
    Q86G.Langue = avant;
}

} // namespace
