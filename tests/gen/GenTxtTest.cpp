// Language text files: the reader of both layouts on real files, the loaders of
// the general tables and the files shipped in Texts/.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GenTxt.h"

namespace {

// Writes in binary mode so CR LF, lone CR and zero bytes reach the file unchanged. ASSERT_NE in a
// void helper returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// the case when the file cannot be opened.
void Ecrire(const std::string& chemin, const std::string& octets) {
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    ASSERT_NE(f, nullptr) << chemin;
    std::fwrite(octets.data(), 1, octets.size(), f);
    std::fclose(f);
}

// Lines joined with the given line end, each line ended by it.
std::string Lignes(const std::vector<std::string>& lignes, const std::string& fin) {
    // For example, {"L0", "L1"} with "\r\n" gives "L0\r\nL1\r\n", and an empty list gives an empty
    // string.
    std::string s;
    for (const auto& l : lignes)
        s += l + fin;
    return s;
}

// Sections, each followed by the section sign line; Fin is the line end.
std::string Sections(const std::vector<std::string>& textes, const std::string& fin) {
    // For example, {"S0"} with "\n" gives S0, a line end, the section sign, and a line end. An
    // empty list gives an empty string.
    std::string s;
    for (const auto& t : textes)
        s += t + fin + "\xA7" + fin;
    return s;
}

// Numerotees("L", 3) gives L0, L1, L2. Tests use these distinct texts to show which entry landed
// in which slot. An n of zero or less gives an empty vector.
std::vector<std::string> Numerotees(const char* base, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back(base + std::to_string(i));
    return v;
}

// A table of N entries of E bytes with guard bytes on both sides.
struct TableGardee {
    // These 32 'G' bytes on each side lie outside the table handed to the reader, so a changed
    // guard shows a write past either end of the N * E bytes.
    static constexpr int Garde = 32;
    int n, e;
    std::vector<char> octets;
    TableGardee(int nb, int taille)
        : n(nb), e(taille), octets(static_cast<std::size_t>(nb) * taille + 2 * Garde, 'G') {}
    char* Table() { return octets.data() + Garde; }
    // The size_t cast keeps i * e from overflowing int before it is added to the pointer.
    const char* Entree(int i) { return Table() + static_cast<std::size_t>(i) * e; }
    bool GardesIntactes() const {
        for (int i = 0; i < Garde; ++i)
            if (octets[i] != 'G' || octets[octets.size() - 1 - i] != 'G') return false;
        return true;
    }
    bool ToutesTerminees() {
        for (int i = 0; i < n; ++i)
            if (Entree(i)[e - 1] != '\0') return false;
        return true;
    }
};

// Runs each case in a fresh folder that holds a Texts/ folder, as the program does.
class DossierTextes : public testing::Test {
  protected:
    // Order matters: the previous folder is recorded before switching, and Texts is created inside
    // the temporary folder before it becomes current. After that, the relative names "Texts/..."
    // and "Texts\\..." resolve inside it.
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        avant_ = QDir::currentPath();
        ASSERT_TRUE(QDir(dossier_.path()).mkpath("Texts"));
        ASSERT_TRUE(QDir::setCurrent(dossier_.path()));
    }
    // Restoring the folder here runs before the QTemporaryDir member is destroyed, so the current
    // folder is never left pointing at a removed folder.
    void TearDown() override { QDir::setCurrent(avant_); }

    // Writes Texts/<nom> and returns the name as the program writes it. A file it cannot
    // write is a fatal failure: call it inside ASSERT_NO_FATAL_FAILURE.
    std::string Fichier(const std::string& nom, const std::string& octets) {
        Ecrire("Texts/" + nom, octets);
        // The file is written with a forward slash, but the returned name uses a backslash, so the
        // reader receives the name in the same form as names built by GenNomFichierTextes.
        return "Texts\\" + nom;
    }

  private:
    QTemporaryDir dossier_;
    QString avant_;
};

} // namespace

// ---------------------------------------------------------------- language codes

TEST(GenLangue, CodesOfTheLanguageIndexes) {
    struct Cas {
        int langue;
        const char* code;
    };
    // Indexes 0 to 3 each have their own code. Index 4, 255, negative and large values all expect
    // the EN fallback.
    const Cas cas[] = {{0, "EN"}, {1, "FR"},   {2, "DT"},  {3, "IT"},
                       {4, "EN"}, {255, "EN"}, {-1, "EN"}, {1000, "EN"}};
    for (const auto& c : cas)
        EXPECT_STREQ(GenCodeLangue(c.langue), c.code) << c.langue;
}

