// Every file the program writes (time file and text table, race file and report, link
// record, configuration file, column configuration) is written whole or not at all: on
// a full disk, in a read-only folder and onto a device that takes no byte, the writer
// says it failed and the old file stays as it was, byte for byte, with no stray file
// beside it; on a sound disk the new content replaces the old one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Essai.h"
#include "FichierTemps.h"
#include "PetitDisque.h"
#include "PlatUtil.h"
#include "Q86Gere.h"
#include "Q86Race.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

namespace {

struct Ecrivain {
    const char* Nom;
    const char* Fichier;
    std::function<int(const char*)> Ecrire;
    std::size_t Taille; // of what it writes, 0 when it varies
};

class Ecritures : public ::testing::Test {
  protected:
    void SetUp() override {
        // A time list of three records, a race of two records with its competitors.
        ChrG.Tab = Temps.data();
        ChrG.Nb = 3;
        for (int i = 1; i <= 3; ++i) {
            Temps[i].Num = i;
            Temps[i].Type = 'R';
            Temps[i].Etat = 'R';
            Temps[i].Temps.Seconde = 10 * i;
        }
        Q86RaceCrG = Courses.data();
        Q86RaceConcurrentG = Concurrents.data();
        Q86RaceNbCrG = 2;
        Courses[0].Num = 7;
        Concurrents[0].Num = 7;
        std::memset(&ZtComG, 0, sizeof ZtComG);
        ZtComG.Mode = 3;
        std::memset(&Q86G, 0x5A, sizeof Q86G);
        std::memset(&Cnf, 0, sizeof Cnf);
        Cnf.ColNum = 'A';
    }
    void TearDown() override {
        ChrG.Tab = nullptr;
        ChrG.Nb = 0;
        Q86RaceCrG = nullptr;
        Q86RaceConcurrentG = nullptr;
        Q86RaceNbCrG = 0;
    }

    std::vector<Ecrivain> Ecrivains() {
        return {
            {"time file", "Chrono.q86tps", [](const char* c) { return ZtChrSauver(c); },
             4 + 3 * 40},
            {"text table", "manche.txt",
             [](const char* c) { return ZtChrSauverAsciiTable(c, 0, 0, "TITLE\n", "TIME"); }, 0},
            {"race file", "finale.q86race", [](const char* c) { return Q86RaceSauverFichier(c); },
             1760008 + 2 * 156},
            {"race report", "finale.txt", [](const char* c) { return Q86RaceSauverAscii(c); }, 0},
            {"link record", "QV-860_V6-0.ztcnf",
             [](const char* c) { return ZtComSauver(c, &ZtComG); }, sizeof(ZtComDonnees)},
            {"configuration", "QV-860_V6-0.q86cnf",
             [](const char* c) { return Q86Sauver(c, &Q86G); }, 40},
            {"column configuration", "QV-860.exclcnf",
             [this](const char* c) { return Q86RaceSauverConfigExcel(c, &Cnf); }, 284},
        };
    }

    // An old file of each writer: bytes no writer would write.
    static std::string Ancien(const Ecrivain& E) { return std::string("old ") + E.Nom + "\n"; }

    void EcrireAnciens(const PetitDisque& D) {
        for (const Ecrivain& E : Ecrivains())
            std::ofstream(D / E.Fichier, std::ios::binary) << Ancien(E);
    }

    // Every writer fails and every old file is the same, with nothing beside it.
    void AucunNeChange(const PetitDisque& D) {
        const auto Avant = D.Contenu();
        for (const Ecrivain& E : Ecrivains()) {
            SCOPED_TRACE(E.Nom);
            EXPECT_EQ(E.Ecrire((D / E.Fichier).c_str()), 0);
            EXPECT_EQ(D.Contenu(), Avant);
        }
    }

