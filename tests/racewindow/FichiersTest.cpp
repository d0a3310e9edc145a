// Race files and the text report: the ".q86race" layout against its offsets, a save and
// load round trip, bad race files refused whole, the report against a golden file, and
// the Save, Load and Print buttons with the file dialog answered and a fake viewer.
#include "RaceEssai.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "DialogueFichier.h"
#include "Q86Gere.h"
#include "Q86Txt.h"

namespace {

using raceessai::Fenetre;

constexpr std::size_t kTailleCr = 156;
constexpr std::size_t kTailleConcurrent = 176;
constexpr std::size_t kTailleCompetiteurs = kTailleConcurrent * 10000;

std::string Lire(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Ecrire(const std::string& Chemin, const std::string& Octets) {
    std::ofstream f(Chemin, std::ios::binary | std::ios::trunc);
    f << Octets;
}

int32_t I32(const std::string& b, std::size_t Ofs) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[Ofs + static_cast<std::size_t>(i)]);
    return static_cast<int32_t>(v);
}

std::string OctetsI32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}

// Records and competitors that differ in every field.
void Remplir(int NbCr) {
    Q86RaceNbCrG = NbCr;
    for (int i = 0; i < Q86RACE_NB_SLOTS; ++i) {
        Q86RaceCr& r = Q86RaceCrG[i];
        r.Num = i + 1;
        r.Code = 1000 + i;
        r.Rang = i % 7;
        r.Aux = -i;
        r.TDepart = {1, 2, 3, 4000 + i, 0};
        r.TEcart = {0, 0, 1, 50000, 0};
        r.TTemps = {i % 24, i % 60, (i * 7) % 60, (i * 13) % 100000, i % 3};
        for (int k = 0; k < 4; ++k)
            r.TInter[k] = {k, k, k, i, k};
        Q86RaceConcurrent& c = Q86RaceConcurrentG[i];
        c.Num = 500 + i;
        c.Val = i * 3;
        std::snprintf(c.Nom, sizeof c.Nom, "NOM%05d", i);
        std::snprintf(c.Prenom, sizeof c.Prenom, "Pr\xE9nom %d", i);
        std::snprintf(c.Pays, sizeof c.Pays, "P%d", i % 100);
        std::snprintf(c.Texte, sizeof c.Texte, "texte %d", i);
    }
}

// Everything a race file may change, to compare before and after.
struct Etat {
    int32_t Mode;
    int NbCr, NbConcurrent;
    std::string Cr, Concurrents;
};
Etat Photographier() {
    return {ZtComG.Mode, Q86RaceNbCrG, Q86RaceNbConcurrentG,
            std::string(reinterpret_cast<const char*>(Q86RaceCrG), kTailleCr * 10000),
            std::string(reinterpret_cast<const char*>(Q86RaceConcurrentG), kTailleCompetiteurs)};
}
void ComparerEtat(const Etat& a, const Etat& b) {
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.NbCr, b.NbCr);
    EXPECT_EQ(a.NbConcurrent, b.NbConcurrent);
    EXPECT_TRUE(a.Cr == b.Cr) << "race records changed";
    EXPECT_TRUE(a.Concurrents == b.Concurrents) << "competitors changed";
}

class Fichiers : public Fenetre {
  protected:
    void SetUp() override {
        Fenetre::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }
    std::string Chemin(const char* Nom) const { return Dir.filePath(Nom).toStdString(); }
    QTemporaryDir Dir;
};

// ---- race file ---------------------------------------------------------------------