TEST(GenLangue, FileNamesHoldAtMost31Characters) {
    char nom[64];
    // A return of 0 means the name is prefix + language code + ".gentxt". Index 255 falls back to
    // EN as in the previous test.
    EXPECT_EQ(GenNomFichierTextes(nom, sizeof nom, "Texts\\Gen_LabelsBp_", 1), 0);
    EXPECT_STREQ(nom, "Texts\\Gen_LabelsBp_FR.gentxt");
    EXPECT_EQ(GenNomFichierTextes(nom, sizeof nom, "Texts\\Q86_Messages_", 255), 0);
    EXPECT_STREQ(nom, "Texts\\Q86_Messages_EN.gentxt");
    // 22 + 2 + 7 = 31 characters fit, one more does not.
    EXPECT_EQ(GenNomFichierTextes(nom, sizeof nom, "Texts\\ABCDEFGHIJKLMNOP", 0), 0);
    EXPECT_EQ(std::strlen(nom), 31u);
    // Here 23 + 2 + 7 = 32 characters is one too many. The call expects -1 and leaves an empty
    // string rather than a cut name.
    EXPECT_EQ(GenNomFichierTextes(nom, sizeof nom, "Texts\\ABCDEFGHIJKLMNOPQ", 0), -1);
    EXPECT_STREQ(nom, "");
    char court[10];
    // A 10-byte buffer cannot hold the 17-character prefix alone, so the call fails the same way
    // as an overlong name.
    EXPECT_EQ(GenNomFichierTextes(court, sizeof court, "Texts\\Gen_MesCom_", 0), -1);
    EXPECT_STREQ(court, "");
    // A null prefix also gives -1. The buffer contents are not checked in this case.
    EXPECT_EQ(GenNomFichierTextes(nom, sizeof nom, nullptr, 0), -1);
}

// ---------------------------------------------------------------- line kind

struct CasLignes {
    const char* nom;
    std::string contenu;
    // The value GenLireFichierTextes is expected to return: 0 when enough entries were counted, 2
    // when short.
    int resultat;
    std::vector<std::string> entrees; // the first entries, the rest empty
};

TEST_F(DossierTextes, LineFilesReadOneEntryPerLine) {
    // At 70 characters, this line is longer than the 63 a 64-byte entry can hold with its
    // terminator. The case expects 63 characters in entry 0 and the remaining 7 in entry 1, so the
    // overflow becomes the next entry.
    const std::string a70(70, 'a');
    // With minimum 9, text after the final line break counts as one more entry. Eight lines ended
    // by CR LF therefore reach 9 and give 0, while eight lines without the last break give 2. A
    // line of exactly 63 characters fills its entry, so the break after it closes an empty entry.
    // A CR not followed by LF is kept.
    const CasLignes cas[] = {
        {"nine CR LF lines", Lignes(Numerotees("L", 9), "\r\n"), 0, Numerotees("L", 9)},
        {"nine LF lines", Lignes(Numerotees("L", 9), "\n"), 0, Numerotees("L", 9)},
        {"nine lines, no break after the last",
         "L0\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8", 0, Numerotees("L", 9)},
        {"eight lines count a ninth, empty entry", Lignes(Numerotees("L", 8), "\r\n"), 0,
         Numerotees("L", 8)},
        {"seven lines are short", Lignes(Numerotees("L", 7), "\r\n"), 2, Numerotees("L", 7)},
        {"eight lines, no break after the last", "L0\nL1\nL2\nL3\nL4\nL5\nL6\nL7", 2,
         Numerotees("L", 8)},
        {"empty file", "", 2, {}},
        {"empty lines are entries", "\r\n\r\nC\r\n\r\n\r\n\r\n\r\n\r\n\r\n", 0, {"", "", "C"}},
        {"70 characters split at 63",
         a70 + "\r\nB\r\n" + Lignes(Numerotees("L", 6), "\r\n"),
         0,
         {std::string(63, 'a'), std::string(7, 'a'), "B", "L0", "L1", "L2", "L3", "L4", "L5"}},
        {"63 characters end the entry before the line break",
         std::string(63, 'b') + "\nX\n",
         2,
         {std::string(63, 'b'), "", "X"}},
        {"a CR alone stays", "a\rb\nc\r\r\n", 2, {"a\rb", "c\r"}},
        {"1252 bytes are kept",
         "Schlie\xDF"
         "en\r\nS\xEC\r\n",
         2,
         {"Schlie\xDF"
          "en",
          "S\xEC"}},
        {"the section sign is plain text here", "\xA7 1\n\xA7\n", 2, {"\xA7 1", "\xA7"}},
    };
    for (const auto& c : cas) {
        std::string f;
        ASSERT_NO_FATAL_FAILURE(f = Fichier("Lignes.gentxt", c.contenu));
        // A fresh guarded table per case. Because it starts filled with 'G', expecting "" beyond
        // c.entrees requires the reader to clear every one of the 9 entries.
        TableGardee t(9, 64);
        // The minimum is 9, equal to the table size, so any short file must give 2.
        EXPECT_EQ(GenLireFichierTextes(f.c_str(), t.Table(), 9, 64, GEN_TEXTES_LIGNES, 9),
                  c.resultat)
            << c.nom;
        for (int i = 0; i < 9; ++i) {
            std::string attendu = i < static_cast<int>(c.entrees.size()) ? c.entrees[i] : "";
            EXPECT_EQ(std::string(t.Entree(i)), attendu) << c.nom << " [" << i << "]";
        }
        EXPECT_TRUE(t.GardesIntactes()) << c.nom;
        EXPECT_TRUE(t.ToutesTerminees()) << c.nom;
    }
}

