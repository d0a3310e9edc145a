// The chronometer driven from the main window: its keys and its mode, the three settings
// pages read and written (the bytes at the simulated chronometer), the memory clear,
// disconnecting and the close box; then a chronometer that falls silent in the middle of
// the reads, and results whose numbers sit at the edges.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>

#include "E2eEssai.h"
#include "Essai.h"
#include "GenTxt.h"

using namespace e2e;
using progtest::BoiteErreur;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

// Types a value into a shown field, then Enter, as a user does; false while it is hidden.
bool Saisir(const char* NomPanel, int Ctrl, const char* Texte) {
    const int p = Panel(NomPanel);
    QWidget* w = PlatUiTestCtrl(p, Ctrl);
    return w && w->isVisible() && Taper(p, Ctrl, Texte);
}

int Valeur(const char* NomPanel, int Ctrl) {
    int v = -12345;
    GetCtrlVal(Panel(NomPanel), Ctrl, &v);
    return v;
}

class Chrono : public Banc {
  protected:
    // A step that clears the frames received, so that the next check sees only the
    // frames of what follows.
    Scenario::Action Oublier() {
        return [this] {
            sim_->EffacerTrames();
            return true;
        };
    }
    // A step that waits until the chronometer received exactly these frames and the
    // program is at rest again, noting them into Vu.
    Scenario::Action Trames(const char* Quoi, R Attendues, R* Vu) {
        return Jusqua(Quoi, [this, Attendues, Vu] {
            *Vu = Recus();
            return *Vu == Attendues && AuRepos();
        });
    }
    int Parametre(int n, const char* Index = "") const {
        std::string v = sim_->Lire([&](const sim::Chrono& c) { return c.Parametre(n, Index); });
        return std::atoi(v.c_str());
    }
};

// The chronometer runs (state 7) in mode A: its keys from the main window, then a change
// to mode B that asks first, refused, then accepted.
TEST_F(Chrono, KeysAndAModeChangeRefusedThenAccepted) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A, {}, {{39, "7"}}));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000")});
    R touches, refus, accord;
    int modeRefus = -1, anneauRefus = -1, listeRefus = -1, modeAccord = -1, listeAccord = -1;
    s.Etape("forget", Oublier());
    // One key after the other, each once the one before was acknowledged (a key pressed
    // while a command awaits its acknowledgement is dropped).
    const std::pair<int, const char*> touchesSimulees[] = {{FQ86_BPK_START, "WC 009 008"},
                                                           {FQ86_BPK_SPLIT, "WC 009 001"},
                                                           {FQ86_BPK_MEM, "WC 009 002"},
                                                           {FQ86_BPK_MODE, "WC 009 004"}};
    R attendues;
    for (const auto& [touche, trame] : touchesSimulees) {
        attendues.push_back(trame);
        s.Etape(trame, Clic("FQ86", touche));
        s.Etape("key sent", Trames(trame, attendues, &touches));
    }
    s.Etape("forget", Oublier());
    s.Etape("mode B",
            Jusqua("the mode ring", [] { return Choisir("FQ86", FQ86_MODE, ZT_MODE_B); }));
    s.Etape("no", Jusqua("the question", [] {
                return Photo("FQ86", "e2e_mode_change_question") &&
                       progtest::Cliquer("FZNX_POPUP", FZNX_POPUP_NON);
            }));
    s.Etape("refused", Trames("the state read only", {"RP 039"}, &refus));
    s.Etape("still mode A", [&] {
        modeRefus = ZtComG.Mode;
        anneauRefus = Valeur("FQ86", FQ86_MODE);
        listeRefus = ChrG.Nb;
        return true;
    });
    s.Etape("forget", Oublier());
    s.Etape("mode B again",
            Jusqua("the mode ring", [] { return Choisir("FQ86", FQ86_MODE, ZT_MODE_B); }));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    // Mode A, state 7: three START/STOP presses stop the run, the memory is cleared, the
    // new mode sent.
    s.Etape("accepted", Trames("the stop, the clear and the mode",
                               {"RP 039", "WC 009 008", "WC 009 008", "WC 009 008", "WC 005 31416",
                                "WC 003 04"},
                               &accord));
    // The mode is set before its command waits for the acknowledgement, and the list is
    // cleared once that wait is over; ticks of the scenario run inside the wait too.
    s.Etape("mode B set", Jusqua("mode B and the list cleared", [&] {
                modeAccord = ZtComG.Mode;
                listeAccord = ChrG.Nb;
                return modeAccord == ZT_MODE_B && listeAccord == 0 &&
                       Photo("FQ86", "e2e_mode_changed");
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(touches, (R{"WC 009 008", "WC 009 001", "WC 009 002", "WC 009 004"}));
    EXPECT_EQ(refus, R{"RP 039"});
    EXPECT_EQ(modeRefus, ZT_MODE_A);
    EXPECT_EQ(anneauRefus, ZT_MODE_A);
    EXPECT_EQ(listeRefus, 1);
    EXPECT_EQ(accord,
              (R{"RP 039", "WC 009 008", "WC 009 008", "WC 009 008", "WC 005 31416", "WC 003 04"}));
    EXPECT_EQ(modeAccord, ZT_MODE_B);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.Mode(); }), ZT_MODE_B);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.EffacementsMemoire(); }), 1);
    EXPECT_EQ(listeAccord, 0);
    EXPECT_EQ(s.Vus("FZNX_POPUP"), 2);
}