    std::vector<ZtChrChrono> Temps = std::vector<ZtChrChrono>(ZTCHR_NB_SLOTS);
    std::vector<Q86RaceCr> Courses = std::vector<Q86RaceCr>(Q86RACE_NB_SLOTS);
    std::vector<Q86RaceConcurrent> Concurrents = std::vector<Q86RaceConcurrent>(Q86RACE_NB_SLOTS);
    Q86RaceExcelCnf Cnf{};
};

TEST_F(Ecritures, OnAFullDiskEveryOldFileStaysByteForByte) {
    PetitDisque D;
    const std::string Pourquoi = D.Monter(4 << 20);
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    EcrireAnciens(D);
    ASSERT_TRUE(D.Remplir());
    AucunNeChange(D);
}

TEST_F(Ecritures, InAReadOnlyFolderEveryOldFileStaysByteForByte) {
    PetitDisque D;
    const std::string Pourquoi = D.Monter(4 << 20);
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    EcrireAnciens(D);
    if (!D.LectureSeule()) GTEST_SKIP() << "cannot remount the tmpfs read-only";
    AucunNeChange(D);
}

TEST_F(Ecritures, OntoADeviceThatTakesNoByteEveryWriterFails) {
    struct stat Avant {};
    ASSERT_EQ(::stat("/dev/full", &Avant), 0);
    for (const Ecrivain& E : Ecrivains()) {
        SCOPED_TRACE(E.Nom);
        EXPECT_EQ(E.Ecrire("/dev/full"), 0);
    }
    // The device is refused, never replaced by a file.
    struct stat Apres {};
    ASSERT_EQ(::stat("/dev/full", &Apres), 0);
    EXPECT_TRUE(S_ISCHR(Apres.st_mode));
    EXPECT_EQ(Apres.st_rdev, Avant.st_rdev);
}

TEST_F(Ecritures, OnASoundDiskTheNewContentReplacesTheOld) {
    PetitDisque D;
    const std::string Pourquoi = D.Monter(4 << 20);
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    EcrireAnciens(D);
    ::chmod((D / "Chrono.q86tps").c_str(), 0640);
    for (const Ecrivain& E : Ecrivains()) {
        SCOPED_TRACE(E.Nom);
        EXPECT_EQ(E.Ecrire((D / E.Fichier).c_str()), 1);
        const auto Apres = D.Contenu();
        ASSERT_EQ(Apres.count(E.Fichier), 1u);
        EXPECT_NE(Apres.at(E.Fichier), Ancien(E));
        if (E.Taille) {
            EXPECT_EQ(Apres.at(E.Fichier).size(), E.Taille);
        }
    }
    // Nothing but the seven files; a replaced file keeps its permissions.
    EXPECT_EQ(D.Contenu().size(), 7u);
    struct stat Etat {};
    ASSERT_EQ(::stat((D / "Chrono.q86tps").c_str(), &Etat), 0);
    EXPECT_EQ(Etat.st_mode & 0777, 0640u);
}

} // namespace

// ---- the time list of a run kept current ---------------------------------------------

