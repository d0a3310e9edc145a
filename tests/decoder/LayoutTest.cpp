// Byte layout of the link record: every field at its file offset, and the
// defaults as they lie in the file written at first start.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "DecodeurOutils.h"

namespace {

// One expected placement: the field expression as text for failure messages, its offsetof value,
// and the offset the file needs.
struct Position {
    const char* Champ;
    std::size_t Offset;
    std::size_t Attendu;
};

// Turns the field expression into a string and takes its offsetof; offsetof accepts nested members
// and constant subscripts such as PortsLibres[63].
#define POS(champ, attendu)                                                                        \
    { #champ, offsetof(ZtComDonnees, champ), attendu }

// The strides follow from the entries: PortsLibres[63] at 0x124 is 0x28 plus 63*4, so the elements
// are 4 bytes. TextePages[15][240] at 0x1528 is 0x538 plus 15*256 plus 240, so there are 256-byte
// pages ending at ValP101 (0x1538). Program entries are 128 bytes apart, Input and Capture entries
// 32, and SpeedSet entries 16.
const Position PositionsG[] = {
    POS(TypeCom, 0x0000),
    POS(ModeLocal, 0x0001),
    POS(StockageActif, 0x0002),
    POS(Port, 0x0008),
    POS(Vitesse, 0x000C),
    POS(NbPortsLibres, 0x0010),
    POS(PortsLibres, 0x0028),
    POS(PortsLibres[63], 0x0124),
    POS(Reserve0128, 0x0128),
    POS(Reserve0138, 0x0138),
    POS(NumSerie, 0x0148),
    POS(NomModele, 0x014C),
    POS(Version, 0x0154),
    POS(Mode, 0x015C),
    POS(Modele, 0x0160),
    POS(Edition, 0x0164),
    POS(ZtComRun.NumRun, 0x0178),
    POS(ZtComRun.Run2, 0x017C),
    POS(ZtComRun.Heure, 0x0180),
    POS(ZtComRun.Minute, 0x0184),
    POS(ZtComRun.Seconde, 0x0188),
    POS(ZtComRun.NbJours, 0x018C),
    POS(ZtComRun.Jour, 0x0190),
    POS(ZtComRun.Mois, 0x0194),
    POS(ZtComRun.An, 0x0198),
    POS(ZtComRun.Reserve40, 0x01B8),
    POS(ZtComHorloge.Type, 0x01BC),
    POS(ZtComHorloge.Valeur, 0x01C0),
    POS(ZtComHorloge.Heure, 0x01C4),
    POS(ZtComHorloge.Minute, 0x01C8),
    POS(ZtComHorloge.Seconde, 0x01CC),
    POS(ZtComHorloge.Jour, 0x01D0),
    POS(ZtComHorloge.Mois, 0x01D4),
    POS(ZtComHorloge.An, 0x01D8),
    POS(ZtComHorloge.Fuseau, 0x01DC),
    POS(ZtComParam.NbDecimales, 0x01FC),
    POS(ZtComParam.ValP7, 0x0200),
    POS(ZtComParam.ValP11, 0x0204),
    POS(ZtComParam.ValP12, 0x0208),
    POS(ZtComParam.ValP14, 0x020C),
    POS(ZtComParam.Reserve014, 0x0210),
    POS(ZtComParam.CodeVitesse, 0x0214),
    POS(ZtComParam.ValP17, 0x0218),
    POS(ZtComParam.ValP18, 0x021C),
    POS(ZtComParam.ValP19, 0x0220),
    POS(ZtComParam.ValP20, 0x0224),
    POS(ZtComParam.ValP21, 0x0228),
    POS(ZtComParam.ValP22, 0x022C),
    POS(ZtComParam.EtatBatterie, 0x0230),
    POS(ZtComParam.TensionBatterie, 0x0234),
    POS(ZtComParam.NiveauBatterie, 0x0238),
    POS(ZtComParam.ValP29, 0x023C),
    POS(ZtComParam.ValP32, 0x0244),
    POS(ZtComParam.ValP36, 0x0248),
    POS(ZtComParam.MemoireUtilisee, 0x024C),
    POS(ZtComParam.EtatChrono, 0x0250),
    POS(ZtComParam.ValIndusC, 0x0254),
    POS(ZtComParam.ValAthleA, 0x0258),
    POS(ZtComParam.ChkAthleA, 0x025C),
    POS(ZtComParam.ValAthleB, 0x0260),
    POS(ZtComParam.LongueurBassin, 0x0264),
    POS(ZtComParam.Countdown, 0x029C),
    POS(ZtComParam.Countdown[6], 0x02B4),
    POS(ZtComParam.Input[0].LockTime, 0x02BC),
    POS(ZtComParam.Input[0].ValP5, 0x02C0),
    POS(ZtComParam.Input[0].Deblocage, 0x02C4),
    POS(ZtComParam.Input[0].ValP23, 0x02C8),
    POS(ZtComParam.Input[1].ValP23, 0x02E8),
    POS(ZtComParam.Input[2].ValP23, 0x0308),
    POS(ZtComParam.Input[3].ValP23, 0x0328),
    POS(ZtComParam.SpeedSet[0].Val1, 0x033C),
    POS(ZtComParam.SpeedSet[0].Val2, 0x0340),
    POS(ZtComParam.SpeedSet[0].Val3, 0x0344),
    POS(ZtComParam.SpeedSet[3].Val1, 0x036C),
    POS(ZtComParam.Capture[0].Val1, 0x037C),
    POS(ZtComParam.Capture[0].Val2, 0x0380),
    POS(ZtComParam.Capture[3].Val1, 0x03DC),
    POS(ZtComParam.ZtComParamExt.ValP120, 0x03FC),
    POS(ZtComParam.ZtComParamExt.ValP123, 0x0400),
    POS(ZtComParam.ZtComParamExt.ValP124, 0x0404),
    POS(ZtComParam.ZtComParamExt.ValP132, 0x0408),
    POS(ZtComParam.ZtComParamExt.ValP125, 0x041C),
    POS(ZtComParam.ZtComParamExt.ValP128, 0x0420),
    POS(ZtComParam.ZtComParamExt.ValP126, 0x0428),
    POS(ZtComParam.ZtComParamExt.ValP127A, 0x0440),
    POS(ZtComParam.ZtComParamExt.ValP127B, 0x0458),
    POS(ZtComParam.ZtComParamExt.ValP130, 0x0488),
    POS(ZtComParam.ZtComParamExt.ValP121, 0x0498),
    POS(ZtComParam.ZtComParamExt.ValP129A, 0x04A4),
    POS(ZtComParam.ZtComParamExt.ValP129B, 0x04AC),
    POS(ZtComParam.ZtComParamExt.ValP122, 0x04B4),
    POS(ZtComParam.ZtComParamExt.ValP129C, 0x04C0),
    POS(ZtComParam.ZtComParamExt.ValP129D, 0x04C8),
    POS(ZtComParam.ZtComParamExt.ValP133, 0x04F8),
    POS(ZtComParam.TextePages, 0x0538),
    POS(ZtComParam.TextePages[15][240], 0x1528),
    POS(ValP101, 0x1538),
    POS(Reserve153C, 0x153C),
    POS(ZtComProgramme[0].ValP102, 0x1558),
    POS(ZtComProgramme[0].ValP103, 0x155C),
    POS(ZtComProgramme[0].ValP104, 0x1560),
    POS(ZtComProgramme[0].ValP105, 0x1564),
    POS(ZtComProgramme[0].ValP106, 0x1568),
    POS(ZtComProgramme[0].ValP107, 0x156C),
    POS(ZtComProgramme[0].ValP108, 0x1570),
    POS(ZtComProgramme[0].ValP109, 0x1574),
    POS(ZtComProgramme[0].ValP110, 0x1578),
    POS(ZtComProgramme[0].ValP111, 0x157C),
    POS(ZtComProgramme[0].ValP112, 0x1580),
    POS(ZtComProgramme[0].ValP113, 0x1584),
    POS(ZtComProgramme[0].Nom, 0x15B8),
    POS(ZtComProgramme[1].ValP102, 0x15D8),
    POS(ZtComProgramme[50].Nom, 0x1558 + 128 * 50 + 0x60),
    POS(ValP28, 0x2ED8),
    POS(ValP8, 0x2EE8),
    POS(ZtComEthernet.Adresse[0], 0x2F08),
    POS(ZtComEthernet.Adresse[1], 0x2F20),
    POS(ZtComGsm.Gsm1, 0x2F68),
    POS(ZtComGsm.Gsm2, 0x2F88),
    POS(ZtComGsm.Gsm3, 0x2FA8),
    POS(ZtComGsm.GsmA, 0x2FE8),
    POS(ZtComGsm.GsmB, 0x3008),
    POS(ZtComGsm.GsmC, 0x3028),
    POS(ZtComGsm.Gsm4, 0x3068),
    POS(ZtComGsm.Gsm7, 0x3088),
    POS(ZtComGsm.Gsm8, 0x30A8),
    POS(ZtComGsm.Gsm5, 0x30E8),
    POS(ZtComGsm.GsmD, 0x30F8),
    POS(ZtComGsm.GsmF, 0x3118),
    POS(ZtComGsm.GsmG, 0x3138),
    POS(ZtComGsm.GsmE, 0x3178),
    POS(ZtComGsm.Gsm6, 0x3188),
};
#undef POS

// Each field is checked on its own, so every misplaced field is reported by name.
TEST(LinkRecordLayout, EveryFieldSitsAtItsFileOffset) {
    for (const Position& p : PositionsG)
        EXPECT_EQ(p.Offset, p.Attendu) << p.Champ;
}

// 12712 is 0x31A8. The GSM block starts at 0x2F68 and its 576 bytes (0x240) end exactly there,
// which the last check confirms. The sizes also chain: 0x1FC plus 4924 gives 0x1538, where ValP101
// sits, and 0x178 plus 68 gives 0x1BC, where the clock block's Type sits.
TEST(LinkRecordLayout, RecordAndBlocksHaveTheirFileSizes) {
    EXPECT_EQ(sizeof(ZtComDonnees), 12712u);
    EXPECT_EQ(sizeof(ZtComParam), 4924u);
    EXPECT_EQ(sizeof(ZtComGsm), 576u);
    EXPECT_EQ(sizeof(ZtComProgramme), 128u);
    EXPECT_EQ(sizeof(ZtComRun), 68u);
    EXPECT_EQ(sizeof(ZtComHorloge), 36u);
    EXPECT_EQ(sizeof(ZtComParamExt), 264u);
    EXPECT_EQ(offsetof(ZtComDonnees, ZtComGsm) + sizeof(ZtComGsm), sizeof(ZtComDonnees));
}

// Each letter maps to the offset of a field inside the block: '5' and 'e' are numbers at 0x180 and
// 0x210, Gsm5 and GsmE less 0x2F68, and the rest are texts. The text lookup gives null for digits
// 0 and 9, letters past 'g', uppercase, and the number letters; the number lookup gives null for
// the text letter '1'.
TEST(LinkRecordLayout, GsmLettersNameTheirFields) {
    // Value-initialized, since only addresses are compared.
    ZtComGsm g{};
    const struct {
        char Lettre;
        std::size_t Offset; // in the block
    } textes[] = {{'1', 0x000}, {'2', 0x020}, {'3', 0x040}, {'a', 0x080}, {'b', 0x0A0},
                  {'c', 0x0C0}, {'4', 0x100}, {'7', 0x120}, {'8', 0x140}, {'d', 0x190},
                  {'f', 0x1B0}, {'g', 0x1D0}, {'6', 0x220}};
    for (const auto& t : textes)
        EXPECT_EQ(ZtComGsmTexte(&g, t.Lettre) - reinterpret_cast<char*>(&g),
                  static_cast<std::ptrdiff_t>(t.Offset))
            << t.Lettre;
    EXPECT_EQ(reinterpret_cast<char*>(ZtComGsmNombre(&g, '5')) - reinterpret_cast<char*>(&g),
              0x180);
    EXPECT_EQ(reinterpret_cast<char*>(ZtComGsmNombre(&g, 'e')) - reinterpret_cast<char*>(&g),
              0x210);
    for (char autre : {'0', '9', 'h', 'z', 'A', 'E', '5', 'e'})
        EXPECT_EQ(ZtComGsmTexte(&g, autre), nullptr) << autre;
    EXPECT_EQ(ZtComGsmNombre(&g, '1'), nullptr);
}

// ---- defaults in the file written at first start ----------------------------

struct DefautI32 {
    // Offset in the file.
    std::size_t Offset;
    // Compared with four bytes copied from that offset in host byte order.
    int32_t Valeur;
};

// The loops add the arrays. PortsLibres holds 1..64, with 0x124 holding 64. The six ValP126
// entries are 1 and the ValP127A/B entries are 0. Each of the four inputs gets Deblocage 1 and
// ValP23 1, each SpeedSet Val1 1, Val2 2 and Val3 10000, and each Capture zeros.
std::vector<DefautI32> DefautsI32() {
    std::vector<DefautI32> d = {
        {0x0008, 1},
        {0x000C, 9600},
        {0x0010, 10},
        {0x0128, 7000},
        {0x0148, 0},
        {0x015C, 0},
        {0x0160, 636},
        {0x0164, 0},
        // run block
        {0x0178, 0},
        {0x017C, 0},
        {0x0180, 0},
        {0x0184, 0},
        {0x0188, 0},
        {0x018C, 0},
        {0x0190, 1},
        {0x0194, 1},
        {0x0198, 2001},
        {0x01B8, 0},
        // clock block
        {0x01BC, 0},
        {0x01C0, 0},
        {0x01C4, 8},
        {0x01C8, 30},
        {0x01CC, 0},
        {0x01D0, 23},
        {0x01D4, 9},
        {0x01D8, 10},
        {0x01DC, 19},
        // parameter block
        {0x01FC, 2},
        {0x0200, 2},
        {0x0204, 1},
        {0x0208, 1},
        {0x020C, 0},
        {0x0210, 0},
        {0x0214, 3},
        {0x0218, 0},
        {0x021C, 1},
        {0x0220, 0},
        {0x0224, 1},
        {0x0228, 0},
        {0x022C, 50},
        {0x0230, 8},
        {0x0234, 4},
        {0x0238, 50},
        {0x023C, 1},
        {0x0240, 1},
        {0x0244, 1},
        {0x0248, 0},
        {0x024C, 65535},
        // extension block
        {0x03FC, 0},
        {0x0400, 0},
        {0x0404, 0},
        {0x0408, 1},
        {0x041C, 0},
        {0x0420, 0},
        {0x0424, 1},
        {0x0488, 0},
        {0x048C, 0},
        {0x0498, 0},
        {0x049C, 1},
        {0x04A0, 1},
        {0x04A4, 2},
        {0x04A8, 2},
        {0x04AC, 1},
        {0x04B0, 1},
        {0x04B4, 0},
        {0x04B8, 1},
        {0x04BC, 1},
        {0x04C0, 2},
        {0x04C4, 2},
        {0x04C8, 1},
        {0x04CC, 1},
        {0x04F8, 0},
        {0x04FC, 0},
        {0x0500, 30},
        // top level after the parameter block
        {0x1538, 1},
        {0x153C, 10},
        {0x2ED8, 1},
        {0x2EDC, 2},
        {0x2EE0, 0},
        {0x2EE4, 0},
        {0x2EE8, 0},
        {0x2EEC, 0},
        {0x2EF0, 0},
        // GSM numbers
        {0x30E8, 13001},
        {0x3178, 13001},
    };
    for (int i = 0; i < 64; i++)
        d.push_back({0x0028 + 4u * i, i + 1});
    // k runs 0..5, so the last ValP126 entry sits at 0x43C, just below ValP127A at 0x440.
    for (int k = 0; k < 6; k++) {
        d.push_back({0x0428 + 4u * k, 1});
        d.push_back({0x0440 + 4u * k, 0});
        d.push_back({0x0458 + 4u * k, 0});
    }
    for (int i = 0; i < 4; i++) {
        d.push_back({0x02BC + 32u * i, 0});
        d.push_back({0x02C0 + 32u * i, 0});
        d.push_back({0x02C4 + 32u * i, 1});
        d.push_back({0x02C8 + 32u * i, 1});
        d.push_back({0x033C + 16u * i, 1});
        d.push_back({0x0340 + 16u * i, 2});
        d.push_back({0x0344 + 16u * i, 10000});
        d.push_back({0x037C + 32u * i, 0});
        d.push_back({0x0380 + 32u * i, 0});
    }
    return d;
}

// Offset and byte size of a text field, and the string it must hold up to its first NUL.
struct DefautTexte {
    std::size_t Offset, Taille;
    const char* Texte;
};
const DefautTexte DefautsTextesG[] = {
    {0x0138, 16, "192.168.0.0"},
    {0x014C, 8, "QV"},
    {0x0154, 8, "V000"},
    {0x2F08, 24, "192.168.1.1"},
    {0x2F20, 24, "0.0.0.0"},
    {0x2F68, 32, ""},
    {0x2F88, 32, ""},
    {0x2FA8, 32, ""},
    {0x2FE8, 32, ""},
    {0x3008, 32, ""},
    {0x3028, 32, ""},
    {0x3068, 32, ""},
    {0x3088, 32, ""},
    {0x30A8, 32, ""},
    {0x30F8, 32, ""},
    {0x3118, 32, ""},
    {0x3138, 32, ""},
    {0x3188, 32, ""},
};

// Program values: ValP102 .. ValP113 in order.
struct DefautProgramme {
    int Numero;
    const char* Nom;
    int32_t Valeurs[12];
};
// Named programs replace both values and name; the numbers left out (0, 5, 7 and 10..50) use
// ProgrammeCommunG and a generated name.
const DefautProgramme ProgrammesNommesG[] = {
    {1, "Alpine Ski", {60, 30, 60, 0, 0, -10, -5, 0, -5, -10, 5, 0}},
    {2, "Alpine Ski OJ", {30, 15, 15, 0, 0, -10, -5, 0, -5, -10, 5, 0}},
    {3, "Cross Country Ski", {60, 30, 60, 0, 0, -10, -5, 0, -3, -3, 3, 0}},
    {4, "Rally 2min", {120, 30, 60, 0, 0, -10, -5, 0, 0, -5, 20, 0}},
    {6, "FITA", {0, 240, 60, 0, 0, -30, -10, 0, 0, -30, 0, 1}},
    {8, "Start on Demand", {0, 5, 0, 0, 0, -5, -5, 0, 0, -5, 1, 0}},
    {9, "Pacer 5 sec.", {5, 4, 15, 0, 0, -5, -5, 0, 0, -4, 1, 0}},
};
// Shared values for unnamed programs; they differ from "Alpine Ski" only at index 10 (ValP112), 0
// against 5.
const int32_t ProgrammeCommunG[12] = {60, 30, 60, 0, 0, -10, -5, 0, -5, -10, 0, 0};

// Reserved stretches and fields without a default: zero in the first file.
struct Plage {
    // Half-open range: Debut is checked, Fin is not.
    std::size_t Debut, Fin;
};
// For example, {0x0000, 0x0008} covers TypeCom, ModeLocal, StockageActif and the bytes up to Port,
// and {0x0250, 0x02BC} runs from EtatChrono through the end of Countdown, up to Input[0].
const Plage ZerosG[] = {
    {0x0000, 0x0008}, {0x0014, 0x0028}, {0x012C, 0x0138}, {0x0168, 0x0178}, {0x019C, 0x01B8},
    {0x01E0, 0x01FC}, {0x0250, 0x02BC}, {0x040C, 0x041C}, {0x0470, 0x0488}, {0x0490, 0x0498},
    {0x04D0, 0x04F8}, {0x0504, 0x1538}, {0x1540, 0x1558}, {0x2EF4, 0x2F08}, {0x2F38, 0x2F68},
    {0x2FC8, 0x2FE8}, {0x3048, 0x3068}, {0x30C8, 0x30E8}, {0x30EC, 0x30F8}, {0x3158, 0x3178},
    {0x317C, 0x3188},
};

// Each test starts from a folder that exists but holds no file. The load must report it absent,
// and unlike the missing-folder case it writes the default file, which SetUp reads back into
// image_.
class PremierDemarrage : public ::testing::Test {
  protected:
    void SetUp() override {
        char modele[] = "/tmp/qv860-layout-XXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dossier_ = modele;
        fichier_ = dossier_ + "/QV-860_V6-0.ztcnf";
        // Fields without a default keep what the record held, so zeroing first makes those bytes
        // zero in the written file, which ZerosG relies on.
        std::memset(&ZtComG, 0, sizeof ZtComG);
        EXPECT_EQ(ZtComCharger(fichier_.c_str(), &ZtComG), ZTCOM_CHARGE_ABSENT);
        std::FILE* f = std::fopen(fichier_.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // Up to 20000 bytes are read, then the vector shrinks to what fread returned, so an
        // overlong file shows as a size mismatch.
        image_.resize(20000);
        image_.resize(std::fread(image_.data(), 1, image_.size(), f));
        std::fclose(f);
    }
    void TearDown() override {
        std::remove(fichier_.c_str());
        rmdir(dossier_.c_str());
    }
    // memcpy avoids an unaligned read. o+4 must stay inside image_, which is why each test asserts
    // the size first.
    int32_t I32(std::size_t o) const {
        int32_t v;
        std::memcpy(&v, image_.data() + o, 4);
        return v;
    }
    // strnlen stops at taille, so an unterminated field yields at most taille characters.
    std::string Texte(std::size_t o, std::size_t taille) const {
        const char* p = reinterpret_cast<const char*>(image_.data()) + o;
        return std::string(p, strnlen(p, taille));
    }
    std::string dossier_, fichier_;
    std::vector<unsigned char> image_;
};

// The written file must equal the loaded record byte for byte.
TEST_F(PremierDemarrage, FileIsTheRawRecordWithItsDefaults) {
    ASSERT_EQ(image_.size(), 12712u);
    EXPECT_EQ(std::memcmp(image_.data(), &ZtComG, sizeof ZtComG), 0);
    for (const DefautI32& d : DefautsI32())
        EXPECT_EQ(I32(d.Offset), d.Valeur) << "offset 0x" << std::hex << d.Offset;
    for (const DefautTexte& t : DefautsTextesG) {
        EXPECT_EQ(Texte(t.Offset, t.Taille), t.Texte) << "offset 0x" << std::hex << t.Offset;
        // Every default text is terminated inside its field.
        EXPECT_LT(strnlen(reinterpret_cast<const char*>(image_.data()) + t.Offset, t.Taille),
                  t.Taille);
    }
    EXPECT_EQ(image_[0x0000], 0); // TypeCom
    EXPECT_EQ(image_[0x0002], 0); // StockageActif
}

// ASSERT stops at the first nonzero byte instead of reporting thousands.
TEST_F(PremierDemarrage, ReservedStretchesAndUnsetFieldsAreZero) {
    ASSERT_EQ(image_.size(), 12712u);
    for (const Plage& p : ZerosG)
        for (std::size_t o = p.Debut; o < p.Fin; o++)
            ASSERT_EQ(image_[o], 0) << "offset 0x" << std::hex << o;
}

// Program i starts at 0x1558+128*i with 12 values, then zeros up to base+0x30 to base+0x60, then a
// 32-byte name at base+0x60. Program 50 starts at 0x2E58 and its name at 0x2EB8; it ends at
// 0x2ED8, where ValP28 sits.
TEST_F(PremierDemarrage, ProgramsCarryCommonDefaultsOrTheirOwn) {
    ASSERT_EQ(image_.size(), 12712u);
    for (int i = 0; i <= 50; i++) {
        const std::size_t base = 0x1558 + 128u * i;
        const DefautProgramme* nomme = nullptr;
        for (const DefautProgramme& p : ProgrammesNommesG)
            if (p.Numero == i) nomme = &p;
        const int32_t* attendu = nomme ? nomme->Valeurs : ProgrammeCommunG;
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(I32(base + 4u * k), attendu[k]) << "program " << i << " value " << k;
        // Unnamed programs carry "Name N", byte 0xB0 and the decimal number, so program 0 ends in
        // "0".
        const std::string nom = nomme ? nomme->Nom : "Name N\xB0" + std::to_string(i);
        EXPECT_EQ(Texte(base + 0x60, 32), nom) << "program " << i;
        for (std::size_t o = base + 0x30; o < base + 0x60; o++)
            ASSERT_EQ(image_[o], 0);
    }
}

// SetUp has written the file, so this load reports it complete and replaces the Port changed to 7
// with the stored 1.
TEST_F(PremierDemarrage, SecondStartLoadsTheFileWithoutRewritingIt) {
    ZtComG.Port = 7;
    EXPECT_EQ(ZtComCharger(fichier_.c_str(), &ZtComG), ZTCOM_CHARGE_COMPLET);
    EXPECT_EQ(ZtComG.Port, 1);
}

// Index 19 is the clock's default Fuseau and holds 0.0. The steps are uneven (index 23 is -3.5,
// index 30 is -8.5), so only strict decrease is checked over the whole table.
TEST(TimeZones, TableGoesFromTwelveToMinusTwelveWithZeroAtNineteen) {
    EXPECT_EQ(ZtComFuseauG[0], 12.0);
    EXPECT_EQ(ZtComFuseauG[19], 0.0);
    EXPECT_EQ(ZtComFuseauG[23], -3.5);
    EXPECT_EQ(ZtComFuseauG[30], -8.5);
    EXPECT_EQ(ZtComFuseauG[35], -12.0);
    for (int i = 1; i < ZTCOM_NB_FUSEAUX; i++)
        EXPECT_LT(ZtComFuseauG[i], ZtComFuseauG[i - 1]);
}

} // namespace