TEST_F(Chrono, SettingsPagesMemoryClearDisconnectAndCloseBox) {
    // A chronometer that holds 12 stored times.
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A, {}, {{38, "12"}}));
    Scenario s;
    s.Etape("not connected",
            [] { return Panel("FQ86") > 0 && Photo("FQ86", "e2e_not_connected"); });
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000")});

    // Status page: battery and memory read when it opens.
    R etat, effacement, param, verrou, horloge, deconnexion;
    int batterie = -1, memoire = -1, listeAvant = -1, listeApres = -1;
    s.Etape("forget", Oublier());
    s.Etape("status page", Clic("FQ86", FQ86_BP_SET_ETAT));
    s.Etape("status read", Trames("the status reads", {"RP 025", "RP 038"}, &etat));
    s.Etape("status shown", Jusqua("the status page", [&] {
                if (Panel("FQ86_ETAT") <= 0) return false;
                batterie = Valeur("FQ86_ETAT", FQ86_ETAT_BAT_PCT);
                memoire = Valeur("FQ86_ETAT", FQ86_ETAT_MEM_1);
                listeAvant = ChrG.Nb;
                return Photo("FQ86", "e2e_settings_status");
            }));
    s.Etape("forget", Oublier());
    s.Etape("clear memory", Clic("FQ86_ETAT", FQ86_ETAT_BP_EFF_MEM));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("memory cleared", Trames("the memory clear",
                                     {"RP 039", "WC 005 31416", "RP 025", "RP 038"}, &effacement));
    s.Etape("list after the clear", [&] {
        listeApres = ChrG.Nb;
        return true;
    });
    s.Etape("close status", Clic("FQ86_ETAT", FQ86_ETAT_QUIT));

    // Parameter page: the lock time read when it opens, then written.
    s.Etape("forget", Oublier());
    s.Etape("parameter page", Clic("FQ86", FQ86_BP_SET_PARAM));
    s.Etape("parameters read", Trames("the parameter reads", {"RP 103 00", "RP 004 01"}, &param));
    s.Etape("parameters shown", Jusqua("the parameter page", [&] {
                return Panel("FQ86_PARAM") > 0 && Photo("FQ86", "e2e_settings_parameters");
            }));
    s.Etape("type the lock time", Jusqua("the lock time field", [] {
                return Saisir("FQ86_PARAM", FQ86_PARAM_DUREE_LOCK, "0.29");
            }));
    s.Etape("forget", Oublier());
    s.Etape("write the lock time", Clic("FQ86_PARAM", FQ86_PARAM_BP_LOCK));
    s.Etape("lock time written", Trames("the lock time write", {"WP 004 01 0029"}, &verrou));
    s.Etape("close parameters", Clic("FQ86_PARAM", FQ86_PARAM_QUIT));

    // Clock page, once the chronometer is set to its DATE mode: nothing read; a typed
    // clock sent at once.
    s.Etape("DATE mode on the chronometer", [this] {
        sim_->Envoyer("&E 600");
        return true;
    });
    s.Etape("DATE mode", Jusqua("DATE mode", [] { return ZtComG.Mode == ZT_MODE_DATE; }));
    s.Etape("forget", Oublier());
    s.Etape("clock page", Clic("FQ86", FQ86_BP_SET_SYNC));
    s.Etape("clock shown", Jusqua("the clock page", [&] {
                return Panel("FQ86_SYNC") > 0 && Recus().empty() &&
                       Photo("FQ86", "e2e_settings_clock");
            }));
    s.Etape("type the clock", Jusqua("the date fields", [] {
                return Saisir("FQ86_SYNC", FQ86_SYNC_HEURE, "8") &&
                       Saisir("FQ86_SYNC", FQ86_SYNC_MIN, "5") &&
                       Saisir("FQ86_SYNC", FQ86_SYNC_JOUR, "3") &&
                       Saisir("FQ86_SYNC", FQ86_SYNC_MOIS, "4") &&
                       Saisir("FQ86_SYNC", FQ86_SYNC_AN, "27");
            }));
    s.Etape("send the clock", Clic("FQ86_SYNC", FQ86_SYNC_DATE_BP_MANU));
    s.Etape("clock sent", Trames("the clock write",
                                 {"WC 007 06 08:05 03/04/27", "WC 009 004", "RP 002"}, &horloge));

    // Disconnect after the question, then the close box.
    s.Etape("forget", Oublier());
    s.Etape("toggle off", [] {
        SetCtrlVal(Panel("FQ86"), FQ86_BP_ON, 1);
        return progtest::Cliquer("FQ86", FQ86_BP_ON);
    });
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("disconnected", Trames("the switch-off", {"WC 016 00"}, &deconnexion));
    int typeCom = -1;
    s.Etape("link closed", Jusqua("the link closed", [&] {
                typeCom = ZtComG.TypeCom;
                return typeCom == 0;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(etat, (R{"RP 025", "RP 038"}));
    EXPECT_EQ(batterie, 80);
    // The page shows what the chronometer answered (12 times stored), not the count the
    // link record held before.
    EXPECT_EQ(memoire, 800 - 12);
    EXPECT_EQ(effacement, (R{"RP 039", "WC 005 31416", "RP 025", "RP 038"}));
    EXPECT_EQ(listeAvant, 1);
    EXPECT_EQ(listeApres, 0);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.EffacementsMemoire(); }), 1);
    EXPECT_EQ(param, (R{"RP 103 00", "RP 004 01"}));
    EXPECT_EQ(verrou, R{"WP 004 01 0029"});
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.Parametre(4, "01"); }), "01 0029");
    EXPECT_EQ(horloge, (R{"WC 007 06 08:05 03/04/27", "WC 009 004", "RP 002"}));
    EXPECT_EQ(deconnexion, R{"WC 016 00"});
    EXPECT_EQ(typeCom, 0);
    // The memory clear and the disconnection asked; the close box asks nothing.
    EXPECT_EQ(s.Vus("FZNX_POPUP"), 2);
}

} // namespace

