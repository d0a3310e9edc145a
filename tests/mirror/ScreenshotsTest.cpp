// Pictures of the main window for review, into <build>/screenshots/: not connected, and
// connected to a simulated chronometer of each edition while a run goes on.
#include "MirrorFixture.h"

#include <filesystem>

#include "ZtModeles.h"

using namespace miroir;

namespace {

// English texts of the places of the main window, for a window that reads as it will;
// the language files replace them where they exist.
void TextesAnglais() {
    const std::pair<int, const char*> labels[] = {
        {0, "Connect"}, {2, "Race"},     {3, "Preferences"}, {4, "Manual"}, {5, "About"},
        {6, "Quit"},    {7, "Download"}, {8, "Save"},        {9, "Load"},   {10, "Print"},
        {11, "Clear"},  {15, "Invalid"}, {16, "Doubtful"},   {17, "Valid"}, {20, "Serial N\xB0"},
        {21, "Mode"},   {24, ""},        {25, ""},           {26, "Time"}};
    for (const auto& [i, t] : labels)
        std::snprintf(Q86TxtLabelG[i], sizeof Q86TxtLabelG[i], "%s", t);
    const char* const reglages[] = {"Mode",  "- Modes -", "- Sport -",
                                    "Clock", "Status",    "Parameters"};
    for (int i = 0; i < 6; ++i)
        std::snprintf(Q86TxtLabSetG[i], sizeof Q86TxtLabSetG[i], "%s", reglages[i]);
    GenChargerTextes(0);
    if (std::filesystem::exists("Texts/Q86_Labels_EN.gentxt")) Q86ChargerLabels(0);
}

void Photo(const std::string& Nom) {
    ProcessDrawEvents();
    PlatUiTestPanel(Q86FIhmG)->grab().save(dlgtest::Dossier() + "/mirror-" +
                                           QString::fromStdString(Nom) + ".png");
}

class Photos : public Miroir {
  protected:
    void SetUp() override {
        Miroir::SetUp();
        TextesAnglais();
        Q86FenTraduire();
        Q86InitAff(1, 1);
    }
};

TEST_F(Photos, MainWindowNotConnected) {
    Q86AffDisplay();
    Photo("offline");
}

TEST_F(Photos, MainWindowInEachEdition) {
    const char* const editions[] = {"JUMPING", "WINTER",    "CIRCUIT",  "INDUSTRY",
                                    "RALLY",   "ATHLETICS", "SWIMMING", "PILOT"};
    for (const char* e : editions) {
        SCOPED_TRACE(e);
        ConnecterEdition(e);
        // A sport mode running (INDUSTRY A shows decimal minutes, PILOT has no C), two
        // inputs lit, three results in the list.
        const char* etat = "&E 502";
        if (ZtComG.Edition == ZT_EDITION_PILOT) etat = "&E 402";
        if (ZtComG.Edition == ZT_EDITION_INDUSTRY) etat = "&E 302";
        Recevoir(etat, [] { return ZtQ86CrG.Etat == 0x02; });
        Recevoir("&S 009", [] { return ZtQ86CrG.Entrees[3] != 0; });
        for (int n = 1; n <= 3; ++n) {
            ZtChrChrono r{};
            r.Num = n;
            r.NumTemps = n;
            r.Type = '-';
            r.Etat = 'R';
            r.Canal[0] = '0';
            r.Canal[1] = '1';
            r.Temps = {0, n, 10 * n + 4, 12345 * n, 0};
            ZtChrAjouter(&r, 1);
            Q86InsererCrDisplay(&r);
        }
        EXPECT_TRUE(Visible(FQ86_DSP_ETAT));
        EXPECT_EQ(Valeur(FQ86_IM_FOND), ZtComG.Edition);
        Photo(std::string("connected-") + e);
        ZtComQuitter();
        sim_->Arreter();
        sim_.reset();
        ChrG.Nb = 0;
        ZtChrAfficher();
    }
}

} // namespace