// ---------------------------------------------------------------- section kind

TEST_F(DossierTextes, SectionFilesReadOneEntryPerSection) {
    // 200 characters exceed the 127 a 128-byte entry holds, so the expected split is 127
    // characters, then 73 in the next entry.
    const std::string x200(200, 'x');
    // Lines inside a section are joined by a lone LF and their CR is dropped. Four sections plus
    // the empty text after the last sign line make five entries, reaching the minimum of 5. Twenty
    // sections fill the 16 entries and the rest is dropped without error. A sign line at the start
    // closes an empty entry, and its line break opens the next entry's text.
    const CasLignes cas[] = {
        {"two lines make one entry", "Line one\r\nLine two\r\n\xA7\r\n", 2, {"Line one\nLine two"}},
        {"same with LF ends", "Line one\nLine two\n\xA7\n", 2, {"Line one\nLine two"}},
        {"four sections and the final break count five", Sections(Numerotees("S", 4), "\r\n"), 0,
         Numerotees("S", 4)},
        {"three sections are short", Sections(Numerotees("S", 3), "\r\n"), 2, Numerotees("S", 3)},
        {"four sections, no break after the last sign", "S0\n\xA7\nS1\n\xA7\nS2\n\xA7\nS3\n\xA7", 0,
         Numerotees("S", 4)},
        {"text after the last sign is an entry",
         Sections(Numerotees("S", 4), "\n") + "tail",
         0,
         {"S0", "S1", "S2", "S3", "tail"}},
        {"sixteen sections fill the table", Sections(Numerotees("S", 16), "\r\n"), 0,
         Numerotees("S", 16)},
        {"more sections than entries: the rest is ignored", Sections(Numerotees("S", 20), "\r\n"),
         0, Numerotees("S", 16)},
        {"a sign opening the entry leaves it empty and keeps the next break",
         "\xA7\r\nabc\r\n\xA7\r\n",
         2,
         {"", "\nabc"}},
        {"200 characters split at 127",
         x200 + "\r\n\xA7\r\nB\r\n\xA7\r\n",
         2,
         {std::string(127, 'x'), std::string(73, 'x'), "B"}},
        {"blank line kept inside an entry", "a\r\n\r\nb\r\n\xA7\r\n", 2, {"a\n\nb"}},
    };
    for (const auto& c : cas) {
        std::string f;
        ASSERT_NO_FATAL_FAILURE(f = Fichier("Sections.gentxt", c.contenu));
        // 16 entries of 128 bytes with a minimum of 5 entries.
        TableGardee t(16, 128);
        EXPECT_EQ(GenLireFichierTextes(f.c_str(), t.Table(), 16, 128, GEN_TEXTES_SECTIONS, 5),
                  c.resultat)
            << c.nom;
        for (int i = 0; i < 16; ++i) {
            std::string attendu = i < static_cast<int>(c.entrees.size()) ? c.entrees[i] : "";
            EXPECT_EQ(std::string(t.Entree(i)), attendu) << c.nom << " [" << i << "]";
        }
        EXPECT_TRUE(t.GardesIntactes()) << c.nom;
        EXPECT_TRUE(t.ToutesTerminees()) << c.nom;
    }
}

