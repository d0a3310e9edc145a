// The serial link end to end: the program's side opens a pseudo-terminal as its serial
// port, a simulated chronometer (or raw bytes of the test) answers on the other side.
#include "LinkFixture.h"
#include "ZtChrono.h"
#include "ZtHooks.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

std::vector<std::string>& MessagesAffichage() {
    static std::vector<std::string> m;
    return m;
}

std::function<void(const std::string&)>& ActionAffichage() {
    static std::function<void(const std::string&)> a;
    return a;
}

// The test's display hook: every "&D" message the decoder hands over.
static void TraiterDisplay(char* message) {
    MessagesAffichage().emplace_back(message, strnlen(message, ZTCOM_TAILLE_MESSAGE));
    if (ActionAffichage()) ActionAffichage()(MessagesAffichage().back());
}

// Installed before any test runs.
const bool kAffichageInstalle = [] {
    ZtHooks Hooks = ZtHooksActifs();
    Hooks.TraiterDisplay = TraiterDisplay;
    ZtInstallerHooks(Hooks);
    return true;
}();

namespace {

bool Affiche(const std::string& m) {
    for (const std::string& s : MessagesAffichage())
        if (s == m) return true;
    return false;
}

// ---- checksum and error record -------------------------------------------------------

TEST(LienChecksum, SommeDesOctetsSansDiese) {
    struct Cas {
        std::string Texte;
        unsigned Attendu;
    } cas[] = {
        {"SN", 0x00A1},
        {"#SN", 0x00A1},
        {"AK", 0x008C},
        {"", 0},
        {"RP 038", 'R' + 'P' + ' ' + '0' + '3' + '8'},
        {"\x80\xFF", 0x80 + 0xFF},                        // bytes count from 0 to 255
        {std::string(300, '\xFF'), (300 * 255) & 0xFFFF}, // kept to 16 bits
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ZtComCalculerChecksum(c.Texte.c_str()), c.Attendu) << c.Texte.size();
}

TEST_F(LienTest, ErreurCollanteTitreEtTexteGardesOuRemplaces) {
    ZtComSignalerErreur("T1", "X1");
    EXPECT_EQ(ZtComErreur(), 1);
    ZtComSignalerErreur(nullptr, "X2"); // a null title keeps the previous one
    EXPECT_EQ(Titre(), "T1");
    EXPECT_EQ(Texte(), "X2");
    ZtComSignalerErreur(std::string(500, 't').c_str(), nullptr);
    EXPECT_EQ(Titre(), std::string(207, 't'));
    EXPECT_EQ(Texte(), "X2");

    char titre[ZTCOM_TAILLE_ERREUR], texte[ZTCOM_TAILLE_ERREUR];
    ZtComTexteErreur(titre, texte);
    EXPECT_EQ(std::string(titre), std::string(207, 't'));
    EXPECT_STREQ(texte, "X2");

    ZtComDeplanter(); // clears the flag, keeps the texts
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(Texte(), "X2");
}

// ---- opening --------------------------------------------------------------------------

struct CasOuverture {
    int Type;
    const char* Modele;
    int NumSerie;
    const char* SondeAttendue; // the probe frame as it reaches the chronometer
    int CodeModele;
    int Edition;
};

void PrintTo(const CasOuverture& c, std::ostream* os) {
    *os << c.Modele << " type " << c.Type;
}

class OuvertureTest : public LienTest, public ::testing::WithParamInterface<CasOuverture> {};

TEST_P(OuvertureTest, OuvreEtSondeUneFois) {
    const CasOuverture& c = GetParam();
    sim::Config config;
    config.Modele = c.Modele;
    config.NumSerie = c.NumSerie;
    config.Version = "V612";
    ASSERT_TRUE(Demarrer(config));
    ZtComG.Edition = 5;

    EXPECT_EQ(ZtComOuvrir(c.Type), 0);
    EXPECT_EQ(ZtComG.TypeCom, c.Type);
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(sim_->Trames(), std::vector<std::string>{c.SondeAttendue});
    // The reply to the probe is in the link record when the opening returns.
    EXPECT_EQ(ZtComG.NumSerie, c.NumSerie);
    EXPECT_STREQ(ZtComG.NomModele, c.Modele);
    EXPECT_STREQ(ZtComG.Version, "V612");
    EXPECT_EQ(ZtComG.Modele, c.CodeModele);
    EXPECT_EQ(ZtComG.Edition, c.Edition);
}

INSTANTIATE_TEST_SUITE_P(TypesEtModeles, OuvertureTest,
                         ::testing::Values(CasOuverture{2, "RT715", 35001, "#SN", 860, 7},
                                           CasOuverture{1, "RT715", 35001, "#SN\t00A1", 860, 7},
                                           CasOuverture{2, "RT715", 20000, "#SN", 860, 1},
                                           CasOuverture{1, "QV624", 12345, "#SN\t00A1", 624, 5},
                                           CasOuverture{2, "QV648", 777, "#SN", 648, 5}));

TEST_F(LienTest, SansReponseALaSondeLePortEstFermeEtLErreurDonneLeNumero) {
    sim::Config config;
    config.Acquit = sim::Ack::Silence;
    ASSERT_TRUE(Demarrer(config));

    HorlogeRapide horloge;
    EXPECT_EQ(ZtComOuvrir(2), 1); // one probe, then the 5-s window runs out
    EXPECT_EQ(sim_->Trames(), std::vector<std::string>{"#SN"});
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "no answer on port " + std::to_string(port_));
    EXPECT_EQ(ZtComAckAttenduG, 0);
}

