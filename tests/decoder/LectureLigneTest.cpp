// The line reading of the link on a real port: bytes written on the far side of a
// pseudo-terminal are read by the reception callback, checked against their checksum on
// the checksum link, and only the accepted messages reach the decoder and its hooks.
#include "DecodeurOutils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Essai.h"
#include "PlatRs232.h"
#include "SimPty.h"
#include "ZtCom.h"

namespace {

class LectureLigne : public ::testing::Test {
  protected:
    void SetUp() override {
        EtatPropre();
        ASSERT_TRUE(chrono_.Demarrer()) << "no simulated chronometer on a pseudo-terminal";
    }
    void TearDown() override { chrono_.Arreter(); }

    // Opens the chronometer's port for the link of the given type as the opening does,
    // without its probe and without installing the callback: the case runs the callback
    // itself once its bytes are queued. ASSERT_TRUE(Ouvrir(Type)).
    [[nodiscard]] ::testing::AssertionResult Ouvrir(int Type) {
        const int Port = ZtComG.Port;
        const int r = OpenComConfig(Port, "", ZtComG.Vitesse, 0, 8, 1, ZTCOM_TAILLE_QUEUE,
                                    ZTCOM_TAILLE_QUEUE);
        if (r < 0)
            return ::testing::AssertionFailure()
                   << "port " << Port << " not opened: " << GetRS232ErrorString(r);
        SetComTime(Port, ZTCOM_DELAI_PORT);
        FlushInQ(Port);
        ZtComG.TypeCom = static_cast<uint8_t>(Type);
        return ::testing::AssertionSuccess();
    }

    // The chronometer sends Octets as they stand; once all of them are queued the
    // reception callback runs once, as the port calls it at a line feed.
    // ASSERT_TRUE(Lire(Octets)).
    [[nodiscard]] ::testing::AssertionResult Lire(const std::string& Octets) {
        chrono_->EnvoyerBrut(Octets);
        const int Nb = static_cast<int>(Octets.size());
        if (!AttendreSansEvenements([&] { return GetInQLen(ZtComG.Port) >= Nb; }))
            return ::testing::AssertionFailure()
                   << GetInQLen(ZtComG.Port) << " of " << Nb << " bytes queued";
        RsDetectFlag(ZtComG.Port, LWRS_RXFLAG, nullptr);
        return ::testing::AssertionSuccess();
    }

    ChronoSimule chrono_;
};

struct CasLigne {
    const char* Nom;
    int Type; // 1: with checksums, 2: without
    std::string Octets;
    std::vector<std::string> Affiches; // what the display hook receives, in order
    bool Erreur;                       // the checksum error recorded
};

void PrintTo(const CasLigne& c, std::ostream* os) {
    *os << c.Nom;
}

class Lignes : public LectureLigne, public ::testing::WithParamInterface<CasLigne> {};

// Checksums: "&D 1 12:34:56.7" 0x02E9, "&D X" 0x00E2, "&D SECOND" 0x0246, "&D LAST" 0x01BE.
const CasLigne CasLignesG[] = {
    {"FourDigits", 1, "&D 1 12:34:56.7\t02E9\r\n", {"&D 1 12:34:56.7"}, false},
    {"LowerCaseDigits", 1, "&D 1 12:34:56.7\t02e9\r\n", {"&D 1 12:34:56.7"}, false},
    {"FifthCharacterIsNotRead", 1, "&D 1 12:34:56.7\t02E97\r\n", {"&D 1 12:34:56.7"}, false},
    {"FewerThanFourDigits", 1, "&D X\tE2\r\n", {"&D X"}, false},
    {"LineFeedWithoutCarriageReturn", 1, "&D X\t00E2\n", {"&D X"}, false},
    {"LastDigitWrong", 1, "&D 1 12:34:56.7\t02E8\r\n", {}, true},
    {"FirstDigitWrong", 1, "&D 1 12:34:56.7\t12E9\r\n", {}, true},
    {"NotHexadecimal", 1, "&D X\tZZZZ\r\n", {}, true},
    {"NoTabNoChecksum", 1, "&D X\r\n", {}, false},
    {"QueuedLinesInOrderTheWrongOneLeftOut",
     1,
     "&D 1 12:34:56.7\t02E9\r\n&D SECOND\t0247\r\n&D LAST\t01BE\r\n",
     {"&D 1 12:34:56.7", "&D LAST"},
     true},
    {"ChecksumFreeLinkTakesTheTextBeforeTheTab", 2, "&D X\t0000\r\n", {"&D X"}, false},
};

TEST_P(Lignes, OnlyAcceptedMessagesReachTheHooks) {
    const CasLigne& c = GetParam();
    ASSERT_TRUE(Ouvrir(c.Type));
    ASSERT_TRUE(Lire(c.Octets));
    EXPECT_EQ(HooksG.Displays, c.Affiches);
    EXPECT_TRUE(HooksG.Temps.empty());
    EXPECT_TRUE(HooksG.Resultats.empty());
    EXPECT_TRUE(HooksG.Scrols.empty());
    // Every line queued when the callback runs is read within that one call.
    EXPECT_EQ(GetInQLen(ZtComG.Port), 0);
    if (c.Erreur) {
        EXPECT_EQ(ZtComErreur(), 1);
        EXPECT_STREQ(ZtComTitreErreurG, GMesComG[GEN_MESCOM_ERREUR_LIAISON]);
        EXPECT_STREQ(ZtComTexteErreurG, GMesComG[GEN_MESCOM_ERREUR_CHECKSUM]);
    } else {
        EXPECT_EQ(ZtComErreur(), 0) << ZtComTitreErreurG << " / " << ZtComTexteErreurG;
    }
}

INSTANTIATE_TEST_SUITE_P(Port, Lignes, ::testing::ValuesIn(CasLignesG),
                         [](const ::testing::TestParamInfo<CasLigne>& i) { return i.param.Nom; });

// A time line read off the port reaches its hook as the record the chronometer sent.
TEST_F(LectureLigne, TimeLineWithItsChecksumReachesTheTimeHook) {
    ASSERT_TRUE(Ouvrir(1));
    ASSERT_TRUE(Lire("T* 0012 0034  6 12:34:56.78901 05913\t06E0\r\n"));
    EXPECT_EQ(ZtComErreur(), 0) << ZtComTitreErreurG << " / " << ZtComTexteErreurG;
    EXPECT_TRUE(HooksG.Resultats.empty());
    ASSERT_EQ(HooksG.Temps.size(), 1u);
    const ZtChrChrono& r = HooksG.Temps[0];
    EXPECT_EQ(r.Num, 12);
    EXPECT_EQ(r.NumTemps, 34);
    EXPECT_EQ(r.Type, 'T');
    EXPECT_EQ(r.Etat, '*');
    EXPECT_EQ(r.Canal[0], ' ');
    EXPECT_EQ(r.Canal[1], '6');
    EXPECT_EQ(r.Temps.Heure, 12);
    EXPECT_EQ(r.Temps.Minute, 34);
    EXPECT_EQ(r.Temps.Seconde, 56);
    EXPECT_EQ(r.Temps.Fraction, 78901);
    EXPECT_EQ(r.Temps.NbJours, 5913);
}

} // namespace
