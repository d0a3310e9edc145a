// What the chronometer sends beyond what the serial port holds at once, and a chronometer
// that goes away: a burst of results at the pseudo-terminal's own speed, a line longer
// than the port's queue among good results, and a download cut short by a chronometer
// that vanishes, then a second connection that downloads everything.
#include <chrono>
#include <cstdio>
#include <set>

#include "E2eEssai.h"
#include "Essai.h"
#include "GenTxt.h"
#include "Q86Txt.h"

using namespace e2e;
using progtest::BoiteErreur;
using progtest::Panel;

namespace {

using R = std::vector<std::string>;

// The result line of burst index i: time number 2 (kept in JUMPING A), a number in
// 1..9998 and a fraction that tells the lines apart.
std::string LigneSalve(int i) {
    char t[32];
    std::snprintf(t, sizeof t, "00:%02d:%02d.%05d", (i / 60) % 60, i % 60, i % 100000);
    return Resultat("RR", 2, i % 9998 + 1, t);
}

// The texts the program shows, from its own language tables.
std::string MesCom(int i) {
    return GMesComG[i];
}

double SecondesReelles() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class Flux : public Banc {};

// 10,000 results written as fast as the pseudo-terminal takes them: every one is decoded,
// the time list and the race intake take them in order up to their capacity (the full
// list says so once), and the window keeps answering: its timers keep firing and the
// about box opens and closes in the middle of the burst.
TEST_F(Flux, BurstOfTenThousandResultsReachesTheListAndTheRaceInOrderWhileTheWindowAnswers) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    constexpr int kResultats = 10000;
    constexpr int kMarque = 4242;
    std::string lot;
    for (int i = 0; i < kResultats; ++i)
        lot += LigneSalve(i) + "\r\n";
    lot += "&P 038 " + std::to_string(kMarque) + "\r\n";
    Scenario s(240);
    Connecter(s);
    double dernier = 0, pireEcart = 0;
    int pendantLaSalve = 0, listeALAPropos = -1;
    auto Compter = [&] {
        const double t = SecondesReelles();
        if (dernier > 0 && t - dernier > pireEcart) pireEcart = t - dernier;
        dernier = t;
        if (ChrG.Nb > 0 && ZtComG.ZtComParam.MemoireUtilisee != kMarque) ++pendantLaSalve;
    };
    s.Etape("burst", [&] {
        sim_->EnvoyerBrut(lot);
        dernier = SecondesReelles();
        return true;
    });
    s.Etape("some results in", Jusqua("the first results", [&] {
                Compter();
                return ChrG.Nb >= 500;
            }));
    s.Etape("about", [&] {
        Compter();
        return progtest::Cliquer("FQ86", FQ86_BP_ABOUT);
    });
    s.Etape("about box", Jusqua("the about box", [&] {
                Compter();
                listeALAPropos = ChrG.Nb;
                return Panel("FZNX_ABOUT") > 0;
            }));
    s.Etape("close the about box", [&] {
        Compter();
        return progtest::CliquerFond("FZNX_ABOUT");
    });
    s.Etape("all decoded", Jusqua(
                               "every line of the burst decoded",
                               [&] {
                                   Compter();
                                   return ZtComG.ZtComParam.MemoireUtilisee == kMarque &&
                                          Panel("FZNX_ABOUT") == 0;
                               },
                               180.0));
    // The 10,000th result finds the list full, and that is told once.
    progtest::BoiteErreur Pleine;
    s.Etape("list full",
            [&] { return progtest::RepondreErreur(&Pleine, FZNX_ERR_VALIDER, "e2e_list_full"); });
    R liste, course;
    s.Etape("read the list", [&] {
        for (int k = 1; k <= ChrG.Nb; ++k) {
            const ZtChrChrono& c = ChrG.Tab[k];
            char l[64];
            std::snprintf(l, sizeof l, "%d %d", c.Num, c.Temps.Fraction);
            liste.push_back(l);
        }
        for (int k = 0; k < Q86RaceNbCrG; ++k) {
            char l[64];
            std::snprintf(l, sizeof l, "%d %d", Q86RaceCrG[k].Num, Q86RaceCrG[k].TTemps.Fraction);
            course.push_back(l);
        }
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(Pleine.Titre, "Information");
    EXPECT_EQ(Pleine.Texte, "The time list is full (9999 times): further times are not "
                            "recorded.\nSave the time list, then clear it.");
    R attendu;
    for (int i = 0; i < ZTCHR_NB_MAX; ++i)
        attendu.push_back(std::to_string(i % 9998 + 1) + " " + std::to_string(i % 100000));
    EXPECT_TRUE(liste == attendu) << liste.size() << " rows";
    EXPECT_TRUE(course == attendu) << course.size() << " race records";
    // The about box came up while results were still coming in.
    EXPECT_GT(listeALAPropos, 0);
    EXPECT_LT(listeALAPropos, ZTCHR_NB_MAX);
    EXPECT_GT(pendantLaSalve, 5);
    // A net against a frozen window, far above any tick of a live one.
    EXPECT_LT(pireEcart, 1.0);
}

// A line longer than the whole input queue of the port, then three results: the long
// line alone is lost and said once, with what really happened; the three results enter
// the list, the link stays open and takes the next result.
TEST_F(Flux, LineLongerThanThePortQueueIsDroppedAloneAndSaidOnce) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    const R trois = {Resultat("RR", 2, 1, "00:01:01.00000"), Resultat("RR", 2, 2, "00:01:02.00000"),
                     Resultat("RR", 2, 3, "00:01:03.00000")};
    s.Etape("long line and three results", [&] {
        std::string octets = std::string(70000, 'z') + "\r\n";
        for (const std::string& l : trois)
            octets += l + "\r\n";
        sim_->EnvoyerBrut(octets);
        return true;
    });
    BoiteErreur vue;
    int listeALaBoite = -1, lienALaBoite = -1;
    s.Etape("error box", Jusqua("the error box", [&] {
                if (Panel("FZNX_ERR") <= 0) return false;
                listeALaBoite = ChrG.Nb;
                lienALaBoite = ZtComG.TypeCom;
                return progtest::RepondreErreur(&vue, FZNX_ERR_VALIDER, "e2e_line_too_long");
            }));
    s.Etape("box closed", Jusqua("the box closed", [] { return Panel("FZNX_ERR") == 0; }));
    Envoyer(s, {Resultat("RR", 2, 4, "00:01:04.00000")});
    R liste;
    s.Etape("read the list", [&] {
        liste = Joindre(ListeTemps());
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(vue.Titre, MesCom(GEN_MESCOM_ERREUR_LIAISON));
    EXPECT_EQ(vue.Texte, MesCom(GEN_MESCOM_LIGNE_TROP_LONGUE));
    EXPECT_EQ(listeALaBoite, 3);
    EXPECT_EQ(lienALaBoite, 2);
    EXPECT_EQ(liste, (R{" R|    1||               61.00", " R|    2||               62.00",
                        " R|    3||               63.00", " R|    4||               64.00"}));
}

// The chronometer vanishes after 100 of the 500 times of a download: without a key press
// the link says once that the connection is lost and that the download was cut short,
// and the main window shows not connected while that box is up; the list keeps the 100
// times. Connected again to a chronometer that holds the 500 times, the download brings
// all of them, each once.
TEST_F(Flux, ChronometerGoneDuringADownloadIsSaidOnceAndAReconnectionDownloadsEverything) {
    R memoire;
    for (int i = 1; i <= 500; ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "00:%02d:%02d.00000", i / 60, i % 60);
        memoire.push_back(Resultat("RR", 2, i, t));
    }
    const R cent(memoire.begin(), memoire.begin() + 100);
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A, cent, {{38, "500"}}));
    sim::Config c2;
    c2.NumSerie = sim::NumSerieEdition("JUMPING");
    c2.Mode = ZT_MODE_A;
    c2.Memoire = memoire;
    c2.Parametres = {{38, "500"}};
    sim::SimPty sim2(c2);
    ASSERT_TRUE(sim2.Demarrer());