TEST_F(LienTest, PortIntrouvableDonneLErreurDOuverture) {
    ZtComG.Port = 200;
    EXPECT_EQ(ZtComOuvrir(1), 1);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "port 200 not opened");
}

TEST_F(LienTest, TexteDOuvertureNeLitQueLeNumeroDePort) {
    // A language text with stray conversions is shown as it stands around the number.
    std::snprintf(GMesComG[GEN_MESCOM_PORT_NON_OUVERT], sizeof GMesComG[GEN_MESCOM_PORT_NON_OUVERT],
                  "%%s%%n %%5d%%%% %%d");
    ZtComG.Port = 201;
    EXPECT_EQ(ZtComOuvrir(2), 1);
    EXPECT_EQ(Texte(), "%s%n   201% %d");
    // The formatted text stays within its 128 bytes.
    std::snprintf(GMesComG[GEN_MESCOM_PORT_NON_OUVERT], sizeof GMesComG[GEN_MESCOM_PORT_NON_OUVERT],
                  "%s%%d", std::string(125, 'p').c_str());
    EXPECT_EQ(ZtComOuvrir(2), 1);
    EXPECT_EQ(std::string(ZtComMessageOuvertureG), std::string(125, 'p') + "20");
}

TEST_F(LienTest, TypeInconnuNeFaitRienEtTypeSansPortAttendEnVain) {
    EXPECT_EQ(ZtComOuvrir(3), 1);
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComG.TypeCom, 0);

    EXPECT_EQ(ZtComOuvrir(10), 0);
    EXPECT_EQ(ZtComG.TypeCom, 10);
    ZtComEmission("SN");
    EXPECT_EQ(ZtComAckAttenduG, 1);         // awaited although nothing was written
    ZtComTempsEmissionG -= ZTCOM_DELAI_ACK; // the window has passed
    ZtComAttendreAck();
    EXPECT_EQ(Titre(), "M4");
    EXPECT_EQ(Texte(), "M5");
    ZtComQuitter();
    EXPECT_EQ(ZtComG.TypeCom, 0);
}

// ---- commands and acknowledgements -------------------------------------------------

// A chronometer that holds 12 stored times (parameter 38).
sim::Config DouzeTemps() {
    sim::Config c;
    c.Parametres = {{38, "12"}};
    return c;
}

TEST_F(LienTest, CommandeAcquitteeAvecLaReponseDejaDecodee) {
    ASSERT_TRUE(Connecter(2, DouzeTemps()));
    ZtComLireParam(38);
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"RP 038"});
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComG.ZtComParam.MemoireUtilisee, 12);
}

TEST_F(LienTest, LienAvecChecksumEnvoieLaSommeDuTexte) {
    ASSERT_TRUE(Connecter(1, DouzeTemps()));
    ZtComLireParam(38);
    EXPECT_EQ(sim_->Trames(), std::vector<std::string>{"#RP 038\t015D"});
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComG.ZtComParam.MemoireUtilisee, 12);
}