// ---------------------------------------------------------------- hostile files

TEST_F(DossierTextes, LongLinesAndBinaryFilesStayWithinTheTable) {
    // A fixed seed gives the same random bytes on every run, so a failure can be repeated.
    std::mt19937 alea(2026);
    std::string binaire(4096, '\0');
    for (auto& o : binaire)
        o = static_cast<char>(alea() & 0xFF);
    // Forces an embedded zero byte early in the content, whatever the generator produced.
    binaire[10] = '\0';
    std::string zeros(300, '\0');
    struct Cas {
        const char* nom;
        std::string contenu;
        int sections, n, e, minimum;
        bool pleine; // every entry holds E - 1 characters
    };
    // The 100000-byte runs have no line break at all; the cases expect every entry filled to E - 1
    // and the surplus dropped. In "tiny entries", E is 2, so each entry holds one character plus
    // its terminator.
    const Cas cas[] = {
        {"100000-byte label line", std::string(100000, 'z'), GEN_TEXTES_LIGNES, 9, 64, 9, true},
        {"100000-byte section", std::string(100000, 'z'), GEN_TEXTES_SECTIONS, 16, 128, 5, true},
        {"random bytes as labels", binaire, GEN_TEXTES_LIGNES, 9, 64, 9, false},
        {"random bytes as sections", binaire, GEN_TEXTES_SECTIONS, 16, 128, 5, false},
        {"zero bytes", zeros, GEN_TEXTES_LIGNES, 9, 64, 9, false},
        {"tiny entries", "abcdef\n", GEN_TEXTES_LIGNES, 3, 2, 3, false},
    };
    for (const auto& c : cas) {
        std::string f;
        ASSERT_NO_FATAL_FAILURE(f = Fichier("Hostile.gentxt", c.contenu));
        TableGardee t(c.n, c.e);
        int r = GenLireFichierTextes(f.c_str(), t.Table(), c.n, c.e, c.sections, c.minimum);
        // For a file that exists, only 0 or 2 are acceptable. The guards and terminators are
        // checked whatever the content.
        EXPECT_TRUE(r == 0 || r == 2) << c.nom;
        EXPECT_TRUE(t.GardesIntactes()) << c.nom;
        EXPECT_TRUE(t.ToutesTerminees()) << c.nom;
        if (c.pleine) {
            EXPECT_EQ(r, 0) << c.nom;
            for (int i = 0; i < c.n; ++i)
                EXPECT_EQ(std::strlen(t.Entree(i)), static_cast<std::size_t>(c.e - 1))
                    << c.nom << " [" << i << "]";
        }
    }
}

TEST_F(DossierTextes, MissingFileOrUnusableTableGivesOneAndAnEmptyTable) {
    TableGardee t(9, 64);
    // Filling with 'x' makes the empty-string checks below prove that the table is cleared even
    // when the file is missing.
    std::memset(t.Table(), 'x', 9 * 64);
    EXPECT_EQ(GenLireFichierTextes("Texts\\Absent.gentxt", t.Table(), 9, 64, GEN_TEXTES_LIGNES, 9),
              1);
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(t.Entree(i), "");
    EXPECT_TRUE(t.GardesIntactes());

    std::string f;
    ASSERT_NO_FATAL_FAILURE(f = Fichier("Present.gentxt", "abc\n"));
    // A null table, zero entries, one-byte entries (no room for a character) and a null name each
    // give 1 while the file exists. Only the guards are checked after these calls.
    EXPECT_EQ(GenLireFichierTextes(f.c_str(), nullptr, 9, 64, GEN_TEXTES_LIGNES, 9), 1);
    EXPECT_EQ(GenLireFichierTextes(f.c_str(), t.Table(), 0, 64, GEN_TEXTES_LIGNES, 0), 1);
    EXPECT_EQ(GenLireFichierTextes(f.c_str(), t.Table(), 9, 1, GEN_TEXTES_LIGNES, 1), 1);
    EXPECT_EQ(GenLireFichierTextes(nullptr, t.Table(), 9, 64, GEN_TEXTES_LIGNES, 9), 1);
    EXPECT_TRUE(t.GardesIntactes());

    // A prefix too long for a file name is a missing file, not a truncated name.
    ASSERT_NO_FATAL_FAILURE(Fichier("ABCDEFGHIJKLMNOPQEN.gentx", "abc\n"));
    std::memset(t.Table(), 'x', 9 * 64);
    // The arguments are the prefix, language index, table, entry count, entry size, kind and
    // minimum. The expected 1 comes with entry 0 cleared from 'x' to empty.
    EXPECT_EQ(GenChargerFichierLangue("Texts\\ABCDEFGHIJKLMNOPQ", 0, t.Table(), 9, 64,
                                      GEN_TEXTES_LIGNES, 1),
              1);
    EXPECT_STREQ(t.Entree(0), "");
}

