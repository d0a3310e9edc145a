// Whatever the chronometer sends, the decoder writes only the fields of the
// message's code, keeps every text terminated inside its field and never
// reads or writes past a buffer (run under AddressSanitizer as well).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DecodeurOutils.h"

namespace {

// A byte at offset o lies inside a range when Debut <= o < Fin, so a range with Debut == Fin
// permits nothing.
struct Plage {
    std::size_t Debut, Fin; // link record offsets [Debut, Fin)
};
using Plages = std::vector<Plage>;

// One four-byte word, for example Mot(0x1FC) permits offsets 0x1FC through 0x1FF.
Plages Mot(std::size_t o) {
    return {{o, o + 4}};
}

// Link record bytes a parameter reply may change, by parameter number.
Plages PlagesParam(int n) {
    Plages p;
    // Appends the range of taille bytes that starts at debut.
    auto ajouter = [&](std::size_t debut, std::size_t taille) {
        p.push_back({debut, debut + taille});
    };
    switch (n) {
    case 1:
        return Mot(0x1FC);
    case 2:
        return Mot(0x15C);
    case 3:
        return {{0x178, 0x19C}};
    case 4:
    case 5:
    case 6:
    case 23:
        // Four entries 32 bytes apart, and each of these parameters gets its own word in every
        // entry: column n - 4 for 4, 5 and 6, column 3 for 23. For n = 5 that gives 0x2C0, 0x2E0,
        // 0x300 and 0x320.
        for (int i = 0; i < 4; i++)
            ajouter(0x2BC + 32 * i + 4 * (n == 23 ? 3 : n - 4), 4);
        return p;
    case 7:
        return Mot(0x200);
    case 8:
        return {{0x2EE8, 0x2EF4}};
    case 9:
        return Mot(0x1DC);
    case 10:
        return {{0x1BC, 0x1CC}, {0x1D0, 0x1DC}};
    case 11:
        return Mot(0x204);
    case 12:
        return Mot(0x208);
    case 13:
        // Four 12-byte ranges 16 bytes apart, from 0x33C.
        for (int i = 0; i < 4; i++)
            ajouter(0x33C + 16 * i, 12);
        return p;
    case 14:
        return Mot(0x20C);
    case 16:
        return Mot(0x214);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        // Consecutive words, from 0x218 for 17 up to 0x22C for 22.
        return Mot(0x218 + 4 * (n - 17));
    case 24:
        // Four 8-byte ranges 32 bytes apart, from 0x37C.
        for (int i = 0; i < 4; i++)
            ajouter(0x37C + 32 * i, 8);
        return p;
    case 25:
        return {{0x230, 0x23C}};
    case 28:
        return {{0x2ED8, 0x2EE8}};
    case 29:
        return {{0x23C, 0x244}};
    case 30:
        // Thirteen 32-byte ranges. These are the same offsets that TextesTermines checks as
        // 32-byte texts. Two single words follow them.
        for (std::size_t o : {0x2F68, 0x2F88, 0x2FA8, 0x2FE8, 0x3008, 0x3028, 0x3068, 0x3088,
                              0x30A8, 0x30F8, 0x3118, 0x3138, 0x3188})
            ajouter(o, 32);
        ajouter(0x30E8, 4);
        ajouter(0x3178, 4);
        return p;
    case 31:
        return {{0x2F08, 0x2F38}};
    case 32:
        return Mot(0x244);
    case 36:
        return Mot(0x248);
    case 38:
        return Mot(0x24C);
    case 39:
        return Mot(0x250);
    case 40:
        return Mot(0x254);
    case 41:
        return {{0x258, 0x260}};
    case 42:
        return Mot(0x260);
    case 43:
        return Mot(0x264);
    case 101:
        return Mot(0x1538);
    case 120:
        return Mot(0x3FC);
    case 121:
        return {{0x498, 0x4A4}};
    case 122:
        return {{0x4B4, 0x4C0}};
    case 123:
        return Mot(0x400);
    case 124:
        return Mot(0x404);
    case 125:
        return Mot(0x41C);
    case 126:
        return {{0x428, 0x440}};
    case 127:
        return {{0x440, 0x470}};
    case 128:
        return {{0x420, 0x428}};
    case 129:
        return {{0x4A4, 0x4B4}, {0x4C0, 0x4D0}};
    case 130:
        return {{0x488, 0x490}};
    case 131:
        return {{0x538, 0x1538}};
    case 132:
        return Mot(0x408);
    case 133:
        return {{0x4F8, 0x504}};
    // Numbers without a case of their own go on to the range test below.
    default:
        break;
    }
    // Parameters 102 to 113 each own one word in all 51 entries (i = 0..50), which lie 128 bytes
    // apart. For 113 the first word is at 0x1558 + 4 * 11 = 0x1584.
    if (n >= 102 && n <= 113) {
        for (int i = 0; i <= 50; i++)
            ajouter(0x1558 + 128 * i + 4 * (n - 102), 4);
        // Parameter 103 may also change 28 bytes at 0x29C.
        if (n == 103) ajouter(0x29C, 28);
    }
    return p; // 34, 35, 37 and unknown numbers: nothing in the link record
}

// A well-formed sample message of each code, and what it may change.
struct Echantillon {
    std::string Message;
    // An empty list means the decode must leave the link record untouched. For "&P" messages,
    // DecoderEtVerifier replaces this list with the ranges of the number it actually parses.
    Plages Permis;
};

// Builds a fresh list on each call, and each test walks it in order.
std::vector<Echantillon> Echantillons() {
    std::vector<Echantillon> e = {
        {"AK F", {}},
        {"ID 12345", Mot(0x148)},
        {"SN 35000 RT715 V600", {{0x148, 0x15C}, {0x160, 0x168}}},
        {"!T 14:05:33 10/03/16", {{0x1C4, 0x1DC}}},
        {"OP 3 T7", {{0x178, 0x180}}},
        {"OP 3 7", {{0x178, 0x180}}},
        {"CL 6", Mot(0x178)},
        {"&D 1 12:34:56.7", {}},
        {"&S 17D05", {}},
        {"&S 005", {}},
        {"&S 2TEXT", {}},
        {"&C F033", {}},
        {"&N 1F07", {}},
        {"&E 4A5", Mot(0x15C)},
        {"TI 0005 0006  2 01:02:03.00004 00007", {}},
        {"#!T", {}},
        {"DS", {}},
        {"DE", {}},
    };
    // These twelve codes share one body, and none of them may change the link record.
    for (const char* code :
         {"A*", "T*", "A+", "T+", "A-", "T-", "A=", "T=", "AC", "TC", "AN", "TN"})
        e.push_back({std::string(code) + " 0012 0034  6 12:34:56.78901 05913", {}});
    // These four codes take a shorter body without the last number, and they too may change
    // nothing.
    for (const char* code : {"-R", "GR", "IR", "RR"})
        e.push_back({std::string(code) + " 0034 0012  3 01:02:03.45678", {}});
    const char* reponses[] = {
        "&P 001 3",
        "&P 002 4",
        "&P 003 2 5 10:20:30 05913",
        "&P 004 2 150",
        "&P 005 4 1",
        "&P 006 1 0",
        "&P 007 5",
        "&P 008 12 345",
        "&P 009 23",
        "&P 010 A 1F 13:45 24/12/16",
        "&P 011 12",
        "&P 012 0",
        "&P 013 2 3 4 1234567",
        "&P 014 1",
        "&P 016 4",
        "&P 017 1",
        "&P 018 0",
        "&P 019 1",
        "&P 020 0",
        "&P 021 33",
        "&P 022 44",
        "&P 023 0 1 0 1",
        "&P 024 3 12345 54321",
        "&P 025 4 41 87",
        "&P 028 3 9",
        "&P 029 5 6",
        "&P 030 1 +41791234567",
        "&P 030 5 13002",
        "&P 031 0 10.0.0.1",
        "&P 032 0",
        "&P 034 1F 7",
        "&P 035 A B C FF",
        "&P 036 1",
        "&P 037 1 Hello",
        "&P 038 123",
        "&P 039 1A",
        "&P 040 7",
        "&P 041 1 7",
        "&P 042 3",
        "&P 043 50",
        "&P 101 3",
        "&P 102 0 45",
        "&P 103 3 90",
        "&P 104 5 61",
        "&P 105 6 62",
        "&P 106 7 63",
        "&P 107 1 200",
        "&P 108 2 -3",
        "&P 109 2 127",
        "&P 110 2 128",
        "&P 111 2 256",
        "&P 112 2 12",
        "&P 113 4 FF",
        "&P 120 1",
        "&P 121 3 4 5",
        "&P 122 6 7 8",
        "&P 123 1",
        "&P 124 1",
        "&P 125 1",
        "&P 126 1 2 3 4 5 6",
        "&P 127 1030 2045 0000 9999 1005 0100",
        "&P 128 12 34",
        "&P 129 2 3 4 5 6",
        "&P 130 12345 67",
        "&P 131 FF ABCDEFGHIJKLMNOP",
        "&P 132 12",
        "&P 133 01:02:03",
    };
    // r + 3 points past "&P ", and atoi stops at the space after the number, so "&P 030 1
    // +41791234567" gives 30.
    for (const char* r : reponses)
        e.push_back({r, PlagesParam(std::atoi(r + 3))});
    return e;
}

// Every link record text keeps a terminator inside its field.
void TextesTermines() {
    // Each text must hold a zero byte within Taille bytes of its Offset in ZtComG.
    const struct {
        std::size_t Offset, Taille;
    } textes[] = {{0x014C, 8},  {0x0154, 8},  {0x2F08, 24}, {0x2F20, 24}, {0x2F68, 32},
                  {0x2F88, 32}, {0x2FA8, 32}, {0x2FE8, 32}, {0x3008, 32}, {0x3028, 32},
                  {0x3068, 32}, {0x3088, 32}, {0x30A8, 32}, {0x30F8, 32}, {0x3118, 32},
                  {0x3138, 32}, {0x3188, 32}};
    // Views ZtComG as raw bytes so that offsets can be added to it.
    const char* base = reinterpret_cast<const char*>(&ZtComG);
    // strnlen returns Taille only when no zero byte lies inside the field, so each check fails
    // exactly when the terminator is missing.
    for (const auto& t : textes)
        EXPECT_LT(strnlen(base + t.Offset, t.Taille), t.Taille)
            << "offset 0x" << std::hex << t.Offset;
    EXPECT_LT(strnlen(ZtCrG.Texte, sizeof ZtCrG.Texte), sizeof ZtCrG.Texte);
    // The same rule holds for the 32-byte name of each of the 51 entries.
    for (int i = 0; i <= 50; i++)
        EXPECT_LT(strnlen(ZtComG.ZtComProgramme[i].Nom, 32), 32u);
}

// Decodes Message from the clean state of a QV-860 on link type 2 and checks
// that no byte outside Permis changed.
void DecoderEtVerifier(const std::string& Message, Plages Permis) {
    // A parameter reply may change the fields of the parameter it really names
    // (a cut or a changed byte can turn one number into another).
    if (Message.size() >= 2 && Message[0] == '&' && Message[1] == 'P') {
        // "%*s" skips "&P" and "%u" reads the number. A cut such as "&P 1" of "&P 131 ..." reads 1
        // and permits Mot(0x1FC). "&P" alone reads nothing and permits nothing, and so does "&P
        // 0", which reaches no case.
        unsigned n = 0;
        Permis = std::sscanf(Message.c_str(), "%*s %u", &n) == 1 ? PlagesParam(static_cast<int>(n))
                                                                 : Plages{};
    }
    // TypeCom and Modele are set before the snapshot, so these two assignments never count as
    // changes.
    EtatPropre();
    ZtComG.TypeCom = 2;
    ZtComG.Modele = 860;
    // A copy of the whole record, which is compared byte by byte after Recevoir.
    const ZtComDonnees avant = ZtComG;
    Recevoir(Message);
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&avant);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&ZtComG);
    // ASSERT_TRUE stops at the first byte outside every permitted range and reports its offset in
    // hex.
    for (std::size_t o = 0; o < sizeof ZtComG; o++) {
        if (a[o] == b[o]) continue;
        bool permis = false;
        for (const Plage& p : Permis)
            if (o >= p.Debut && o < p.Fin) permis = true;
        ASSERT_TRUE(permis) << "byte 0x" << std::hex << o << " changed by \"" << Message << "\"";
    }
    // Terminators are checked after every message, whether or not it changed anything.
    TextesTermines();
    // Records handed to the hooks are whole records with their reserved bytes zero.
    for (const ZtChrChrono& r : HooksG.Temps)
        for (char c : r.Reserve)
            ASSERT_EQ(c, 0);
    // Same rule for the records passed as results.
    for (const ZtChrChrono& r : HooksG.Resultats)
        for (char c : r.Reserve)
            ASSERT_EQ(c, 0);
}

