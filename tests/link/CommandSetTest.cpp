// Every command of the device command set, checked by the exact texts that reach the
// chronometer; on a closed link none of them writes anything.
#include "LinkFixture.h"

#include <string>
#include <vector>

namespace {

// Nom also names the generated test, so each must be unique and usable as a test name.
struct CasCommande {
    const char* Nom;
    std::function<void()> Envoyer;     // sets the record fields it reads, then sends
    std::vector<std::string> Attendus; // texts received, in order
};

// Builds the longest texts accepted, 58 display characters and 238 address characters. One more of
// either is refused in the argument cases.
std::string Repete(char c, std::size_t n) {
    return std::string(n, c);
}

const std::vector<CasCommande>& Commandes() {
    // Worked formats: a display digit goes out in hex (0xA as "A", 15 as "F"), and parameter
    // numbers are padded to three digits (38 as "038"). An empty Attendus means the call must
    // write nothing. LireInput and LireParamsGSM each send several texts.
    static const std::vector<CasCommande> cas = {
        {"LireSN", [] { ZtComLireSN(); }, {"SN"}},
        {"LireID", [] { ZtComLireID(); }, {"ID"}},
        {"LireSynchroTime", [] { ZtComLireSynchroTime(); }, {"!T"}},
        {"ActiveMsg1", [] { ZtComActiveMsg(1); }, {"EE 1"}},
        {"ActiveMsg0", [] { ZtComActiveMsg(0); }, {"EE 0"}},
        {"DisplayTexte", [] { ZtComEnvoyerDisplayTexte(1, 0xA, "HELLO"); }, {"DF 1AHELLO"}},
        {"DisplayTexte58",
         [] { ZtComEnvoyerDisplayTexte(0, 15, Repete('d', 58).c_str()); },
         {"DF 0F" + Repete('d', 58)}},
        {"LireParam", [] { ZtComLireParam(38); }, {"RP 038"}},
        {"LireParam1", [] { ZtComLireParam(1); }, {"RP 001"}},
        {"LireExtension", [] { ZtComLireExtension(2); }, {"RP 028 2"}},
        {"Commande1", [] { ZtComCommande(1); }, {"WC 001"}},
        {"Commande2", [] { ZtComCommande(2); }, {"WC 002"}},
        {"Commande3Mode",
         [] {
             // Command 3 reads Mode from the shared record ZtComG and sends it as two digits,
             // "04".
             ZtComG.Mode = 4;
             ZtComCommande(3);
         },
         {"WC 003 04"}},
        {"Commande4ValP101",
         [] {
             ZtComG.ValP101 = 1;
             ZtComCommande(4);
         },
         {"WC 004 01"}},
        {"Commande5EffacementMemoire", [] { ZtComCommande(5); }, {"WC 005 31416"}},
        {"Commande6Rien", [] { ZtComCommande(6); }, {}},
        {"Commande7Horloge",
         [] {
             // Each clock field goes out as two digits: "06 08:30 23/09/10".
             ZtComHorloge& h = ZtComG.ZtComHorloge;
             h.Type = 6;
             h.Heure = 8;
             h.Minute = 30;
             h.Jour = 23;
             h.Mois = 9;
             h.An = 10;
             ZtComCommande(7);
         },
         {"WC 007 06 08:30 23/09/10"}},
        {"Commande8Rien", [] { ZtComCommande(8); }, {}},
        {"Commande0Rien", [] { ZtComCommande(0); }, {}},
        {"LireSpeedSet", [] { ZtComLireSpeedSet(3); }, {"RP 013 3"}},
        {"EcrireSpeedSet",
         [] {
             // SpeedSet[1] serves speed set 2. The value 10000 is padded to seven digits,
             // "0010000".
             ZtComG.ZtComParam.SpeedSet[1] = {1, 2, 10000, {}};
             ZtComEcrireSpeedSet(2);
         },
         {"WP 013 2 01 02 0010000"}},
        {"LireCapture", [] { ZtComLireCapture(4); }, {"RP 024 04"}},
        {"EcrireCapture", [] { ZtComEcrireCapture(1, 12, 345); }, {"WP 024 01    12   345"}},
        {"EcrireNumConcurrent", [] { ZtComEcrireNumConcurrent(3, 77); }, {"WP 026 03   77"}},
        {"CommandeInput", [] { ZtComCommandeInput(2); }, {"WC 008 02"}},
        {"LireInputParam", [] { ZtComLireInputParam(5, 3); }, {"RP 005 03"}},
        {"LireInput", [] { ZtComLireInput(2); }, {"RP 004 02", "RP 005 02", "RP 006 02"}},
        {"EcrireInputParam4",
         [] {
             // Input[0] serves input 1. LockTime is padded to four digits, "0125".
             ZtComG.ZtComParam.Input[0].LockTime = 125;
             ZtComEcrireInputParam(4, 1);
         },
         {"WP 004 01 0125"}},
        {"EcrireInputParam5",
         [] {
             ZtComG.ZtComParam.Input[1].ValP5 = 1;
             ZtComEcrireInputParam(5, 2);
         },
         {"WP 005 02 1"}},
        {"EcrireInputParam6",
         [] {
             ZtComG.ZtComParam.Input[2].Deblocage = 0;
             ZtComEcrireInputParam(6, 3);
         },
         {"WP 006 03 0"}},
        {"EcrireInputParam7Rien", [] { ZtComEcrireInputParam(7, 1); }, {}},
        {"EcrireInput",
         [] {
             ZtComG.ZtComParam.Input[3].LockTime = 50;
             ZtComG.ZtComParam.Input[3].ValP5 = 1;
             ZtComG.ZtComParam.Input[3].Deblocage = 1;
             ZtComEcrireInput(4);
         },
         {"WP 004 04 0050", "WP 005 04 1", "WP 006 04 1"}},
        {"EcrireInputDeblocage",
         [] {
             ZtComG.ZtComParam.Input[0].Deblocage = 1;
             ZtComEcrireInputDeblocage(1);
         },
         {"WP 006 01 1"}},
        {"LireEthernetAd", [] { ZtComLireEthernetAd(1); }, {"RP 031 1"}},
        {"EcrireEthernetAd", [] { ZtComEcrireEthernetAd(0, "10.0.0.5"); }, {"WP 031 0 10.0.0.5"}},
        {"EcrireEthernetAd238",
         [] { ZtComEcrireEthernetAd(1, Repete('e', 238).c_str()); },
         {"WP 031 1 " + Repete('e', 238)}},
        {"CommandeEthernet", [] { ZtComCommandeEthernet(3); }, {"WC 011 3"}},
        {"LireParamGSM", [] { ZtComLireParamGSM('a'); }, {"RP 030 a"}},
        {"LireParamsGSM",
         [] { ZtComLireParamsGSM(); },
         {"RP 030 1", "RP 030 2", "RP 030 3", "RP 030 4", "RP 030 5", "RP 030 6", "RP 030 7",
          "RP 030 8", "RP 030 a", "RP 030 b", "RP 030 c", "RP 030 d", "RP 030 e", "RP 030 f",
          "RP 030 g"}},
        {"DebutEcritureGSM", [] { ZtComDebutEcritureGSM(); }, {"WP 030 C"}},
        {"EcrireParamGSM",
         [] { ZtComEcrireParamGSM('2', "+41791234567"); },
         {"WP 030 2 +41791234567"}},
        {"EcrireParamsGSMDefauts",
         [] {
             // With the defaults, fields 5 and e carry 13001 and the others are empty. The
             // sequence opens with "WP 030 C" and sends field 6 before fields 1 to 5.
             ZtComValDefGsm(&ZtComG.ZtComGsm);
             ZtComEcrireParamsGSM();
         },
         {"WP 030 C", "WP 030 6 ", "WP 030 1 ", "WP 030 2 ", "WP 030 3 ", "WP 030 4 ",
          "WP 030 5 13001", "WP 030 7 ", "WP 030 8 ", "WP 030 a ", "WP 030 b ", "WP 030 c ",
          "WP 030 d ", "WP 030 e 13001", "WP 030 f ", "WP 030 g "}},
        {"EcrireParamsGSMChampPlein",
         [] {
             ZtComValDefGsm(&ZtComG.ZtComGsm);
             // Without a terminator, the text sent stops at 31 characters instead of reading past
             // the field.
             std::memset(ZtComG.ZtComGsm.Gsm6, 'x', sizeof ZtComG.ZtComGsm.Gsm6); // no end
             ZtComG.ZtComGsm.GsmE = -7;
             std::snprintf(ZtComG.ZtComGsm.GsmG, sizeof ZtComG.ZtComGsm.GsmG, "last");
             ZtComEcrireParamsGSM();
         },
         {"WP 030 C", "WP 030 6 " + Repete('x', 31), "WP 030 1 ", "WP 030 2 ", "WP 030 3 ",
          "WP 030 4 ", "WP 030 5 13001", "WP 030 7 ", "WP 030 8 ", "WP 030 a ", "WP 030 b ",
          "WP 030 c ", "WP 030 d ", "WP 030 e -7", "WP 030 f ", "WP 030 g last"}},
        {"CommandeGSM", [] { ZtComCommandeGSM(1); }, {"WC 010 1"}},
        {"ChargerManche", [] { ZtComChargerManche(3); }, {"DL 03"}},
        {"ChargerManche0Rien", [] { ZtComChargerManche(0); }, {}},
        {"CommandeChargerManche",
         [] { ZtComCommandeChargerManche(2, 0x7FFF); },
         {"WC 012 02 7fff"}},
        {"CommandeIdentifierTime",
         [] { ZtComCommandeIndentifierTime('2', 15, 42); },
         {"WC 013 02 0015 0042"}},
        {"CommandeInsererTime",
         [] {
             // The time goes out as 01:02:03.00450, followed by its last field as 00000.
             ZtComCommandeInsererTime('2', 15, ZtChrTime{1, 2, 3, 450, 0});
         },
         {"WC 014 02 0015 01:02:03.00450 00000"}},
        {"CommandeDupliquerTime",
         [] { ZtComCommandeDupliquerTime('1', 7, 10, 20); },
         {"WC 015 01 0007 0010 0020"}},
        {"ActiveMsgRT715On", [] { ZtComActiveMsgRT715(0x1c); }, {"WC 016 1c"}},
        {"ActiveMsgRT715Off", [] { ZtComActiveMsgRT715(0); }, {"WC 016 00"}},
    };
    return cas;
}

// Google Test prints a parameter through PrintTo. Printing only the name keeps failure messages
// readable.
void PrintTo(const CasCommande& c, std::ostream* os) {
    *os << c.Nom;
}

class CommandeTest : public LienTest, public ::testing::WithParamInterface<CasCommande> {};

TEST_P(CommandeTest, TexteExactSurLeFil) {
    const CasCommande& c = GetParam();
    // Link type 2 carries plain texts. The checksum case below uses type 1.
    ASSERT_TRUE(Connecter(2));
    c.Envoyer();
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
    ZtComLireID(); // a marker: whatever the command wrote came before it
    // An empty Attendus then expects only "ID", which proves the command wrote nothing.
    std::vector<std::string> attendus = c.Attendus;
    attendus.push_back("ID");
    EXPECT_EQ(TextesRecus(), attendus);
}

INSTANTIATE_TEST_SUITE_P(JeuDeCommandes, CommandeTest, ::testing::ValuesIn(Commandes()),
                         [](const ::testing::TestParamInfo<CasCommande>& i) {
                             return std::string(i.param.Nom);
                         });

// Every case runs on the closed link, including those that set fields of ZtComG first.
TEST_F(LienTest, LienFermeAucuneCommandeNEcrit) {
    ASSERT_TRUE(Connecter(2));
    ZtComG.TypeCom = 0; // closed, with the port itself still open
    for (const CasCommande& c : Commandes())
        c.Envoyer();
    EXPECT_EQ(ZtComErreur(), 0);
    // A zero here means no acknowledgement is awaited after the closed-link calls.
    EXPECT_EQ(ZtComAckAttenduG, 0);
    // The link is reopened only so the marker can show that nothing came before it.
    ZtComG.TypeCom = 2;
    ZtComLireID();
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"ID"});
}

