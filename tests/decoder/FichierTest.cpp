// Files of the link record, of the parameter block and of the GSM block, and
// the reset of the volatile fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DecodeurOutils.h"

namespace {

// Fixture giving each test a fresh temporary folder; TearDown removes every file registered
// through Chemin, then the optional "sous" subfolder, then the folder itself.
class FichiersLien : public ::testing::Test {
  protected:
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array; a null
    // return stops the test before dossier_ is set. EtatPropre runs last so each test starts from
    // the same global state.
    void SetUp() override {
        char modele[] = "/tmp/qv860-fichiers-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dossier_ = modele;
        EtatPropre();
    }
    // Only paths listed in crees_ are removed, and rmdir fails on a non-empty folder, so a file
    // written without Chemin would leave the folder behind; removing an absent "sous" simply
    // fails.
    void TearDown() override {
        for (const std::string& f : crees_)
            std::remove(f.c_str());
        rmdir((dossier_ + "/sous").c_str());
        rmdir(dossier_.c_str());
    }
    // The path is registered before anything is written, so a file the test never creates is
    // skipped by std::remove.
    std::string Chemin(const std::string& nom) {
        crees_.push_back(dossier_ + "/" + nom);
        return crees_.back();
    }
    // ASSERT_NE in a helper only returns from the helper, so callers wrap Ecrire in
    // ASSERT_NO_FATAL_FAILURE. An empty vector gives a zero-byte file, since "wb" truncates and
    // fwrite is skipped.
    static void Ecrire(const std::string& chemin, const std::vector<unsigned char>& octets) {
        std::FILE* f = std::fopen(chemin.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!octets.empty()) std::fwrite(octets.data(), 1, octets.size(), f);
        std::fclose(f);
    }
    // An unopenable file gives an empty vector, so callers cannot tell a missing file from an
    // empty one; the file is read in 4096-byte chunks until fread returns 0.
    static std::vector<unsigned char> Lire(const std::string& chemin) {
        std::vector<unsigned char> v;
        std::FILE* f = std::fopen(chemin.c_str(), "rb");
        if (!f) return v;
        unsigned char tampon[4096];
        std::size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
            v.insert(v.end(), tampon, tampon + n);
        std::fclose(f);
        return v;
    }
    // True whenever stat succeeds, whatever kind of entry the path names.
    static bool Existe(const std::string& chemin) {
        struct stat s;
        return stat(chemin.c_str(), &s) == 0;
    }
    std::string dossier_;
    std::vector<std::string> crees_;
};

const unsigned char* Octets(const void* p) {
    return static_cast<const unsigned char*>(p);
}

// Byte i gets i*7+3 modulo 256 (byte 0 is 3, byte 36 is 255, byte 37 is 6), so a shifted or
// truncated copy shows up in the memcmp.
TEST_F(FichiersLien, SavedRecordLoadsBackByteForByte) {
    std::string f = Chemin("rec.ztcnf");
    ZtComDonnees original;
    for (std::size_t i = 0; i < sizeof original; i++)
        reinterpret_cast<unsigned char*>(&original)[i] = static_cast<unsigned char>(i * 7 + 3);
    ZtComSauver(f.c_str(), &original);
    EXPECT_EQ(Lire(f).size(), sizeof original);
    ZtComDonnees relu;
    // Zeroed first so that any byte the load fails to write differs from the pattern.
    std::memset(&relu, 0, sizeof relu);
    EXPECT_EQ(ZtComCharger(f.c_str(), &relu), ZTCOM_CHARGE_COMPLET);
    EXPECT_EQ(std::memcmp(&relu, &original, sizeof relu), 0);
}

// 100 bytes of 0xAB over a record filled with 0x11: bytes 0..99 must become 0xAB and every later
// byte keep 0x11, so a short file is copied as far as it goes, with no defaults filled in.
TEST_F(FichiersLien, ShortFileFillsOnlyItsBytes) {
    std::string f = Chemin("court.ztcnf");
    ASSERT_NO_FATAL_FAILURE(Ecrire(f, std::vector<unsigned char>(100, 0xAB)));
    ZtComDonnees rec;
    std::memset(&rec, 0x11, sizeof rec);
    EXPECT_EQ(ZtComCharger(f.c_str(), &rec), ZTCOM_CHARGE_COURT);
    for (std::size_t i = 0; i < sizeof rec; i++)
        ASSERT_EQ(Octets(&rec)[i], i < 100 ? 0xAB : 0x11) << i;
    // A short file is not rewritten.
    EXPECT_EQ(Lire(f).size(), 100u);
}

// A zero-byte file counts as short, not absent, and all bytes keep the 0x22 fill, so no defaults
// are applied.
TEST_F(FichiersLien, EmptyFileChangesNothing) {
    std::string f = Chemin("vide.ztcnf");
    ASSERT_NO_FATAL_FAILURE(Ecrire(f, {}));
    ZtComDonnees rec;
    std::memset(&rec, 0x22, sizeof rec);
    EXPECT_EQ(ZtComCharger(f.c_str(), &rec), ZTCOM_CHARGE_COURT);
    for (std::size_t i = 0; i < sizeof rec; i++)
        ASSERT_EQ(Octets(&rec)[i], 0x22);
}

// The file is 500 bytes longer than the record, and the load must still stop at
// sizeof(ZtComDonnees).
TEST_F(FichiersLien, LongerFileIsReadNoFurtherThanTheRecord) {
    std::string f = Chemin("long.ztcnf");
    std::vector<unsigned char> octets(sizeof(ZtComDonnees) + 500, 0x5A);
    ASSERT_NO_FATAL_FAILURE(Ecrire(f, octets));
    // The record sits between guard bytes that must stay untouched.
    struct {
        unsigned char Avant[64];
        ZtComDonnees Rec;
        unsigned char Apres[64];
    } zone;
    // Guards and record share the 0xC3 fill, so record bytes can only become 0x5A through the
    // load, and a stray write shows as a changed guard.
    std::memset(&zone, 0xC3, sizeof zone);
    EXPECT_EQ(ZtComCharger(f.c_str(), &zone.Rec), ZTCOM_CHARGE_COMPLET);
    for (unsigned char c : zone.Avant)
        ASSERT_EQ(c, 0xC3);
    for (unsigned char c : zone.Apres)
        ASSERT_EQ(c, 0xC3);
    for (std::size_t i = 0; i < sizeof zone.Rec; i++)
        ASSERT_EQ(Octets(&zone.Rec)[i], 0x5A);
}

// TypeCom 2 lands in file byte 0 and comes back on load; only ZtComRaz brings it to 0, while
// StockageActif 1 survives. The link is therefore closed by the reset after the load, not by the
// load itself.
TEST_F(FichiersLien, FileSavedWhileALinkWasOpenStartsClosed) {
    std::string f = Chemin("ouvert.ztcnf");
    ZtComG.TypeCom = 2;
    ZtComG.StockageActif = 1;
    ZtComSauver(f.c_str(), &ZtComG);
    EXPECT_EQ(Lire(f)[0], 2);
    // Clearing the global first proves that TypeCom 2 comes from the file.
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComCharger(f.c_str(), &ZtComG);
    EXPECT_EQ(ZtComG.TypeCom, 2);
    ZtComRaz(&ZtComG, &ZtCrG);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(ZtComG.StockageActif, 1);
}

// Neither the "absent" folder nor the file exists. The absent result fills only fields that have a
// default (Vitesse 9600, Modele 636); int fields without one keep the 0x33 fill, read as
// 0x33333333, and no file is created.
TEST_F(FichiersLien, MissingFileInAMissingFolderGivesDefaultsSilently) {
    std::string f = dossier_ + "/absent/QV-860_V6-0.ztcnf";
    ZtComDonnees rec;
    std::memset(&rec, 0x33, sizeof rec);
    EXPECT_EQ(ZtComCharger(f.c_str(), &rec), ZTCOM_CHARGE_ABSENT);
    EXPECT_EQ(rec.Vitesse, 9600);
    EXPECT_EQ(rec.Modele, 636);
    // Fields without a default keep what the record held.
    EXPECT_EQ(rec.ZtComRun.NbJours, 0x33333333);
    EXPECT_EQ(rec.ZtComParam.EtatChrono, 0x33333333);
    EXPECT_FALSE(Existe(f));
    // A save that cannot create its file leaves the record as it is.
    ZtComDonnees avant = rec;
    ZtComSauver(f.c_str(), &rec);
    EXPECT_EQ(std::memcmp(&avant, &rec, sizeof rec), 0);
}

// The save is given a backslash-separated path, and the file must appear at the slash path, so
// backslashes act as separators.
TEST_F(FichiersLien, PathsWithBackslashesAreOpened) {
    // TearDown can remove "sous" because the file inside it was registered through Chemin.
    ASSERT_EQ(mkdir((dossier_ + "/sous").c_str(), 0700), 0);
    std::string natif = Chemin("sous/rec.ztcnf");
    std::string avecBarres = dossier_ + "\\sous\\rec.ztcnf";
    ZtComSauver(avecBarres.c_str(), &ZtComG);
    EXPECT_EQ(Lire(natif).size(), sizeof(ZtComDonnees));
}

// Each block file holds only its block. Every case carries the block size, save and load adapters
// taking void*, and the block's place inside ZtComG; captureless lambdas convert to the function
// pointers in Cas.
TEST_F(FichiersLien, ParameterAndGsmBlocksHaveTheirOwnFiles) {
    struct Cas {
        const char* Nom;
        std::size_t Taille;
        void (*Sauver)(const char*, void*);
        int (*Charger)(const char*, void*);
        void* Bloc;
    };
    const Cas cas[] = {
        {"param", sizeof(ZtComParam),
         [](const char* f, void* b) { ZtComSauverParam(f, static_cast<ZtComParam*>(b)); },
         [](const char* f, void* b) { return ZtComChargerParam(f, static_cast<ZtComParam*>(b)); },
         &ZtComG.ZtComParam},
        {"gsm", sizeof(ZtComGsm),
         [](const char* f, void* b) { ZtComSauverGsm(f, static_cast<ZtComGsm*>(b)); },
         [](const char* f, void* b) { return ZtComChargerGsm(f, static_cast<ZtComGsm*>(b)); },
         &ZtComG.ZtComGsm},
    };
    // Bytes get i+1 modulo 256 (byte 255 becomes 0). The file must equal the block exactly, with
    // no header, and a zeroed block must come back to the pattern on load.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::string f = Chemin(std::string(c.Nom) + ".bin");
        unsigned char* bloc = static_cast<unsigned char*>(c.Bloc);
        for (std::size_t i = 0; i < c.Taille; i++)
            bloc[i] = static_cast<unsigned char>(i + 1);
        std::vector<unsigned char> attendu(bloc, bloc + c.Taille);
        c.Sauver(f.c_str(), c.Bloc);
        EXPECT_EQ(Lire(f), attendu);
        std::memset(c.Bloc, 0, c.Taille);
        EXPECT_EQ(c.Charger(f.c_str(), c.Bloc), ZTCOM_CHARGE_COMPLET);
        EXPECT_EQ(std::vector<unsigned char>(bloc, bloc + c.Taille), attendu);
        // A missing file gives the defaults of the block and writes no file.
        std::string absent = dossier_ + "/absent-" + c.Nom;
        EXPECT_EQ(c.Charger(absent.c_str(), c.Bloc), ZTCOM_CHARGE_ABSENT);
        EXPECT_FALSE(Existe(absent));
    }
    // These values come from that final absent-file load, not from the pattern.
    EXPECT_EQ(ZtComG.ZtComParam.CodeVitesse, 3);
    EXPECT_EQ(ZtComG.ZtComParam.ZtComParamExt.ValP133[2], 30);
    EXPECT_EQ(ZtComG.ZtComGsm.Gsm5, 13001);
    EXPECT_EQ(ZtComG.ZtComGsm.Gsm6[0], '\0');
}