TEST_F(LienTest, OctetsExactsDesTramesSurLesDeuxTypes) {
    ASSERT_TRUE(Connecter(2));
    ZtComLireParam(38);
    EXPECT_EQ(sim_->OctetsRecus(), "#RP 038\r\n");
    ZtComQuitter();
    sim_->Arreter();

    ASSERT_TRUE(Connecter(1));
    ZtComLireSN();
    ZtComEmission("\x80\xFF"); // bytes above 127 count as 0 to 255 in the sum
    ZtComAttendreAck();
    EXPECT_EQ(sim_->OctetsRecus(), "#SN\t00A1\r\n#\x80\xFF\t017F\r\n");
}

TEST_F(LienTest, CommandeEnCoursLaSuivanteEstAbandonneeSansFile) {
    ASSERT_TRUE(Connecter(2));
    sim_->FixerAck(sim::Ack::Silence);
    ZtComEmission("RP 038");
    ZtComEmission("RP 039"); // an acknowledgement is awaited: dropped, not queued
    sim_->FixerAck(sim::Ack::Normal);
    sim_->EnvoyerBrut("AK\r\n");
    ZtComAttendreAck();
    EXPECT_EQ(ZtComErreur(), 0);
    ZtComLireID();
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 038", "ID"}));
}

TEST_F(LienTest, TempsEcouleToutesLesCommandesSontAbandonneesJusquAuDeplantage) {
    ASSERT_TRUE(Connecter(2));
    sim_->FixerAck(sim::Ack::Silence);
    {
        HorlogeRapide horloge;
        ZtComLireParam(38); // the one 5-s wait of this case
    }
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M4");
    EXPECT_EQ(Texte(), "M5");
    EXPECT_EQ(ZtComAckAttenduG, 1);

    // Still awaited: the next command writes nothing and reports the time-out at once.
    ZtComSignalerErreur("other", "error");
    sim_->FixerAck(sim::Ack::Normal);
    ZtComLireParam(39);
    EXPECT_EQ(Titre(), "M4");
    EXPECT_EQ(Texte(), "M5");

    ZtComDeplanter();
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    ZtComLireParam(2);
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 038", "RP 002"}));
}

TEST_F(LienTest, ErreurEnAttenteLesCommandesPartentSansEtreAttendues) {
    ASSERT_TRUE(Connecter(2));
    ZtComSignalerErreur("T", "X");
    ZtComLireParam(38);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    ASSERT_TRUE(sim_->AttendreTrames(1, 10.0)); // it has reached the chronometer
    ZtComDeplanter();
    ZtComLireID(); // written after the first one: nothing was held back
    ASSERT_TRUE(sim_->AttendreTrames(2, 10.0));
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 038", "ID"}));
}

struct CasRefus {
    int Type;
    sim::Ack Acquit;
    const char* Texte;
};

void PrintTo(const CasRefus& c, std::ostream* os) {
    *os << c.Texte << " type " << c.Type;
}

class RefusTest : public LienTest, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(RefusTest, AKAvecLettreAcquitteEtLaisseUneErreur) {
    const CasRefus& c = GetParam();
    ASSERT_TRUE(Connecter(c.Type));
    sim_->FixerAck(c.Acquit);
    ZtComG.Mode = 4;
    ZtComCommande(3);
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"WC 003 04"});
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M4");
    EXPECT_EQ(Texte(), c.Texte);
}

INSTANTIATE_TEST_SUITE_P(LettresEtTypes, RefusTest,
                         ::testing::Values(CasRefus{2, sim::Ack::Refus, "M6"},
                                           CasRefus{2, sim::Ack::Rejet, "M7"},
                                           CasRefus{1, sim::Ack::Refus, "M6"},
                                           CasRefus{1, sim::Ack::Rejet, "M7"}));

TEST_F(LienTest, ChecksumFauxRejeteLeMessagePuisUnAKCorrectAcquitte) {
    ASSERT_TRUE(Connecter(1));
    sim_->FixerAck(sim::Ack::Silence);
    ZtComEmission("RP 038");
    sim_->EnvoyerBrut("AK\t008D\r\n" + LigneAvecChecksum("AK"));
    ZtComAttendreAck();
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M9");
    EXPECT_EQ(Texte(), "M13");
}