TEST_F(Fichiers, RaceFileHoldsModeCountRecordsThenEveryCompetitorSlot) {
    // Records, and competitors of the last import: the slots after them are zero bytes.
    const struct { int Records, Competiteurs; } cas[] = {{0, 10000}, {3, 4322}, {9999, 2}, {5, 0}};
    for (const auto& c : cas) {
        const int n = c.Records;
        SCOPED_TRACE("records " + std::to_string(n) + ", competitors " +
                     std::to_string(c.Competiteurs));
        Remplir(n);
        Q86RaceNbConcurrentG = c.Competiteurs;
        ZtComG.Mode = ZT_MODE_B;
        std::string f = Chemin("course.q86race");
        Q86RaceSauverFichier(f.c_str());
        std::string b = Lire(f);
        ASSERT_EQ(b.size(), 1760008u + 156u * static_cast<std::size_t>(n));
        EXPECT_EQ(I32(b, 0), ZT_MODE_B);
        EXPECT_EQ(I32(b, 4), n);
        // Records in table order, 156 bytes each, fields at their offsets.
        for (int i : {0, n / 2, n - 1}) {
            if (i < 0 || i >= n) continue;
            std::size_t o = 8 + kTailleCr * static_cast<std::size_t>(i);
            const Q86RaceCr& r = Q86RaceCrG[i];
            EXPECT_EQ(I32(b, o + 0), r.Num);
            EXPECT_EQ(I32(b, o + 4), r.Code);
            EXPECT_EQ(I32(b, o + 8), r.Rang);
            EXPECT_EQ(I32(b, o + 12), r.Aux);
            EXPECT_EQ(I32(b, o + 16 + 12), r.TDepart.Fraction);
            EXPECT_EQ(I32(b, o + 36 + 8), r.TEcart.Seconde);
            EXPECT_EQ(I32(b, o + 56 + 0), r.TTemps.Heure);
            EXPECT_EQ(I32(b, o + 56 + 16), r.TTemps.NbJours);
            EXPECT_EQ(I32(b, o + 76 + 3 * 20 + 12), r.TInter[3].Fraction);
            EXPECT_EQ(b.compare(o, kTailleCr, reinterpret_cast<const char*>(&r), kTailleCr), 0);
        }
        // All 10,000 competitor slots, 176 bytes each.
        std::size_t base = 8 + kTailleCr * static_cast<std::size_t>(n);
        const std::size_t fin = base + kTailleConcurrent * static_cast<std::size_t>(c.Competiteurs);
        for (int k : {0, 1, 4321, 9999}) {
            if (k >= c.Competiteurs) continue;
            std::size_t o = base + kTailleConcurrent * static_cast<std::size_t>(k);
            EXPECT_EQ(I32(b, o), 500 + k);
            EXPECT_EQ(I32(b, o + 4), 3 * k);
            EXPECT_EQ(std::string(b.c_str() + o + 8), Q86RaceConcurrentG[k].Nom);
            EXPECT_EQ(std::string(b.c_str() + o + 72), Q86RaceConcurrentG[k].Prenom);
            EXPECT_EQ(std::string(b.c_str() + o + 136), Q86RaceConcurrentG[k].Pays);
            EXPECT_EQ(std::string(b.c_str() + o + 144), Q86RaceConcurrentG[k].Texte);
        }
        EXPECT_EQ(b.compare(base, fin - base, reinterpret_cast<const char*>(Q86RaceConcurrentG),
                            fin - base),
                  0);
        EXPECT_EQ(b.find_first_not_of('\0', fin), std::string::npos);
    }
}

TEST_F(Fichiers, RaceFileReadsBackModeCountRecordsAndCompetitors) {
    Remplir(3);
    ZtComG.Mode = ZT_MODE_C;
    Q86RaceNbConcurrentG = 5;
    std::string f = Chemin("course.q86race");
    Q86RaceSauverFichier(f.c_str());
    const Etat sauve = Photographier();
    // Another run: other mode, more records, other competitors.
    ZtComG.Mode = ZT_MODE_A;
    Q86RaceNbCrG = 8;
    for (int i = 0; i < 8; ++i)
        Q86RaceCrG[i].Num = -7;
    std::memset(Q86RaceConcurrentG, 0x55, kTailleCompetiteurs);
    Q86RaceNbConcurrentG = 2;
    EXPECT_EQ(Q86RaceChargerFichier(f.c_str()), 1);
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_C);
    EXPECT_EQ(Q86RaceNbCrG, 3);
    EXPECT_EQ(std::memcmp(Q86RaceCrG, sauve.Cr.data(), 3 * kTailleCr), 0);
    // The five competitors, then empty slots; their count comes back with them.
    const std::size_t cinq = 5 * kTailleConcurrent;
    const std::string lus(reinterpret_cast<const char*>(Q86RaceConcurrentG), kTailleCompetiteurs);
    EXPECT_TRUE(lus.compare(0, cinq, sauve.Concurrents, 0, cinq) == 0);
    EXPECT_EQ(lus.find_first_not_of('\0', cinq), std::string::npos);
    EXPECT_EQ(Q86RaceNbConcurrentG, 5);
    // Nothing is cleared beyond the stored records.
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(Q86RaceCrG[i].Num, -7) << "slot " << i;
}

