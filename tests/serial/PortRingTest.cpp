// The free-port list shown in a real ring control.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GenPortsCom.h"
#include "PlatUi.h"
#include "PlatUiTest.h"

namespace {

// Control id of the ring on the loaded panel; every panel call below addresses the ring by this id
// together with the panel handle.
constexpr int kRing = 2;

// Each test can drive the ring through the panel calls and also inspect the same QComboBox
// directly through Qt.
class AnneauPorts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The panel file is found under the directory named by QV860_TEST_DATA; the ASSERT ends
        // SetUp when the variable is unset.
        const char* data = std::getenv("QV860_TEST_DATA");
        ASSERT_NE(data, nullptr);
        std::string fichier = std::string(data) + "/serial/FTestPorts.uir";
        // A positive handle means the load worked; TearDown discards only a positive handle, so a
        // failed load leaves nothing to free.
        panel = LoadPanel(0, fichier.c_str(), 1);
        ASSERT_GT(panel, 0);
        ring = qobject_cast<QComboBox*>(PlatUiTestCtrl(panel, kRing));
        ASSERT_NE(ring, nullptr);
    }
    void TearDown() override {
        if (panel > 0) DiscardPanel(panel);
    }
    // Returns each entry as (text, integer data) in ring order, the same form the cases compare
    // against, e.g. {"COM1", 1}.
    std::vector<std::pair<std::string, int>> Items() {
        std::vector<std::pair<std::string, int>> v;
        for (int i = 0; i < ring->count(); i++)
            v.emplace_back(ring->itemText(i).toStdString(), ring->itemData(i).toInt());
        return v;
    }
    int panel = 0;
    QComboBox* ring = nullptr;
};

// Ports is the list handed to GenPortsComCtrl; Items is the exact ring content expected
// afterwards.
struct CasAnneau {
    const char* Nom;
    std::vector<int> Ports;
    std::vector<std::pair<std::string, int>> Items;
};

void PrintTo(const CasAnneau& c, std::ostream* os) {
    *os << c.Nom;
}

class AnneauPortsCas : public AnneauPorts, public ::testing::WithParamInterface<CasAnneau> {};

TEST_P(AnneauPortsCas, ReplacesEveryItemByOnePerPort) {
    const CasAnneau& c = GetParam();
    // Items of an earlier scan are all replaced.
    ASSERT_EQ(InsertListItem(panel, kRing, -1, "COM9", 9), 0);
    ASSERT_EQ(InsertListItem(panel, kRing, -1, "COM7", 7), 0);
    // The copy in a local vector gives a non-const pointer to pass; for NoPort the count passed is
    // 0.
    std::vector<int> ports = c.Ports;
    GenPortsComCtrl(panel, kRing, ports.data(), static_cast<int>(ports.size()));
    EXPECT_EQ(Items(), c.Items);
    int n = -1;
    // The count seen through the panel call must match the Qt count.
    ASSERT_EQ(GetNumListItems(panel, kRing, &n), 0);
    EXPECT_EQ(n, static_cast<int>(c.Items.size()));
    // The value of each item is read back through the ring itself.
    for (std::size_t i = 0; i < c.Items.size(); i++) {
        // Selecting index i and then reading the control value checks that GetCtrlVal gives the
        // item's data, e.g. 128 for "COM128".
        ASSERT_EQ(SetCtrlIndex(panel, kRing, static_cast<int>(i)), 0);
        int v = 0;
        ASSERT_EQ(GetCtrlVal(panel, kRing, &v), 0);
        EXPECT_EQ(v, c.Items[i].second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AnneauPortsCas,
    ::testing::Values(CasAnneau{"ThreePorts", {1, 2, 5}, {{"COM1", 1}, {"COM2", 2}, {"COM5", 5}}},
                      CasAnneau{"NoPort", {}, {}},
                      CasAnneau{"HighNumbers", {64, 128}, {{"COM64", 64}, {"COM128", 128}}}),
    [](const ::testing::TestParamInfo<CasAnneau>& i) { return std::string(i.param.Nom); });

TEST_F(AnneauPorts, NullListEmptiesTheRing) {
    ASSERT_EQ(InsertListItem(panel, kRing, -1, "COM3", 3), 0);
    // The list pointer is null but the count is 3: the ring must still end up empty, so the count
    // alone adds no items.
    GenPortsComCtrl(panel, kRing, nullptr, 3);
    EXPECT_EQ(ring->count(), 0);
}

} // namespace