TEST_F(LienTest, LaSequenceGSMSuitLeChecksumSurLeLienDeType1) {
    ASSERT_TRUE(Connecter(1));
    ZtComLireParamsGSM();
    // Fifteen frames, one for each of the 15 texts LireParamsGSM sends on link type 2.
    ASSERT_EQ(sim_->Trames().size(), 15u);
    // The first frame must be the prefixed text with its checksum, as LigneAvecChecksum builds it,
    // taken to 14 characters.
    EXPECT_EQ(sim_->Trames()[0], LigneAvecChecksum("#RP 030 1").substr(0, 14));
    EXPECT_EQ(ZtComErreur(), 0);
}

// Arguments that do not fit their command are refused whole, with an error, instead of
// being sent cut or read outside the link record.
struct CasArgument {
    const char* Nom;
    std::function<void()> Envoyer;
};

void PrintTo(const CasArgument& c, std::ostream* os) {
    *os << c.Nom;
}

class ArgumentTest : public LienTest, public ::testing::WithParamInterface<CasArgument> {};

TEST_P(ArgumentTest, RefuseSansRienEcrire) {
    ASSERT_TRUE(Connecter(2));
    GetParam().Envoyer();
    // A refusal sets error 1 with the title "M9" and leaves no acknowledgement pending.
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(Titre(), "M9");
    EXPECT_EQ(ZtComAckAttenduG, 0);
    ZtComDeplanter();
    ZtComLireID();
    // Only the marker may arrive, which shows the refused call wrote nothing to the link.
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"ID"});
}

