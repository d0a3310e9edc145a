// The configuration file "QV-860_V6-0.q86cnf" byte for byte, files of bad sizes, and the
// pending error shown once in the real error box (own errors, link errors with and
// without an open link).
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FZnxGen.h"
#include "GenTxt.h"
#include "LinkFixture.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "ProgrammeEssai.h"
#include "Q86Gere.h"

namespace fs = std::filesystem;

namespace {

// ---- configuration file -----------------------------------------------------------------

static_assert(offsetof(Q86Donnees, Langue) == 0);
// Together these offsets fix the file layout. Langue is at byte 0, Son at 1, Bp at 2 and Serie at
// bytes 8 to 11. The reserved bytes fill 3 to 7 and 12 to 39.
static_assert(offsetof(Q86Donnees, Son) == 1);
static_assert(offsetof(Q86Donnees, Bp) == 2);
static_assert(offsetof(Q86Donnees, Serie) == 8);

class Config : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place and creates the folder, so every test gets its own
        // file path.
        char modele[] = "/tmp/qv860-config-XXXXXX";
        dossier_ = mkdtemp(modele);
        fichier_ = dossier_ + "/QV-860_V6-0.q86cnf";
    }
    void TearDown() override { fs::remove_all(dossier_); }
    std::string Lire() const {
        std::ifstream f(fichier_, std::ios::binary);
        // Reads the whole file as raw bytes. A missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void Ecrire(const std::string& o) const {
        std::ofstream f(fichier_, std::ios::binary);
        f << o;
    }
    std::string dossier_, fichier_;
};

// A missing file is written at once with 40 bytes: 0xFF, then 0x01 and 0x01, then zeros. The
// record loaded is Langue 255, Son 1 and Bp 1.
TEST_F(Config, MissingFileIsCreatedAtOnceWithTheDefaults) {
    Q86Donnees d{};
    Q86Charger(fichier_.c_str(), &d);
    std::string attendu(40, '\0');
    attendu[0] = '\xFF';
    attendu[1] = attendu[2] = '\x01';
    EXPECT_EQ(Lire(), attendu);
    EXPECT_EQ(d.Langue, 255);
    EXPECT_EQ(d.Son, 1);
    EXPECT_EQ(d.Bp, 1);
}

TEST_F(Config, RecordIsWrittenAsItsFortyBytesLittleEndian) {
    Q86Donnees d{};
    d.Langue = 2;
    d.Son = 0;
    d.Bp = 1;
    d.Reserve1[4] = 0x5A;
    d.Serie = 0x01020304;
    d.Reserve2[27] = 0xA5;
    Q86Sauver(fichier_.c_str(), &d);
    std::string o = Lire();
    ASSERT_EQ(o.size(), 40u);
    // Bytes 0 to 2 are 02 00 01, and Reserve1[4] lands at byte 7. Serie 0x01020304 follows as 04
    // 03 02 01.
    EXPECT_EQ(o.substr(0, 12), std::string("\x02\x00\x01\x00\x00\x00\x00\x5A\x04\x03\x02\x01", 12));
    // Reserve2[27] is byte 39, the last byte of the record.
    EXPECT_EQ(o[39], '\xA5');
    Q86Donnees relu{};
    Q86Charger(fichier_.c_str(), &relu);
    // Loading the saved file gives back every byte of the record.
    EXPECT_EQ(std::memcmp(&relu, &d, sizeof d), 0);
}

struct CasTaille {
    std::size_t Taille;
    std::string Attendu; // the record's first bytes after loading over zeros
};

class Taille : public Config, public ::testing::WithParamInterface<CasTaille> {};