// ---------------------------------------------------------------- general loaders

TEST_F(DossierTextes, LanguageIndexChoosesTheFiles) {
    const struct {
        int langue;
        const char* code;
    } cas[] = {{0, "EN"}, {1, "FR"}, {2, "DT"}, {3, "IT"}, {255, "EN"}, {7, "EN"}};
    // All four languages are written, each entry prefixed with its code, so each loaded entry
    // shows which file it came from. The files hold 9 label lines, 5 message sections and 16 link
    // sections.
    for (const char* code : {"EN", "FR", "DT", "IT"}) {
        std::string c(code);
        ASSERT_NO_FATAL_FAILURE(
            Fichier("Gen_LabelsBp_" + c + ".gentxt", Lignes(Numerotees(code, 9), "\r\n")));
        ASSERT_NO_FATAL_FAILURE(
            Fichier("Gen_Messages_" + c + ".gentxt", Sections(Numerotees(code, 5), "\r\n")));
        ASSERT_NO_FATAL_FAILURE(
            Fichier("Gen_MesCom_" + c + ".gentxt", Sections(Numerotees(code, 16), "\r\n")));
    }
    for (const auto& c : cas) {
        EXPECT_EQ(GenChargerTextes(c.langue), 0) << c.langue;
        EXPECT_EQ(GenChargerTextesCom(c.langue), 0) << c.langue;
        std::string code(c.code);
        // Checks the last entry written by each file for the chosen language.
        EXPECT_EQ(std::string(GLabelBpG[8]), code + "8") << c.langue;
        EXPECT_EQ(std::string(GMessageG[4]), code + "4") << c.langue;
        EXPECT_EQ(std::string(GMesComG[15]), code + "15") << c.langue;
    }
}

TEST_F(DossierTextes, GeneralTextsReportTheSecondFileFirst) {
    enum Etat { Complet, Court, Absent };
    struct Cas {
        Etat labels, messages;
        int resultat;
    };
    // The expected result is the message file's result when it is nonzero, and the label file's
    // result otherwise. For example, a missing label file with a short message file gives 2, not
    // 1.
    const Cas cas[] = {
        {Complet, Complet, 0}, {Complet, Court, 2}, {Complet, Absent, 1},
        {Court, Complet, 2},   {Court, Court, 2},   {Court, Absent, 1},
        {Absent, Complet, 1},  {Absent, Court, 2},  {Absent, Absent, 1},
    };
    for (const auto& c : cas) {
        // Both files are removed first so that a file from an earlier case cannot stay behind.
        QFile::remove("Texts/Gen_LabelsBp_FR.gentxt");
        QFile::remove("Texts/Gen_Messages_FR.gentxt");
        if (c.labels != Absent) {
            ASSERT_NO_FATAL_FAILURE(
                Fichier("Gen_LabelsBp_FR.gentxt",
                        Lignes(Numerotees("B", c.labels == Complet ? 9 : 7), "\r\n")));
        }
        if (c.messages != Absent) {
            ASSERT_NO_FATAL_FAILURE(
                Fichier("Gen_Messages_FR.gentxt",
                        Sections(Numerotees("M", c.messages == Complet ? 5 : 3), "\r\n")));
        }
        // The 'x' filling shows below that a missing file leaves its table empty instead of stale.
        std::memset(GLabelBpG, 'x', sizeof GLabelBpG);
        std::memset(GMessageG, 'x', sizeof GMessageG);

        EXPECT_EQ(GenChargerTextes(1), c.resultat) << c.labels << "/" << c.messages;
        // Both files are read whatever the first one gave.
        EXPECT_STREQ(GLabelBpG[0], c.labels == Absent ? "" : "B0");
        EXPECT_STREQ(GMessageG[0], c.messages == Absent ? "" : "M0");
        // A short file reads its first entries but leaves the later ones, such as labels entry 8
        // or messages entry 4, empty.
        EXPECT_STREQ(GLabelBpG[8], c.labels == Complet ? "B8" : "");
        EXPECT_STREQ(GMessageG[4], c.messages == Complet ? "M4" : "");
    }
}