TEST_F(LienTest, SansChecksumToutMessageAcquitteSurChecksumSeulAK) {
    // Link type 2: a display message ends the wait.
    ASSERT_TRUE(Connecter(2));
    sim_->FixerAck(sim::Ack::Silence);
    ZtComEmission("RP 038");
    sim_->EnvoyerBrut("&D NOT A REPLY\r\n");
    ZtComAttendreAck();
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComErreur(), 0);
    ZtComQuitter();
    sim_->Arreter();

    // Link type 1: it does not; only the "AK" that follows does.
    MessagesAffichage().clear();
    ASSERT_TRUE(Connecter(1));
    sim_->FixerAck(sim::Ack::Silence);
    ZtComEmission("RP 038");
    sim_->EnvoyerBrut(LigneAvecChecksum("&D NOT A REPLY"));
    ASSERT_TRUE(Pomper([] { return Affiche("&D NOT A REPLY"); }));
    EXPECT_EQ(ZtComAckAttenduG, 1);
    sim_->EnvoyerBrut(LigneAvecChecksum("AK"));
    ZtComAttendreAck();
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComErreur(), 0);
}

// ---- reception --------------------------------------------------------------------------

struct CasReception {
    const char* Nom;
    int Type;
    std::string Octets;                // what the chronometer sends before "&D END"
    std::vector<std::string> Affiches; // display messages decoded before "&D END"
    const char* TexteErreur;           // error text recorded, or null for none
};

void PrintTo(const CasReception& c, std::ostream* os) {
    *os << c.Nom;
}

class ReceptionTest : public LienTest, public ::testing::WithParamInterface<CasReception> {};

TEST_P(ReceptionTest, LignesDecoupeesEtVerifiees) {
    const CasReception& c = GetParam();
    ASSERT_TRUE(Connecter(c.Type));
    std::string fin = c.Type == 1 ? LigneAvecChecksum("&D END") : std::string("&D END\r\n");
    sim_->EnvoyerBrut(c.Octets + fin);
    ASSERT_TRUE(Pomper([] { return Affiche("&D END"); }));
    std::vector<std::string> attendus = c.Affiches;
    attendus.push_back("&D END");
    EXPECT_EQ(MessagesAffichage(), attendus);
    if (c.TexteErreur != nullptr) {
        EXPECT_EQ(ZtComErreur(), 1);
        EXPECT_EQ(Titre(), "M9");
        EXPECT_EQ(Texte(), c.TexteErreur);
    } else {
        EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    }
}

std::string Long(std::size_t n) {
    std::string s = "&D ";
    for (std::size_t i = 3; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Lignes, ReceptionTest,
    ::testing::Values(
        CasReception{"Message130Coupe", 2, Long(130) + "\r\n", {Long(130).substr(0, 124)}, nullptr},
        CasReception{"Message130Rejete", 1, LigneAvecChecksum(Long(130)), {}, nullptr},
        CasReception{"Message124Accepte", 1, LigneAvecChecksum(Long(124)), {Long(124)}, nullptr},
        CasReception{"Ligne10000SansChecksum",
                     2,
                     Long(10000) + "\r\n",
                     {Long(10000).substr(0, 124)},
                     nullptr},
        CasReception{"Ligne10000AvecChecksum", 1, LigneAvecChecksum(Long(10000)), {}, nullptr},
        CasReception{
            "OctetsHauts", 1, LigneAvecChecksum("&D \x80\xE9\xFF"), {"&D \x80\xE9\xFF"}, nullptr},
        CasReception{"OctetNul", 2, std::string("&D A\0B\r\n", 8), {"&D A"}, nullptr},
        CasReception{"OctetNulAvecChecksum", 1, std::string("&D A\0B\t0000\r\n", 13), {}, "M13"},
        CasReception{"ChecksumFaux", 1, "&D Z\t0000\r\n", {}, "M13"},
        CasReception{"ChecksumPasHexadecimal", 1, "&D Z\tZZZZ\r\n", {}, "M13"},
        CasReception{"SansTabulationSurChecksum", 1, "&D X\r\n", {}, nullptr},
        CasReception{"TabulationSansChecksum", 2, "&D X\tjunk\r\n", {"&D X"}, nullptr},
        CasReception{"LigneVide", 2, "\r\n\n", {}, nullptr}),
    [](const ::testing::TestParamInfo<CasReception>& i) { return std::string(i.param.Nom); });

TEST_F(LienTest, DeuxLignesEnFileLuesDansUnSeulAppel) {
    ASSERT_TRUE(Connecter(2));
    // The platform's callback is taken off so that both lines wait in the queue.
    InstallComCallback(port_, 0, 0, 0, nullptr, nullptr);
    const std::string deux = "&D ONE\r\n&D TWO\r\n";
    sim_->EnvoyerBrut(deux);
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port_) >= static_cast<int>(deux.size()); }));
    RsDetectFlag(0, 0, nullptr);
    EXPECT_EQ(MessagesAffichage(), (std::vector<std::string>{"&D ONE", "&D TWO"}));
    EXPECT_EQ(GetInQLen(port_), 0);
}

