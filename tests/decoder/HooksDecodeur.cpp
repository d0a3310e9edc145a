// Hooks of the decoder tests: they keep what the decoder hands them; and the installation
// of hooks itself.
#include "DecodeurOutils.h"
#include "ZtHooks.h"

AppelsHooks HooksG;

namespace {

void TraiterCrTime(ZtChrChrono* cr) {
    HooksG.Temps.push_back(*cr);
}
void TraiterCrResult(ZtChrChrono* cr) {
    HooksG.Resultats.push_back(*cr);
}
void TraiterDisplay(char* message) {
    HooksG.Displays.emplace_back(message);
    if (message == ZtComMessageG) HooksG.DisplayEstMessage++;
}
void TraiterTextScrol(char* message) {
    HooksG.Scrols.emplace_back(message);
}

// The test program's hooks; the background task stays the do-nothing default.
void Installer() {
    ZtHooks Hooks;
    Hooks.TraiterCrTime = TraiterCrTime;
    Hooks.TraiterCrResult = TraiterCrResult;
    Hooks.TraiterDisplay = TraiterDisplay;
    Hooks.TraiterTextScrol = TraiterTextScrol;
    ZtInstallerHooks(Hooks);
}

// Installed before any test runs.
const bool kInstalles = (Installer(), true);

} // namespace

namespace {

// Each kind of message the decoder hands on, once.
void RecevoirUnDeChaque() {
    ZtComG.TypeCom = 1;
    Recevoir("&D 1 12:34:56.7");
    Recevoir("&S 2HELLO");
    Recevoir("T* 0012 0034  2 01:02:03.00004 00005");
    Recevoir("RR 0012 0034  2 01:02:03.00004 00005");
}

// The installed table is the one the decoder calls: an entry installed replaces only its own
// hook, an entry left out does nothing, and installing an empty table leaves every hook
// callable and silent.
TEST(HooksInstalles, TheDecoderCallsWhatIsInstalledAndNothingElse) {
    static int ResultatsSeuls = 0;
    ResultatsSeuls = 0;
    EtatPropre();

    ZtHooks Seul;
    Seul.TraiterCrResult = [](ZtChrChrono*) { ++ResultatsSeuls; };
    ZtInstallerHooks(Seul);
    RecevoirUnDeChaque();
    EXPECT_EQ(ResultatsSeuls, 1);
    ASSERT_NE(ZtHooksActifs().TacheFond, nullptr);
    ZtHooksActifs().TacheFond();

    ZtInstallerHooks(ZtHooks{});
    RecevoirUnDeChaque();
    EXPECT_EQ(ResultatsSeuls, 1);

    // The test program's own hooks back, for the other tests.
    Installer();
    EXPECT_TRUE(HooksG.Temps.empty() && HooksG.Resultats.empty() && HooksG.Displays.empty() &&
                HooksG.Scrols.empty());
    RecevoirUnDeChaque();
    EXPECT_EQ(HooksG.Temps.size(), 1u);
    EXPECT_EQ(HooksG.Resultats.size(), 1u);
    EXPECT_EQ(HooksG.Displays.size(), 1u);
    EXPECT_EQ(HooksG.Scrols.size(), 1u);
}

} // namespace