namespace {

// A chronometer that answers nothing but the script: the script's replies stand for the
// acknowledgements on the link without checksum.
void RepondreSeulement(sim::SimPty& Sim, const std::string& Script) {
    Sim.FixerAck(sim::Ack::Silence);
    Sim.Jouer(sim::LireScript(Script));
}

TEST_F(Chrono, SilentInASettingsReadAndAfterConnectingShowsOneErrorEachAndLosesNoTime) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    const std::string batterie = sim_->Lire([](const sim::Chrono& c) { return c.Parametre(25); });
    const int serie = sim_->Lire([](const sim::Chrono& c) { return c.Configuration().NumSerie; });
    Scenario s(120);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000"), Resultat("IR", 3, 6, "00:00:31.50000")});
    R liste, apresLecture, apresConnexion;
    s.Etape("list", [&] {
        liste = Joindre(ListeTemps());
        return true;
    });

    // The battery is read, then the memory read goes unanswered.
    s.Etape("silent after the battery", [&] {
        RepondreSeulement(*sim_, ".frame RP\n&P 025 " + batterie + "\n");
        return true;
    });
    s.Etape("status page", Clic("FQ86", FQ86_BP_SET_ETAT));
    BoiteErreur lecture, connexion;
    int defilement = -1;
    s.Etape("error box", [&] {
        int e = Panel("FZNX_ERR");
        if (e <= 0) return false;
        // The message is longer than one line: it shows whole, without scrolling.
        if (auto* t = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(e, FZNX_ERR_TXT)))
            defilement = t->verticalScrollBar()->maximum() + t->verticalScrollBar()->value();
        return progtest::RepondreErreur(&lecture, FZNX_ERR_VALIDER, "e2e_error_settings_read");
    });
    bool utilisable = false;
    s.Etape("usable again", Jusqua("the main window usable", [&] {
                if (Panel("FZNX_ERR") > 0 || !AuRepos()) return false;
                int dim = 1;
                GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dim);
                utilisable = dim == 0 && Panel("FQ86_ETAT") > 0;
                apresLecture = Joindre(ListeTemps());
                sim_->FixerAck(sim::Ack::Normal);
                return true;
            }));
    s.Etape("close status", Clic("FQ86_ETAT", FQ86_ETAT_QUIT));
    Envoyer(s, {Resultat("RR", 4, 7, "00:01:10.00000")});

    // Disconnected, then connected again to a chronometer that falls silent after the
    // first read.
    s.Etape("toggle off", [] {
        SetCtrlVal(Panel("FQ86"), FQ86_BP_ON, 1);
        return progtest::Cliquer("FQ86", FQ86_BP_ON);
    });
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("disconnected",
            Jusqua("the link closed", [] { return ZtComG.TypeCom == 0 && AuRepos(); }));
    s.Etape("silent after the first read", [&] {
        RepondreSeulement(*sim_, ".frame SN\nSN " + std::to_string(serie) +
                                     " RT715 V600\n.frame RP\n&P 002 3\n");
        return true;
    });
    progtest::EtapesConnexion(s);
    s.Etape("error box", [&] { return progtest::RepondreErreur(&connexion, FZNX_ERR_VALIDER); });
    s.Etape("usable after connecting", Jusqua("the main window usable", [&] {
                if (Panel("FZNX_ERR") > 0 || !AuRepos()) return false;
                apresConnexion = Joindre(ListeTemps());
                sim_->FixerAck(sim::Ack::Normal);
                return true;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 2);
    EXPECT_EQ(lecture.Titre, GMesComG[GEN_MESCOM_ERREUR_COMMANDE]);
    EXPECT_EQ(defilement, 0);
    EXPECT_EQ(connexion.Titre, GMesComG[GEN_MESCOM_ERREUR_COMMANDE]);
    EXPECT_TRUE(utilisable);
    const R deux = {" R|    5||               65.25", "IR|    6||               31.50"};
    EXPECT_EQ(liste, deux);
    EXPECT_EQ(apresLecture, deux);
    R trois = deux;
    trois.push_back(" R|    7||               70.00");
    EXPECT_EQ(apresConnexion, trois);
}

// A time record of the time file: code "RR", a number and a time number, one second per
// time number.
std::string Enregistrement(int32_t Num, int32_t NumTemps) {
    ZtChrChrono r;
    std::memset(&r, 0, sizeof r);
    r.Num = Num;
    r.NumTemps = NumTemps;
    r.Type = 'R';
    r.Etat = 'R';
    r.Canal[0] = r.Canal[1] = ' ';
    r.Temps.Seconde = NumTemps;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

TEST_F(Chrono, NumbersZeroNineThousandNineHundredNinetyNineAndAbove) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    // A time file of another run, with numbers no chronometer line can carry.
    const std::vector<int32_t> nums = {0, 9999, 10000, 12345, 2147483647, -5, 8};
    std::string fichier(4, '\0');
    fichier[0] = static_cast<char>(nums.size());
    for (std::size_t i = 0; i < nums.size(); ++i)
        fichier += Enregistrement(nums[i], static_cast<int32_t>(i) + 2);
    d_.Ecrire("Chronos/bords.q86tps", fichier);
    Scenario s;
    Connecter(s);
    Envoyer(s,
            {Resultat("RR", 2, 0, "00:00:50.00000"), Resultat("RR", 10, 9999, "00:00:51.00000"),
             Resultat("IR", 3, 9999, "00:00:52.00000"), Resultat("RR", 4, 9998, "00:00:53.00000")});
    R direct, courseDirect, charge, courseCharge;
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [&] {
                if (Panel("FQ86R") <= 0) return false;
                direct = Joindre(ListeTemps());
                courseDirect = Joindre(TableCourse());
                return true;
            }));
    s.Etape("load times", [&] {
        if (Panel("FQ86") <= 0) return false;
        PlatUiTestReponsesFichier({d_.Chemin() + "/Chronos/bords.q86tps"});
        return progtest::Cliquer("FQ86", FQ86_TCHARGE);
    });
    s.Etape("loaded", Jusqua("the times loaded", [&] {
                return ChrG.Nb == static_cast<int>(nums.size()) && AuRepos();
            }));
    s.Etape("refresh", Clic("FQ86R", FQ86R_BP_RAZ));
    s.Etape("refreshed", Jusqua("the replayed rows", [&] {
                charge = Joindre(ListeTemps());
                courseCharge = Joindre(TableCourse());
                return !courseCharge.empty() && Photo("FQ86R", "e2e_race_numbers_at_the_edges");
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    // Number 0 enters the time list but not the race data; 9999 marks an event (STOP
    // for time code 10) and gives no race row.
    EXPECT_EQ(direct, (R{" R|    0||               50.00", " R|STOP|P|               51.00",
                         "IR|||               52.00", " R| 9998||               53.00"}));
    EXPECT_EQ(courseDirect, R{" 9998||||||         53.00"});
    // Loaded while connected, every record shows whole; the race data takes the numbers
    // above 0, however large.
    EXPECT_EQ(charge, (R{" R|    0||                2.00", " R|||                3.00",
                         " R|10000||                4.00", " R|12345||                5.00",
                         " R|2147483647||                6.00", " R|   -5||                7.00",
                         " R|    8||                8.00"}));
    EXPECT_EQ(courseCharge, (R{"10000||||||          4.00", "12345||||||          5.00",
                               "2147483647||||||          6.00", "    8||||||          8.00"}));
}

} // namespace
