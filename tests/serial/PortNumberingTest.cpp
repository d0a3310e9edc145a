// Port numbering: system devices, the settings file and the program's extras.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSerialPortInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "PlatPortsCom.h"
#include "PlatUtil.h"

namespace {

// Asks PlatNomDevicePort for every number from 1 to PLAT_PORT_MAX and keeps only the numbers it
// answers with 0, so the map holds exactly the numbers that are in use.
std::map<int, std::string> Table() {
    std::map<int, std::string> t;
    for (int n = 1; n <= PLAT_PORT_MAX; n++) {
        char d[256];
        if (PlatNomDevicePort(n, d) == 0) t[n] = d;
    }
    return t;
}

// Runs each case in a fresh folder so that its settings file is its own.
class Numerotation : public ::testing::Test {
  protected:
    // Moving into the fresh folder makes the relative Settings/ports.txt resolve there. Turning
    // the system list off and clearing the extras leaves a table built from the settings file and
    // the extras alone; the Nothing case expects that table to be empty.
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        ancien = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dossier.path()));
        PlatPortsListeSysteme(0);
        PlatPortsDefinirExtra(nullptr, 0);
    }
    // Undoes SetUp: the old folder is restored, the extras are cleared and the system list is
    // turned back on.
    void TearDown() override {
        QDir::setCurrent(ancien);
        PlatPortsDefinirExtra(nullptr, 0);
        PlatPortsListeSysteme(1);
    }
    // Can be called twice in one test, so MakeDir must return 0 for a folder that already exists.
    // WriteOnly truncates, so a second call replaces the first content; the QFile is closed when
    // it goes out of scope, before the table is read.
    void EcrireReglages(const std::string& texte) {
        ASSERT_EQ(MakeDir("Settings"), 0);
        QFile f(QDir(dossier.path()).filePath("Settings/ports.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte.data(), static_cast<qint64>(texte.size()));
    }
    void Extras(const std::vector<const char*>& d) {
        PlatPortsDefinirExtra(d.data(), static_cast<int>(d.size()));
    }
    QTemporaryDir dossier;
    QString ancien;
};

// One table case: a name for the report, the settings text, the extras and the map Table() must
// return.
struct CasNumeros {
    const char* Nom;
    std::string Reglages;             // content of the settings file, "" for none
    std::vector<const char*> Extras;  // given by the program
    std::map<int, std::string> Table; // expected table
};

void PrintTo(const CasNumeros& c, std::ostream* os) {
    *os << c.Nom;
}

class NumerotationCas : public Numerotation, public ::testing::WithParamInterface<CasNumeros> {};

// After the forward check, each expected entry is also looked up backwards, so PlatPortDuDevice
// must give the same number for the same device.
TEST_P(NumerotationCas, GivesTheDocumentedNumbers) {
    const CasNumeros& c = GetParam();
    if (!c.Reglages.empty()) {
        ASSERT_NO_FATAL_FAILURE(EcrireReglages(c.Reglages));
    }
    Extras(c.Extras);
    EXPECT_EQ(Table(), c.Table);
    for (const auto& [n, d] : c.Table)
        EXPECT_EQ(PlatPortDuDevice(d.c_str()), n) << d;
}

// Unpinned devices take the lowest free numbers in order: file lines, then extras. In
// FileFirstThenProgram, /dev/pts/9, /dev/pts/8 and /dev/pts/1 get 1, 2 and 3 around the pin at 5.
// Spaces, CR and # comments are stripped. A device that shows up several times keeps only its pin.
// A pin that loses its number falls back to the first free one, as /dev/second does with 1.
INSTANTIATE_TEST_SUITE_P(
    Cas, NumerotationCas,
    ::testing::Values(
        CasNumeros{"Nothing", "", {}, {}},
        CasNumeros{"ExtrasInOrder",
                   "",
                   {"/dev/pts/7", "/dev/pts/3"},
                   {{1, "/dev/pts/7"}, {2, "/dev/pts/3"}}},
        CasNumeros{"PinnedTakesItsNumberOthersFillAround",
                   "",
                   {"/dev/a", "2=/dev/pin", "/dev/b", "/dev/c"},
                   {{1, "/dev/a"}, {2, "/dev/pin"}, {3, "/dev/b"}, {4, "/dev/c"}}},
        CasNumeros{"FileFirstThenProgram",
                   "# pseudo-terminals of the bench\n"
                   "\n"
                   "  /dev/pts/9   # simulator\n"
                   "5 = /dev/pts/4\r\n"
                   "/dev/pts/8",
                   {"/dev/pts/1"},
                   {{1, "/dev/pts/9"}, {2, "/dev/pts/8"}, {3, "/dev/pts/1"}, {5, "/dev/pts/4"}}},
        CasNumeros{"MalformedLinesAreIgnored",
                   "0=/dev/zero-pin\n256=/dev/too-high\nx=/dev/bad\n7=\n=/dev/nonum\n"
                   "/dev/good\n   \n#/dev/commented\n",
                   {},
                   {{1, "/dev/good"}}},
        CasNumeros{"ADeviceIsNumberedOnceAndItsPinWins",
                   "/dev/pts/2\n",
                   {"/dev/pts/2", "3=/dev/pts/2", "/dev/pts/5"},
                   {{1, "/dev/pts/5"}, {3, "/dev/pts/2"}}},
        CasNumeros{"FirstPinOfANumberWins",
                   "4=/dev/first\n",
                   {"4=/dev/second"},
                   {{1, "/dev/second"}, {4, "/dev/first"}}},
        CasNumeros{"HighestNumber", "", {"255=/dev/last"}, {{255, "/dev/last"}}}),
    [](const ::testing::TestParamInfo<CasNumeros>& i) { return std::string(i.param.Nom); });

// PlatPortsActualiser reads the file again instead of keeping the first table: /dev/one moves from
// 1 to 2.
TEST_F(Numerotation, SettingsFileIsReadAgainWhenTheTableIsRebuilt) {
    ASSERT_NO_FATAL_FAILURE(EcrireReglages("/dev/one\n"));
    PlatPortsActualiser();
    EXPECT_EQ(Table(), (std::map<int, std::string>{{1, "/dev/one"}}));
    ASSERT_NO_FATAL_FAILURE(EcrireReglages("/dev/two\n/dev/one\n"));
    PlatPortsActualiser();
    EXPECT_EQ(Table(), (std::map<int, std::string>{{1, "/dev/two"}, {2, "/dev/one"}}));
}

// The 10,000-byte line is skipped entirely, not cut short, and reading goes on, so /dev/after
// still gets 1.
TEST_F(Numerotation, VeryLongLineIsDroppedWhole) {
    ASSERT_NO_FATAL_FAILURE(EcrireReglages("/dev/" + std::string(10000, 'z') + "\n/dev/after\n"));
    PlatPortsActualiser();
    EXPECT_EQ(Table(), (std::map<int, std::string>{{1, "/dev/after"}}));
}

// A 6-byte buffer holds "/dev/" and its NUL and the call still returns 0. Unused or out-of-range
// numbers return -1 and leave an empty string. A null buffer of size 0 or a null device name does
// not fail the call's contract.
TEST_F(Numerotation, NamesAreCopiedWithinTheCallersBuffer) {
    Extras({"/dev/pts/12"});
    char petit[6];
    std::memset(petit, 'Q', sizeof petit);
    EXPECT_EQ(PlatNomDevicePort(1, petit, sizeof petit), 0);
    EXPECT_STREQ(petit, "/dev/");
    char d[64] = "junk";
    EXPECT_EQ(PlatDevicePort(1, d, sizeof d), 0);
    EXPECT_STREQ(d, "/dev/pts/12");
    for (int n : {0, -1, 2, int(PLAT_PORT_MAX), int(PLAT_PORT_MAX) + 1}) {
        std::strcpy(d, "junk");
        EXPECT_EQ(PlatNomDevicePort(n, d), -1) << n;
        EXPECT_STREQ(d, "") << n;
    }
    EXPECT_EQ(PlatNomDevicePort(1, nullptr, 0), 0);
    EXPECT_EQ(PlatPortDuDevice("/dev/pts/13"), -1);
    EXPECT_EQ(PlatPortDuDevice(nullptr), -1);
}

struct CasOrdre {
    const char* A;
    const char* B;
};

void PrintTo(const CasOrdre& c, std::ostream* os) {
    *os << c.A << " < " << c.B;
}

class OrdreSysteme : public ::testing::TestWithParam<CasOrdre> {};

// Checks both orders and the self-comparison, so the comparison must be antisymmetric and give 0
// for equal names.
TEST_P(OrdreSysteme, FirstComesBeforeSecond) {
    EXPECT_LT(PlatPortsComparerSysteme(GetParam().A, GetParam().B), 0);
    EXPECT_GT(PlatPortsComparerSysteme(GetParam().B, GetParam().A), 0);
    EXPECT_EQ(PlatPortsComparerSysteme(GetParam().A, GetParam().A), 0);
}

// Families sort as ttyS, ttyUSB, ttyACM, then ttyAMA, with rfcomm before ttyAMA. Numbers compare
// as values, so ttyS2 comes before ttyS10.
INSTANTIATE_TEST_SUITE_P(Cas, OrdreSysteme,
                         ::testing::Values(CasOrdre{"/dev/ttyS0", "/dev/ttyS1"},
                                           CasOrdre{"/dev/ttyS2", "/dev/ttyS10"},
                                           CasOrdre{"/dev/ttyS31", "/dev/ttyUSB0"},
                                           CasOrdre{"/dev/ttyUSB9", "/dev/ttyUSB10"},
                                           CasOrdre{"/dev/ttyUSB3", "/dev/ttyACM0"},
                                           CasOrdre{"/dev/ttyACM12", "/dev/ttyAMA0"},
                                           CasOrdre{"/dev/ttyAMA0", "/dev/ttyAMA1"},
                                           CasOrdre{"/dev/rfcomm0", "/dev/ttyAMA0"}));

// Builds the expected table from the ports on the machine, sorted by the same comparison and
// numbered from 1. The extra takes the next number, which is 1 when there are no ports.
TEST_F(Numerotation, SystemDevicesComeFirstInTheirOrderThenTheExtras) {
    PlatPortsListeSysteme(1);
    Extras({"/dev/pts/77"});
    std::vector<std::string> systeme;
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts())
        systeme.push_back(i.systemLocation().toStdString());
    std::sort(systeme.begin(), systeme.end(), [](const std::string& a, const std::string& b) {
        return PlatPortsComparerSysteme(a.c_str(), b.c_str()) < 0;
    });
    std::map<int, std::string> attendu;
    int n = 1;
    for (const std::string& s : systeme)
        attendu[n++] = s;
    attendu[n] = "/dev/pts/77";
    EXPECT_EQ(Table(), attendu);
}

} // namespace