namespace {

std::string Lire(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Gives a file the modification time of a local date and time.
void Dater(const std::string& Chemin, int An, int Mois, int Jour, int h, int m, int s) {
    std::tm t{};
    t.tm_year = An - 1900;
    t.tm_mon = Mois - 1;
    t.tm_mday = Jour;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    const timeval v[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimes(Chemin.c_str(), v), 0);
}

// The name of a copy of the time list kept at midnight on a day of January.
std::string CopieDeJanvier(int An, int Jour) {
    char Nom[64];
    std::snprintf(Nom, sizeof Nom, "Chrono_%04d-01-%02d_000000.q86tps", An, Jour);
    return Nom;
}

class Courant : public ::testing::Test {
  protected:
    void SetUp() override {
        char Modele[] = "/tmp/qv860-courant-XXXXXX";
        ASSERT_NE(::mkdtemp(Modele), nullptr);
        Rep = Modele;
        std::memset(&ZtComG, 0, sizeof ZtComG);
        ZtComG.ModeLocal = 1; // records are admitted
        ChrG.Tab = nullptr;
        ChrG.Nb = 0;
    }
    void TearDown() override {
        if (ChrG.Tab) ZtChrFermer(Rep.c_str(), "Chrono.q86tps");
        std::filesystem::remove_all(Rep);
    }
    std::string operator/(const std::string& Nom) const { return Rep + "/" + Nom; }
    std::vector<std::string> Noms() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(Rep))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    static void Ajouter(int Num) {
        ZtChrChrono Cr{};
        Cr.Num = Num;
        Cr.Type = 'R';
        Cr.Etat = 'R';
        ZtChrAjouter(&Cr, 1);
    }
    // The second look that the one-second pace allows, on a clock fifty times as fast.
    static int UneSecondePlusTard() {
        {
            HorlogeRapide Vite(50.0);
            const double Debut = Timer();
            while (Timer() - Debut < 1.05)
                Delay(0.1);
        }
        return ZtChrTenirAJour();
    }
    std::string Rep;
};

TEST_F(Courant, TheFileFollowsTheListAndThePreviousRunsFileIsKeptOnceUnderItsDate) {
    const std::string Precedent = FichierTemps(3, 'p');
    std::ofstream(*this / "Chrono.q86tps", std::ios::binary) << Precedent;
    ASSERT_NO_FATAL_FAILURE(Dater(*this / "Chrono.q86tps", 2026, 12, 1, 10, 20, 30));
    // A copy kept the same way before stays (the newest twenty do), and so does a file the
    // user named so.
    std::ofstream(*this / "Chrono_2020-01-02_030405.q86tps") << "older";
    std::ofstream(*this / "Chrono_day1.q86tps") << "mine";

    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    // Nothing received yet: nothing is written, the previous file stays where it is.
    EXPECT_EQ(ZtChrTenirAJour(), 0);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps"), Precedent);

    Ajouter(1);
    Ajouter(2);
    EXPECT_EQ(UneSecondePlusTard(), 1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps").size(), 4u + 2 * 40u);
    EXPECT_EQ(Lire(*this / "Chrono_2026-12-01_102030.q86tps"), Precedent);
    EXPECT_EQ(Noms(),
              (std::vector<std::string>{"Chrono.q86tps", "Chrono_2020-01-02_030405.q86tps",
                                        "Chrono_2026-12-01_102030.q86tps", "Chrono_day1.q86tps"}));
    EXPECT_EQ(Lire(*this / "Chrono_2020-01-02_030405.q86tps"), "older");

    // Within the second nothing more is written; at the next one the list is.
    Ajouter(3);
    EXPECT_EQ(ZtChrTenirAJour(), 0);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps").size(), 4u + 2 * 40u);
    EXPECT_EQ(UneSecondePlusTard(), 1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps").size(), 4u + 3 * 40u);
    // A record changed in place is a change too.
    ChrG.Tab[2].Etat = 'X';
    EXPECT_EQ(UneSecondePlusTard(), 1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps")[4 + 40 + 17], 'X');
    EXPECT_EQ(UneSecondePlusTard(), 0);

    // The exit writes the list once more; the kept file is still the previous run's.
    EXPECT_EQ(ZtChrFermer(Rep.c_str(), "Chrono.q86tps"), 1);
    const std::string Run1 = Lire(*this / "Chrono.q86tps");
    EXPECT_EQ(Run1.size(), 4u + 3 * 40u);
    EXPECT_EQ(Lire(*this / "Chrono_2026-12-01_102030.q86tps"), Precedent);

    // The next run keeps this run's file beside the copies kept before.
    ASSERT_NO_FATAL_FAILURE(Dater(*this / "Chrono.q86tps", 2026, 12, 2, 8, 0, 5));
    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    Ajouter(9);
    EXPECT_EQ(ZtChrTenirAJour(), 1);
    EXPECT_EQ(Noms(),
              (std::vector<std::string>{"Chrono.q86tps", "Chrono_2020-01-02_030405.q86tps",
                                        "Chrono_2026-12-01_102030.q86tps",
                                        "Chrono_2026-12-02_080005.q86tps", "Chrono_day1.q86tps"}));
    EXPECT_EQ(Lire(*this / "Chrono_2026-12-02_080005.q86tps"), Run1);
    EXPECT_EQ(Lire(*this / "Chrono_2026-12-01_102030.q86tps"), Precedent);
}

// A list about to be emptied is kept as a copy dated now, beside the run's file; one kept
// in the same second takes the next rank of that date, never its place. Of all the copies
// (the previous runs' files among them) the newest twenty stay, the oldest going first;
// the user's own files, under names near them, are never counted nor removed.
TEST_F(Courant, EachListEmptiedIsKeptAndTheNewestTwentyCopiesStay) {
    std::ofstream(*this / "Chrono_day1.q86tps") << "mine";
    std::ofstream(*this / "Chrono_2020-01-01_000000.q86tps.bak") << "mine too";
    for (int i = 1; i <= kPlatCopiesGardees; ++i) {
        const std::string Nom = CopieDeJanvier(2020, i);
        std::ofstream(*this / Nom) << "old " << i;
    }
    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    std::string Premiere, Seconde;
    // An empty list leaves nothing to keep.
    EXPECT_EQ(ZtChrGarderListe(&Premiere), 0);
    EXPECT_EQ(Noms().size(), 22u);

    Ajouter(1);
    Ajouter(2);
    EXPECT_EQ(ZtChrGarderListe(&Premiere), 1);
    ZtChrEffacer();
    Ajouter(3);
    EXPECT_EQ(ZtChrGarderListe(&Seconde), 1);
    const std::regex Forme(Rep + R"(/Chrono_\d{4}-\d{2}-\d{2}_\d{6}(-2)?\.q86tps)");
    EXPECT_TRUE(std::regex_match(Premiere, Forme)) << Premiere;
    EXPECT_TRUE(std::regex_match(Seconde, Forme)) << Seconde;
    EXPECT_NE(Premiere, Seconde);
    const std::string Deux = Lire(Premiere), Un = Lire(Seconde);
    EXPECT_EQ(Deux.size(), 4u + 2 * 40u);
    EXPECT_EQ(Deux[0], 2);
    EXPECT_EQ(Un.size(), 4u + 40u);
    EXPECT_EQ(Un[0], 1);

    // Twenty-two copies made in all: the two oldest went.
    std::vector<std::string> Attendus;
    for (int i = 3; i <= kPlatCopiesGardees; ++i) {
        const std::string Nom = CopieDeJanvier(2020, i);
        Attendus.push_back(Nom);
        EXPECT_EQ(Lire(*this / Nom), "old " + std::to_string(i));
    }
    Attendus.push_back(Premiere.substr(Rep.size() + 1));
    Attendus.push_back(Seconde.substr(Rep.size() + 1));
    Attendus.push_back("Chrono_2020-01-01_000000.q86tps.bak");
    Attendus.push_back("Chrono_day1.q86tps");
    std::sort(Attendus.begin(), Attendus.end());
    EXPECT_EQ(Noms(), Attendus);
}

// The clock was put back since twenty copies were kept: the copy just made is kept
// whatever its date says, and the oldest of the others goes.
TEST_F(Courant, TheCopyJustMadeStaysWhenTheOthersCarryLaterDates) {
    for (int i = 1; i <= kPlatCopiesGardees; ++i) {
        const std::string Nom = CopieDeJanvier(2099, i);
        std::ofstream(*this / Nom) << "later " << i;
    }
    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    Ajouter(1);
    std::string Garde;
    EXPECT_EQ(ZtChrGarderListe(&Garde), 1);
    EXPECT_EQ(Lire(Garde).size(), 4u + 40u);
    EXPECT_FALSE(std::filesystem::exists(*this / "Chrono_2099-01-01_000000.q86tps"));
    EXPECT_EQ(Lire(*this / "Chrono_2099-01-02_000000.q86tps"), "later 2");
    EXPECT_EQ(Noms().size(), static_cast<std::size_t>(kPlatCopiesGardees));
}

TEST_F(Courant, APreviousFileWithoutRecordsIsNotKeptOverTheGenerationBefore) {
    std::ofstream(*this / "Chrono.q86tps", std::ios::binary) << FichierTemps(0, 'p');
    std::ofstream(*this / "Chrono_2026-11-30_235959.q86tps") << "the times of the day before";
    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    // Start and quit without a time: the empty list is written at exit.
    EXPECT_EQ(ZtChrFermer(Rep.c_str(), "Chrono.q86tps"), 1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps"), FichierTemps(0, 'p'));
    EXPECT_EQ(Lire(*this / "Chrono_2026-11-30_235959.q86tps"), "the times of the day before");
    EXPECT_EQ(Noms().size(), 2u);
}

// The previous run's file cannot go to its dated name (a folder has it): the run's list
// is not written over it, neither during the run nor at exit; the failure is what the
// caller tells. Once the name is free the file is kept and the list written.
TEST_F(Courant, APreviousFileThatCannotBeKeptIsNeverWrittenOver) {
    const std::string Precedent = FichierTemps(3, 'p');
    std::ofstream(*this / "Chrono.q86tps", std::ios::binary) << Precedent;
    ASSERT_NO_FATAL_FAILURE(Dater(*this / "Chrono.q86tps", 2026, 12, 1, 10, 20, 30));
    const std::string Garde = *this / "Chrono_2026-12-01_102030.q86tps";
    ASSERT_TRUE(std::filesystem::create_directory(Garde));

    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    Ajouter(1);
    EXPECT_EQ(ZtChrTenirAJour(), -1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps"), Precedent);
    Ajouter(2);
    EXPECT_EQ(UneSecondePlusTard(), -1);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps"), Precedent);

    std::filesystem::remove(Garde);
    EXPECT_EQ(UneSecondePlusTard(), 1);
    EXPECT_EQ(Lire(Garde), Precedent);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps").size(), 4u + 2 * 40u);

    // The exit of a run whose previous file cannot be kept leaves that file too.
    ASSERT_NO_FATAL_FAILURE(Dater(*this / "Chrono.q86tps", 2026, 12, 2, 8, 0, 5));
    const std::string Run1 = Lire(*this / "Chrono.q86tps");
    ASSERT_TRUE(std::filesystem::create_directory(*this / "Chrono_2026-12-02_080005.q86tps"));
    ZtChrOuvrir(Rep.c_str(), "Chrono.q86tps", 0, 0);
    Ajouter(9);
    EXPECT_EQ(ZtChrFermer(Rep.c_str(), "Chrono.q86tps"), 0);
    EXPECT_EQ(Lire(*this / "Chrono.q86tps"), Run1);
}

TEST_F(Courant, AFileThatCannotBeWrittenIsTriedAgainAndTheExitSaysSo) {
    PetitDisque D;
    const std::string Pourquoi = D.Monter(64 << 10);
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    ZtChrOuvrir(D.Chemin().c_str(), "Chrono.q86tps", 0, 0);
    ASSERT_TRUE(D.Remplir());
    Ajouter(1);
    EXPECT_EQ(ZtChrTenirAJour(), -1);
    EXPECT_FALSE(std::filesystem::exists(D / "Chrono.q86tps"));
    // Room again: the next second writes what the list holds.
    std::filesystem::remove(D / "plein");
    EXPECT_EQ(UneSecondePlusTard(), 1);
    EXPECT_EQ(Lire(D / "Chrono.q86tps").size(), 4u + 40u);
    ASSERT_TRUE(D.Remplir());
    Ajouter(2);
    EXPECT_EQ(ZtChrFermer(D.Chemin().c_str(), "Chrono.q86tps"), 0);
    EXPECT_EQ(Lire(D / "Chrono.q86tps").size(), 4u + 40u);
}

} // namespace
