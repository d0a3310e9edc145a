// Edges of the main window and its dialogs, with the whole program run in-process and a
// simulated chronometer on a pseudo-terminal: a click that closes a settings page, a
// connection that fails, a result and an error while a question is open, the preferences
// ended by an error or validated without a new language, a rescan that finds nothing, the
// quit flag ending the dialogs, both ways of disconnecting, and the race window's buttons.
#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "E2eEssai.h"
#include "Q86Gere.h"
#include "Q86Param.h"
#include "Q86Txt.h"
#include "ZtCom.h"
#include "ZtComGere.h"

using namespace e2e;
using progtest::BoiteErreur;
using progtest::Panel;

namespace {

// Name of the file in the program folder that holds the saved link settings, read and written as
// the raw bytes of a ZtComDonnees by LienSauve and EcrireLien.
const char* const kLien = "QV-860_V6-0.ztcnf";
// Name of the file holding the saved preferences; the tests compare its first bytes with the
// values given to EcrireConfig.
const char* const kConfig = "QV-860_V6-0.q86cnf";

// -12345 is returned unchanged whenever GetCtrlVal does not set v, so a failed read cannot pass
// for a real 0 or 1 in the expectations.
int Valeur(int P, int Ctrl) {
    int v = -12345;
    GetCtrlVal(P, Ctrl, &v);
    return v;
}

// Same sentinel as Valeur: a control attribute that could not be read comes back as -12345, not as
// a plausible 0.
int Attribut(int P, int Ctrl, int Attr) {
    int v = -12345;
    GetCtrlAttribute(P, Ctrl, Attr, &v);
    return v;
}

// The P > 0 test runs first, so a panel that is not open (handle 0) is never queried; a failed
// query or a zero attribute both count as hidden.
bool PanelVisible(int P) {
    int v = 0;
    return P > 0 && GetPanelAttribute(P, ATTR_VISIBLE, &v) == 0 && v != 0;
}

// The return code is ignored and v starts at 0, so a panel whose attribute cannot be read counts
// as not dimmed.
bool Dimme(int P) {
    int v = 0;
    GetPanelAttribute(P, ATTR_DIMMED, &v);
    return v != 0;
}

// A step that lets the program run for that long, noting into Vu whether a panel of that
// name came up meanwhile.
Scenario::Action Pendant(double Secondes, const char* Nom, bool* Vu) {
    // The start time lives in a shared_ptr so that every copy of the returned action shares it
    // across calls; -1 means not started, so the wait is timed from the step's first run, not from
    // when the scenario is built.
    auto Debut = std::make_shared<double>(-1.0);
    return [=] {
        // Vu is only ever set to true, never reset, so one sighting during the wait is enough to
        // fail the caller's expectation.
        if (*Debut < 0) *Debut = Timer();
        if (Panel(Nom) > 0) *Vu = true;
        return Timer() - *Debut >= Secondes;
    };
}

// Fixture over Banc that adds the wait-then-close ending and raw access to the saved link file in
// the program folder d_.
class Bords : public Banc {
  protected:
    // Steps that end the run through the close box once the main window takes input again
    // (a dimmed window takes no close box).
    static void FermerAuRepos(Scenario& s) {
        // The close box is only tried once no error box is left, the program is at rest and FQ86
        // is open and not dimmed; otherwise Fermer would act on a window that takes no input.
        s.Etape("main window free", Jusqua("no box over the main window", [] {
                    return Panel("FZNX_ERR") == 0 && AuRepos() && Panel("FQ86") > 0 &&
                           !Dimme(Panel("FQ86"));
                }));
        Fermer(s);
    }
    // Copies at most sizeof c bytes. A shorter or empty file leaves the remaining fields zero from
    // the value-initialised c.
    ZtComDonnees LienSauve() const {
        ZtComDonnees c{};
        std::string b = d_.Lire(kLien);
        std::memcpy(&c, b.data(), std::min(b.size(), sizeof c));
        return c;
    }
    // The tests call this before the scenario runs, so the program starts with these link
    // settings.
    void EcrireLien(const ZtComDonnees& c) const {
        d_.Ecrire(kLien, std::string(reinterpret_cast<const char*>(&c), sizeof c));
    }
};

// ---- main window --------------------------------------------------------------------------

TEST_F(Bords, ALeftClickOnTheMainWindowClosesTheOpenSettingsPage) {
    // A JUMPING chronometer in mode A is simulated, and Connecter adds the steps that connect
    // through the dialog.
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    s.Etape("status opener", Clic("FQ86", FQ86_BP_SET_ETAT));
    bool ouverte = false, fermee = false;
    // Open means the status page is the current settings page, the program is at rest and that
    // page's panel is actually visible.
    s.Etape("page open", Jusqua("the status page", [&] {
                ouverte = Q86FSetCourantG == Q86_PAGE_ETAT && AuRepos() &&
                          PanelVisible(Q86FSetFenG[Q86_PAGE_ETAT]);
                return ouverte;
            }));
    // The click lands at (6, 6) on the window's background, away from any control.
    s.Etape("click on the background", [] { return progtest::CliquerFond("FQ86", 6, 6); });
    s.Etape("page closed", Jusqua("the page closed", [&] {
                // A current page of -1 means no settings page is open; the panel must also be
                // hidden, not just unselected.
                fermee = Q86FSetCourantG == -1 && !PanelVisible(Q86FSetFenG[Q86_PAGE_ETAT]);
                return fermee;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(ouverte);
    EXPECT_TRUE(fermee);
}

TEST_F(Bords, TheConnectToggleIsOffAgainAfterAFailedConnection) {
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    // With no free ports listed, the dialog can only offer the unreachable port 200, so pressing
    // OK must fail.
    lien.Port = 200; // names no device
    lien.NbPortsLibres = 0;
    EcrireLien(lien);
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    // -1 marks values the steps never read, which keeps a step that did not run from passing as a
    // toggle state.
    int pendant = -1, apres = -1;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", Clic("FQ86", FQ86_BP_ON));
    s.Etape("connect", [&] {
        if (Panel("FQ86_CON") <= 0) return false;
        // Read while the connection dialog is still open, this shows the toggle as the user left
        // it before the attempt.
        pendant = Valeur(Panel("FQ86"), FQ86_BP_ON);
        return progtest::Cliquer("FQ86_CON", FQ86_CON_BP_OK);
    });
    s.Etape("error box", [] { return progtest::RepondreErreur(nullptr, FZNX_ERR_VALIDER); });
    s.Etape("redrawn", Jusqua("the main window at rest", [&] {
                // The toggle is read again only after the error box is gone and the main window is
                // neither busy nor dimmed, so any redraw after the failure has happened.
                if (Panel("FZNX_ERR") > 0 || !AuRepos() || Dimme(Panel("FQ86"))) return false;
                apres = Valeur(Panel("FQ86"), FQ86_BP_ON);
                return true;
            }));
    FermerAuRepos(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(pendant, 1); // as the user switched it
    EXPECT_EQ(apres, 0);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    // Exactly one error box over the whole run: the failure is reported once.
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
}

// The question's loop keeps serving the link: a result is stored and shown at once, while
// an error raised meanwhile waits for the question to close.
TEST_F(Bords, AResultDuringAQuestionIsShownAndAnErrorWaitsForTheQuestionToClose) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    s.Etape("quit button", Clic("FQ86", FQ86_BP_QUIT));
    // The result is sent only once the quit question is open, so it arrives while that question's
    // loop is running.
    s.Etape("result under the question", [this] {
        if (Panel("FZNX_POPUP") <= 0) return false;
        sim_->Envoyer(Resultat("RR", 2, 5, "00:01:05.25000"));
        return true;
    });
    int nb = -1;
    std::string secondes;
    bool questionOuverte = false;
    // The result's time is 00:01:05.25000, so the seconds display must read 05 and the list must
    // hold one entry while the question is still up.
    s.Etape("stored and shown", Jusqua("the result in the list and the display", [&] {
                nb = ChrG.Nb;
                secondes = progtest::Texte(Q86FIhmG, FQ86_DSP_S);
                questionOuverte = Panel("FZNX_POPUP") > 0;
                return nb == 1 && secondes == "05";
            }));
    // Raised straight into the link layer while the question is still open.
    s.Etape("error raised", [] {
        ZtComSignalerErreur("Link title", "Link text");
        return true;
    });
    bool boiteSousQuestion = false;
    // For 0.6 s the question stays open and no error box may come up under it.
    s.Etape("question still open", Pendant(0.6, "FZNX_ERR", &boiteSousQuestion));
    // Answering no keeps the program running, so the held error can come up afterwards.
    s.Etape("answer no", Repondre(FZNX_POPUP_NON));
    BoiteErreur b;
    // The error box is answered only once the question has gone, which proves it waited for the
    // question.
    s.Etape("error box after", [&] {
        if (Panel("FZNX_POPUP") > 0) return false;
        return progtest::RepondreErreur(&b, FZNX_ERR_VALIDER);
    });
    s.Etape("at rest", Jusqua("no box", [] { return Panel("FZNX_ERR") == 0 && AuRepos(); }));
    FermerAuRepos(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(questionOuverte);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(secondes, "05");
    EXPECT_FALSE(boiteSousQuestion);
    EXPECT_EQ(b.Titre, "Link title");
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
}

// ---- preferences --------------------------------------------------------------------------

TEST_F(Bords, AnErrorPendingEndsThePreferencesWithoutStoringThem) {
    // Stored preferences are language 0 with sound and keys on; the step below changes all three
    // on the dialog and then raises an error.
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("preferences", Clic("FQ86", FQ86_BP_PARAM_IHM));
    s.Etape("change, then an error", [] {
        int p = Panel("FQ86_PIHM");
        if (p <= 0) return false;
        SetCtrlVal(p, FQ86_PIHM_LANGUE, 2);
        SetCtrlVal(p, FQ86_PIHM_SW_SON, 0);
        SetCtrlVal(p, FQ86_PIHM_SW_BP, 0);
        Q86FormerErreur("Own title", "Own text");
        return true;
    });
    bool fini = false;
    unsigned char langue = 99, son = 99, bp = 99;
    // The dialog must end by itself because of the pending error; the values are read at that
    // moment to show nothing was applied.
    s.Etape("dialog ended", Jusqua("the dialog gone", [&] {
                fini = Panel("FQ86_PIHM") == 0;
                langue = Q86G.Langue;
                son = Q86G.Son;
                bp = Q86G.Bp;
                return fini;
            }));
    BoiteErreur b;
    s.Etape("error box", [&] { return progtest::RepondreErreur(&b, FZNX_ERR_VALIDER); });
    FermerAuRepos(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(fini);
    EXPECT_EQ(langue, 0);
    EXPECT_EQ(son, 1);
    EXPECT_EQ(bp, 1);
    EXPECT_EQ(b.Titre, "Own title");
    // No wait box means no language reload was started.
    EXPECT_EQ(s.Vus("FZNX_WAIT"), 0);
    // The stored bytes are still those written by EcrireConfig({0, 1, 1}).
    EXPECT_EQ(d_.Lire(kConfig).substr(0, 3), std::string("\x00\x01\x01", 3));
    // The label still reads in the starting language, so the language chosen on the dialog never
    // took effect.
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connection");
}

TEST_F(Bords, ValidatedPreferencesWithTheSameLanguageReturnAtOnceAndRedraw) {
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    int beepAvant = -1, beepApres = -1;
    bool dimApres = true;
    s.Etape("main window", [&] {
        if (Panel("FQ86") <= 0) return false;
        // Keys start on, so the beep key's dimmed attribute is 0 before the preferences are
        // opened.
        beepAvant = Attribut(Panel("FQ86"), FQ86_BPK_BEEP, ATTR_DIMMED);
        return true;
    });
    s.Etape("preferences", Clic("FQ86", FQ86_BP_PARAM_IHM));
    s.Etape("keys off, validate", [] {
        int p = Panel("FQ86_PIHM");
        if (p <= 0) return false;
        SetCtrlVal(p, FQ86_PIHM_SW_BP, 0);
        return progtest::Cliquer(p, FQ86_PIHM_BP_VALID);
    });
    s.Etape("closed", [&] {
        if (Panel("FQ86_PIHM") > 0) return false;
        // Read as soon as the dialog is gone, so the redraw must already have happened by the time
        // the dialog returns.
        dimApres = Dimme(Panel("FQ86"));
        beepApres = Attribut(Panel("FQ86"), FQ86_BPK_BEEP, ATTR_DIMMED);
        return true;
    });
    FermerAuRepos(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_WAIT"), 0); // no reload
    EXPECT_FALSE(dimApres);
    EXPECT_EQ(beepAvant, 0);
    EXPECT_EQ(beepApres, 1); // the redraw that follows a validation
    EXPECT_EQ(Q86G.Bp, 0);
    // Only the third stored byte changes, from 1 to 0, matching keys off.
    EXPECT_EQ(d_.Lire(kConfig).substr(0, 3), std::string("\x00\x01\x00", 3));
}

// ---- connection dialog --------------------------------------------------------------------

TEST_F(Bords, ARescanThatFindsNoPortEmptiesTheListAndItsCount) {
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    // Two free ports are saved, 3 and 4, with port 3 selected, so the dialog's list opens with two
    // items.
    lien.PortsLibres[0] = 3;
    lien.PortsLibres[1] = 4;
    lien.NbPortsLibres = 2;
    lien.Port = 3;
    EcrireLien(lien);
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    int avant = -1, apres = -1;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", Clic("FQ86", FQ86_BP_ON));
    s.Etape("rescan", [&] {
        int p = Panel("FQ86_CON");
        if (p <= 0) return false;
        GetNumListItems(p, FQ86_CON_PORT, &avant);
        return progtest::Cliquer(p, FQ86_CON_LIBRE);
    });
    s.Etape("cancel", [&] {
        int p = Panel("FQ86_CON");
        // The rescan is over only when no wait box is shown and the dialog is no longer dimmed;
        // the list is read then.
        if (p <= 0 || Panel("FZNX_WAIT") > 0 || Dimme(p)) return false;
        GetNumListItems(p, FQ86_CON_PORT, &apres);
        return progtest::Cliquer(p, FQ86_CON_BP_ANNUL);
    });
    s.Etape("closed", [] { return Panel("FQ86_CON") == 0; });
    FermerAuRepos(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(avant, 2);
    EXPECT_EQ(apres, 0);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    // The emptied count is saved even though the dialog was cancelled.
    EXPECT_EQ(LienSauve().NbPortsLibres, 0);
}

// The quit flag set while a dialog is open (a callback run by the dialog's event poll may
// set it; the dimmed main window takes no close box meanwhile): the dialog ends as on a
// cancel and the program ends.
struct CasQuitter {
    // Nom names the case in the test's name and output; Ouvreur is the main window button that
    // opens the dialog; Dialogue is that dialog's panel name.
    const char* Nom;
    int Ouvreur;
    const char* Dialogue;
};

// GoogleTest prints a parameter through this overload, so a failing case shows its name rather
// than raw bytes.
void PrintTo(const CasQuitter& c, std::ostream* os) {
    *os << c.Nom;
}

class QuitterPendant : public Bords, public ::testing::WithParamInterface<CasQuitter> {};

TEST_P(QuitterPendant, TheQuitFlagEndsTheDialogAsACancelAndThenTheProgram) {
    const CasQuitter& c = GetParam();
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    // 9600 is saved here; after the run the saved speed is expected to be 38400.
    lien.Vitesse = 9600;
    EcrireLien(lien);
    // Stored language is 1; the preferences case shows 3 on the dialog before quitting.
    d_.EcrireConfig({1, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("open", Clic("FQ86", c.Ouvreur));
    s.Etape("change, then quit", [&] {
        int p = Panel(c.Dialogue);
        if (p <= 0) return false;
        if (c.Ouvreur == FQ86_BP_PARAM_IHM) SetCtrlVal(p, FQ86_PIHM_LANGUE, 3);
        // The flag is set directly, as a callback would, with no close box or cancel clicked.
        Q86QuitG = 1;
        return true;
    });
    // The scenario has no closing step: the flag alone must end the dialog and then the program.
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(Q86QuitG, 1);
    EXPECT_EQ(Panel(c.Dialogue), 0);
    EXPECT_EQ(s.Vus("FZNX_WAIT"), 0);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(d_.Lire(kConfig)[0], '\x01'); // the language shown was not stored
    // The connection dialog keeps the speed it showed, as on a cancel.
    if (c.Ouvreur == FQ86_BP_ON) {
        EXPECT_EQ(LienSauve().Vitesse, 38400);
    }
}

// The name generator uses Nom, giving the cases the suffixes Connection and Preferences.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, QuitterPendant,
    ::testing::Values(CasQuitter{"Connection", FQ86_BP_ON, "FQ86_CON"},
                      CasQuitter{"Preferences", FQ86_BP_PARAM_IHM, "FQ86_PIHM"}),
    [](const ::testing::TestParamInfo<CasQuitter>& i) { return std::string(i.param.Nom); });

// ---- disconnecting ------------------------------------------------------------------------

// The disconnect button and the error box's second button leave the same state: the main
// window not connected, the times kept, and after connecting again a STOP clears the list.
struct CasDeconnexion {
    const char* Nom;
    // True when the link is dropped through the error box's second button, false when the toggle
    // and the yes answer are used.
    bool ParLaBoite;
};

void PrintTo(const CasDeconnexion& c, std::ostream* os) {
    *os << c.Nom;
}

class Deconnexion : public Bords, public ::testing::WithParamInterface<CasDeconnexion> {};

TEST_P(Deconnexion, BothWaysLeaveTheStateInWhichAStopClearsTheListAfterReconnecting) {
    const CasDeconnexion& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s(120);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000")});
    // The first STOP empties the list, then one more result leaves one time that must survive the
    // disconnection.
    Envoyer(s, {"&E 301"});
    int avantStop = -1, apresStop = -1;
    s.Etape("stop clears", Jusqua("the list cleared by the STOP", [&] { return ChrG.Nb == 0; }));
    Envoyer(s, {Resultat("RR", 3, 6, "00:01:10.50000")});
    BoiteErreur b;
    if (c.ParLaBoite) {
        s.Etape("silent chronometer, a key", [this] {
            // With acknowledgements silenced, the START key goes unanswered and the error box
            // follows; it may take up to 15 s to come up.
            sim_->FixerAck(sim::Ack::Silence);
            return progtest::Cliquer("FQ86", FQ86_BPK_START);
        });
        s.Etape(
            "second button",
            Jusqua(
                "the error box", [&] { return progtest::RepondreErreur(&b, FZNX_ERR_BP); }, 15.0));
    } else {
        s.Etape("toggle off", Clic("FQ86", FQ86_BP_ON));
        s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    }
    int toggle = -1, nbDeconnecte = -1;
    s.Etape("disconnected", Jusqua("the link closed and the window at rest", [&] {
                if (ZtComG.TypeCom != 0 || Panel("FZNX_ERR") > 0 || !AuRepos()) return false;
                toggle = Valeur(Q86FIhmG, FQ86_BP_ON);
                nbDeconnecte = ChrG.Nb;
                // Normal acknowledgements come back before reconnecting, so the second connection
                // works.
                sim_->FixerAck(sim::Ack::Normal);
                return true;
            }));
    Connecter(s);
    Envoyer(s, {Resultat("RR", 4, 7, "00:01:20.00000")});
    s.Etape("before the stop", [&] {
        avantStop = ChrG.Nb;
        return true;
    });
    Envoyer(s, {"&E 301"});
    s.Etape("stop after reconnecting", Jusqua(
                                           "the list cleared by the STOP",
                                           [&] {
                                               apresStop = ChrG.Nb;
                                               return apresStop == 0;
                                           },
                                           3.0));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    if (c.ParLaBoite) {
        EXPECT_TRUE(b.Deuxieme);
        EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    }
    EXPECT_EQ(toggle, 0);
    // Trace: one result, a STOP to 0, one more result to 1, kept across the disconnection; after
    // reconnecting, one more gives 2, and the final STOP gives 0.
    EXPECT_EQ(nbDeconnecte, 1);
    EXPECT_EQ(avantStop, 2);
    EXPECT_EQ(apresStop, 0);
}

INSTANTIATE_TEST_SUITE_P(Facons, Deconnexion,
                         ::testing::Values(CasDeconnexion{"Button", false},
                                           CasDeconnexion{"ErrorBox", true}),
                         [](const ::testing::TestParamInfo<CasDeconnexion>& i) {
                             return std::string(i.param.Nom);
                         });

// ---- race window --------------------------------------------------------------------------

// CIRCUIT A: the Best of Best button shows the best record of each number, ranked; the
// statistics button, which belongs to INDUSTRY A, does nothing here.
TEST_F(Bords, BestOfBestThroughItsButtonAndTheStatisticsButtonIdleOutsideIndustryA) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("CIRCUIT", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    // Number 1 twice (laps 12 and 13), then number 2, the fastest.
    Envoyer(s, {Resultat("IR", 1, 12, "00:00:42.25000"), Resultat("IR", 1, 13, "00:00:41.00000"),
                Resultat("IR", 2, 12, "00:00:40.00000")});
    s.Etape("race window", Clic("FQ86", FQ86_BP_AT));
    std::vector<std::string> normale, best, apresMax;
    bool maxVisible = true, popup = false;
    s.Etape("rebuilt", Jusqua("three rows", [&] {
                normale = Joindre(TableCourse());
                // The statistics button is hidden outside INDUSTRY A.
                maxVisible = Attribut(Q86RaceFenG, FQ86R_BP_MAX, ATTR_VISIBLE) != 0;
                return PanelVisible(Q86RaceFenG) && normale.size() == 3;
            }));
    s.Etape("best of best", [] { return progtest::Cliquer(Q86RaceFenG, FQ86R_BP_BEST); });
    s.Etape("best rows", Jusqua(
                             "two rows",
                             [&] {
                                 best = Joindre(TableCourse());
                                 return best.size() == 2;
                             },
                             3.0));
    s.Etape("statistics button", [] {
        // The race window's handler is called directly with a commit on the hidden statistics
        // button.
        FQ86RaceTraiter(Q86RaceFenG, FQ86R_BP_MAX, EVENT_COMMIT, nullptr, 0, 0);
        return true;
    });
    s.Etape("nothing comes up", Pendant(0.5, "FZNX_POPUP", &popup));
    s.Etape("rows unchanged", [&] {
        apresMax = Joindre(TableCourse());
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_FALSE(maxVisible);
    EXPECT_EQ(normale.size(), 3u);
    // Number 1 keeps its lap 13 at 41.00 over lap 12 at 42.25 and is 41.00 - 40.00 = 1.00 behind
    // number 2, whose row is marked BEST.
    EXPECT_EQ(best, (std::vector<std::string>{" 1-13||||2|       1.00|      41.00",
                                              " 2-12||||BEST||      40.00"}));
    EXPECT_FALSE(popup);
    // The statistics commit left the Best of Best rows exactly as they were.
    EXPECT_EQ(apresMax, best);
}

} // namespace
