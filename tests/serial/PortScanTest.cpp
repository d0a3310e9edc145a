// Free-port scan over pseudo-terminals.
#include <gtest/gtest.h>

#include <QSerialPort>

#include <memory>
#include <string>
#include <vector>

#include "GenPortsCom.h"
#include "SerialTestSupport.h"

namespace {

// TearDown closes every number from 1 to 128, whatever a test opened, and only then restores the
// port mapping with RetablirPorts.
class ScanPorts : public ::testing::Test {
  protected:
    void TearDown() override {
        for (int n = 1; n <= 128; n++)
            CloseCom(n);
        RetablirPorts();
    }
    // Opens Nb pseudo-terminals.
    void Creer(int Nb) {
        for (int i = 0; i < Nb; i++) {
            ptys.push_back(std::make_unique<PseudoTerminal>());
            ASSERT_TRUE(ptys.back()->Valide());
        }
    }
    std::vector<int> Scanner() {
        // Eight slots beyond GEN_PORTS_COM_MAX are given, all set to -7 first; every slot from n
        // onward must still hold -7, which shows the scan writes exactly its n results.
        int liste[GEN_PORTS_COM_MAX + 8];
        for (int& v : liste)
            v = -7;
        int n = GenPortsComLibres(liste);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, GEN_PORTS_COM_MAX);
        for (int i = n; i < GEN_PORTS_COM_MAX + 8; i++)
            EXPECT_EQ(liste[i], -7) << i;
        // std::max keeps a negative count from making an invalid range.
        return std::vector<int>(liste, liste + std::max(n, 0));
    }
    std::vector<std::unique_ptr<PseudoTerminal>> ptys;
};

TEST_F(ScanPorts, ListsTheOpenablePortsAndClosesThemAgain) {
    ASSERT_NO_FATAL_FAILURE(Creer(3));
    // An entry "number=device" pins a device to a port number; number 3 points at a path that
    // cannot be opened, so it must not appear in the result.
    DefinirPortsSeuls({"1=" + ptys[0]->Nom(), "2=" + ptys[1]->Nom(), "5=" + ptys[2]->Nom(),
                       "3=/dev/qv860-no-such-device"});
    EXPECT_EQ(Scanner(), (std::vector<int>{1, 2, 5}));
    for (int n : {1, 2, 5}) {
        // After the scan each found port is closed again and opens normally.
        EXPECT_EQ(GetComStat(n), RS232_ERR_PORT_FERME) << n;
        EXPECT_EQ(OpenCom(n, ""), 0) << n;
        EXPECT_EQ(CloseCom(n), 0);
    }
}

TEST_F(ScanPorts, SkipsPortsInUseHereOrElsewhere) {
    ASSERT_NO_FATAL_FAILURE(Creer(3));
    DefinirPortsSeuls({ptys[0]->Nom(), ptys[1]->Nom(), ptys[2]->Nom()});
    // Port 1 carries an open link; the device of port 3 is held by another opener.
    ASSERT_EQ(OpenComConfig(1, "", 9600, 0, 8, 1, 512, 512), 0);
    QSerialPort autre(QString::fromStdString(ptys[2]->Nom()));
    ASSERT_TRUE(autre.open(QIODevice::ReadWrite));
    EXPECT_EQ(Scanner(), (std::vector<int>{2}));
    // The link's port is still open and working.
    EXPECT_EQ(GetComStat(1), 0);
    EXPECT_EQ(ComWrt(1, "#SN\r\n", 5), 5);
    EXPECT_EQ(ptys[0]->Recevoir(5), "#SN\r\n");
    autre.close();
    CloseCom(1);
    // Once both holders are released, all three numbers are found again.
    EXPECT_EQ(Scanner(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ScanPorts, NoFreePortGivesNothing) {
    DefinirPortsSeuls({});
    EXPECT_EQ(Scanner(), std::vector<int>{});
}

TEST_F(ScanPorts, MoreThanSixtyFourFreePortsGiveTheFirstSixtyFour) {
    // Seventy devices are given without numbers and get 1 to 70 in list order; only the first
    // GEN_PORTS_COM_MAX numbers are expected back.
    ASSERT_NO_FATAL_FAILURE(Creer(70));
    std::vector<std::string> noms;
    for (const auto& p : ptys)
        noms.push_back(p->Nom());
    DefinirPortsSeuls(noms);
    std::vector<int> attendu;
    for (int n = 1; n <= GEN_PORTS_COM_MAX; n++)
        attendu.push_back(n);
    EXPECT_EQ(Scanner(), attendu);
    // None of the 70 numbers is left open by the scan, including those beyond the returned list.
    for (int n = 1; n <= 70; n++)
        EXPECT_EQ(GetComStat(n), RS232_ERR_PORT_FERME) << n;
}

TEST_F(ScanPorts, PortsAbove128AreNotTried) {
    ASSERT_NO_FATAL_FAILURE(Creer(2));
    // Number 129 is past the range tried, so only 128 is listed even though both devices can be
    // opened.
    DefinirPortsSeuls({"128=" + ptys[0]->Nom(), "129=" + ptys[1]->Nom()});
    EXPECT_EQ(Scanner(), (std::vector<int>{128}));
}

} // namespace