// Each sample whole, with its own permitted ranges.
TEST(Robustesse, SamplesChangeOnlyTheirFields) {
    for (const Echantillon& e : Echantillons())
        ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(e.Message, e.Permis));
}

// Every prefix is tried, from the empty string (n = 0) to the whole message (n == size).
TEST(Robustesse, EverySampleCutAtEveryColumn) {
    for (const Echantillon& e : Echantillons())
        for (std::size_t n = 0; n <= e.Message.size(); n++)
            ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(e.Message.substr(0, n), e.Permis));
}

// The code of each sample followed by bytes of every value but zero, up to the
// full 124 characters.
TEST(Robustesse, GarbageAfterEveryCode) {
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 alea(860);
    // Never 0, so no message carries a zero byte.
    std::uniform_int_distribution<int> octet(1, 255);
    // A draw of 0, one time in four, takes a raw byte; the other three take a character of the
    // alphabet.
    std::uniform_int_distribution<int> petit(0, 3);
    // sizeof alphabet - 1 leaves out the terminating zero, so octet % 31 picks among the 31
    // characters.
    const char alphabet[] = "0123456789ABCDEFabcdef +-:/.Tx\t";
    for (const Echantillon& e : Echantillons()) {
        // "&P" samples keep their parameter number, other codes their two characters.
        const std::size_t tete = e.Message.rfind("&P", 0) == 0 ? 7 : 2;
        for (int essai = 0; essai < 60; essai++) {
            std::string m = e.Message.substr(0, tete);
            // One character per turn, so every message ends up exactly 124 characters long.
            while (m.size() < 124) {
                // A mix of plain garbage and characters that numbers are made of.
                if (petit(alea) == 0)
                    m += static_cast<char>(octet(alea));
                else
                    m += alphabet[octet(alea) % (sizeof alphabet - 1)];
            }
            ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(m, e.Permis));
        }
    }
}