TEST_F(Fichiers, TheCompetitorCountIsTheLeadingSlotsWithANumber) {
    const struct {
        const char* Nom;
        std::vector<int32_t> Numeros; // of the first slots, the others 0
        int Compte;
    } cas[] = {
        {"none", {}, 0},
        {"sixty", std::vector<int32_t>(60, 7), 60},
        {"a gap", {4, 5, 0, 6}, 2},
        {"a negative number", {1, -3, 2}, 1},
        {"every slot", std::vector<int32_t>(10000, 1), 10000},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::string f = OctetsI32(ZT_MODE_A) + OctetsI32(0);
        std::string Slots(kTailleCompetiteurs, '\0');
        for (std::size_t k = 0; k < c.Numeros.size(); ++k)
            Slots.replace(k * kTailleConcurrent, 4, OctetsI32(c.Numeros[k]));
        Ecrire(Chemin("compte.q86race"), f + Slots);
        Q86RaceNbConcurrentG = 1234;
        EXPECT_EQ(Q86RaceChargerFichier(Chemin("compte.q86race").c_str()), 1);
        EXPECT_EQ(Q86RaceNbConcurrentG, c.Compte);
    }
}

TEST_F(Fichiers, BadRaceFilesAreRefusedWholeAndChangeNothing) {
    auto Fichier = [](int32_t Mode, int32_t n, std::size_t Records, std::size_t Competiteurs) {
        return OctetsI32(Mode) + OctetsI32(n) + std::string(kTailleCr * Records, '\x11') +
               std::string(Competiteurs, '\x22');
    };
    struct Cas {
        const char* Nom;
        std::string Octets;
    };
    const Cas cas[] = {
        {"0 bytes", ""},
        {"7 bytes", std::string(7, '\x01')},
        {"mode only", OctetsI32(ZT_MODE_B)},
        {"count -1", Fichier(ZT_MODE_B, -1, 0, kTailleCompetiteurs)},
        {"count 10,000", Fichier(ZT_MODE_B, 10000, 10000, kTailleCompetiteurs)},
        {"count 2^31-1", Fichier(ZT_MODE_B, INT32_MAX, 2, kTailleCompetiteurs)},
        {"count -2^31", Fichier(ZT_MODE_B, INT32_MIN, 0, kTailleCompetiteurs)},
        {"short record area", Fichier(ZT_MODE_B, 5, 4, 0)},
        {"one byte short", Fichier(ZT_MODE_B, 5, 5, kTailleCompetiteurs - 1)},
        {"no competitors", Fichier(ZT_MODE_B, 0, 0, 0)},
        // Whole files whose mode is no device mode.
        {"mode 77", Fichier(77, 2, 2, kTailleCompetiteurs)},
        {"mode -1", Fichier(-1, 2, 2, kTailleCompetiteurs)},
        {"mode 10", Fichier(ZT_MODE_SET_CD + 1, 0, 0, kTailleCompetiteurs)},
    };
    Remplir(4);
    ZtComG.Mode = ZT_MODE_A;
    Q86RaceNbConcurrentG = 9;
    const Etat avant = Photographier();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::string f = Chemin("mauvais.q86race");
        Ecrire(f, c.Octets);
        EXPECT_EQ(Q86RaceChargerFichier(f.c_str()), 0);
        ComparerEtat(Photographier(), avant);
    }
    // A file that does not exist, and the largest count that is whole.
    EXPECT_EQ(Q86RaceChargerFichier(Chemin("absent.q86race").c_str()), 0);
    ComparerEtat(Photographier(), avant);
    std::string f = Chemin("plein.q86race");
    Ecrire(f, Fichier(ZT_MODE_C, 9999, 9999, kTailleCompetiteurs));
    EXPECT_EQ(Q86RaceChargerFichier(f.c_str()), 1);
    EXPECT_EQ(Q86RaceNbCrG, 9999);
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_C);
    EXPECT_EQ(Q86RaceCrG[9998].Num, 0x11111111);
    EXPECT_EQ(Q86RaceCrG[9999].Num, 10000); // the last slot is not in the file
    // The first and the last device mode are modes a file may carry.
    for (int32_t Mode : {ZT_MODE_STOPWATCH, ZT_MODE_SET_CD}) {
        Ecrire(f, Fichier(Mode, 1, 1, kTailleCompetiteurs));
        EXPECT_EQ(Q86RaceChargerFichier(f.c_str()), 1) << Mode;
        EXPECT_EQ(ZtComG.Mode, Mode);
    }
}

// ---- text report ------------------------------------------------------------------------

std::vector<std::string> LignesDe(const std::string& Texte) {
    std::vector<std::string> v;
    std::istringstream s(Texte);
    std::string l;
    while (std::getline(s, l))
        v.push_back(l);
    return v;
}

