// A chronometer of another sport edition that sends results while the question on its
// edition is up: the whole program in-process, the real connection dialog, question box and
// race window, a RALLY A chronometer whose results fill the lists first, then a chronometer
// of another edition sending its generated result lines from the moment the program has
// connected to it (after its "SN", a second of quiet: the question is up then). Yes keeps
// every one of them, in the order sent, in fresh lists and race data; no keeps none of them.
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "E2eEssai.h"
#include "ZtCom.h"

using namespace e2e;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

struct CasSalve {
    const char* Nom;
    const char* Edition;
    int Mode;
    double Cadence; // lines a second
    int Nombre;     // lines sent in all
    double Delai;   // seconds the question stays up
    bool Oui;       // the answer
};

void PrintTo(const CasSalve& c, std::ostream* os) {
    *os << c.Nom;
}

const CasSalve kCas[] = {
    {"AthleticsYes", "ATHLETICS", ZT_MODE_B, 10.0, 30, 1.5, true},
    {"SwimmingBYes", "SWIMMING", ZT_MODE_B, 2.0, 20, 5.0, true},
    {"AthleticsNo", "ATHLETICS", ZT_MODE_B, 10.0, 30, 1.5, false},
    {"SwimmingBNo", "SWIMMING", ZT_MODE_B, 2.0, 20, 5.0, false},
};

// What a time list row or a generated line says: time number, number, time in
// hundredths of a second.
using Trace = std::tuple<int, int, int>;

int Centiemes(const ZtChrTime& t) {
    return t.Heure * 360000 + t.Minute * 6000 + t.Seconde * 100 + t.Fraction / 1000;
}

// The generated lines, as the program reads them ("RR tttt nnnn   hh:mm:ss.fffff").
std::vector<Trace> TracesDesLignes(const std::vector<sim::Etape>& Etapes) {
    std::vector<Trace> v;
    for (const sim::Etape& e : Etapes) {
        if (e.Type != sim::Etape::Message) continue;
        const std::string& l = e.Texte;
        const ZtChrTime t{std::stoi(l.substr(15, 2)), std::stoi(l.substr(18, 2)),
                          std::stoi(l.substr(21, 2)), std::stoi(l.substr(24, 5)), 0};
        v.emplace_back(std::stoi(l.substr(3, 4)), std::stoi(l.substr(8, 4)), Centiemes(t));
    }
    return v;
}

// SWIMMING B keeps each lap in the time list: the time since the swimmer's lap before in
// the heat (time number heat x 100 + lap).
std::vector<Trace> ToursDesLignes(const std::vector<Trace>& Lignes) {
    std::vector<Trace> v;
    for (const Trace& t : Lignes) {
        int Avant = 0;
        for (const Trace& u : Lignes)
            if (std::get<1>(u) == std::get<1>(t) && std::get<0>(u) == std::get<0>(t) - 1 &&
                std::get<0>(t) % 100 > 1)
                Avant = std::get<2>(u);
        v.emplace_back(std::get<0>(t), std::get<1>(t), std::get<2>(t) - Avant);
    }
    return v;
}

// Rows of the time list that are lines of the chronometer (heat headers, laps and
// differences left out), in the list's order.
std::vector<Trace> TracesDeLaListe() {
    std::vector<Trace> v;
    for (int i = 1; i <= ChrG.Nb; ++i) {
        const ZtChrChrono& r = ChrG.Tab[i];
        if (r.Type == 'X' || r.Type == 'D' || r.Canal[0] == 'D') continue;
        v.emplace_back(r.NumTemps, r.Num, Centiemes(r.Temps));
    }
    return v;
}

std::string SansBlancs(const std::string& s) {
    const std::size_t d = s.find_first_not_of(' ');
    if (d == std::string::npos) return "";
    return s.substr(d, s.find_last_not_of(' ') - d + 1);
}

// Hundredths of a second as the race table writes a lap ("2.74", "30.00").
std::string Tour(int Centiemes) {
    char s[16];
    std::snprintf(s, sizeof s, "%d.%02d", Centiemes / 100, Centiemes % 100);
    return s;
}

// SWIMMING B: each lap row of the race table ("h-ss" in column 1, the lap in column 5)
// against the lap the lines make, the time since the swimmer's lap before. Empty when they
// all agree, else the rows that do not.
R ToursFaux(const std::vector<std::vector<std::string>>& Table, const std::vector<Trace>& Lignes) {
    R faux;
    const std::vector<Trace> Tours = ToursDesLignes(Lignes);
    for (const auto& l : Table) {
        const std::string Nageur = SansBlancs(l[0]), Rang = SansBlancs(l[4]);
        if (Nageur.find('-') == std::string::npos || Rang.size() != 2 ||
            !std::isdigit(static_cast<unsigned char>(Rang[0])))
            continue;
        const int Serie = std::stoi(Nageur), Num = std::stoi(Nageur.substr(Nageur.find('-') + 1));
        const int Numero = std::stoi(Rang);
        int Ici = -1;
        for (const Trace& t : Tours)
            if (std::get<1>(t) == Num && std::get<0>(t) == Serie * 100 + Numero)
                Ici = std::get<2>(t);
        const std::string Lu = SansBlancs(l[6]);
        if (Ici < 0 || Lu != Tour(Ici)) faux.push_back(Nageur + " lap " + Rang + ": " + Lu);
    }
    return faux;
}

// RALLY A: the start of car 21 and its finish, and what the lists show of them.
const R kRallye = {Resultat("RR", 4, 21, "10:00:00.00000"),
                   Resultat("RR", 10, 21, "10:05:30.50000")};