// Bytes are 1 at 0 and (i+7)&0xFF from 3 on, so byte 3 is 0x0A and byte 39 is 46. Bytes past 40
// are ignored: 100 bytes load like 40.
TEST_P(Taille, BytesPresentReplaceTheStartOfTheRecordAndTheFileIsNotRewritten) {
    const CasTaille& c = GetParam();
    std::string fichier;
    for (std::size_t i = 0; i < c.Taille; ++i)
        fichier += static_cast<char>(i == 0 ? 1 : (i + 7) & 0xFF);
    // Bytes 1 and 2 are zeroed to match what Image expects at Son and Bp.
    if (c.Taille >= 3) fichier[1] = fichier[2] = '\0';
    Ecrire(fichier);
    Q86Donnees d{};
    Q86Charger(fichier_.c_str(), &d);
    std::string image(reinterpret_cast<const char*>(&d), sizeof d);
    EXPECT_EQ(image, c.Attendu);
    // Unlike a missing file, an existing empty or short file leaves the record as read and is not
    // rewritten.
    EXPECT_EQ(Lire(), fichier); // an existing file is only read
}

// Builds the expected 40-byte record for a file of Taille bytes. Taille 3 gives 01 00 00, followed
// by 37 zeros.
std::string Image(std::size_t Taille) {
    std::string s(40, '\0');
    for (std::size_t i = 0; i < Taille && i < 40; ++i)
        s[i] = static_cast<char>(i == 0 ? 1 : (i <= 2 ? 0 : (i + 7) & 0xFF));
    return s;
}

INSTANTIATE_TEST_SUITE_P(Tailles, Taille,
                         ::testing::Values(CasTaille{0, std::string(40, '\0')},
                                           CasTaille{3, Image(3)}, CasTaille{40, Image(40)},
                                           CasTaille{100, Image(100)}));

// Q86Raz zeroes Serie and keeps Langue.
TEST_F(Config, ResetClearsTheHeatNumberOnly) {
    Q86Donnees d{};
    d.Langue = 3;
    d.Serie = 17;
    Q86Raz(&d);
    EXPECT_EQ(d.Serie, 0);
    EXPECT_EQ(d.Langue, 3);
}

// ---- pending error -------------------------------------------------------------------------

class Erreurs : public LienTest {
  protected:
    // Clears any pending error and writes the two button labels the error box shows.
    void SetUp() override {
        LienTest::SetUp();
        Q86ErreurG = 0;
        std::snprintf(GLabelBpG[GEN_LABEL_BP_OK], sizeof GLabelBpG[GEN_LABEL_BP_OK], "OK");
        std::snprintf(GLabelBpG[GEN_LABEL_BP_DECONNECTER],
                      sizeof GLabelBpG[GEN_LABEL_BP_DECONNECTER], "Disconnect");
        boites_.clear();
    }
    // Runs Appel while a timer answers each error box that comes up with the button
    // given (the main button in a box that does not offer the second), noting what each
    // showed.
    int Avec(int Bouton, const std::function<int()>& Appel) {
        QTimer t;
        // Holds the last box answered, so a box still shown on the next tick is not answered
        // twice.
        int vue = 0;
        QObject::connect(&t, &QTimer::timeout, [&] {
            int e = progtest::Panel("FZNX_ERR");
            if (e <= 0 || e == vue) return;
            vue = e;
            QWidget* Deuxieme = PlatUiTestCtrl(e, FZNX_ERR_BP);
            // The second button counts as offered only if it exists and is visible. Otherwise the
            // box is answered with FZNX_ERR_VALIDER.
            const bool Offert = Deuxieme && Deuxieme->isVisible();
            progtest::BoiteErreur b;
            if (progtest::RepondreErreur(&b, Offert ? Bouton : FZNX_ERR_VALIDER))
                boites_.push_back(b);
        });
        // The 5 ms timer fires only while Appel processes events, which is when a box is waiting
        // for an answer.
        t.start(5);
        return Appel();
    }
    std::vector<progtest::BoiteErreur> boites_;
};

TEST_F(Erreurs, NothingPendingShowsNothing) {
    EXPECT_EQ(Avec(FZNX_ERR_VALIDER, [] { return Q86GererErreur(0); }), 0);
    EXPECT_TRUE(boites_.empty());
}