// Each position of each sample is replaced in turn by each of six bytes. 0x00 stays inside the
// std::string.
TEST(Robustesse, HighBytesAndZeroBytes) {
    for (const Echantillon& e : Echantillons()) {
        for (unsigned char c : {0x00, 0x80, 0xA7, 0xB0, 0xE9, 0xFF}) {
            for (std::size_t pos = 0; pos < e.Message.size(); pos++) {
                std::string m = e.Message;
                m[pos] = static_cast<char>(c);
                ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(m, e.Permis));
            }
        }
    }
}

TEST(Robustesse, TextsWithHighBytesAreKept) {
    EtatPropre();
    // The high bytes reach NomModele and Version unchanged.
    Recevoir("SN 123 \xE9\xE8\xFF V\xB0");
    EXPECT_STREQ(ZtComG.NomModele, "\xE9\xE8\xFF");
    EXPECT_STREQ(ZtComG.Version, "V\xB0");
    // The length 9 keeps the zero byte after "45", and the number is expected to end at it.
    Recevoir(std::string("ID 45\0 67", 9));
    EXPECT_EQ(ZtComG.NumSerie, 45);
}

TEST(Robustesse, FortyDigitNumbers) {
    const std::string chiffres(40, '7');
    for (const Echantillon& e : Echantillons()) {
        // Each number of the sample replaced by forty digits.
        for (std::size_t pos = 0; pos < e.Message.size(); pos++) {
            // Only the first digit of a run starts a replacement. A digit after a digit is
            // skipped, so "ID 12345" gives one message, "ID " followed by forty 7s.
            if (!std::isdigit(static_cast<unsigned char>(e.Message[pos]))) continue;
            if (pos > 0 && std::isdigit(static_cast<unsigned char>(e.Message[pos - 1]))) continue;
            std::size_t fin = pos;
            while (fin < e.Message.size() &&
                   std::isdigit(static_cast<unsigned char>(e.Message[fin])))
                fin++;
            // fin is one past the run, so the rest of the sample follows the forty digits.
            std::string m = e.Message.substr(0, pos) + chiffres + e.Message.substr(fin);
            // Cut to 124 characters, as in the garbage test.
            ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(m.substr(0, 124), e.Permis));
        }
    }
    EtatPropre();
    Recevoir("ID " + chiffres);
    // Too many digits saturate: INT32_MAX, and INT32_MIN with a minus sign.
    EXPECT_EQ(ZtComG.NumSerie, INT32_MAX);
    Recevoir("ID -" + chiffres);
    EXPECT_EQ(ZtComG.NumSerie, INT32_MIN);
}