TEST_F(DossierTextes, LinkTextsNeedFiveEntries) {
    struct Cas {
        int sections; // -1: no file
        int resultat;
    };
    // With a minimum of 5, four sections plus the trailing empty text give 0 and three give 2. An
    // existing empty file gives 2, while no file gives 1.
    const Cas cas[] = {{16, 0}, {4, 0}, {3, 2}, {0, 2}, {-1, 1}};
    for (const auto& c : cas) {
        QFile::remove("Texts/Gen_MesCom_IT.gentxt");
        if (c.sections >= 0) {
            ASSERT_NO_FATAL_FAILURE(
                Fichier("Gen_MesCom_IT.gentxt", Sections(Numerotees("C", c.sections), "\r\n")));
        }
        std::memset(GMesComG, 'x', sizeof GMesComG);
        EXPECT_EQ(GenChargerTextesCom(3), c.resultat) << c.sections;
        // Each entry beyond the sections in the file must be cleared from 'x' to empty.
        for (int i = 0; i < GEN_NB_MESCOM; ++i)
            EXPECT_EQ(std::string(GMesComG[i]), i < c.sections ? "C" + std::to_string(i) : "")
                << c.sections << " [" << i << "]";
    }
}

// ---------------------------------------------------------------- shipped files

namespace {

// Counts the printf conversions of a text ("%%" is none); Entier is set when every
// conversion is a plain integer one (%d with flags or width at most).
int Conversions(const char* t, bool* Entier) {
    // For example, "%5d%%" counts 1 and keeps Entier true. "%s" or "%ld" counts 1 and sets it
    // false, since no precision or length modifier is skipped.
    int n = 0;
    *Entier = true;
    for (const char* p = t; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++n;
        const char* q = p + 1;
        // Skips the flags, then the width digits, so q rests on the conversion letter.
        while (*q && std::strchr("-+ #0", *q))
            ++q;
        while (*q >= '0' && *q <= '9')
            ++q;
        if (*q != 'd') *Entier = false;
        // A lone '%' at the end counts as a conversion that is not an integer one, and the scan
        // stops at the terminator.
        if (*q == '\0') break;
        // The loop's ++p then moves past the conversion letter, so a '%' directly after it is
        // still seen.
        p = q;
    }
    return n;
}

} // namespace

TEST(GenTextesLivres, EveryLanguageLoadsCompleteAndItsFormatsAreSafe) {
    // Tests run beside the copied Texts/ folder.
    for (int langue = 0; langue < 4; ++langue) {
        // Adds the language code to every failure message inside this loop pass.
        SCOPED_TRACE(GenCodeLangue(langue));
        ASSERT_EQ(GenChargerTextes(langue), 0);
        ASSERT_EQ(GenChargerTextesCom(langue), 0);

        for (int i : {GEN_LABEL_BP_OUI, GEN_LABEL_BP_NON, GEN_LABEL_BP_OK, GEN_LABEL_BP_ANNULER,
                      GEN_LABEL_BP_CONNECTER, GEN_LABEL_BP_DECONNECTER})
            EXPECT_STRNE(GLabelBpG[i], "") << "label " << i;
        for (int i = 0; i < GEN_NB_LABELS_BP; ++i) {
            // Labels may hold no CR, LF or percent sign.
            EXPECT_EQ(std::strpbrk(GLabelBpG[i], "\r\n%"), nullptr) << "label " << i;
        }
        for (int i : {GEN_MESSAGE_PRODUIT, GEN_MESSAGE_TITRE_QUESTION, GEN_MESSAGE_TITRE_A_PROPOS,
                      GEN_MESSAGE_QUITTER})
            EXPECT_STRNE(GMessageG[i], "") << "message " << i;
        // Messages may span lines with LF, but may hold neither CR nor a percent sign.
        for (int i = 0; i < GEN_NB_MESSAGES; ++i)
            EXPECT_EQ(std::strpbrk(GMessageG[i], "\r%"), nullptr) << "message " << i;
        // Every link text except entries 8 and 15 must be present.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
            EXPECT_STRNE(GMesComG[i], "") << "link text " << i;

        for (int i = 0; i < GEN_NB_MESCOM; ++i) {
            EXPECT_EQ(std::strchr(GMesComG[i], '\r'), nullptr) << "link text " << i;
            bool entier = false;
            int n = Conversions(GMesComG[i], &entier);
            // Entries 10 and 11 must hold exactly one plain integer conversion. Formatting with 7
            // must then show "7" in the result.
            if (i == 10 || i == 11) {
                EXPECT_EQ(n, 1) << "link text " << i;
                EXPECT_TRUE(entier) << "link text " << i;
                char texte[128];
                std::snprintf(texte, sizeof texte, GMesComG[i], 7);
                EXPECT_NE(std::strstr(texte, "7"), nullptr) << texte;
            } else {
                // Every other link text must hold no conversion at all.
                EXPECT_EQ(n, 0) << "link text " << i;
            }
        }
    }
}