// While the messages are held back (the program decides whether it takes what this
// chronometer sends), what the chronometer sends of itself waits in its order and
// acknowledges nothing, a clock message not asked for included; the replies to commands,
// the clock asked for too, are decoded as they come. Released, the held messages are
// decoded in their order; forgotten, they never are; a new opening forgets them too.
TEST_F(LienTest, MessagesRetenusAttendentDansLeurOrdre) {
    ASSERT_TRUE(Connecter(2));
    ZtComRetenirMessages();
    sim_->FixerAck(sim::Ack::Silence);
    ZtComEmission("RP 038");
    sim_->EnvoyerBrut("&D ONE\r\n!T 11:12:13 01/02/03\r\n&D TWO\r\n");
    ASSERT_TRUE(Pomper([] { return ZtComNbMessagesRetenus() == 3; }));
    EXPECT_EQ(ZtComAckAttenduG, 1) << "a held message acknowledged the command";
    EXPECT_TRUE(MessagesAffichage().empty());
    EXPECT_NE(ZtComG.ZtComHorloge.Heure, 11);
    sim_->FixerAck(sim::Ack::Normal);
    ZtComDeplanter();
    ZtComLireSynchroTime(); // the clock asked for: its reply is decoded at once
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 8);
    EXPECT_EQ(ZtComNbMessagesRetenus(), 3);
    ZtComRelacherMessages();
    EXPECT_EQ(MessagesAffichage(), (std::vector<std::string>{"&D ONE", "&D TWO"}));
    EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 11);
    EXPECT_EQ(ZtComNbMessagesRetenus(), 0);

    ZtComRetenirMessages();
    sim_->EnvoyerBrut("&D THREE\r\n");
    ASSERT_TRUE(Pomper([] { return ZtComNbMessagesRetenus() == 1; }));
    ZtComOublierMessages();
    sim_->EnvoyerBrut("&D FOUR\r\n");
    ASSERT_TRUE(Pomper([] { return Affiche("&D FOUR"); }));
    EXPECT_EQ(MessagesAffichage(), (std::vector<std::string>{"&D ONE", "&D TWO", "&D FOUR"}));

    ZtComRetenirMessages();
    sim_->EnvoyerBrut("&D FIVE\r\n");
    ASSERT_TRUE(Pomper([] { return ZtComNbMessagesRetenus() == 1; }));
    ZtComQuitter();
    ASSERT_EQ(ZtComOuvrir(2), 0);
    EXPECT_EQ(ZtComNbMessagesRetenus(), 0);
    ZtComRelacherMessages();
    EXPECT_EQ(MessagesAffichage().back(), "&D FOUR");
}

TEST_F(LienTest, RappelAvecFileVideNeBouclePas) {
    ASSERT_TRUE(Connecter(2));
    RsDetectFlag(0, 0, nullptr);
    EXPECT_EQ(ZtComErreur(), 0);
    ZtComQuitter();
    RsDetectFlag(0, 0, nullptr); // link closed: nothing is read
    EXPECT_EQ(ZtComErreur(), 0);
}

TEST_F(LienTest, LeChronometreDisparaitEnPleineLigne) {
    ASSERT_TRUE(Connecter(2));
    // The chronometer goes away while the program is reading its lines: right after the
    // first one was decoded, with the second one half sent.
    ActionAffichage() = [this](const std::string& m) {
        if (m == "&D ONE") sim_->Disparaitre();
    };
    sim_->EnvoyerBrut("&D ONE\r\n&D TW");
    ASSERT_TRUE(Pomper([this] { return sim_->Disparu() && ZtComG.TypeCom == 0; }));
    ActionAffichage() = nullptr;
    EXPECT_EQ(MessagesAffichage(), std::vector<std::string>{"&D ONE"});
    // The link says so, as a lost connection, and is closed: later commands send nothing.
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "M16");
    EXPECT_EQ(ZtComAckAttenduG, 0);
    ZtComDeplanter();
    ZtComLireParam(38);
    EXPECT_EQ(ZtComErreur(), 0);
    ZtComQuitter();
    EXPECT_EQ(ZtComG.TypeCom, 0);
}

