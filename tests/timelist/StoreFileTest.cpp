// The time list and its time file: admission, capacity, the byte image of the file and
// what loading does with files of every shape, a race file among them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "FichierCourse.h"
#include "TimelistSupport.h"
#include "ZtChrono.h"

namespace {

using tl::Enregistrement;
using tl::Image;

class TimeStore : public ::testing::Test {
  protected:
    void SetUp() override {
        tl::LienOuvert();
        ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", 0, 0); // no table bound
        ASSERT_NE(ChrG.Tab, nullptr);
    }
    void Remplir(int n) {
        for (int i = 1; i <= n; ++i) {
            ZtChrChrono r = Enregistrement(i);
            ZtChrAjouter(&r, 1);
        }
    }
    // The store as bytes: the count and slots 1 to Nb.
    std::vector<unsigned char> Etat() const {
        std::vector<unsigned char> o;
        tl::Le32(o, ChrG.Nb);
        const auto* p = reinterpret_cast<const unsigned char*>(&ChrG.Tab[1]);
        o.insert(o.end(), p, p + sizeof(ZtChrChrono) * static_cast<std::size_t>(ChrG.Nb));
        return o;
    }
    tl::Dossier Rep{"store"};
};

TEST_F(TimeStore, SaveWritesTheCountThenEachRecordByteForByte) {
    Remplir(3);
    const std::string Chemin = Rep / "trois.q86tps";
    ZtChrSauver(Chemin.c_str());
    std::vector<unsigned char> Attendu = {3, 0, 0, 0};
    for (int i = 1; i <= 3; ++i) {
        auto im = Image(Enregistrement(i));
        Attendu.insert(Attendu.end(), im.begin(), im.end());
    }
    const auto Fichier = tl::LireOctets(Chemin);
    EXPECT_EQ(Fichier.size(), 124u);
    EXPECT_EQ(Fichier, Attendu);

    ZtChrEffacer();
    EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 1);
    ASSERT_EQ(ChrG.Nb, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Image(ChrG.Tab[i]), Image(Enregistrement(i)));
}

TEST_F(TimeStore, EmptyStoreIsAFourByteFile) {
    const std::string Chemin = Rep / "vide.q86tps";
    ZtChrSauver(Chemin.c_str());
    EXPECT_EQ(tl::LireOctets(Chemin), (std::vector<unsigned char>{0, 0, 0, 0}));
    Remplir(2);
    EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 1);
    EXPECT_EQ(ChrG.Nb, 0);
}

TEST_F(TimeStore, FullStoreRoundTripsAndDropsTheTenThousandth) {
    Remplir(9999);
    ASSERT_EQ(ChrG.Nb, 9999);
    ZtChrChrono En_trop = Enregistrement(10000);
    ZtChrAjouter(&En_trop, 1);
    EXPECT_EQ(ChrG.Nb, 9999);
    const auto Avant = Etat();

    const std::string Chemin = Rep / "plein.q86tps";
    ZtChrSauver(Chemin.c_str());
    const auto Fichier = tl::LireOctets(Chemin);
    ASSERT_EQ(Fichier.size(), 4u + 40u * 9999u);
    EXPECT_EQ(std::vector<unsigned char>(Fichier.begin() + 4 + 40 * 9998, Fichier.end()),
              Image(Enregistrement(9999)));

    ZtChrEffacer();
    EXPECT_EQ(ChrG.Nb, 0);
    EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 1);
    EXPECT_EQ(Etat(), Avant);
    // The slot after the last record and slot 0 stay empty.
    const ZtChrChrono Zero{};
    EXPECT_EQ(std::memcmp(&ChrG.Tab[0], &Zero, sizeof Zero), 0);
}

