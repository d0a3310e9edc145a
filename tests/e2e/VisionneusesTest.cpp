// Viewers that fail, with the whole program in-process, the real main window and its
// boxes, a simulated chronometer and a stand-in for the desktop's opener. The manual's
// viewer that fails while a command waits for the chronometer's acknowledgement: its
// message comes from the main window's own turn once the wait is over, after the time-out
// box, never from inside the wait. The time list's Print whose viewer starts and fails:
// its box says so, in each language, the print file named as the system writes it.
#include <QCoreApplication>

#include "CadresEssai.h"
#include "E2eEssai.h"
#include "Q86Txt.h"
#include "ZtCom.h"

using namespace e2e;
using progtest::BoiteErreur;
using progtest::Panel;

namespace {

class Manuel : public Banc {};

TEST_F(Manuel, AViewerThatFailsDuringACommandIsToldAfterTheWait) {
    FauxVisionneur Visionneur(1, 1.0);
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    d_.Ecrire("Doc/QV860_Manager_EN.pdf", "%PDF-1.4\n");
    Scenario s(120);
    Connecter(s);
    s.Etape("manual", Clic("FQ86", FQ86_BP_PDF));
    s.Etape("the viewer runs",
            Jusqua("the opener started", [&] { return !Visionneur.Ouvert().empty(); }));
    s.Etape("silent chronometer, a key", [this] {
        sim_->FixerAck(sim::Ack::Silence);
        return progtest::Cliquer("FQ86", FQ86_BPK_SPLIT);
    });
    // Whichever comes first, the manual's message or the time-out box: where the message
    // came from, and the box answered.
    BoiteErreur b;
    bool boite = false, messageVu = false, dansLAttente = false, avantLaBoite = false;
    s.Etape("message and box", Jusqua(
                                   "the manual's message and the time-out box",
                                   [&] {
                                       if (!messageVu && !PlatUiTestMessages().empty()) {
                                           messageVu = true;
                                           dansLAttente =
                                               ZtComAckAttenduG != 0 &&
                                               Timer() - ZtComTempsEmissionG < ZTCOM_DELAI_ACK;
                                           avantLaBoite = !boite;
                                       }
                                       if (!boite && progtest::RepondreErreur(&b, FZNX_ERR_VALIDER))
                                           boite = true;
                                       return boite && messageVu;
                                   },
                                   30.0));
    s.Etape("chronometer answers again", [this] {
        sim_->FixerAck(sim::Ack::Normal);
        return Panel("FZNX_ERR") == 0;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(Visionneur.Ferme());
    ASSERT_TRUE(messageVu);
    EXPECT_FALSE(dansLAttente) << "the manual's box came up inside the acknowledgement wait";
    EXPECT_FALSE(avantLaBoite) << "the manual's box came before the wait was over";
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    EXPECT_EQ(PlatUiTestMessages()[0].Titre, "Ouverture fichier PDF");
    EXPECT_NE(PlatUiTestMessages()[0].Texte.find("QV860_Manager_EN.pdf"), std::string::npos)
        << PlatUiTestMessages()[0].Texte;
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
}

class ImpressionEchouee : public Banc, public ::testing::WithParamInterface<CasLangue> {};

TEST_P(ImpressionEchouee, ThePrintBoxSaysTheViewerStartedAndFailed) {
    const CasLangue& c = GetParam();
    FauxVisionneur Visionneur(1);
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    d_.EcrireConfig({c.Langue, 1, 1});
    Scenario s(60);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 7, "00:01:05.25000")});
    s.Etape("print", Clic("FQ86", FQ86_TPRINT));
    BoiteErreur b;
    std::vector<cadres::Defaut> defauts;
    s.Etape("the Print box", Jusqua("the box of the failed viewer", [&] {
                const int p = Panel("FZNX_ERR");
                if (p <= 0) return false;
                QCoreApplication::processEvents(); // laid out before it is measured
                defauts = cadres::Verifier(p, std::string(c.Code) + " FZNX_ERR");
                return progtest::RepondreErreur(
                    &b, FZNX_ERR_VALIDER,
                    (std::string("e2e_print_viewer_failed_") + c.Code).c_str());
            }));
    s.Etape("closed", Jusqua("the box closed", [] { return Panel("FZNX_ERR") == 0; }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_FALSE(Visionneur.Ouvert().empty());
    EXPECT_EQ(b.Titre, Q86TxtLabelG[Q86_LABEL_IMPRIMER]);
    EXPECT_EQ(b.Texte, Visionneur.Temp("Temp/ZtPrintChronoQ86.txt") + ": " +
                           Q86TxtMesG[Q86_MES_VISIONNEUSE_ECHOUEE]);
    EXPECT_TRUE(defauts.empty()) << cadres::Decrire(defauts);
}

INSTANTIATE_TEST_SUITE_P(Langues, ImpressionEchouee, ::testing::ValuesIn(kLangues), NomDeLangue);

} // namespace