// What the result hook of the hang-up cases saw: each record's number, with the link's
// state when it came.
struct ResultatVu {
    int Num;
    int TypeCom;
    int Erreur;
};

std::vector<ResultatVu>& ResultatsVus() {
    static std::vector<ResultatVu> v;
    return v;
}

// Run by the result hook after each record, when set.
std::function<void(const ZtChrChrono&)>& ActionResultat() {
    static std::function<void(const ZtChrChrono&)> a;
    return a;
}

// The chronometer sends the end of a memory download and is switched off: fifty result
// lines are queued when the port learns that the device hung up. A result hook puts
// every record into the time list, as the program's does.
class Coupure : public LienTest {
  protected:
    static constexpr int kLignes = 50;

    void SetUp() override {
        LienTest::SetUp();
        ASSERT_TRUE(rep_.isValid());
        avant_ = ZtHooksActifs();
        ZtHooks hooks = avant_;
        hooks.TraiterCrResult = [](ZtChrChrono* cr) {
            ResultatsVus().push_back({cr->Num, ZtComG.TypeCom, ZtComErreur()});
            ZtChrAjouter(cr, 1);
            if (ActionResultat()) ActionResultat()(*cr);
        };
        ZtInstallerHooks(hooks);
        ResultatsVus().clear();
        ActionResultat() = nullptr;
    }

    void TearDown() override {
        ActionResultat() = nullptr;
        ZtInstallerHooks(avant_);
        ZtChrFermer(rep_.path().toLocal8Bit().constData(), "Chrono.q86tps");
        LienTest::TearDown();
    }

    // Connects, queues the fifty lines without processing any event, then the far end
    // goes away and the port knows it: ASSERT_TRUE(LignesPuisCoupure()).
    [[nodiscard]] ::testing::AssertionResult LignesPuisCoupure() {
        if (::testing::AssertionResult r = Connecter(2); !r) return r;
        ZtChrOuvrir(rep_.path().toLocal8Bit().constData(), "Chrono.q86tps", 0, 0);
        if (ChrG.Tab == nullptr) return ::testing::AssertionFailure() << "no time list";
        ZtComG.StockageActif = 1;
        std::string lot;
        for (int i = 1; i <= kLignes; ++i) {
            char ligne[64];
            std::snprintf(ligne, sizeof ligne, "RR 0002 %04d   00:01:%02d.25000\r\n", i, i % 60);
            lot += ligne;
        }
        sim_->EnvoyerBrut(lot);
        if (!AttendreSansEvenements(
                [&] { return GetInQLen(port_) >= static_cast<int>(lot.size()); }))
            return ::testing::AssertionFailure() << "the lines were not queued";
        sim_->Disparaitre();
        if (!AttendreSansEvenements([&] {
                GetInQLen(port_);
                return sim_->Disparu() && (GetComStat(port_) & COMSTAT_DEVICE_PERDU) != 0;
            }))
            return ::testing::AssertionFailure() << "the port did not learn of the hang-up";
        if (ZtComErreur() != 0 || !ResultatsVus().empty())
            return ::testing::AssertionFailure() << "something was read or said too early";
        return ::testing::AssertionSuccess();
    }

    // Every record is in the time list, in order, decoded while the link was open.
    void VerifierListe() {
        ASSERT_EQ(ResultatsVus().size(), std::size_t(kLignes));
        ASSERT_EQ(ChrG.Nb, kLignes);
        for (int i = 1; i <= kLignes; ++i) {
            const ResultatVu& v = ResultatsVus()[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(v.Num, i);
            EXPECT_EQ(v.TypeCom, 2) << i;
            EXPECT_EQ(ChrG.Tab[i].Num, i);
        }
    }

    QTemporaryDir rep_;
    ZtHooks avant_;
};

// Every line reaches the time list before the lost connection is said; it is said once.
TEST_F(Coupure, LignesVenuesAvantLaCoupureToutesDansLaListePuisLaPerteUneFois) {
    ASSERT_TRUE(LignesPuisCoupure());
    ASSERT_TRUE(Pomper([] { return ZtComG.TypeCom == 0; }, 5.0));
    ASSERT_NO_FATAL_FAILURE(VerifierListe());
    for (const ResultatVu& v : ResultatsVus())
        EXPECT_EQ(v.Erreur, 0) << v.Num; // not said yet
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "M16");
    EXPECT_EQ(ZtComAckAttenduG, 0);
    // Said once: nothing reports it again.
    ZtComDeplanter();
    for (int i = 0; i < 20; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ResultatsVus().size(), std::size_t(kLignes));
}