// The three head lines: the report's own path, then the PC's date and time.
void VerifierTete(const std::vector<std::string>& L, const std::string& Chemin) {
    ASSERT_GE(L.size(), 3u);
    EXPECT_EQ(L[0], "FILE : " + Chemin);
    QRegularExpression date("^Date : (\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)$");
    auto m = date.match(QString::fromStdString(L[1]));
    ASSERT_TRUE(m.hasMatch()) << L[1];
    QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()); // day first
    EXPECT_TRUE(d.isValid());
    EXPECT_LE(std::abs(d.daysTo(QDate::currentDate())), 1);
    QRegularExpression heure("^Time : (\\d\\d):(\\d\\d):(\\d\\d)$");
    auto t = heure.match(QString::fromStdString(L[2]));
    ASSERT_TRUE(t.hasMatch()) << L[2];
    EXPECT_TRUE(
        QTime(t.captured(1).toInt(), t.captured(2).toInt(), t.captured(3).toInt()).isValid());
}

// The mode name comes from the device manager's name tables.
std::string NomMode() {
    const char* n = Q86TxtMode(ZtComG.Edition, ZtComG.Mode);
    return n ? n : "";
}

TEST_F(Fichiers, ReportOfTheTableMatchesTheGoldenFile) {
    Q86RaceOuvrir();
    Q86RaceFenTraduire("KOVARO QV-860", 0);
    Lignes({{"1", "MARTIN", "Julie", "FRA", "1", "", "01:02.35", "IGNORED", "IGNORED"},
            {"12",
             "M\xDC"
             "LLER",
             "J\xFC"
             "rgen",
             "GER", "2", "00:00.84", "12:34:56.78"},
            {"9999", "", "", "", "", "", "23:59:59.99999"},
            {"7", "VAN DEN BERGH-OOSTERHUIS ALEXANDER", "Marie-Christine Eleonore", "NEDX", "10",
             "+00:01.20", "01:03.55"}});
    std::string f = Chemin("Rapport.txt");
    Q86RaceSauverAscii(f.c_str());
    std::vector<std::string> lu = LignesDe(Lire(f));
    std::vector<std::string> attendu = LignesDe(Lire(raceessai::Donnee("rapport-winter-a.txt")));
    ASSERT_EQ(attendu.size(), 14u);
    ASSERT_EQ(lu.size(), attendu.size());
    ASSERT_NO_FATAL_FAILURE(VerifierTete(lu, f));
    // The mode line is the mode's name (empty while the name tables are not there).
    EXPECT_EQ(lu[4], NomMode().empty() ? std::string() : attendu[4]);
    for (std::size_t i = 3; i < attendu.size(); ++i)
        if (i != 4) {
            EXPECT_EQ(lu[i], attendu[i]) << "line " << i + 1;
        }
    // Lines end with a line feed and nothing else; 100 characters when every text fits.
    EXPECT_EQ(Lire(f).back(), '\n');
    EXPECT_EQ(lu[9].size(), 100u);
    EXPECT_GT(lu[12].size(), 100u);
}

TEST_F(Fichiers, ReportFollowsTheSortOfTheTable) {
    Q86RaceOuvrir();
    Q86RaceFenTraduire("KOVARO QV-860", 2);
    Lignes({{"2", "B"}, {"1", "A"}});
    CliquerLabel(2);
    std::string f = Chemin("Sortiert.txt");
    Q86RaceSauverAscii(f.c_str());
    std::vector<std::string> lu = LignesDe(Lire(f));
    ASSERT_EQ(lu.size(), 12u);
    EXPECT_EQ(lu[7].substr(0, 33), "|    N\xB0|                    Name|");
    EXPECT_EQ(lu[9].substr(0, 8), "|     1|");
    EXPECT_EQ(lu[10].substr(0, 8), "|     2|");
}

TEST_F(Fichiers, ReportOfAnEmptyTableHasItsHeadAndThreeRules) {
    Q86RaceOuvrir();
    Q86RaceFenTraduire("KOVARO QV-860", 1);
    std::string f = Chemin("Vide.txt");
    Q86RaceSauverAscii(f.c_str());
    std::vector<std::string> lu = LignesDe(Lire(f));
    ASSERT_EQ(lu.size(), 10u);
    ASSERT_NO_FATAL_FAILURE(VerifierTete(lu, f));
    const std::string regle = "|" + std::string(98, '-') + "|";
    EXPECT_EQ(lu[3], "");
    EXPECT_EQ(lu[4], NomMode());
    EXPECT_EQ(lu[5], "");
    EXPECT_EQ(lu[6], regle);
    EXPECT_EQ(lu[7], "|    N\xB0|                     Nom|          Pr\xE9nom|    |"
                     "    Classement|  Temps Inter.|     Temps Net|");
    EXPECT_EQ(lu[8], regle);
    EXPECT_EQ(lu[9], regle);
    // A path that cannot be created writes nothing.
    std::string rate = Chemin("absent/Rapport.txt");
    Q86RaceSauverAscii(rate.c_str());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(rate)));
}