TEST_F(Erreurs, OwnErrorIsShownOnceWithoutSecondButton) {
    Q86FormerErreur("Dedir Uredi QV-860 ZAZEVEZER FAILURE", "Reading text files incomplete !");
    EXPECT_EQ(Q86Erreur(), 1);
    // The first call shows the box and returns 1. The second returns 0, because showing the box
    // cleared the pending error.
    EXPECT_EQ(Avec(FZNX_ERR_VALIDER, [] { return Q86GererErreur(0); }), 1);
    EXPECT_EQ(Avec(FZNX_ERR_VALIDER, [] { return Q86GererErreur(0); }), 0);
    ASSERT_EQ(boites_.size(), 1u);
    EXPECT_EQ(boites_[0].Titre, "Dedir Uredi QV-860 ZAZEVEZER FAILURE");
    EXPECT_EQ(boites_[0].Texte, "Reading text files incomplete !");
    EXPECT_FALSE(boites_[0].Deuxieme);
    EXPECT_EQ(Q86Erreur(), 0);
}

TEST_F(Erreurs, NullTextsKeepThePreviousOnesAndLongTextsAreCut) {
    Q86FormerErreur("Title", "Text");
    Q86FormerErreur(nullptr, nullptr);
    EXPECT_STREQ(Q86TitreErreurG, "Title");
    EXPECT_STREQ(Q86TexteErreurG, "Text");
    std::string longue(2000, 'x');
    Q86FormerErreur(longue.c_str(), longue.c_str());
    // 2000 characters are cut to Q86_TAILLE_ERREUR - 1, leaving room for the terminator.
    EXPECT_EQ(std::strlen(Q86TitreErreurG), std::size_t(Q86_TAILLE_ERREUR - 1));
    EXPECT_EQ(std::strlen(Q86TexteErreurG), std::size_t(Q86_TAILLE_ERREUR - 1));
    // Q86FormerErreur left an error pending, which is cleared here.
    Q86ErreurG = 0;
}

// An error of the program recorded with the link's is told in a box of its own, right
// after the link's.
TEST_F(Erreurs, LinkErrorWhileConnectedOffersDisconnectingAndTheSecondButtonDisconnects) {
    ASSERT_TRUE(Connecter(2));
    ZtComSignalerErreur("Link title", "Link text");
    Q86FormerErreur("Own title", "Own text");
    // The link's box is answered with the second button and the program's own box with the main
    // one. The call returns 1.
    EXPECT_EQ(Avec(FZNX_ERR_BP, [] { return Q86GererErreur(0); }), 1);
    ASSERT_EQ(boites_.size(), 2u);
    EXPECT_EQ(boites_[0].Titre, "Link title");
    EXPECT_EQ(boites_[0].Texte, "Link text");
    EXPECT_TRUE(boites_[0].Deuxieme);
    EXPECT_EQ(boites_[1].Titre, "Own title");
    EXPECT_EQ(boites_[1].Texte, "Own text");
    EXPECT_FALSE(boites_[1].Deuxieme);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    // With the error still pending the switch-off is sent without waiting for its
    // acknowledgement, and the port closed at once: the simulator may read it later.
    EXPECT_TRUE(sim_->AttendreTrames(1, 5.0));
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"WC 016 00"});
    EXPECT_EQ(Q86Erreur(), 0);
    EXPECT_EQ(ZtComErreur(), 0);
    // After both boxes, the stored title is still the link's.
    EXPECT_STREQ(Q86TitreErreurG, "Link title");
}

TEST_F(Erreurs, LinkErrorWhileNotConnectedShowsOneButton) {
    ZtComSignalerErreur("Link title", "Link text");
    EXPECT_EQ(Avec(FZNX_ERR_VALIDER, [] { return Q86GererErreur(0); }), 1);
    ASSERT_EQ(boites_.size(), 1u);
    EXPECT_FALSE(boites_[0].Deuxieme);
    EXPECT_EQ(ZtComErreur(), 0);
}

// The main button leaves TypeCom at 2 and sends no frame.
TEST_F(Erreurs, MainButtonKeepsTheLinkOpen) {
    ASSERT_TRUE(Connecter(2));
    ZtComSignalerErreur("Link title", "Link text");
    EXPECT_EQ(Avec(FZNX_ERR_VALIDER, [] { return Q86GererErreur(0); }), 1);
    EXPECT_EQ(ZtComG.TypeCom, 2);
    EXPECT_TRUE(sim_->Trames().empty());
}

} // namespace
