// Every file the program writes (time file and text table, race file and report, link
// record, configuration file, column configuration) is written whole or not at all: on
// a full disk, in a read-only folder and onto a device that takes no byte, the writer
// says it failed and the old file stays as it was, byte for byte, with no stray file
// beside it; on a sound disk the new content replaces the old one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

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
    // The device is written in place, never replaced by a file.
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