const R kRallyeTemps = {"IT|   21|| 10 : 00 : 00.00", " R|   21|| 10 : 05 : 30.50",
                        "DT|   21||          5 : 30.50"};

class SalveEdition : public Banc, public ::testing::WithParamInterface<CasSalve> {
  protected:
    void SetUp() override {
        Banc::SetUp();
        ASSERT_NO_FATAL_FAILURE(Demarrer("RALLY", ZT_MODE_A));
        const CasSalve& c = GetParam();
        sim::Config config;
        config.NumSerie = sim::NumSerieEdition(c.Edition);
        config.Mode = c.Mode;
        lignes_ = sim::LignesGenerees(config, sim::Generees::Resultats, c.Nombre, c.Cadence);
        autre_ = std::make_unique<sim::SimPty>(std::move(config));
        ASSERT_TRUE(autre_->Demarrer());
        // Queued before anything connects, as the simulator program does: held back until
        // the program has connected to it.
        autre_->Jouer(lignes_);
    }

    // The RALLY chronometer's results in the lists, then disconnected; the other chronometer
    // the only port listed, connected through the dialog until its question shows.
    void JusquALaQuestion(Scenario& s) {
        Connecter(s);
        Envoyer(s, kRallye);
        s.Etape("toggle off", Clic("FQ86", FQ86_BP_ON));
        s.Etape("disconnect, yes", Repondre(FZNX_POPUP_OUI));
        s.Etape("disconnected",
                Jusqua("the link closed", [] { return ZtComG.TypeCom == 0 && AuRepos(); }));
        s.Etape("the other chronometer plugged in", [this] {
            d_.EcrirePorts({autre_->CheminEsclave()});
            return true;
        });
        progtest::EtapesConnexion(s);
        s.Etape("question", Jusqua("the question on the other edition", [this] {
                    if (Panel("FZNX_POPUP") <= 0) return false;
                    question_ = Timer();
                    return true;
                }));
    }

    std::vector<sim::Etape> lignes_;
    std::unique_ptr<sim::SimPty> autre_;
    double question_ = -1;
};

TEST_P(SalveEdition, WhatComesWhileTheQuestionIsUpFollowsTheAnswer) {
    const CasSalve& c = GetParam();
    const std::vector<Trace> Envoyees = TracesDesLignes(lignes_);
    ASSERT_EQ(Envoyees.size(), static_cast<std::size_t>(c.Nombre));
    Scenario s(180);
    JusquALaQuestion(s);
    s.Etape("the question stays up", [&] { return Timer() - question_ >= c.Delai; });
    int retenus = -1;
    s.Etape("answer", [&] {
        retenus = ZtComNbMessagesRetenus();
        Photo("FZNX_POPUP", (std::string("e2e_edition_salve_") + c.Nom).c_str());
        return progtest::Cliquer("FZNX_POPUP", c.Oui ? FZNX_POPUP_OUI : FZNX_POPUP_NON);
    });
    // After yes, every line sent and taken by the program; after no, what came while the
    // question was up has had the time to reach the lists if it were to.
    if (c.Oui)
        s.Etape("all sent", Jusqua(
                                "the simulator's lines all sent",
                                [&] { return AuRepos() && autre_->AttendreEnvoi(0.0); }, 60.0));
    else
        s.Repos(1.0);
    std::vector<Trace> liste;
    R temps;
    int nbCourse = -1, edition = -1, type = -1;
    s.Etape("lists settled", Jusqua(
                                 "the lists holding what the answer keeps",
                                 [&] {
                                     liste = TracesDeLaListe();
                                     temps = Joindre(ListeTemps());
                                     nbCourse = Q86RaceNbCrG;
                                     edition = ZtComG.Edition;
                                     type = ZtComG.TypeCom;
                                     return !c.Oui || liste.size() >= Envoyees.size();
                                 },
                                 10.0));
    std::vector<std::vector<std::string>> course;
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [&] {
                if (Panel("FQ86R") <= 0) return false;
                course = TableCourse();
                Photo("FQ86R", (std::string("e2e_edition_salve_course_") + c.Nom).c_str());
                return true;
            }));
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    s.Etape("race window hidden",
            Jusqua("the race window hidden", [] { return Panel("FQ86R") == 0; }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    // Lines came while the question was up, and waited.
    EXPECT_GT(retenus, 0);
    if (c.Oui) {
        // Every line the new chronometer sent, in its order, and nothing of the RALLY one.
        EXPECT_EQ(type, 2);
        EXPECT_EQ(edition, sim::EditionDuNumSerie(sim::NumSerieEdition(c.Edition)));
        const bool Nage = std::string(c.Edition) == "SWIMMING";
        EXPECT_EQ(liste, Nage ? ToursDesLignes(Envoyees) : Envoyees);
        if (Nage) {
            // A heat header and the two swimmers' totals, then one row per lap swum.
            EXPECT_EQ(course.size(), 3u + Envoyees.size());
            EXPECT_EQ(ToursFaux(course, Envoyees), R{});
        } else {
            EXPECT_EQ(nbCourse, c.Nombre);
            EXPECT_EQ(course.size(), Envoyees.size());
        }
    } else {
        // The lists as the RALLY chronometer left them; the program disconnected.
        EXPECT_EQ(type, 0);
        EXPECT_EQ(edition, ZT_EDITION_RALLY);
        EXPECT_EQ(temps, kRallyeTemps);
        EXPECT_EQ(nbCourse, 1);
        EXPECT_EQ(Joindre(course), R{"   21|||| 10:00:00.00| 10:05:30.50|    5:30.50"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, SalveEdition, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<CasSalve>& i) { return i.param.Nom; });

} // namespace