// A command sent while those lines are read (from a hook) is not awaited, the device being
// gone: it ends at once with the lost connection, and the lines after it are read all
// the same.
TEST_F(Coupure, CommandePendantLaLectureDesDernieresLignesNonAttendue) {
    ASSERT_TRUE(LignesPuisCoupure());
    bool commande = false;
    ActionResultat() = [&](const ZtChrChrono& cr) {
        if (cr.Num != 25) return;
        ZtComLireParam(38);
        commande = true;
        EXPECT_EQ(ZtComAckAttenduG, 0);
        EXPECT_EQ(ZtComG.TypeCom, 2); // the lines left are still to be read
        EXPECT_EQ(Texte(), "M16");
    };
    ASSERT_TRUE(Pomper([] { return ZtComG.TypeCom == 0; }, 5.0));
    EXPECT_TRUE(commande);
    ASSERT_NO_FATAL_FAILURE(VerifierListe());
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "M16");
    EXPECT_EQ(ZtComAckAttenduG, 0);
}

// A chronometer that goes away while nothing is sent or read: the link learns it from
// the port alone, says so once and closes.
TEST_F(LienTest, ChronometreDisparuAuReposFermeLeLienUneFois) {
    ASSERT_TRUE(Connecter(2));
    sim_->Disparaitre();
    ASSERT_TRUE(Pomper([] { return ZtComG.TypeCom == 0; }, 5.0));
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "M16");
    ZtComDeplanter();
    for (int i = 0; i < 20; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(ZtComErreur(), 0);
}

// Gone during a command's wait: the wait ends with the lost connection, not with the
// time-out that would have replaced it five seconds later.
TEST_F(LienTest, ChronometreDisparuPendantLAttenteFinitLAttente) {
    ASSERT_TRUE(Connecter(2));
    sim_->FixerReponses(0);
    sim_->Jouer({{sim::Etape::AttendreTrame, "RP", 0}});
    sim_->Disparaitre();
    const double debut = Timer();
    ZtComLireParam(38);
    EXPECT_LT(Timer() - debut, ZTCOM_DELAI_ACK);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(Titre(), "M3");
    EXPECT_EQ(Texte(), "M16");
    EXPECT_EQ(ZtComAckAttenduG, 0);
}

// A burst far larger than the port's input queue: every line is decoded, whole and in
// order, and nothing is reported.
TEST_F(LienTest, SalveAuDelaDeLaFileDEntreeToutesLesLignesDecodees) {
    ASSERT_TRUE(Connecter(2));
    const std::string remplissage(40, 'x');
    const int kLignes = 5000;
    std::string lot;
    for (int i = 0; i < kLignes; ++i)
        lot += "&D " + std::to_string(10000 + i) + remplissage + "\r\n";
    sim_->EnvoyerBrut(lot);
    ASSERT_TRUE(Pomper(
        [&] { return ZtComErreur() != 0 || MessagesAffichage().size() >= std::size_t(kLignes); }));
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    EXPECT_EQ(PlatComOctetsPerdus(port_), 0);
    ASSERT_EQ(MessagesAffichage().size(), std::size_t(kLignes));
    for (int i = 0; i < kLignes; ++i)
        ASSERT_EQ(MessagesAffichage()[i], "&D " + std::to_string(10000 + i) + remplissage);
}