// ---- buttons ----------------------------------------------------------------------------

class Boutons : public Fichiers {
  protected:
    void SetUp() override {
        Fichiers::SetUp();
        Q86RaceOuvrir();
        PlatUiTestMessages().clear();
    }
    // The file dialog was asked for in the folder "Race" with this pattern, title and button.
    static void VerifierDemande(const char* Motif, const char* Titre, int Bouton) {
        const PlatUiTestDemandeFichier& d = PlatUiTestDerniereDemandeFichier();
        EXPECT_EQ(d.Dossier, "Race");
        EXPECT_EQ(d.Filtre, Motif);
        EXPECT_EQ(d.Types, Motif);
        EXPECT_EQ(d.Titre, Titre);
        EXPECT_EQ(d.Bouton, Bouton);
    }
    static int Grise() {
        int v = -1;
        GetPanelAttribute(Q86RaceFenG, ATTR_DIMMED, &v);
        return v;
    }
};

TEST_F(Boutons, SaveWritesTheReportAndTheRaceFileBesideIt) {
    Q86RaceFenTraduire("KOVARO QV-860", 1);
    Lignes({{"5", "ROSSI"}});
    Remplir(2);
    std::string rapport = Chemin("Run1.txt");
    PlatUiTestReponsesFichier({rapport});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_SAUVER));
    VerifierDemande("*.txt", "SAUVER ANALYSE COURSE", VAL_SAVE_BUTTON);
    EXPECT_EQ(LignesDe(Lire(rapport)).size(), 11u);
    EXPECT_EQ(Lire(Chemin("Run1.q86race")).size(), 1760008u + 2 * 156u);
    EXPECT_EQ(Grise(), 0);
    EXPECT_TRUE(PlatUiTestMessages().empty());
    // Saved again over the same name: both files are replaced.
    Remplir(1);
    PlatUiTestReponsesFichier({rapport});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_SAUVER));
    EXPECT_EQ(Lire(Chemin("Run1.q86race")).size(), 1760008u + 156u);
}

TEST_F(Boutons, SaveNamesTheRaceFileEvenWithoutTheReportsEnding) {
    struct Cas {
        std::string Rapport, Race;
    };
    // The longest report path whose race file name still fits 260 bytes, and one longer.
    std::string base = Dir.path().toStdString() + "/";
    std::string juste = base + std::string(255 - base.size() - 4, 'j') + ".txt";
    std::string long_ = base + std::string(256 - base.size() - 4, 'k') + ".txt";
    ASSERT_EQ(juste.size() - 3 + 7, 259u);
    const Cas cas[] = {{Chemin("Final"), Chemin("Final.q86race")},
                       {Chemin("Manche.TXT"), Chemin("Manche.q86race")},
                       {juste, juste.substr(0, juste.size() - 3) + "q86race"},
                       {long_, ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Rapport);
        Q86ErreurG = 0;
        PlatUiTestReponsesFichier({c.Rapport});
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_SAUVER));
        // A race file name that does not fit: neither file, and an error naming the path.
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(c.Rapport)), !c.Race.empty());
        EXPECT_EQ(Q86ErreurG, c.Race.empty() ? 1 : 0);
        if (!c.Race.empty()) {
            EXPECT_EQ(Lire(c.Race).size(), 1760008u);
        } else {
            EXPECT_NE(std::string(Q86TexteErreurG).find(c.Rapport.substr(0, 200)),
                      std::string::npos)
                << Q86TexteErreurG;
        }
    }
    Q86ErreurG = 0;
    // Nothing but the three reports and their race files.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 6);
}

// Through the real file dialog: a report name typed without its ending is saved as a
// text file, and the race file takes the same name beside it.
TEST_F(Boutons, ANameTypedIntoTheRealSaveDialogGivesTheReportItsEnding) {
    ChienDeGarde Garde(60);
    const QString Avant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Race"));
    Lignes({{"5", "ROSSI"}});
    Remplir(2);
    DialoguesReels Reels;
    QString Ouvert;
    auto r = RepondreDialogueFichier(nullptr, [&](QFileDialog* d) {
        Ouvert = d->directory().absolutePath();
        TaperNomFichier(d, "winter1");
    });
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_SAUVER));
    QDir::setCurrent(Avant);
    ASSERT_TRUE(r->Fait());
    EXPECT_EQ(Ouvert, Dir.filePath("Race"));
    EXPECT_EQ(QDir(Dir.filePath("Race")).entryList(QDir::Files),
              (QStringList{"winter1.q86race", "winter1.txt"}));
    EXPECT_EQ(LignesDe(Lire(Chemin("Race/winter1.txt"))).size(), 11u);
    EXPECT_EQ(Lire(Chemin("Race/winter1.q86race")).size(), 1760008u + 2 * 156u);
    EXPECT_EQ(Grise(), 0);
}

