// Commands of the device manager against the simulated chronometer on a pseudo-terminal:
// the exact frames it receives for each command, the stop sequence by run state and
// mode, the reads after connecting in their order, and the orderly disconnection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "Q86Com.h"
#include "ZtModeles.h"

namespace {

struct CasCommande {
    const char* Nom;
    std::function<void()> Preparer; // link record values the command sends
    std::function<void()> Commande;
    std::vector<std::string> Trames; // frames as received, '#' included
};

class Commandes : public LienTest, public ::testing::WithParamInterface<CasCommande> {};

// Connects first and prepares the link record, so the command's frames are the only ones the
// simulator has received. They are compared in order, '#' included.
TEST_P(Commandes, SendsItsFramesOnAnOpenLink) {
    const CasCommande& c = GetParam();
    // The same argument 2 is used by every test in this document that connects.
    ASSERT_TRUE(Connecter(2));
    if (c.Preparer) c.Preparer();
    c.Commande();
    // Frames are compared as a whole list, so one frame too many or too few fails the case.
    EXPECT_EQ(sim_->Trames(), c.Trames);
    // If a link error was recorded, its title and text are printed to explain the failure.
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
}

TEST_P(Commandes, SendsNothingWithoutALink) {
    const CasCommande& c = GetParam();
    // Starts the simulator without connecting, so each command meets a link that is not open.
    ASSERT_TRUE(Demarrer());
    if (c.Preparer) c.Preparer();
    c.Commande();
    // Lets pending events run, so a frame written late would still reach the simulator before the
    // check.
    ProcessSystemEvents();
    EXPECT_TRUE(sim_->Trames().empty());
    EXPECT_EQ(ZtComErreur(), 0);
}

// Sets the run state and mode that Q86ComGererStop reads to choose how many start-key presses to
// send.
void Stop(int Etat, int Mode) {
    ZtComG.ZtComParam.EtatChrono = Etat;
    ZtComG.Mode = Mode;
}

// Index n holds n copies of "#WC 009 008", the frame the KeyStart case shows for
// Q86ComActiverBp(3). For example, kPresses[3] expects three presses.
const std::vector<std::string> kPresses[] = {
    {},
    {"#WC 009 008"},
    {"#WC 009 008", "#WC 009 008"},
    {"#WC 009 008", "#WC 009 008", "#WC 009 008"},
    {"#WC 009 008", "#WC 009 008", "#WC 009 008", "#WC 009 008"},
};

// Keys 4 and -1 lie outside the four keys that send a frame, and the table expects them to send
// nothing. States 3, 0, 12, -1 and 1<<30 expect no press at all, whatever the mode.
INSTANTIATE_TEST_SUITE_P(
    Table, Commandes,
    ::testing::Values(
        CasCommande{"KeySplit", nullptr, [] { Q86ComActiverBp(0); }, {"#WC 009 001"}},
        CasCommande{"KeyMem", nullptr, [] { Q86ComActiverBp(1); }, {"#WC 009 002"}},
        CasCommande{"KeyMode", nullptr, [] { Q86ComActiverBp(2); }, {"#WC 009 004"}},
        CasCommande{"KeyStart", nullptr, [] { Q86ComActiverBp(3); }, {"#WC 009 008"}},
        CasCommande{"NoSuchKey", nullptr, [] { Q86ComActiverBp(4); }, {}},
        CasCommande{"NegativeKey", nullptr, [] { Q86ComActiverBp(-1); }, {}},
        CasCommande{"ReadCountdown", nullptr, [] { Q86ComLireCountdown(2); }, {"#RP 103 02"}},
        CasCommande{
            "WriteCountdown", nullptr, [] { Q86ComEcrireCountdown(1, 240); }, {"#WP 103 01 0240"}},
        CasCommande{"TimeSynchro", nullptr, [] { Q86ComSynchroTime(); }, {"#WC 007 01"}},
        CasCommande{"Download", nullptr, [] { Q86ComChargerChrono(); }, {"#WC 012"}},
        CasCommande{"ReadLockTime", nullptr, [] { Q86ComLireLockTime(); }, {"#RP 004 01"}},
        CasCommande{"WriteLockTime125",
                    [] { ZtComG.ZtComParam.Input[0].LockTime = 125; },
                    [] { Q86ComEcrireLockTime(); },
                    {"#WP 004 01 0125"}},
        CasCommande{"WriteLockTime50",
                    [] { ZtComG.ZtComParam.Input[0].LockTime = 50; },
                    [] { Q86ComEcrireLockTime(); },
                    {"#WP 004 01 0050"}},
        CasCommande{"StopState7ModeB", [] { Stop(7, ZT_MODE_B); }, Q86ComGererStop, kPresses[4]},
        CasCommande{"StopState7ModeA", [] { Stop(7, ZT_MODE_A); }, Q86ComGererStop, kPresses[3]},
        CasCommande{"StopState5ModeC", [] { Stop(5, ZT_MODE_C); }, Q86ComGererStop, kPresses[2]},
        CasCommande{"StopState8ModeB", [] { Stop(8, ZT_MODE_B); }, Q86ComGererStop, kPresses[3]},
        CasCommande{"StopState9ModeB", [] { Stop(9, ZT_MODE_B); }, Q86ComGererStop, kPresses[2]},
        CasCommande{"StopState4ModeC", [] { Stop(4, ZT_MODE_C); }, Q86ComGererStop, kPresses[2]},
        CasCommande{"StopState1", [] { Stop(1, ZT_MODE_B); }, Q86ComGererStop, kPresses[1]},
        CasCommande{"StopState6ModeB", [] { Stop(6, ZT_MODE_B); }, Q86ComGererStop, kPresses[1]},
        CasCommande{"StopState3", [] { Stop(3, ZT_MODE_B); }, Q86ComGererStop, kPresses[0]},
        CasCommande{"StopState0", [] { Stop(0, ZT_MODE_C); }, Q86ComGererStop, kPresses[0]},
        CasCommande{"StopState12", [] { Stop(12, ZT_MODE_B); }, Q86ComGererStop, kPresses[0]},
        CasCommande{"StopStateNegative", [] { Stop(-1, ZT_MODE_B); }, Q86ComGererStop, kPresses[0]},
        CasCommande{"StopStateHuge", [] { Stop(1 << 30, ZT_MODE_B); }, Q86ComGererStop,
                    kPresses[0]}),
    [](const ::testing::TestParamInfo<CasCommande>& i) { return std::string(i.param.Nom); });

// ---- reads after connecting and disconnection ---------------------------------------------

struct CasInit {
    const char* Nom;
    const char* Edition;
    int Mode;
    std::vector<std::string> Textes; // command texts in their order
};

class Init : public LienTest, public ::testing::WithParamInterface<CasInit> {};

TEST_P(Init, ReadsInTheirOrderAndSetsTwoDecimals) {
    const CasInit& c = GetParam();
    sim::Config config;
    // The serial number is built from the edition name; the table expects the edition to change
    // the reads.
    config.NumSerie = sim::NumSerieEdition(c.Edition);
    ASSERT_TRUE(Connecter(2, config));
    // The chronometer is put in the mode of the case first.
    ZtComG.Mode = c.Mode;
    ZtComCommande(3);
    ASSERT_EQ(sim_->Lire([](const sim::Chrono& ch) { return ch.Mode(); }), c.Mode);
    // Drops the frames of the mode change, so TextesRecus holds only what Q86ComInit sends.
    sim_->EffacerTrames();
    // 99 is in none of the cases, so finding c.Mode afterwards shows Q86ComInit read the mode back
    // from the chronometer.
    ZtComG.Mode = 99;
    // Starts at 3 so the expected 2 proves Q86ComInit sets the decimals itself.
    ZtComG.ZtComParam.NbDecimales = 3;
    Q86ComInit();
    EXPECT_EQ(TextesRecus(), c.Textes);
    EXPECT_EQ(ZtComG.Mode, c.Mode);
    EXPECT_EQ(ZtComG.ZtComParam.NbDecimales, 2);
    EXPECT_EQ(ZtComErreur(), 0) << Titre() << " / " << Texte();
}

// The table expects "!T" only in ZT_MODE_TIME and "RP 043" only for SWIMMING. Otherwise the reads
// keep the same order and end with "WC 016 1c".
INSTANTIATE_TEST_SUITE_P(
    Cas, Init,
    ::testing::Values(CasInit{"SwimmingTime",
                              "SWIMMING",
                              ZT_MODE_TIME,
                              {"RP 002", "RP 039", "RP 038", "!T", "RP 043", "WC 016 1c"}},
                      CasInit{"SwimmingA",
                              "SWIMMING",
                              ZT_MODE_A,
                              {"RP 002", "RP 039", "RP 038", "RP 043", "WC 016 1c"}},
                      CasInit{"JumpingTime",
                              "JUMPING",
                              ZT_MODE_TIME,
                              {"RP 002", "RP 039", "RP 038", "!T", "WC 016 1c"}},
                      CasInit{"RallyStopwatch",
                              "RALLY",
                              ZT_MODE_STOPWATCH,
                              {"RP 002", "RP 039", "RP 038", "WC 016 1c"}}),
    [](const ::testing::TestParamInfo<CasInit>& i) { return std::string(i.param.Nom); });

using Deconnexion = LienTest;

TEST_F(Deconnexion, SwitchesTheEventMessagesOffThenClosesTheLink) {
    ASSERT_TRUE(Connecter(2));
    Q86ComQuitter();
    // The only text sent is "WC 016 00", and TypeCom falls to 0 afterwards.
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"WC 016 00"});
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(ZtComErreur(), 0);
}

TEST_F(Deconnexion, WithoutALinkSendsNothingAndLeavesTheLinkReset) {
    ASSERT_TRUE(Demarrer());
    Q86ComQuitter();
    ProcessSystemEvents();
    EXPECT_TRUE(sim_->Trames().empty());
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(ZtComErreur(), 0);
}

// The chronometer stops answering after the first read: the time-out is recorded once
// and the reads behind it are not sent.
TEST_F(Deconnexion, ChronometerSilentDuringTheReadsRecordsOneTimeOut) {
    ASSERT_TRUE(Connecter(2));
    // From here the simulator stops acknowledging, so the first read times out.
    sim_->FixerAck(sim::Ack::Silence);
    Q86ComInit();
    // Only the first read is sent. The reads after it are dropped once the time-out is recorded.
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"RP 002"});
    EXPECT_EQ(ZtComErreur(), 1);
    // The decimals are still set to 2 after the failed reads.
    EXPECT_EQ(ZtComG.ZtComParam.NbDecimales, 2);
}

} // namespace
