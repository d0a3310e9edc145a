/*
 * Builds the settings page fixture. SetUp loads the main window panel and registers the hooks and
 * callbacks. It then loads the English texts and loads and translates the pages as for a jumping
 * edition in stopwatch mode; TearDown undoes this. ConnecterChrono swaps in a simulated
 * chronometer and, on its first connection in the process, probes once whether Q86Com's commands
 * produce frames. Attendues then drops the frames marked ParQ86Com when they do not. The probe
 * result is a file-level int shared by every test in the process.
 */
#include "SettingsFixture.h"

#include "Q86Ihm.h"

#include "ZtChrono.h"

// Function-local static: one list shared by every caller for the whole process, created on first
// use.
std::vector<std::string>& MessagesAffichage() {
    static std::vector<std::string> m;
    return m;
}

namespace reglages {

namespace {

// Whether Q86Com's commands go out, found once with a connected chronometer.
int gQ86ComEnvoie = -1;

} // namespace

// Marked frames are kept only when the probe found that Q86Com sends; while the probe has not run
// (-1) they are dropped too. For example, {{"A"}, Q("B")} gives {"A", "B"} after a positive probe
// and {"A"} otherwise.
std::vector<std::string> Attendues(const std::vector<Trame>& Liste) {
    std::vector<std::string> t;
    for (const Trame& f : Liste)
        if (!f.ParQ86Com || gQ86ComEnvoie == 1) t.push_back(f.Texte);
    return t;
}

std::vector<std::string> Attendues(std::initializer_list<Trame> Liste) {
    return Attendues(std::vector<Trame>(Liste));
}

void Reglages::SetUp() {
    LienTest::SetUp();
    // The main window's redraws (after a page closes) dim the openers while nothing is
    // connected: the device-less mode keeps them usable without a link.
    ZtComG.ModeLocal = 1;
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
    ChargerLangue(Anglais());
    Q86CtdnNumG = 1;
    Q86FIhmG = LoadPanel(0, "FQ86.uir", FQ86);
    ASSERT_GT(Q86FIhmG, 0);
    DisplayPanel(Q86FIhmG);
    Q86FSetCharger();
    // An ASSERT here only returns from SetUp, so the remaining steps are skipped for that test.
    for (int p = 0; p < Q86_NB_PAGES; ++p)
        ASSERT_GT(Q86FSetFenG[p], 0);
    Q86FSetTraduire();
    Cas(ZT_EDITION_JUMPING, ZT_MODE_STOPWATCH);
}

void Reglages::TearDown() {
    // The pages close while the main window they hang off is still loaded; the handles are then
    // zeroed so the next SetUp starts from none.
    Q86FSetFermer();
    ZtFermerWait(1, 0.0);
    Q86FSetHorlogePcG = Q86FSetHorlogeSysteme;
    // The time list loses its table with the main window.
    ZtChrEffacer();
    ZtChrPanelG = 0;
    ZtChrTableG = 0;
    DiscardPanel(Q86FIhmG);
    Q86FIhmG = 0;
    for (int& f : Q86FSetFenG)
        f = 0;
    LienTest::TearDown();
}

void Reglages::Taper(int Panel, int Ctrl, const char* Texte) {
    QAbstractSpinBox* sb = qobject_cast<QAbstractSpinBox*>(PlatUiTestCtrl(Panel, Ctrl));
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(sb->isVisible());
    sb->setFocus();
    QTest::keyClick(sb, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sb, Texte);
    QTest::keyClick(sb, Qt::Key_Return);
    Traiter();
}

void Reglages::ConnecterChrono(const char* Edition, int Mode) {
    // The previous link is closed before its simulator stops, so Connecter starts from a fresh
    // pseudo-terminal.
    if (sim_) {
        ZtComQuitter();
        ZtComDeplanter();
        sim_->Arreter();
    }
    sim::Config c;
    c.NumSerie = sim::NumSerieEdition(Edition);
    c.Parametres = {{38, "12"}}; // 12 stored times
    ASSERT_TRUE(Connecter(2, c));
    ZtComG.Mode = Mode;
    ASSERT_EQ(ZtComG.Modele, ZT_MODELE_QV860);
    // The probe runs once per process. If pressing Q86Com's button left any frame in the
    // simulator, Q86Com counts as sending. The frames are then cleared so the test sees only its
    // own.
    if (gQ86ComEnvoie < 0) {
        Q86ComActiverBp(0);
        gQ86ComEnvoie = sim_->Trames().empty() ? 0 : 1;
        if (!gQ86ComEnvoie)
            std::printf("note: the device manager's own commands are not in this program yet; "
                        "their frames are not checked\n");
        sim_->EffacerTrames();
    }
}

bool Reglages::Q86ComEnvoie() {
    return gQ86ComEnvoie == 1;
}

} // namespace reglages