TEST_F(TimeStore, CountOutsideTheStoreIsRefusedAndTheListKept) {
    Remplir(4);
    const auto Avant = Etat();
    const int32_t Comptes[] = {-1, 10000, INT_MAX, INT_MIN, 123456};
    for (int32_t n : Comptes) {
        std::vector<unsigned char> o;
        tl::Le32(o, n);
        for (int i = 1; i <= 12; ++i) {
            auto im = Image(Enregistrement(500 + i));
            o.insert(o.end(), im.begin(), im.end());
        }
        const std::string Chemin = Rep / "faux.q86tps";
        tl::EcrireOctets(Chemin, o);
        EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 0) << "count " << n;
        EXPECT_EQ(Etat(), Avant) << "count " << n;
        // The list still takes new records after the refusal.
        ZtChrChrono r = Enregistrement(5);
        ZtChrAjouter(&r, 1);
        EXPECT_EQ(ChrG.Nb, 5);
        ChrG.Nb = 4;
    }
}

// A file that holds fewer records than its count is refused whole, like the race file:
// not a record of it reaches the list.
TEST_F(TimeStore, FilesTooShortForTheirCountAreRefusedAndTheListKept) {
    struct {
        int32_t Compte;
        std::size_t OctetsDeRecords; // bytes of records present after the count
    } Cas[] = {
        {5, 3 * 40 + 20}, // three and a half records
        {5, 4 * 40},      // one whole record missing
        {5, 0},           {2, 39}, {9999, 40},
    };
    Remplir(6);
    const auto Avant = Etat();
    for (const auto& c : Cas) {
        SCOPED_TRACE("count " + std::to_string(c.Compte) + ", " +
                     std::to_string(c.OctetsDeRecords) + " bytes");
        std::vector<unsigned char> o;
        tl::Le32(o, c.Compte);
        for (int i = 1; o.size() < 4 + c.OctetsDeRecords; ++i) {
            auto im = Image(Enregistrement(700 + i));
            o.insert(o.end(), im.begin(), im.end());
        }
        o.resize(4 + c.OctetsDeRecords);
        const std::string Chemin = Rep / "court.q86tps";
        tl::EcrireOctets(Chemin, o);
        EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 0);
        EXPECT_EQ(Etat(), Avant);
        // Nothing of the file lingers beyond the list either.
        const ZtChrChrono Zero{};
        EXPECT_EQ(std::memcmp(&ChrG.Tab[7], &Zero, sizeof Zero), 0);
    }
    // The same records, whole, load.
    std::vector<unsigned char> o;
    tl::Le32(o, 3);
    for (int i = 1; i <= 3; ++i) {
        auto im = Image(Enregistrement(700 + i));
        o.insert(o.end(), im.begin(), im.end());
    }
    const std::string Chemin = Rep / "entier.q86tps";
    tl::EcrireOctets(Chemin, o);
    EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 1);
    ASSERT_EQ(ChrG.Nb, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Image(ChrG.Tab[i]), Image(Enregistrement(700 + i)));
    // The slots the longer list used are cleared.
    const ZtChrChrono Zero{};
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(std::memcmp(&ChrG.Tab[i], &Zero, sizeof Zero), 0) << "slot " << i;
}

// A time file is its count and exactly that many records: a file with bytes behind them
// is another kind of file (a race file begins with its mode, 3 here, where a count would
// be), refused whole, and the list stays as it was.
TEST_F(TimeStore, FilesLongerThanTheirCountAreRefusedAndTheListKept) {
    auto Temps = [](int32_t Compte, int Records, std::size_t Octets) {
        std::vector<unsigned char> o;
        tl::Le32(o, Compte);
        for (int i = 1; i <= Records; ++i) {
            auto im = Image(Enregistrement(800 + i));
            o.insert(o.end(), im.begin(), im.end());
        }
        o.insert(o.end(), Octets, 0x5A);
        return o;
    };
    const std::string Course = Rep / "finale.q86race";
    ASSERT_TRUE(tl::EcrireFichierCourse(Course, 2, 3));
    ASSERT_EQ(tl::LireOctets(Course).size(), 8u + 2u * 156u + 10000u * 176u);
    const struct {
        const char* Nom;
        std::vector<unsigned char> Octets; // empty: the file is there already
        std::string Chemin;
    } Cas[] = {
        {"3 records and 1 byte", Temps(3, 3, 1), Rep / "plus-un.q86tps"},
        {"3 records and 39 bytes", Temps(3, 3, 39), Rep / "plus-39.q86tps"},
        {"2 counted, 5 records", Temps(2, 5, 0), Rep / "plus-trois.q86tps"},
        {"0 counted, 1 byte", Temps(0, 0, 1), Rep / "vide-plus-un.q86tps"},
        {"a race file", {}, Course},
    };
    Remplir(2);
    const auto Avant = Etat();
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        if (!c.Octets.empty()) tl::EcrireOctets(c.Chemin, c.Octets);
        EXPECT_EQ(ZtChrCharger(c.Chemin.c_str()), 0);
        EXPECT_EQ(Etat(), Avant);
        const ZtChrChrono Zero{};
        EXPECT_EQ(std::memcmp(&ChrG.Tab[3], &Zero, sizeof Zero), 0);
    }
    // The same records without the bytes behind them load.
    const std::string Juste = Rep / "juste.q86tps";
    tl::EcrireOctets(Juste, Temps(3, 3, 0));
    EXPECT_EQ(ZtChrCharger(Juste.c_str()), 1);
    ASSERT_EQ(ChrG.Nb, 3);
    EXPECT_EQ(Image(ChrG.Tab[3]), Image(Enregistrement(803)));
}