// Fields on both sides of the split are set, then ZtComRaz runs once: link state, run counter,
// clock type, ValP101, ValP8 and ZtCrG's inputs, bip, value arrays and scroll text are reset,
// while the others must survive.
TEST_F(FichiersLien, ResetClosesTheLinkAndClearsTheVolatileFieldsOnly) {
    ZtComG.TypeCom = 1;
    ZtComG.ModeLocal = 1;
    ZtComG.StockageActif = 1;
    ZtComG.Port = 5;
    ZtComG.NumSerie = 35123;
    ZtComG.ZtComRun.NumRun = 4;
    ZtComG.ZtComRun.Run2 = 9;
    ZtComG.ZtComRun.Heure = 11;
    ZtComG.ZtComHorloge.Type = 6;
    ZtComG.ZtComHorloge.Heure = 17;
    ZtComG.ValP101 = 3;
    ZtComG.ValP8[0] = ZtComG.ValP8[1] = ZtComG.ValP8[2] = 7;
    ZtComG.ZtComParam.NbDecimales = 4;
    for (int& e : ZtCrG.Entrees)
        e = 1;
    ZtCrG.Bip = 1;
    ZtCrG.BipTon = 1000;
    for (int& v : ZtCrG.Val35)
        v = 5;
    for (int& v : ZtCrG.Val34)
        v = 6;
    ZtCrG.TexteNb = 2;
    ZtCrG.TexteNouveau = 1;
    std::snprintf(ZtCrG.Texte, sizeof ZtCrG.Texte, "defile");
    ZtCrG.FlagT = 1;

    ZtComRaz(&ZtComG, &ZtCrG);

    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(ZtComG.ModeLocal, 0);
    EXPECT_EQ(ZtComG.ZtComRun.NumRun, 0);
    EXPECT_EQ(ZtComG.ZtComRun.Run2, 1); // the defaults give 0
    EXPECT_EQ(ZtComG.ZtComHorloge.Type, 0);
    // The reset sets ValP101 to 1, not 0.
    EXPECT_EQ(ZtComG.ValP101, 1);
    for (int v : ZtComG.ValP8)
        EXPECT_EQ(v, 0);
    for (int e : ZtCrG.Entrees)
        EXPECT_EQ(e, 0);
    EXPECT_EQ(ZtCrG.Bip, 0);
    for (int v : ZtCrG.Val35)
        EXPECT_EQ(v, 0);
    for (int v : ZtCrG.Val34)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(ZtCrG.TexteNb, 0);
    EXPECT_EQ(ZtCrG.TexteNouveau, 0);
    EXPECT_STREQ(ZtCrG.Texte, "");
    // Kept.
    EXPECT_EQ(ZtComG.StockageActif, 1);
    EXPECT_EQ(ZtComG.Port, 5);
    EXPECT_EQ(ZtComG.NumSerie, 35123);
    EXPECT_EQ(ZtComG.ZtComRun.Heure, 11);
    EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 17);
    EXPECT_EQ(ZtComG.ZtComParam.NbDecimales, 4);
    EXPECT_EQ(ZtCrG.BipTon, 1000);
    EXPECT_EQ(ZtCrG.FlagT, 1);
}

// On a zeroed record ZtComValDef leaves the run seconds at 0. A second call keeps the clock
// seconds, LongueurBassin and a TextePages byte set in between, so it writes only fields that have
// a default and can be repeated.
TEST_F(FichiersLien, DefaultsLeaveTheRunSecondsAndUnsetFieldsAlone) {
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComValDef(&ZtComG);
    EXPECT_EQ(ZtComG.ZtComRun.Seconde, 0);
    ZtComG.ZtComHorloge.Seconde = 42;
    ZtComG.ZtComParam.LongueurBassin = 50;
    ZtComG.ZtComParam.TextePages[3][5] = 'x';
    ZtComValDef(&ZtComG);
    EXPECT_EQ(ZtComG.ZtComHorloge.Seconde, 42);
    EXPECT_EQ(ZtComG.ZtComParam.LongueurBassin, 50);
    EXPECT_EQ(ZtComG.ZtComParam.TextePages[3][5], 'x');
}

} // namespace