TEST(Robustesse, TwentyCharacterCodeWords) {
    // With the two characters of the code, this makes a first word of 20 characters.
    const std::string suite(18, 'Q');
    for (const Echantillon& e : Echantillons()) {
        if (e.Message.size() < 2) continue;
        // The Qs go right after the code, before the sample's own body.
        std::string m = e.Message.substr(0, 2) + suite + e.Message.substr(2);
        ASSERT_NO_FATAL_FAILURE(DecoderEtVerifier(m.substr(0, 124), e.Permis));
    }
    // The long word is cut to its field: what follows it is read as usual.
    EtatPropre();
    Recevoir("SN" + suite + " 20001 RT715 V7");
    EXPECT_EQ(ZtComG.NumSerie, 20001);
    EXPECT_EQ(ZtComG.Edition, 1);
    // With the Qs appended, the word is not taken as "#!T", and FlagT stays 0.
    Recevoir("#!T" + suite);
    EXPECT_EQ(ZtCrG.FlagT, 0);
}

// The scanner on its own: bounds of words and numbers.
TEST(Scanner, WordsAreCutToTheirFieldAndNumbersToTheirWidth) {
    // Room for three characters and a terminator.
    char mot[4];
    int32_t a = -1, b = -1;
    // Targets in the order of the conversions. The return value counts the targets filled.
    ZtScanCible c[] = {ZtCibleMot(mot), ZtCible(&a), ZtCible(&b)};
    // "%s" keeps "ABC" of "ABCDEFG". "%3d" takes 123 of 123456, and the next "%d" takes the 456
    // left over.
    EXPECT_EQ(ZtComScanner("ABCDEFG 123456", 64, "%s %3d%d", c, 3), 3);
    EXPECT_STREQ(mot, "ABC");
    EXPECT_EQ(a, 123);
    EXPECT_EQ(b, 456);
    // The text length bounds the scan even without a terminator.
    const char brut[6] = {'W', ' ', '1', '2', '3', '4'};
    // A length of 4 limits the scan to "W 12", so "%d" reads 12.
    EXPECT_EQ(ZtComScanner(brut, 4, "%s %d", c, 2), 2);
    EXPECT_EQ(a, 12);
    // Empty text returns -1, while "X" with a second conversion and no number returns 1.
    EXPECT_EQ(ZtComScanner("", 8, "%s", c, 1), -1);
    EXPECT_EQ(ZtComScanner("X", 8, "%s %d", c, 2), 1);
    // A conversion without its destination stops the scan.
    EXPECT_EQ(ZtComScanner("X 1", 8, "%s %d", c, 1), 1);
    a = 5;
    // A lone minus is no number: the count stays 1 and a keeps its 5.
    EXPECT_EQ(ZtComScanner("X -", 8, "%s %d", c, 2), 1);
    EXPECT_EQ(a, 5);
    // "%x" accepts the 0x prefix and, as the next check shows, a sign: "-1" gives -1.
    EXPECT_EQ(ZtComScanner("X 0x1F", 8, "%s %x", c, 2), 2);
    EXPECT_EQ(a, 0x1F);
    EXPECT_EQ(ZtComScanner("X -1", 8, "%s %x", c, 2), 2);
    EXPECT_EQ(a, -1);
}

} // namespace