TEST_F(Boutons, CancelledDialogsWriteAndReadNothing) {
    Remplir(2);
    const Etat avant = Photographier();
    for (int b : {FQ86R_SAUVER, FQ86R_CHARGER}) {
        SCOPED_TRACE("button " + std::to_string(b));
        PlatUiTestReponsesFichier({""});
        ASSERT_NO_FATAL_FAILURE(Cliquer(b));
        EXPECT_EQ(Grise(), 0);
    }
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
    ComparerEtat(Photographier(), avant);
}

TEST_F(Boutons, LoadReadsTheChosenRaceFile) {
    Q86RaceFenTraduire("KOVARO QV-860", 2);
    Remplir(6);
    ZtComG.Mode = ZT_MODE_B;
    std::string f = Chemin("Lauf.q86race");
    Q86RaceSauverFichier(f.c_str());
    ZtComG.Mode = ZT_MODE_A;
    Q86RaceNbCrG = 0;
    PlatUiTestReponsesFichier({f});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_CHARGER));
    VerifierDemande("*.q86race", "LADEN RENNEN ANALYSE", VAL_LOAD_BUTTON);
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_B);
    EXPECT_EQ(Q86RaceNbCrG, 6);
    EXPECT_EQ(Grise(), 0);
}

// A race file keeps no edition: read while records of another edition are stored, its
// records are those of the edition in force, and the rebuild after the load shows them.
TEST_F(Boutons, ALoadedRaceFileIsOfTheEditionInForce) {
    ZtComG.TypeCom = 2;
    for (int Num : {8, 9}) {
        ZtChrChrono c{};
        c.Num = Num;
        c.NumTemps = 2;
        c.Type = 'R';
        c.Etat = 'R';
        c.Temps = {0, 1, Num, 0, 0};
        Q86RaceInsererCr(&c);
    }
    ZtComG.TypeCom = 0;
    ASSERT_EQ(Q86RaceNbCrG, 2);
    ASSERT_EQ(Q86RaceEditionG, ZT_EDITION_WINTER);
    std::string f = Chemin("Hiver.q86race");
    ASSERT_EQ(Q86RaceSauverFichier(f.c_str()), 1);
    ZtComG.Edition = ZT_EDITION_CIRCUIT;
    Q86RaceAfficher();
    int n = -1;
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
    EXPECT_EQ(n, 0); // WINTER records under CIRCUIT's rules: none shown
    PlatUiTestReponsesFichier({f});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_CHARGER));
    EXPECT_EQ(Q86RaceEditionG, ZT_EDITION_CIRCUIT);
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
    EXPECT_EQ(n, 2);
}

TEST_F(Boutons, DialogTitlesInEachLanguage) {
    const char* const sauver[] = {"SAVE RACE ANALYSIS", "SAUVER ANALYSE COURSE",
                                  "SPAREN RENNEN ANALYSE", "SALVA ANALISI CORSA"};
    const char* const charger[] = {"LOAD RACE ANALYSIS", "CHARGER ANALYSE COURSE",
                                   "LADEN RENNEN ANALYSE", "CARICA ANALISI CORSA"};
    for (int l = 0; l < 4; ++l) {
        Q86RaceFenTraduire("KOVARO QV-860", l);
        PlatUiTestReponsesFichier({""});
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_SAUVER));
        VerifierDemande("*.txt", sauver[l], VAL_SAVE_BUTTON);
        PlatUiTestReponsesFichier({""});
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_CHARGER));
        VerifierDemande("*.q86race", charger[l], VAL_LOAD_BUTTON);
    }
}