// The entries the program reads by name start, in the shipped English files, with the texts
// they are named after: a text inserted or moved in a file shows up here.
TEST(GenTextesLivres, NamedEntriesHoldTheirEnglishTexts) {
    // Loads the shipped English files from the Texts folder beside the tests.
    ASSERT_EQ(GenChargerTextes(0), 0);
    ASSERT_EQ(GenChargerTextesCom(0), 0);
    struct Cas {
        const char* Entree;
        const char* Debut; // how the English entry starts
    };
    const Cas cas[] = {
        {GLabelBpG[GEN_LABEL_BP_OUI], "Yes"},
        {GLabelBpG[GEN_LABEL_BP_NON], "No"},
        {GLabelBpG[GEN_LABEL_BP_OK], "OK"},
        {GLabelBpG[GEN_LABEL_BP_ANNULER], "Cancel"},
        {GLabelBpG[GEN_LABEL_BP_CONNECTER], "Connect"},
        {GLabelBpG[GEN_LABEL_BP_DECONNECTER], "Disconnect"},
        {GMessageG[GEN_MESSAGE_PRODUIT], "Kovaro QV-860"},
        {GMessageG[GEN_MESSAGE_TITRE_QUESTION], "Question"},
        {GMessageG[GEN_MESSAGE_TITRE_A_PROPOS], "About Kovaro QV-860 Manager"},
        {GMessageG[GEN_MESSAGE_QUITTER], "Do you really want to quit the program?"},
        {GMesComG[GEN_MESCOM_PATIENTER], "Please wait..."},
        {GMesComG[GEN_MESCOM_DECONNEXION], "Disconnecting from the chronometer..."},
        {GMesComG[GEN_MESCOM_QUESTION_DECONNEXION],
         "Do you want to disconnect from the chronometer?"},
        {GMesComG[GEN_MESCOM_ERREUR_CONNEXION], "Connection error"},
        {GMesComG[GEN_MESCOM_ERREUR_COMMANDE], "Command error"},
        {GMesComG[GEN_MESCOM_SANS_ACQUIT], "No acknowledgement"},
        {GMesComG[GEN_MESCOM_COMMANDE_ERRONEE], "The chronometer reported an error"},
        {GMesComG[GEN_MESCOM_COMMANDE_REFUSEE], "The chronometer refused"},
        {GMesComG[GEN_MESCOM_ERREUR_LIAISON], "Serial link error"},
        {GMesComG[GEN_MESCOM_PORT_NON_OUVERT], "The serial port COM%d could not be opened"},
        {GMesComG[GEN_MESCOM_SANS_REPONSE], "No answer on COM%d"},
        {GMesComG[GEN_MESCOM_PORT_OCCUPE], "Serial port busy"},
        {GMesComG[GEN_MESCOM_ERREUR_CHECKSUM], "Checksum error"},
        {GMesComG[GEN_MESCOM_RECHERCHE_PORTS], "Searching for free serial ports..."},
    };
    // Only the first strlen(Debut) bytes are compared, so an entry may carry more text after its
    // expected start.
    for (const Cas& c : cas)
        EXPECT_EQ(std::strncmp(c.Entree, c.Debut, std::strlen(c.Debut)), 0)
            << "\"" << c.Entree << "\" does not start with \"" << c.Debut << "\"";
}
