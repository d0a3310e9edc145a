// Every text in its frame: the panels of every resource as they stand, then the program
// itself in each of its four languages, connected to a chronometer, going through its main
// window, the connection and preferences dialogs, the about box, the quit question, the
// three settings pages, the race window and its column dialog, each checked with the
// texts the program put into it.
#include "CadresEssai.h"
#include "E2eEssai.h"
#include "ZtComGere.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace e2e;
using progtest::Panel;

namespace {

// Checks a shown panel of that resource name; the faults found are kept for the end.
struct Releve {
    std::vector<cadres::Defaut> Defauts;
    std::vector<std::string> Vus;
    bool Verifier(const char* Nom, const std::string& Langue) {
        const int p = Panel(Nom);
        if (p <= 0) return false;
        QCoreApplication::processEvents(); // pending layouts and style sheets first
        auto d = cadres::Verifier(p, Langue + " " + Nom);
        Defauts.insert(Defauts.end(), d.begin(), d.end());
        Vus.push_back(Nom);
        return true;
    }
};

// The resource folders and panel ids of the program's panels, from its .ui files.
std::vector<std::pair<std::string, int>> PanneauxDesRessources() {
    std::vector<std::pair<std::string, int>> r;
    QDir ui(QCoreApplication::applicationDirPath() + "/ui");
    const QRegularExpression id("name=\"panelId\"[^>]*>\\s*<number>(\\d+)</number>");
    for (const QString& res : ui.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& f : QDir(ui.filePath(res)).entryList({"*.ui"}, QDir::Files)) {
            QFile fichier(ui.filePath(res + "/" + f));
            if (!fichier.open(QIODevice::ReadOnly)) continue;
            auto m = id.match(QString::fromUtf8(fichier.readAll()));
            if (m.hasMatch()) r.push_back({res.toStdString() + ".uir", m.captured(1).toInt()});
        }
    return r;
}

TEST(TextesCadres, EveryPanelOfEveryResourceAsItStands) {
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
    const auto panneaux = PanneauxDesRessources();
    ASSERT_GE(panneaux.size(), 18u);
    std::vector<cadres::Defaut> defauts;
    for (const auto& [res, id] : panneaux) {
        const int p = LoadPanel(0, res.c_str(), id);
        ASSERT_GT(p, 0) << res << " " << id;
        DisplayPanel(p);
        QCoreApplication::processEvents();
        auto d = cadres::Verifier(p, res + " panel " + std::to_string(id));
        defauts.insert(defauts.end(), d.begin(), d.end());
        DiscardPanel(p);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(defauts.empty()) << cadres::Decrire(defauts);
}

class TextesProgramme : public Banc, public ::testing::WithParamInterface<CasLangue> {};

TEST_P(TextesProgramme, EveryPanelTheProgramShowsHoldsItsTexts) {
    const CasLangue& c = GetParam();
    const std::string L = c.Code;
    // RALLY B shows the most on its settings pages (the countdown rows).
    ASSERT_NO_FATAL_FAILURE(Demarrer("RALLY", ZT_MODE_B));
    d_.EcrireConfig({c.Langue, 1, 1});
    Releve R;
    Scenario s;
    progtest::EtapesConnexion(s, [&](int) { R.Verifier("FQ86_CON", L); });
    s.Etape("connected", Jusqua("the link open", [] {
                return ZtComG.TypeCom == 2 && ZtComG.Mode == ZT_MODE_B && AuRepos();
            }));
    s.Etape("main window", [&] { return R.Verifier("FQ86", L); });
    if (L == "DT")
        s.Etape("photo", [] {
            progtest::Photo("FQ86", "texts_main_DT");
            // With two hover labels up, as the mouse over their buttons shows them.
            for (int b : {FQ86_BP_ON, FQ86_TMAJ})
                SetCtrlAttribute(Q86FIhmG, b, ATTR_LABEL_VISIBLE, 1);
            progtest::Photo("FQ86", "texts_main_DT_hover");
            for (int b : {FQ86_BP_ON, FQ86_TMAJ})
                SetCtrlAttribute(Q86FIhmG, b, ATTR_LABEL_VISIBLE, 0);
            return true;
        });

    s.Etape("preferences", Clic("FQ86", FQ86_BP_PARAM_IHM));
    s.Etape("preferences shown", [&] { return R.Verifier("FQ86_PIHM", L); });
    s.Etape("preferences cancelled", Clic("FQ86_PIHM", FQ86_PIHM_BP_ANNUL));
    s.Etape("preferences closed", [] { return Panel("FQ86_PIHM") == 0; });

    s.Etape("about", Clic("FQ86", FQ86_BP_ABOUT));
    s.Etape("about shown", [&] {
        if (!R.Verifier("FZNX_ABOUT", L)) return false;
        progtest::Photo("FZNX_ABOUT", ("texts_about_" + L).c_str());
        return true;
    });
    s.Etape("about closed", Clic("FZNX_ABOUT", FZNX_ABOUT_FERMER));
    s.Etape("about gone", [] { return Panel("FZNX_ABOUT") == 0; });

    s.Etape("quit", Clic("FQ86", FQ86_BP_QUIT));
    s.Etape("quit question", [&] { return R.Verifier("FZNX_POPUP", L); });
    s.Etape("answer no", Repondre(FZNX_POPUP_NON));
    s.Etape("question gone", [] { return Panel("FZNX_POPUP") == 0; });

    const struct {
        int Bouton;
        const char* Page;
        int Quitter;
    } pages[] = {{FQ86_BP_SET_SYNC, "FQ86_SYNC", FQ86_SYNC_QUIT},
                 {FQ86_BP_SET_ETAT, "FQ86_ETAT", FQ86_ETAT_QUIT},
                 {FQ86_BP_SET_PARAM, "FQ86_PARAM", FQ86_PARAM_QUIT}};
    for (const auto& p : pages) {
        const std::string page = p.Page;
        s.Etape("open " + page, Clic("FQ86", p.Bouton));
        s.Etape(page + " shown",
                Jusqua(page, [&R, page, L] { return AuRepos() && R.Verifier(page.c_str(), L); }));
        s.Etape("close " + page, Clic(p.Page, p.Quitter));
        s.Etape(page + " closed",
                Jusqua(page + " closed", [page] { return Panel(page.c_str()) == 0 && AuRepos(); }));
    }

    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", [&] { return R.Verifier("FQ86R", L); });
    s.Etape("load competitors", [] {
        if (Panel("FQ86R") <= 0) return false;
        PlatUiTestReponsesFichier({std::string(WORKBOOKS_DIR) + "/concurrents.xlsx"});
        return progtest::Cliquer("FQ86R", FQ86R_CHARGER_NUM);
    });
    s.Etape("column dialog",
            Jusqua("the column dialog", [&] { return R.Verifier("FQ86R_EXL", L); }));
    s.Etape("column dialog cancelled", Clic("FQ86R_EXL", FQ86R_EXL_ANNULER));
    s.Etape("column dialog closed", [] { return Panel("FQ86R_EXL") == 0; });
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    s.Etape("race hidden", [] { return Panel("FQ86R") == 0; });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    std::string vus;
    for (const std::string& v : R.Vus)
        vus += v + " ";
    EXPECT_EQ(R.Vus.size(), 10u) << vus;
    EXPECT_TRUE(R.Defauts.empty()) << cadres::Decrire(R.Defauts);
}

// The error box, with the texts of a connection that fails: a port that names no device.
TEST_P(TextesProgramme, TheErrorBoxOfAFailedConnectionHoldsItsTexts) {
    const CasLangue& c = GetParam();
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    lien.Port = 200;
    lien.NbPortsLibres = 0;
    d_.Ecrire("QV-860_V6-0.ztcnf", std::string(reinterpret_cast<const char*>(&lien), sizeof lien));
    d_.EcrireConfig({c.Langue, 1, 1});
    Releve R;
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", Clic("FQ86", FQ86_BP_ON));
    s.Etape("connect", Clic("FQ86_CON", FQ86_CON_BP_OK));
    s.Etape("error box", Jusqua("the error box", [&] { return R.Verifier("FZNX_ERR", c.Code); }));
    s.Etape("answered", Clic("FZNX_ERR", FZNX_ERR_VALIDER));
    s.Etape("error box gone", [] { return Panel("FZNX_ERR") == 0; });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(R.Vus.size(), 1u);
    EXPECT_TRUE(R.Defauts.empty()) << cadres::Decrire(R.Defauts);
}

INSTANTIATE_TEST_SUITE_P(Langues, TextesProgramme, ::testing::ValuesIn(kLangues), NomDeLangue);

} // namespace
