// The link debug panel through the real widgets: its resource, and its switch, whose
// callback turns the chronometer's event messages on and off over the link.
#include "LinkFixture.h"

#include <QAbstractButton>

#include "FZtComDebug.h"
#include "PlatUi.h"
#include "PlatUiTest.h"

namespace {

// Returns true when any frame the simulator has received decodes to exactly `texte`.
bool Recu(sim::SimPty& s, const std::string& texte) {
    for (const std::string& t : Textes(s.Trames()))
        if (t == texte) return true;
    return false;
}

class PanneauDebug : public LienTest {
  protected:
    void SetUp() override {
        LienTest::SetUp();
        // The table links the name FZtComSwMessages to its function and is registered before
        // LoadPanel runs next.
        static const PlatCallbackNomme rappels[] = {
            {"FZtComSwMessages", FZtComSwMessages, nullptr}};
        PlatEnregistrerCallbacks(rappels);
        panel_ = LoadPanel(0, "FZtComDebug.uir", FZTCOM);
        ASSERT_GT(panel_, 0);
    }
    void TearDown() override {
        // If the ASSERT in SetUp fails, panel_ can stay 0, so the panel is discarded only when it
        // loaded.
        if (panel_ > 0) DiscardPanel(panel_);
        LienTest::TearDown();
    }
    void Cliquer() {
        // Clicking the real Qt button runs the switch callback as a user would; the ASSERT here
        // makes callers wrap Cliquer in ASSERT_NO_FATAL_FAILURE.
        auto* sw = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(panel_, FZTCOM_SW));
        ASSERT_NE(sw, nullptr);
        sw->click();
    }
    int panel_ = 0;
};

TEST_F(PanneauDebug, RessourceTelleQueDecrite) {
    char titre[64] = {};
    GetPanelAttribute(panel_, ATTR_TITLE, titre, sizeof titre);
    EXPECT_STREQ(titre, "Debug ZTCOM08");
    EXPECT_EQ(PlatUiTestGenre(panel_, FZTCOM_BOX), "textBox");
    EXPECT_EQ(PlatUiTestGenre(panel_, FZTCOM_SW), "switch");
    int valeur = -1;
    GetCtrlVal(panel_, FZTCOM_SW, &valeur);
    EXPECT_EQ(valeur, 1); // on by default
    char label[64] = {};
    GetCtrlAttribute(panel_, FZTCOM_SW, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "Event Messages :");
    EXPECT_EQ(SetCtrlVal(panel_, FZTCOM_BOX, "trace"), 0);
    // Opening a link does not take the panel over.
    ASSERT_TRUE(Connecter(2));
    EXPECT_EQ(ZtComPanelDebugG, 0);
}

// One case per link type: the text the link sends when the switch goes off, and when it goes back
// on.
struct CasInterrupteur {
    int Type;
    const char* Arret;
    const char* Marche;
};

// Names each case by its link type alone in test output.
void PrintTo(const CasInterrupteur& c, std::ostream* os) {
    *os << "type " << c.Type;
}

class InterrupteurTest : public PanneauDebug,
                         public ::testing::WithParamInterface<CasInterrupteur> {};

TEST_P(InterrupteurTest, LInterrupteurCommandeLesMessagesDEvenement) {
    const CasInterrupteur& c = GetParam();
    ASSERT_TRUE(Connecter(c.Type));
    // The switch starts at 1, so the first click turns it off.
    ASSERT_NO_FATAL_FAILURE(Cliquer()); // off
    ASSERT_TRUE(Pomper([&] { return Recu(*sim_, c.Arret); }));
    ASSERT_NO_FATAL_FAILURE(Cliquer()); // on again
    ASSERT_TRUE(Pomper([&] { return Recu(*sim_, c.Marche); }));
    // Exactly two texts, off then on, in that order: each click sends one message.
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{c.Arret, c.Marche}));
    EXPECT_EQ(ZtComErreur(), 0);
}

// Link type 2 answers with "WC 016" frames and type 1 with "EE" frames.
INSTANTIATE_TEST_SUITE_P(TypesDeLien, InterrupteurTest,
                         ::testing::Values(CasInterrupteur{2, "WC 016 00", "WC 016 1c"},
                                           CasInterrupteur{1, "EE 0", "EE 1"}));

} // namespace