TEST_F(TimeStore, UnreadableFilesLeaveTheListAsItWas) {
    Remplir(3);
    const auto Avant = Etat();
    const std::string SansCompte = Rep / "trois-octets.q86tps";
    tl::EcrireOctets(SansCompte, {1, 0, 0});
    const std::string Vide = Rep / "vide.q86tps";
    tl::EcrireOctets(Vide, {});
    for (const std::string& Chemin : {Rep / "absent.q86tps", SansCompte, Vide}) {
        EXPECT_EQ(ZtChrCharger(Chemin.c_str()), 0) << Chemin;
        EXPECT_EQ(Etat(), Avant) << Chemin;
    }
    // Writing where no file can be made does nothing.
    ZtChrSauver((Rep / "pas-de-dossier/x.q86tps").c_str());
    EXPECT_FALSE(std::filesystem::exists(Rep / "pas-de-dossier"));
}

TEST_F(TimeStore, AdmissionFollowsTheLinkState) {
    struct {
        uint8_t TypeCom, ModeLocal, StockageActif;
        bool Admis;
    } Cas[] = {
        {0, 0, 1, false}, {0, 0, 0, false}, {1, 0, 0, false}, {1, 0, 1, true},
        {2, 0, 1, true},  {10, 0, 1, true}, {0, 1, 0, true},  {0, 1, 1, true},
    };
    for (const auto& c : Cas) {
        ZtChrEffacer();
        ZtComG.TypeCom = c.TypeCom;
        ZtComG.ModeLocal = c.ModeLocal;
        ZtComG.StockageActif = c.StockageActif;
        ZtChrChrono r = Enregistrement(1);
        ZtChrAjouter(&r, 1);
        EXPECT_EQ(ChrG.Nb, c.Admis ? 1 : 0)
            << "TypeCom " << int(c.TypeCom) << " ModeLocal " << int(c.ModeLocal)
            << " StockageActif " << int(c.StockageActif);
    }
}

TEST_F(TimeStore, TheStoreKeepsItsOwnCopy) {
    ZtChrChrono r = Enregistrement(8);
    ZtChrAjouter(&r, 1);
    r.Num = 4444;
    EXPECT_EQ(ChrG.Tab[1].Num, 8);
}

TEST_F(TimeStore, OpeningStartsEmptyAndClosingSavesToTheFolder) {
    Remplir(2);
    // Closing saves to "folder\file", written with a backslash.
    ZtChrFermer(Rep.Chemin().c_str(), "Chrono.q86tps");
    EXPECT_EQ(ChrG.Tab, nullptr);
    EXPECT_EQ(tl::LireOctets(Rep / "Chrono.q86tps").size(), 84u);
    // After closing, nothing runs into the freed list.
    ZtChrChrono r = Enregistrement(3);
    ZtChrAjouter(&r, 1);
    EXPECT_EQ(ZtChrCharger((Rep / "Chrono.q86tps").c_str()), 0);
    ZtChrEffacer();
    EXPECT_EQ(ChrG.Nb, 0);
    // The file of the last run is not read back at opening.
    ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", 0, 0);
    EXPECT_EQ(ChrG.Nb, 0);
}

} // namespace