    Scenario s(120);
    Connecter(s);
    s.Etape("download", Clic("FQ86", FQ86_TMAJ));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("100 times in", Jusqua("the first 100 times", [&] {
                if (ChrG.Nb != 100) return false;
                sim_->Disparaitre();
                return true;
            }));
    BoiteErreur vue;
    std::string info;
    int bouton = -1, tableGrisee = -1, lien = -1, listeALaBoite = -1;
    double perte = 0;
    s.Etape("vanished", Jusqua("the chronometer gone", [&] {
                if (!sim_->Disparu()) return false;
                perte = Timer();
                return true;
            }));
    s.Etape("error box", Jusqua("the lost-connection box", [&] {
                const int e = Panel("FZNX_ERR");
                if (e <= 0) return false;
                perte = Timer() - perte;
                info = progtest::Texte(e, FZNX_ERR_INFO);
                GetCtrlVal(Q86FIhmG, FQ86_BP_ON, &bouton);
                GetCtrlAttribute(Q86FIhmG, FQ86_MTAB, ATTR_DIMMED, &tableGrisee);
                lien = ZtComG.TypeCom;
                listeALaBoite = ChrG.Nb;
                progtest::Photo("FQ86", "e2e_connection_lost");
                return progtest::RepondreErreur(&vue, FZNX_ERR_VALIDER);
            }));
    int listeApres = -1;
    s.Etape("box closed", Jusqua("the box closed", [&] {
                if (Panel("FZNX_ERR") != 0) return false;
                listeApres = ChrG.Nb;
                return true;
            }));
    s.Repos(0.5);
    // Connected again, to the chronometer that holds all 500 times.
    s.Etape("second chronometer listed", [&] {
        d_.EcrirePorts({sim2.CheminEsclave()});
        return true;
    });
    progtest::EtapesConnexion(s);
    s.Etape("connected again", Jusqua("the second link open", [] {
                return ZtComG.TypeCom == 2 && AuRepos() && ZtComG.ZtComParam.MemoireUtilisee == 500;
            }));
    s.Etape("download again", Clic("FQ86", FQ86_TMAJ));
    s.Etape("yes again", Repondre(FZNX_POPUP_OUI));
    R numeros;
    s.Etape("500 times in", Jusqua("the 500 times", [&] {
                if (ChrG.Nb < 500 || !AuRepos()) return false;
                for (int k = 1; k <= ChrG.Nb; ++k)
                    numeros.push_back(std::to_string(ChrG.Tab[k].Num));
                return true;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(vue.Titre, MesCom(GEN_MESCOM_ERREUR_CONNEXION));
    EXPECT_EQ(vue.Texte, MesCom(GEN_MESCOM_LIEN_PERDU));
    EXPECT_FALSE(vue.Deuxieme);
    EXPECT_EQ(info, std::string(Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU]) + " 100 / 500");
    EXPECT_EQ(bouton, 0);
    EXPECT_EQ(tableGrisee, 1);
    EXPECT_EQ(lien, 0);
    EXPECT_EQ(listeALaBoite, 100);
    EXPECT_EQ(listeApres, 100);
    EXPECT_LT(perte, 1.0);
    R attendus;
    for (int i = 1; i <= 500; ++i)
        attendus.push_back(std::to_string(i));
    EXPECT_EQ(numeros, attendus);
    sim2.Arreter();
}

} // namespace