// A fake desktop opener, first on the PATH, and a temporary folder of
// our own (no runtime folder): the print file goes there and the viewer is asked to open it.
class Impression : public Boutons {
  protected:
    void SetUp() override {
        Boutons::SetUp();
        Journal = Dir.filePath("ouvert.log");
        Ancien = std::getenv("PATH") ? std::getenv("PATH") : "";
        AncienTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        AncienRun = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        unsetenv("XDG_RUNTIME_DIR");
        QDir(Dir.path()).mkpath("bin");
        QDir(Dir.path()).mkpath("tmp");
        setenv("PATH", (Dir.filePath("bin").toStdString() + ":" + Ancien).c_str(), 1);
        setenv("TMPDIR", Dir.filePath("tmp").toStdString().c_str(), 1);
        QFile s(Dir.filePath("bin/xdg-open"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit 0\n").arg(Journal).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        // A viewer still open from a case tells nothing to the next one.
        PlatOublierOuvreurs();
        setenv("PATH", Ancien.c_str(), 1);
        if (AncienTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", AncienTmp.c_str(), 1);
        if (!AncienRun.empty()) setenv("XDG_RUNTIME_DIR", AncienRun.c_str(), 1);
        Boutons::TearDown();
    }
    // The opener runs on its own: what it was given, once it has been started.
    std::string Ouvert() const {
        Pomper([this] { return !Lire(Journal.toStdString()).empty(); });
        return Lire(Journal.toStdString());
    }
    QString Journal;
    std::string Ancien, AncienTmp, AncienRun;
};

TEST_F(Impression, PrintWritesTheReportToTheTemporaryFolderAndOpensIt) {
    Lignes({{"3", "ROSSI", "Marco", "ITA", "1", "", "01:02.35"}});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
    QString fichier = Dir.filePath(QString("tmp/qv860-%1/Temp/ZtPrintRaceQ86.txt").arg(geteuid()));
    ASSERT_TRUE(QFileInfo::exists(fichier));
    std::vector<std::string> lu = LignesDe(Lire(fichier.toStdString()));
    ASSERT_EQ(lu.size(), 11u);
    EXPECT_EQ(lu[0].rfind("FILE : ", 0), 0u);
    // The path as the system writes it.
    EXPECT_EQ(lu[0], "FILE : " + fichier.toStdString());
    EXPECT_EQ(lu[9].substr(0, 8), "|     3|");
    EXPECT_EQ(Ouvert(), QFileInfo(fichier).absoluteFilePath().toStdString());
    // The window is not dimmed, no message shows, the wait cursor is off again.
    EXPECT_EQ(Grise(), 0);
    EXPECT_TRUE(PlatUiTestMessages().empty());
    // Printed again: the file is replaced.
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_EFFACER));
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
    EXPECT_EQ(LignesDe(Lire(fichier.toStdString())).size(), 10u);
}

// No viewer shows the report: the desktop's opener fails, at once or after a while, or
// there is none on the PATH. The report is written all the same, and an error tells what
// happened, the file named: at once that no viewer could be started when there is no
// opener, otherwise that the viewer failed, once the opener has, by the event processing
// that follows (the click itself does not wait for it).
TEST_F(Impression, APrintThatNoViewerShowsIsTold) {
    std::snprintf(Q86TxtLabelG[Q86_LABEL_IMPRIMER], Q86_TAILLE_LABEL, "Print");
    std::snprintf(Q86TxtMesG[Q86_MES_SANS_VISIONNEUSE], Q86_TAILLE_MESSAGE,
                  "was written, but no viewer showed it.");
    std::snprintf(Q86TxtMesG[Q86_MES_VISIONNEUSE_ECHOUEE], Q86_TAILLE_MESSAGE,
                  "was written, but its viewer failed.");
    const QString fichier =
        Dir.filePath(QString("tmp/qv860-%1/Temp/ZtPrintRaceQ86.txt").arg(geteuid()));
    const struct {
        const char* Nom;
        bool Ouvreur;    // else none on the PATH
        double Secondes; // how long the opener runs before it fails
    } Cas[] = {{"the opener fails", true, 0.0},
               {"the opener fails after a while", true, 0.5},
               {"no opener", false, 0.0}};
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        QFile s(Dir.filePath("bin/xdg-open"));
        if (c.Ouvreur && c.Secondes > 0) {
            ASSERT_TRUE(EcrireOuvreur(Dir.filePath("bin"), Journal, 1, c.Secondes));
        } else if (c.Ouvreur) {
            ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
            s.write("#!/bin/sh\nexit 3\n");
            s.close();
            s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            s.remove();
            setenv("PATH", Dir.filePath("bin").toStdString().c_str(), 1);
        }
        QFile::remove(fichier);
        Q86ErreurG = 0;
        Lignes({{"3", "ROSSI", "Marco", "ITA", "1", "", "01:02.35"}});
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
        EXPECT_GE(LignesDe(Lire(fichier.toStdString())).size(), 11u);
        EXPECT_EQ(Grise(), 0);
        if (c.Secondes > 0) {
            EXPECT_EQ(Q86ErreurG, 0) << "the click waited for the opener";
        }
        EXPECT_TRUE(Pomper([] { return Q86ErreurG != 0; }, 10.0)) << "never told";
        ASSERT_EQ(Q86ErreurG, 1);
        EXPECT_STREQ(Q86TitreErreurG, "Print");
        const std::string Texte = Q86TexteErreurG;
        EXPECT_EQ(Texte, QFileInfo(fichier).absoluteFilePath().toStdString() +
                             (c.Ouvreur ? ": was written, but its viewer failed."
                                        : ": was written, but no viewer showed it."));
    }
    Q86ErreurG = 0;
}