// A line longer than the port's queue, then three good lines: the long line alone is
// lost, reported once as a line too long; the recovery keeps what is queued behind it.
TEST_F(LienTest, LigneTropLonguePerdueSeuleEtSignaleeUneFois) {
    ASSERT_TRUE(Connecter(2));
    // The platform's callback is taken off while the lines come, so that they all wait
    // in the queue when the error is recovered from.
    InstallComCallback(port_, 0, 0, 0, nullptr, nullptr);
    sim_->EnvoyerBrut(std::string(70000, 'z') + "\r\n");
    ASSERT_TRUE(Pomper([&] { return sim_->AttendreEnvoi(0) && PlatComOctetsPerdus(port_) > 0; }));
    RsDetectFlag(0, 0, nullptr);
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M9");
    EXPECT_EQ(Texte(), "M17");
    const std::string trois = "&D ONE\r\n&D TWO\r\n&D THREE\r\n";
    sim_->EnvoyerBrut(trois);
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port_) >= static_cast<int>(trois.size()); }));
    ZtComDeplanter();
    EXPECT_EQ(GetInQLen(port_), static_cast<int>(trois.size()));
    RsDetectFlag(0, 0, nullptr);
    EXPECT_EQ(MessagesAffichage(), (std::vector<std::string>{"&D ONE", "&D TWO", "&D THREE"}));
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    EXPECT_EQ(PlatComOctetsPerdus(port_), 70002);
    // Any other error still flushes the queue on recovery.
    sim_->EnvoyerBrut("&D FOUR\r\n");
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port_) > 0; }));
    ZtComSignalerErreur("T", "X");
    ZtComDeplanter();
    EXPECT_EQ(GetInQLen(port_), 0);
}

// ---- frame limits -------------------------------------------------------------------------

struct CasLongueur {
    int Type;
    std::size_t Longueur; // characters of the command text
    bool Ecrit;
};

void PrintTo(const CasLongueur& c, std::ostream* os) {
    *os << c.Longueur << " type " << c.Type;
}

class LongueurTest : public LienTest, public ::testing::WithParamInterface<CasLongueur> {};

TEST_P(LongueurTest, UnTexteTropLongEstRefuseEntier) {
    const CasLongueur& c = GetParam();
    ASSERT_TRUE(Connecter(c.Type));
    std::string texte = "DF 00" + std::string(c.Longueur - 5, 'x');
    ZtComEmission(texte.c_str());
    ZtComAttendreAck();
    ZtComDeplanter();
    ZtComLireID();
    if (c.Ecrit) {
        EXPECT_EQ(TextesRecus(), (std::vector<std::string>{texte, "ID"}));
    } else {
        EXPECT_EQ(TextesRecus(), std::vector<std::string>{"ID"});
        EXPECT_EQ(Titre(), "M9");
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, LongueurTest,
                         ::testing::Values(CasLongueur{1, 247, true}, CasLongueur{1, 248, false},
                                           CasLongueur{2, 252, true}, CasLongueur{2, 253, false}));

TEST_F(LienTest, RefusDUnTexteTropLongEstSignale) {
    ASSERT_TRUE(Connecter(2));
    ZtComEmission(std::string(300, 'x').c_str());
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(Titre(), "M9");
    EXPECT_EQ(Texte(), GetRS232ErrorString(RS232_ERR_PARAMETRE));
}

// ---- speed change -------------------------------------------------------------------------

struct CasVitesse {
    int Code;
    long Vitesse;
};

void PrintTo(const CasVitesse& c, std::ostream* os) {
    *os << "code " << c.Code;
}

class VitesseTest : public LienTest, public ::testing::WithParamInterface<CasVitesse> {};

TEST_P(VitesseTest, EcrireLaVitesseRouvreLePortEtSondeDeNouveau) {
    const CasVitesse& c = GetParam();
    ASSERT_TRUE(Connecter(2));
    ZtComG.ZtComParam.CodeVitesse = c.Code;
    {
        HorlogeRapide horloge(10); // the pauses around the port's new speed
        ZtComEcrireParam(16);
    }
    EXPECT_EQ(ZtComG.TypeCom, 2);
    EXPECT_EQ(ZtComG.Vitesse, c.Vitesse);
    EXPECT_EQ(ZtComVitesseCouranteG, c.Code);
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"WP 016 " + std::to_string(c.Code), "SN"}));
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& ch) { return ch.CodeVitesse(); }), c.Code);

    // The link works at the new speed.
    ZtComLireParam(38);
    EXPECT_EQ(ZtComErreur(), 0);

    // Written again with the same code: an ordinary write, the port stays as it is.
    sim_->EffacerTrames();
    ZtComEcrireParam(16);
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"WP 016 " + std::to_string(c.Code)});
    EXPECT_EQ(ZtComErreur(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, VitesseTest,
                         ::testing::Values(CasVitesse{2, 9600}, CasVitesse{3, 38400},
                                           CasVitesse{4, 57600}));

} // namespace