// Each case is one step past something the command set accepts. Display text 59 against 58, digit
// 16 against 15, and parameter 1000 against three digits. Speed sets 0 and 5, while 2 and 3 are
// sent. Inputs 0 and 5, while 1 to 4 are sent. Address 239 against 238, a GSM field of 32
// characters, a channel that is not a digit, and a negative run.
INSTANTIATE_TEST_SUITE_P(
    HorsLimites, ArgumentTest,
    ::testing::Values(
        CasArgument{"DisplayTexte59",
                    [] { ZtComEnvoyerDisplayTexte(0, 0, std::string(59, 'd').c_str()); }},
        CasArgument{"DisplayChiffre16", [] { ZtComEnvoyerDisplayTexte(16, 0, "X"); }},
        CasArgument{"Parametre1000", [] { ZtComLireParam(1000); }},
        CasArgument{"SpeedSet5", [] { ZtComEcrireSpeedSet(5); }},
        CasArgument{"SpeedSet0", [] { ZtComEcrireSpeedSet(0); }},
        CasArgument{"Input0", [] { ZtComEcrireInputParam(4, 0); }},
        CasArgument{"Input5", [] { ZtComEcrireInput(5); }},
        CasArgument{"LockTimeCinqChiffres",
                    [] {
                        // Five digits cannot fit the four-digit field, as in "0050".
                        ZtComG.ZtComParam.Input[0].LockTime = 12345;
                        ZtComEcrireInputParam(4, 1);
                    }},
        CasArgument{"EthernetAd239",
                    [] { ZtComEcrireEthernetAd(0, std::string(239, 'e').c_str()); }},
        CasArgument{"GSM32", [] { ZtComEcrireParamGSM('1', std::string(32, 'g').c_str()); }},
        CasArgument{"CanalPasUnChiffre",
                    [] {
                        ZtComCommandeInsererTime('x', 1, ZtChrTime{1, 2, 3, 4, 5});
                    }},
        CasArgument{"CanalBlanc", [] { ZtComCommandeDupliquerTime(' ', 1, 2, 3); }},
        CasArgument{"MancheNegative", [] { ZtComCommandeChargerManche(1, -1); }},
        CasArgument{"HorlogeAnQuatreChiffres",
                    [] {
                        // The clock sends the year as two digits, as "10" shows, so 2010 does not
                        // fit.
                        ZtComG.ZtComHorloge.An = 2010;
                        ZtComCommande(7);
                    }}),
    [](const ::testing::TestParamInfo<CasArgument>& i) { return std::string(i.param.Nom); });

} // namespace