// Under a plain window manager the desktop's opener runs the viewer itself until the user
// closes it: the click on Print is back at once, the next click is taken at once, and a
// viewer that stays open is no failure.
TEST_F(Impression, AViewerThatStaysOpenHoldsNeitherThePrintNorTheNextClick) {
    ASSERT_TRUE(EcrireOuvreur(Dir.filePath("bin"), Journal, 0, 20.0));
    Q86ErreurG = 0;
    Lignes({{"3", "ROSSI", "Marco", "ITA", "1", "", "01:02.35"}});
    QElapsedTimer Duree;
    Duree.start();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
    EXPECT_LT(static_cast<double>(Duree.nsecsElapsed()) / 1e9, 2.0); // a net, not a measure
    const QString fichier =
        Dir.filePath(QString("tmp/qv860-%1/Temp/ZtPrintRaceQ86.txt").arg(geteuid()));
    EXPECT_EQ(Ouvert(), QFileInfo(fichier).absoluteFilePath().toStdString());
    // The next click, while the viewer is still open: the table emptied.
    Duree.restart();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_EFFACER));
    EXPECT_LT(static_cast<double>(Duree.nsecsElapsed()) / 1e9, 2.0);
    int Rangs = -1;
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &Rangs);
    EXPECT_EQ(Rangs, 0);
    EXPECT_FALSE(QFileInfo::exists(Journal + ".fin")) << "the viewer was closed meanwhile";
    EXPECT_EQ(Q86ErreurG, 0);
    EXPECT_TRUE(PlatUiTestMessages().empty());
}

// A print folder whose path fills nearly all of the 260 bytes a path takes: the path of the
// print file does not fit. It is not cut (a cut one names another file): nothing is
// written and the viewer is not asked.
TEST_F(Impression, APrintPathThatDoesNotFitWritesNothing) {
    const QString Base = Dir.filePath("tmp/");
    const QString Fin = QString("/qv860-%1").arg(geteuid());
    const int Longueur = 250 - static_cast<int>(QFile::encodeName(Base + Fin).size());
    ASSERT_GT(Longueur, 0);
    const QString Tmp = Base + QString(Longueur, 'p');
    ASSERT_TRUE(QDir().mkpath(Tmp));
    setenv("TMPDIR", Tmp.toStdString().c_str(), 1);
    ASSERT_EQ(QFile::encodeName(Tmp + Fin).size(), 250);
    Lignes({{"3", "ROSSI", "Marco", "ITA", "1", "", "01:02.35"}});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
    EXPECT_FALSE(QFileInfo::exists(Journal));
    QDirIterator Tous(Tmp, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(Tous.hasNext()) << Tous.next().toStdString();
    EXPECT_EQ(Grise(), 0);
}

TEST_F(Impression, ALinkPutInPlaceOfThePrintFolderIsNotFollowed) {
    // Another user was first: the print folder's name is a link to a folder of theirs.
    const QString Autre = Dir.filePath("autre");
    ASSERT_TRUE(QDir().mkpath(Autre));
    const QString Usuel = Dir.filePath(QString("tmp/qv860-%1").arg(geteuid()));
    ASSERT_TRUE(QFile::link(Autre, Usuel));
    Lignes({{"3", "ROSSI", "Marco", "ITA", "1", "", "01:02.35"}});
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86R_PRINT));
    const std::string Erreur = testing::internal::GetCapturedStderr();
    EXPECT_NE(Erreur.find("print folder refused: " + Usuel.toStdString() + " is a symbolic link"),
              std::string::npos)
        << Erreur;
    EXPECT_TRUE(QDir(Autre).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The report went to a private folder of its own, and that is what the viewer shows.
    const QString Montre = QString::fromStdString(Ouvert());
    EXPECT_TRUE(Montre.startsWith(Usuel + "-")) << Montre.toStdString();
    EXPECT_TRUE(Montre.endsWith("/Temp/ZtPrintRaceQ86.txt")) << Montre.toStdString();
    EXPECT_EQ(LignesDe(Lire(Montre.toStdString())).size(), 11u);
    EXPECT_TRUE(PlatUiTestMessages().empty());
}

} // namespace
