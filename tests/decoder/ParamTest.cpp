// Device parameters: every reply of the parameter table decoded into the link
// record, and every parameter write sent to a simulated chronometer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DecodeurOutils.h"
#include "Essai.h"
#include "PlatUtil.h"

namespace {

// One decoding case: Preparer, when not null, adjusts the state left by SetUp, Messages are fed to
// the decoder, and Verifier then checks the records; Nom becomes the gtest case name, so every Nom
// in the table must be unique and a valid identifier.
struct CasReponse {
    const char* Nom;
    void (*Preparer)();
    std::vector<std::string> Messages; // decoded in order
    // Called unconditionally by DecodesTheReply, so every case must supply one.
    void (*Verifier)();
};

// Short accessors into the global link record, so the one-line lambdas of the table stay readable;
// all of them return references, so Preparer lambdas write through them.
ZtComParam& P() {
    return ZtComG.ZtComParam;
}
ZtComParamExt& X() {
    return ZtComG.ZtComParam.ZtComParamExt;
}
// No bounds check here; the cases only pass program indices 0 to 50.
ZtComProgramme& Prog(int i) {
    return ZtComG.ZtComProgramme[i];
}

// Every input keeps its defaults.
void InputsParDefaut() {
    // Used by the P4 cases whose index or value is missing or out of range: each input must still
    // hold LockTime 0, ValP5 0 and Deblocage 1, the values left by EtatPropre.
    for (const ZtComInput& in : P().Input) {
        EXPECT_EQ(in.LockTime, 0);
        EXPECT_EQ(in.ValP5, 0);
        EXPECT_EQ(in.Deblocage, 1);
    }
}

// Each reply is decoded into fresh state. The signed-byte program cases wrap as an 8-bit value:
// P107 200 gives -56 (200 - 256), P110 128 gives -128, P111 256 gives 0, and P113 reads
// hexadecimal, so FF gives -1 and 80 gives -128.
const CasReponse CasG[] = {
    {"P1Decimals", nullptr, {"&P 001 3"}, [] { EXPECT_EQ(P().NbDecimales, 3); }},
    {"P2Mode", nullptr, {"&P 002 4"}, [] { EXPECT_EQ(ZtComG.Mode, 4); }},
    {"P3RunAndItsDate",
     nullptr,
     {"&P 003 2 5 10:20:30 05913"},
     [] {
         // Day 5913 counted from 1 January 2000: 2000 to 2015 take 5844 days, leaving 69; January
         // takes 31 and the leap February 29, leaving 9, so the date is 10 March 2016, stored with
         // a two-digit year.
         const ZtComRun& r = ZtComG.ZtComRun;
         EXPECT_EQ(r.NumRun, 2);
         EXPECT_EQ(r.Run2, 5);
         EXPECT_EQ(r.Heure, 10);
         EXPECT_EQ(r.Minute, 20);
         EXPECT_EQ(r.Seconde, 30);
         EXPECT_EQ(r.NbJours, 5913);
         EXPECT_EQ(r.Jour, 10);
         EXPECT_EQ(r.Mois, 3);
         EXPECT_EQ(r.An, 16);
     }},
    {"P3DayZeroIsFirstJanuary2000",
     nullptr,
     {"&P 003 1 1 00:00:00 0"},
     [] {
         // Day number 0 must give the first day of the count itself, 1/1/00.
         EXPECT_EQ(ZtComG.ZtComRun.Jour, 1);
         EXPECT_EQ(ZtComG.ZtComRun.Mois, 1);
         EXPECT_EQ(ZtComG.ZtComRun.An, 0);
     }},
    {"P3DateRecomputedWithoutDayNumber",
     [] { ZtComG.ZtComRun.NbJours = 5913; },
     {"&P 003 7"},
     [] {
         // The reply carries only the run number; the day number 5913 set by Preparer is kept, and
         // the date is recomputed from it, giving 10 March 2016 again.
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 7);
         EXPECT_EQ(ZtComG.ZtComRun.Jour, 10);
         EXPECT_EQ(ZtComG.ZtComRun.An, 16); // the full year of the defaults is replaced
     }},
    {"P4LockTimeOfInput2",
     nullptr,
     {"&P 004 2 150"},
     [] {
         // The input index is one-based: index 2 lands in Input[1], and ZtComIndiceParamG keeps
         // the index as received; SetUp clears it, so only this reply can have set it.
         EXPECT_EQ(P().Input[1].LockTime, 150);
         EXPECT_EQ(ZtComIndiceParamG, 2);
     }},
    {"P4IndexZeroChangesNothing", nullptr, {"&P 004 0 150"}, InputsParDefaut},
    {"P4IndexFiveChangesNothing", nullptr, {"&P 004 5 150"}, InputsParDefaut},
    {"P4NegativeIndexChangesNothing", nullptr, {"&P 004 -1 150"}, InputsParDefaut},
    {"P4IndexWithoutValueChangesNothing", nullptr, {"&P 004 1"}, InputsParDefaut},
    {"P4WithoutIndexChangesNothing", nullptr, {"&P 004"}, InputsParDefaut},
    {"P5", nullptr, {"&P 005 4 1"}, [] { EXPECT_EQ(P().Input[3].ValP5, 1); }},
    {"P6", nullptr, {"&P 006 1 0"}, [] { EXPECT_EQ(P().Input[0].Deblocage, 0); }},
    {"P7", nullptr, {"&P 007 5"}, [] { EXPECT_EQ(P().ValP7, 5); }},
    {"P8DigitsThenNumber",
     nullptr,
     {"&P 008 12 345"},
     [] {
         // The first field is split into its digits, one per element, and the second field is
         // stored whole after them.
         EXPECT_EQ(ZtComG.ValP8[0], 1);
         EXPECT_EQ(ZtComG.ValP8[1], 2);
         EXPECT_EQ(ZtComG.ValP8[2], 345);
     }},
    {"P9TimeZone", nullptr, {"&P 009 23"}, [] { EXPECT_EQ(ZtComG.ZtComHorloge.Fuseau, 23); }},
    {"P10Clock",
     [] { ZtComG.ZtComHorloge.Seconde = 42; },
     {"&P 010 A 1F 13:45 24/12/16"},
     [] {
         // Type and Valeur are read as hexadecimal (A is 10, 1F is 31); the reply has hours and
         // minutes only, so the seconds set by Preparer must survive.
         const ZtComHorloge& h = ZtComG.ZtComHorloge;
         EXPECT_EQ(h.Type, 10);
         EXPECT_EQ(h.Valeur, 31);
         EXPECT_EQ(h.Heure, 13);
         EXPECT_EQ(h.Minute, 45);
         EXPECT_EQ(h.Seconde, 42);
         EXPECT_EQ(h.Jour, 24);
         EXPECT_EQ(h.Mois, 12);
         EXPECT_EQ(h.An, 16);
     }},
    {"P11", nullptr, {"&P 011 12"}, [] { EXPECT_EQ(P().ValP11, 12); }},
    {"P12", nullptr, {"&P 012 0"}, [] { EXPECT_EQ(P().ValP12, 0); }},
    {"P13SpeedSet2",
     nullptr,
     {"&P 013 2 3 4 1234567"},
     [] {
         // Index 2 lands in SpeedSet[1]; SpeedSet[0] must keep its Val1 of 1.
         EXPECT_EQ(P().SpeedSet[1].Val1, 3);
         EXPECT_EQ(P().SpeedSet[1].Val2, 4);
         EXPECT_EQ(P().SpeedSet[1].Val3, 1234567);
         EXPECT_EQ(P().SpeedSet[0].Val1, 1);
     }},
    {"P13SpeedSetPartialReply",
     nullptr,
     {"&P 013 4 9"},
     [] {
         // Only Val1 is present in the reply; Val2 and Val3 keep the 2 and 10000 they held after
         // EtatPropre.
         EXPECT_EQ(P().SpeedSet[3].Val1, 9);
         EXPECT_EQ(P().SpeedSet[3].Val2, 2);
         EXPECT_EQ(P().SpeedSet[3].Val3, 10000);
     }},
    {"P13IndexFiveChangesNothing",
     nullptr,
     {"&P 013 5 3 4 5"},
     [] {
         // An index of 5 is rejected: no element of SpeedSet may have taken the 3.
         for (const ZtComSpeedSet& s : P().SpeedSet)
             EXPECT_EQ(s.Val1, 1);
     }},
    {"P14", nullptr, {"&P 014 1"}, [] { EXPECT_EQ(P().ValP14, 1); }},
    {"P16SpeedCodeIsKnownCurrent",
     nullptr,
     {"&P 016 4"},
     [] {
         // One P16 reply sets both the stored code and the speed treated as current.
         EXPECT_EQ(P().CodeVitesse, 4);
         EXPECT_EQ(ZtComVitesseCouranteG, 4);
     }},
    {"P16WithoutValueStillFollows",
     [] { P().CodeVitesse = 2; },
     {"&P 016"},
     [] { EXPECT_EQ(ZtComVitesseCouranteG, 2); }},
    {"P17", nullptr, {"&P 017 1"}, [] { EXPECT_EQ(P().ValP17, 1); }},
    {"P18", nullptr, {"&P 018 0"}, [] { EXPECT_EQ(P().ValP18, 0); }},
    {"P19", nullptr, {"&P 019 1"}, [] { EXPECT_EQ(P().ValP19, 1); }},
    {"P20", nullptr, {"&P 020 0"}, [] { EXPECT_EQ(P().ValP20, 0); }},
    {"P21", nullptr, {"&P 021 33"}, [] { EXPECT_EQ(P().ValP21, 33); }},
    {"P22", nullptr, {"&P 022 44"}, [] { EXPECT_EQ(P().ValP22, 44); }},
    {"P23FourInputsAtOnce",
     nullptr,
     {"&P 023 0 1 0 1"},
     [] {
         // The four values go to the four inputs in order, not through an index.
         EXPECT_EQ(P().Input[0].ValP23, 0);
         EXPECT_EQ(P().Input[1].ValP23, 1);
         EXPECT_EQ(P().Input[2].ValP23, 0);
         EXPECT_EQ(P().Input[3].ValP23, 1);
     }},
    {"P24Capture3",
     nullptr,
     {"&P 024 3 12345 54321"},
     [] {
         // Index 3 lands in Capture[2], one-based as for the inputs.
         EXPECT_EQ(P().Capture[2].Val1, 12345);
         EXPECT_EQ(P().Capture[2].Val2, 54321);
     }},
    {"P25Battery",
     nullptr,
     {"&P 025 4 41 87"},
     [] {
         EXPECT_EQ(P().EtatBatterie, 4);
         EXPECT_EQ(P().TensionBatterie, 41);
         EXPECT_EQ(P().NiveauBatterie, 87);
     }},
    {"P28Extension3",
     nullptr,
     {"&P 028 3 9"},
     [] {
         // Index 3 lands in ValP28[2]; ValP28[0] keeps its 1, so the write stays on its element.
         EXPECT_EQ(ZtComG.ValP28[2], 9);
         EXPECT_EQ(ZtComG.ValP28[0], 1);
     }},
    {"P28IndexZeroChangesNothing",
     nullptr,
     {"&P 028 0 9"},
     [] {
         // Index 0 is rejected rather than written one element before the array: the first two
         // elements keep 1 and 2.
         EXPECT_EQ(ZtComG.ValP28[0], 1);
         EXPECT_EQ(ZtComG.ValP28[1], 2);
     }},
    {"P29",
     nullptr,
     {"&P 029 5 6"},
     [] {
         // Two fields, two elements, in order.
         EXPECT_EQ(P().ValP29[0], 5);
         EXPECT_EQ(P().ValP29[1], 6);
     }},
    {"P30TextSetting",
     nullptr,
     {"&P 030 1 +41791234567"},
     [] { EXPECT_STREQ(ZtComG.ZtComGsm.Gsm1, "+41791234567"); }},
    {"P30LetterSetting",
     nullptr,
     {"&P 030 g apn.example"},
     [] { EXPECT_STREQ(ZtComG.ZtComGsm.GsmG, "apn.example"); }},
    {"P30NumberSetting",
     nullptr,
     {"&P 030 5 13002", "&P 030 e 42"},
     [] {
         // Digits and letters both select numeric fields; each message sets only its own field.
         EXPECT_EQ(ZtComG.ZtComGsm.Gsm5, 13002);
         EXPECT_EQ(ZtComG.ZtComGsm.GsmE, 42);
     }},
    {"P30NumberSettingWithoutNumberIsKept",
     nullptr,
     {"&P 030 5 abc", "&P 030 e"},
     [] {
         // A field that is not a number, or no field at all, leaves the 13001 held after
         // EtatPropre.
         EXPECT_EQ(ZtComG.ZtComGsm.Gsm5, 13001);
         EXPECT_EQ(ZtComG.ZtComGsm.GsmE, 13001);
     }},
    {"P30SettingWithoutTextIsEmptied",
     [] { std::strcpy(ZtComG.ZtComGsm.Gsm6, "old"); },
     {"&P 030 6"},
     [] { EXPECT_STREQ(ZtComG.ZtComGsm.Gsm6, ""); }},
    {"P30LongTextIsCutToItsField",
     nullptr,
     {"&P 030 d 0123456789012345678901234567890123456789"},
     [] {
         // Forty characters are cut to the 31 that GsmD holds before its terminator, and GsmF
         // stays empty, so nothing spills into the next field.
         EXPECT_STREQ(ZtComG.ZtComGsm.GsmD, "0123456789012345678901234567890");
         EXPECT_STREQ(ZtComG.ZtComGsm.GsmF, "");
     }},
    {"P30UnknownLetterChangesNothing",
     nullptr,
     {"&P 030 z 12345"},
     [] {
         // Zeroing first makes every byte that ZtComValDefGsm does not set, padding included, zero
         // before the byte-for-byte comparison with the whole GSM record.
         ZtComGsm defauts;
         std::memset(&defauts, 0, sizeof defauts);
         ZtComValDefGsm(&defauts);
         EXPECT_EQ(std::memcmp(&defauts, &ZtComG.ZtComGsm, sizeof defauts), 0);
     }},
    {"P31Address0",
     nullptr,
     {"&P 031 0 10.0.0.1"},
     [] {
         // Index 0 is the first address; the second keeps its 0.0.0.0.
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[0], "10.0.0.1");
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[1], "0.0.0.0");
     }},
    {"P31Index2ChangesNothing",
     nullptr,
     {"&P 031 2 10.0.0.1"},
     [] {
         // Index 2 is rejected: both addresses keep what they held after EtatPropre.
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[0], "192.168.1.1");
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[1], "0.0.0.0");
     }},
    {"P31WithoutTextEmptiesTheItem",
     nullptr,
     {"&P 031 0"},
     [] { EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[0], ""); }},
    {"P31LongTextIsCutToItsItem",
     nullptr,
     {"&P 031 0 1111.2222.3333.4444.5555.6666"},
     [] {
         // The address is cut to 23 characters, counting the dots, and the second address is
         // untouched.
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[0], "1111.2222.3333.4444.555");
         EXPECT_STREQ(ZtComG.ZtComEthernet.Adresse[1], "0.0.0.0");
     }},
    {"P32", nullptr, {"&P 032 0"}, [] { EXPECT_EQ(P().ValP32, 0); }},
    {"P34Report",
     nullptr,
     {"&P 034 1F 7"},
     [] {
         // This reply fills the report record ZtCrG, not the link record; 1F is read as
         // hexadecimal, giving 31.
         EXPECT_EQ(ZtCrG.Val34[0], 31);
         EXPECT_EQ(ZtCrG.Val34[1], 7);
     }},
    {"P35Report",
     nullptr,
     {"&P 035 A b C FF"},
     [] {
         // All four fields are hexadecimal and case does not matter: lower-case b gives 11.
         EXPECT_EQ(ZtCrG.Val35[0], 10);
         EXPECT_EQ(ZtCrG.Val35[1], 11);
         EXPECT_EQ(ZtCrG.Val35[2], 12);
         EXPECT_EQ(ZtCrG.Val35[3], 255);
     }},
    {"P36", nullptr, {"&P 036 1"}, [] { EXPECT_EQ(P().ValP36, 1); }},
    {"P37TextIsAppendedAfterCountZero",
     nullptr,
     {"&P 037 0 Hello ", "&P 037 1 World"},
     [] {
         // Count 0 starts the text and each further count appends to it, so the trailing blank of
         // "Hello " is kept; TexteNb holds the last count received.
         EXPECT_STREQ(ZtCrG.Texte, "Hello World");
         EXPECT_EQ(ZtCrG.TexteNb, 1);
         EXPECT_EQ(ZtCrG.TexteNouveau, 1);
     }},
    {"P37CountZeroReplaces",
     [] { std::strcpy(ZtCrG.Texte, "old"); },
     {"&P 037 0 new"},
     [] { EXPECT_STREQ(ZtCrG.Texte, "new"); }},
    {"P37TextStaysWithin255Characters",
     nullptr,
     {"&P 037 0 " + std::string(115, 'a'), "&P 037 1 " + std::string(115, 'b'),
      "&P 037 2 " + std::string(115, 'c')},
     [] {
         // Three chunks of 115 characters add up to 345, but the text is capped at 255: 115 + 115
         // + the first 25 of the third chunk.
         EXPECT_EQ(std::strlen(ZtCrG.Texte), 255u);
         EXPECT_EQ(std::string(ZtCrG.Texte),
                   std::string(115, 'a') + std::string(115, 'b') + std::string(25, 'c'));
     }},
    {"P38Memory", nullptr, {"&P 038 123"}, [] { EXPECT_EQ(P().MemoireUtilisee, 123); }},
    {"P39StateIsHexadecimal", nullptr, {"&P 039 1A"}, [] { EXPECT_EQ(P().EtatChrono, 0x1A); }},
    {"P40", nullptr, {"&P 040 7"}, [] { EXPECT_EQ(P().ValIndusC, 7); }},
    {"P41CheckThenValue",
     nullptr,
     {"&P 041 1 7"},
     [] {
         // The first field is the check flag, the second the value.
         EXPECT_EQ(P().ChkAthleA, 1);
         EXPECT_EQ(P().ValAthleA, 7);
     }},
    {"P42", nullptr, {"&P 042 3"}, [] { EXPECT_EQ(P().ValAthleB, 3); }},
    {"P43PoolLength", nullptr, {"&P 043 50"}, [] { EXPECT_EQ(P().LongueurBassin, 50); }},
    {"P101", nullptr, {"&P 101 3"}, [] { EXPECT_EQ(ZtComG.ValP101, 3); }},
    {"P102Program0", nullptr, {"&P 102 0 45"}, [] { EXPECT_EQ(Prog(0).ValP102, 45); }},
    {"P102Program50", nullptr, {"&P 102 50 46"}, [] { EXPECT_EQ(Prog(50).ValP102, 46); }},
    {"P102Program51ChangesNothing",
     nullptr,
     {"&P 102 51 47"},
     [] {
         // Index 51 lies just past the last program accepted, so it must be rejected before
         // anything is written.
         for (int i = 0; i <= 50; i++)
             EXPECT_NE(Prog(i).ValP102, 47);
         EXPECT_EQ(ZtComG.ValP28[0], 1); // the bytes behind the programs
     }},
    {"P103CountdownOfQv860",
     [] { ZtComG.Modele = 860; },
     {"&P 103 3 90"},
     [] {
         // With Modele 860 the value goes to Countdown at the received index, and the program's
         // ValP103 keeps its 30.
         EXPECT_EQ(P().Countdown[3], 90);
         EXPECT_EQ(Prog(3).ValP103, 30);
     }},
    {"P103CountdownOfRallyB",
     [] {
         // Modele 860 with Edition 4 and Mode 4 selects the other countdown layout.
         ZtComG.Modele = 860;
         ZtComG.Edition = 4;
         ZtComG.Mode = 4;
     },
     {"&P 103 3 90"},
     [] {
         // In that layout the value goes to Countdown[1] whatever the index; Countdown[3] stays 0.
         EXPECT_EQ(P().Countdown[1], 90);
         EXPECT_EQ(P().Countdown[3], 0);
     }},
    {"P103CountdownOfRallyBAnyIndex",
     [] {
         // Even an index of 40, far past the other layouts' ranges, lands in Countdown[1] here.
         ZtComG.Modele = 860;
         ZtComG.Edition = 4;
         ZtComG.Mode = 4;
     },
     {"&P 103 40 91"},
     [] { EXPECT_EQ(P().Countdown[1], 91); }},
    {"P103ProgramOfQv636",
     nullptr,
     {"&P 103 3 90"},
     [] {
         // With the model left by EtatPropre the same reply fills the program instead of the
         // countdown.
         EXPECT_EQ(Prog(3).ValP103, 90);
         EXPECT_EQ(P().Countdown[3], 0);
     }},
    {"P103Qv860IndexSevenChangesNothing",
     [] { ZtComG.Modele = 860; },
     {"&P 103 7 90"},
     [] {
         // On Modele 860 index 7 is rejected: every countdown stays 0 and the program keeps its
         // 30.
         for (int32_t c : P().Countdown)
             EXPECT_EQ(c, 0);
         EXPECT_EQ(Prog(7).ValP103, 30);
     }},
    {"P104", nullptr, {"&P 104 5 61"}, [] { EXPECT_EQ(Prog(5).ValP104, 61); }},
    {"P105", nullptr, {"&P 105 6 62"}, [] { EXPECT_EQ(Prog(6).ValP105, 62); }},
    {"P106", nullptr, {"&P 106 7 63"}, [] { EXPECT_EQ(Prog(7).ValP106, 63); }},
    {"P107SignedByte", nullptr, {"&P 107 1 200"}, [] { EXPECT_EQ(Prog(1).ValP107, -56); }},
    {"P108", nullptr, {"&P 108 2 -3"}, [] { EXPECT_EQ(Prog(2).ValP108, -3); }},
    {"P109", nullptr, {"&P 109 2 127"}, [] { EXPECT_EQ(Prog(2).ValP109, 127); }},
    {"P110", nullptr, {"&P 110 2 128"}, [] { EXPECT_EQ(Prog(2).ValP110, -128); }},
    {"P111", nullptr, {"&P 111 2 256"}, [] { EXPECT_EQ(Prog(2).ValP111, 0); }},
    {"P112", nullptr, {"&P 112 2 12"}, [] { EXPECT_EQ(Prog(2).ValP112, 12); }},
    {"P113HexadecimalFF", nullptr, {"&P 113 4 FF"}, [] { EXPECT_EQ(Prog(4).ValP113, -1); }},
    {"P113Hexadecimal80", nullptr, {"&P 113 4 80"}, [] { EXPECT_EQ(Prog(4).ValP113, -128); }},
    {"P120", nullptr, {"&P 120 1"}, [] { EXPECT_EQ(X().ValP120, 1); }},
    {"P121",
     nullptr,
     {"&P 121 3 4 5"},
     [] {
         // Three fields, three elements, in order.
         EXPECT_EQ(X().ValP121[0], 3);
         EXPECT_EQ(X().ValP121[1], 4);
         EXPECT_EQ(X().ValP121[2], 5);
     }},
    {"P122",
     nullptr,
     {"&P 122 6 7 8"},
     [] {
         EXPECT_EQ(X().ValP122[0], 6);
         EXPECT_EQ(X().ValP122[2], 8);
     }},
    {"P123", nullptr, {"&P 123 1"}, [] { EXPECT_EQ(X().ValP123, 1); }},
    {"P124", nullptr, {"&P 124 1"}, [] { EXPECT_EQ(X().ValP124, 1); }},
    {"P125", nullptr, {"&P 125 1"}, [] { EXPECT_EQ(X().ValP125, 1); }},
    {"P126",
     nullptr,
     {"&P 126 1 2 3 4 5 6"},
     [] {
         // Six fields fill the six elements with 1 to 6.
         for (int k = 0; k < 6; k++)
             EXPECT_EQ(X().ValP126[k], k + 1);
     }},
    {"P127Pairs",
     nullptr,
     {"&P 127 1030 2045 0000 9999 1005 0100"},
     [] {
         // Each four-digit field is split: its first digit goes to A and the other three to B, so
         // 1030 gives 1 and 30, 9999 gives 9 and 999, 0100 gives 0 and 100.
         const int a[6] = {1, 2, 0, 9, 1, 0};
         const int b[6] = {30, 45, 0, 999, 5, 100};
         for (int k = 0; k < 6; k++) {
             EXPECT_EQ(X().ValP127A[k], a[k]) << k;
             EXPECT_EQ(X().ValP127B[k], b[k]) << k;
         }
     }},
    {"P128",
     nullptr,
     {"&P 128 12 34"},
     [] {
         EXPECT_EQ(X().ValP128[0], 12);
         EXPECT_EQ(X().ValP128[1], 34);
     }},
    {"P129Index2",
     nullptr,
     {"&P 129 2 3 4 5 6"},
     [] {
         // Index 2 lands in element [1] of each of the four arrays; element [0] of A keeps its 2.
         EXPECT_EQ(X().ValP129A[1], 3);
         EXPECT_EQ(X().ValP129B[1], 4);
         EXPECT_EQ(X().ValP129C[1], 5);
         EXPECT_EQ(X().ValP129D[1], 6);
         EXPECT_EQ(X().ValP129A[0], 2);
     }},
    {"P129Index3ChangesNothing",
     nullptr,
     {"&P 129 3 9 9 9 9"},
     [] {
         // Index 3 is rejected: the elements at index 1 and the field right after ValP129B keep
         // what EtatPropre left.
         EXPECT_EQ(X().ValP129A[1], 2);
         EXPECT_EQ(X().ValP122[0], 0); // the field behind ValP129B
         EXPECT_EQ(X().ValP129D[1], 1);
     }},
    {"P130",
     nullptr,
     {"&P 130 12345 67"},
     [] {
         // The first field is stored whole, five digits included.
         EXPECT_EQ(X().ValP130[0], 12345);
         EXPECT_EQ(X().ValP130[1], 67);
     }},
    {"P131LastLineOfLastPage",
     nullptr,
     {"&P 131 FF ABCDEFGHIJKLMNOP"},
     [] {
         EXPECT_EQ(std::memcmp(P().TextePages[15] + 240, "ABCDEFGHIJKLMNOP", 16), 0);
         EXPECT_EQ(ZtComG.ValP101, 1);
     }},
    {"P131LineLeavesItsNeighbours",
     [] {
         std::memset(P().TextePages[2] + 32, 'x', 16);
         std::memset(P().TextePages[2] + 64, 'y', 16);
     },
     {"&P 131 23 short"},
     [] {
         EXPECT_STREQ(P().TextePages[2] + 48, "short");
         for (int k = 0; k < 16; k++) {
             EXPECT_EQ(P().TextePages[2][32 + k], 'x');
             EXPECT_EQ(P().TextePages[2][64 + k], 'y');
         }
     }},
    {"P131TextWithBlanksIsTakenByColumns",
     nullptr,
     {"&P 131 01 a b c d e f g h i j k"},
     [] { EXPECT_EQ(std::memcmp(P().TextePages[0] + 16, "a b c d e f g h ", 16), 0); }},
    {"P131LongTextIsCutToTheLine",
     [] { std::memset(P().TextePages[1], 'z', 32); },
     {"&P 131 10 0123456789ABCDEFGHIJ"},
     [] {
         EXPECT_EQ(std::memcmp(P().TextePages[1], "0123456789ABCDEF", 16), 0);
         EXPECT_EQ(P().TextePages[1][16], 'z');
     }},
    {"P132", nullptr, {"&P 132 12"}, [] { EXPECT_EQ(X().ValP132, 12); }},
    {"P133",
     nullptr,
     {"&P 133 01:02:03"},
     [] {
         // A time field is split at its colons into three elements.
         EXPECT_EQ(X().ValP133[0], 1);
         EXPECT_EQ(X().ValP133[1], 2);
         EXPECT_EQ(X().ValP133[2], 3);
     }},
    {"FortyDigitsAreHeldAtTheLimit",
     nullptr,
     {"&P 038 " + std::string(40, '9'), "&P 022 -" + std::string(40, '9')},
     [] {
         // Forty digits overflow 32 bits, so the value is held at INT32_MAX, or at INT32_MIN when
         // negative.
         EXPECT_EQ(P().MemoireUtilisee, INT32_MAX);
         EXPECT_EQ(P().ValP22, INT32_MIN);
     }},
};

// Shows the case by its quoted messages in gtest's failure output.
void PrintTo(const CasReponse& c, std::ostream* os) {
    for (const std::string& m : c.Messages)
        *os << '"' << m << "\" ";
}

// Each case starts from EtatPropre, and the parameter index is cleared so the P4 check sees only
// the index of that case's reply.
class Parametres : public ::testing::TestWithParam<CasReponse> {
  protected:
    void SetUp() override {
        EtatPropre();
        ZtComIndiceParamG = 0;
    }
};

// Preparer, messages, then Verifier: the preparation must precede decoding, since some cases check
// that a value set there survives.
TEST_P(Parametres, DecodesTheReply) {
    const CasReponse& c = GetParam();
    if (c.Preparer) c.Preparer();
    for (const std::string& m : c.Messages)
        Recevoir(m);
    c.Verifier();
}

INSTANTIATE_TEST_SUITE_P(Reponses, Parametres, ::testing::ValuesIn(CasG),
                         [](const ::testing::TestParamInfo<CasReponse>& i) { return i.param.Nom; });

// Numbers outside the table: the reply changes nothing at all.
class ParametresInconnus : public ::testing::TestWithParam<const char*> {};

// Both whole records are snapshotted and compared byte for byte after the reply, so a change to
// any field fails; the current speed must also stay 0.
TEST_P(ParametresInconnus, ChangeNothing) {
    EtatPropre();
    ZtComDonnees avant = ZtComG;
    ZtCr crAvant = ZtCrG;
    Recevoir(GetParam());
    EXPECT_EQ(std::memcmp(&avant, &ZtComG, sizeof avant), 0);
    EXPECT_EQ(std::memcmp(&crAvant, &ZtCrG, sizeof crAvant), 0);
    EXPECT_EQ(ZtComVitesseCouranteG, 0);
}

// The numbers fill gaps of the table and its edges; 4294967312 is 2^32 + 16, which would read as
// P16 if cut to 32 bits, and the last two have no number at all.
INSTANTIATE_TEST_SUITE_P(Reponses, ParametresInconnus,
                         ::testing::Values("&P 000 1", "&P 015 1", "&P 026 1 2", "&P 027 1",
                                           "&P 033 1", "&P 044 1", "&P 100 1", "&P 114 1",
                                           "&P 119 1", "&P 134 1", "&P 999 1", "&P -16 1",
                                           "&P 4294967312 1", "&P", "&P x 1"));

// Element numbers outside the table of an indexed parameter, the 32-bit extremes
// included: nothing of the records changes, and no arithmetic runs on the index
// before it was checked (an overflow there is caught by the sanitizer build).
class IndicesHorsTable : public ::testing::TestWithParam<const char*> {};

// Same byte-for-byte snapshot check as above, for out-of-table element indices.
TEST_P(IndicesHorsTable, ChangeNothing) {
    EtatPropre();
    ZtComDonnees avant = ZtComG;
    ZtCr crAvant = ZtCrG;
    Recevoir(GetParam());
    EXPECT_EQ(std::memcmp(&avant, &ZtComG, sizeof avant), 0);
    EXPECT_EQ(std::memcmp(&crAvant, &ZtCrG, sizeof crAvant), 0);
}

// Both 32-bit extremes, zero, one past the end and -1, for P4, P5 and P13.
INSTANTIATE_TEST_SUITE_P(Reponses, IndicesHorsTable,
                         ::testing::Values("&P 004 -2147483648 1 2", "&P 004 0 1 2", "&P 004 5 1 2",
                                           "&P 005 2147483647 1 2", "&P 013 -2147483648 1 2 3",
                                           "&P 013 -1 1 2 3"));

// ---- writes --------------------------------------------------------------------

class Ecritures : public ::testing::Test {
  protected:
    // Starts from cleared state and ZtComRaz, then connects the simulated chronometer; sim_ points
    // into chrono_ and is used only to read and clear the frames it received.
    void SetUp() override {
        EtatPropre();
        ZtComRaz(&ZtComG, &ZtCrG);
        ASSERT_TRUE(chrono_.Connecter(2));
        sim_ = &chrono_.Sim();
    }
    void TearDown() override { chrono_.Arreter(); }
    // Texts received by the chronometer, '#' taken off.
    std::vector<std::string> Recus() const {
        // rfind with position 0 is a prefix test: only a leading '#' is removed.
        std::vector<std::string> t;
        for (const std::string& f : sim_->Trames())
            t.push_back(f.rfind('#', 0) == 0 ? f.substr(1) : f);
        return t;
    }
    ChronoSimule chrono_;
    sim::SimPty* sim_ = nullptr;
};

// One write: the parameter number, an optional preparation, and the single text the chronometer
// must receive.
struct CasEcriture {
    int Num;
    void (*Preparer)();
    const char* Texte;
};

// The cases run in order inside one test, so each sees the state left by the ones before; cases
// without Preparer send the values left by ZtComRaz. Some fields are zero-padded: Fuseau 5 is sent
// as 05, ValP21 4 as 04.
const CasEcriture CasEcrituresG[] = {
    {1, [] { P().NbDecimales = 3; }, "WP 001 3"},
    {7, nullptr, "WP 007 2"},
    {9, [] { ZtComG.ZtComHorloge.Fuseau = 5; }, "WP 009 05"},
    {11, [] { P().ValP11 = 7; }, "WP 011 07"},
    {12, nullptr, "WP 012 1"},
    {14, nullptr, "WP 014 0"},
    {16, [] { ZtComVitesseCouranteG = 3; }, "WP 016 3"},
    {17, [] { P().ValP17 = 1; }, "WP 017 1"},
    {18, nullptr, "WP 018 1"},
    {19, nullptr, "WP 019 0"},
    {20, nullptr, "WP 020 1"},
    {21, [] { P().ValP21 = 4; }, "WP 021 04"},
    {22, nullptr, "WP 022 50"},
    {23, [] { P().Input[1].ValP23 = 0; }, "WP 023 1 0 1 1"},
    {29, [] { P().ValP29[1] = 2; }, "WP 029 01 02"},
    {32, nullptr, "WP 032 1"},
    {36, nullptr, "WP 036 0"},
    {40, [] { P().ValIndusC = 7; }, "WP 040 07"},
    {41,
     [] {
         // Check flag first, then value, as in the P41 reply.
         P().ChkAthleA = 1;
         P().ValAthleA = 5;
     },
     "WP 041 1 5"},
    {42, [] { P().ValAthleB = 3; }, "WP 042 3"},
    {43, [] { P().LongueurBassin = 50; }, "WP 043 50"},
    {120, [] { X().ValP120 = 1; }, "WP 120 1"},
    {121, nullptr, "WP 121 0 1 1"},
    {122, [] { X().ValP122[0] = 1; }, "WP 122 1 1 1"},
    {123, nullptr, "WP 123 0"},
    {124, [] { X().ValP124 = 1; }, "WP 124 1"},
    {125, nullptr, "WP 125 0"},
    {126,
     [] {
         // Each of the six values is sent on two digits.
         for (int k = 0; k < 6; k++)
             X().ValP126[k] = k + 1;
     },
     "WP 126 01 02 03 04 05 06"},
    {127, [] { Recevoir("&P 127 1030 2045 0000 9999 1005 0100"); },
     "WP 127 1030 2045 0000 9999 1005 0100"},
    {128, nullptr, "WP 128 000 001"},
    {130,
     [] {
         // The first field is sent whole, the second on two digits.
         X().ValP130[0] = 12345;
         X().ValP130[1] = 7;
     },
     "WP 130 12345 07"},
    {132, nullptr, "WP 132 01"},
    {133, nullptr, "WP 133 00:00:30"},
};

// Every write must send exactly one frame and leave no acknowledgement pending; SCOPED_TRACE tags
// a failure with its parameter number, and the frames are cleared before each write.
TEST_F(Ecritures, EveryWritableParameterSendsItsFields) {
    for (const CasEcriture& c : CasEcrituresG) {
        SCOPED_TRACE(c.Num);
        sim_->EffacerTrames();
        if (c.Preparer) c.Preparer();
        ZtComEcrireParam(c.Num);
        EXPECT_EQ(ZtComErreur(), 0);
        EXPECT_EQ(ZtComAckAttenduG, 0);
        EXPECT_EQ(Recus(), std::vector<std::string>{c.Texte});
    }
    EXPECT_EQ(ZtComG.TypeCom, 2);
}

TEST_F(Ecritures, ParametersWithoutAWriteOfTheirOwnSendNothing) {
    // Read-only numbers and numbers outside the table, including 0 and -1; the frames are not
    // cleared between these writes.
    for (int n :
         {2, 3, 4, 5, 6, 8, 10, 13, 15, 24, 26, 30, 31, 37, 38, 101, 103, 129, 131, 200, 0, -1}) {
        ZtComEcrireParam(n);
        EXPECT_EQ(ZtComAckAttenduG, 0) << n;
    }
    // The next command that sends is the first thing the chronometer receives.
    ZtComEcrireParam(1);
    // Since nothing was cleared, this single frame shows that none of the writes above sent
    // anything.
    EXPECT_EQ(Recus(), std::vector<std::string>{"WP 001 2"});
}

TEST_F(Ecritures, SpeedOfTheChronometerAlreadyKnownWaitsForTheAcknowledgement) {
    // Makes code 4 current; Vitesse is then set to a value no rate uses, so any reopening of the
    // port would overwrite it.
    Recevoir("&P 016 4");
    ZtComG.Vitesse = 12345;
    ZtComEcrireParam(16);
    EXPECT_EQ(Recus(), std::vector<std::string>{"WP 016 4"});
    EXPECT_EQ(ZtComG.Vitesse, 12345); // the port was not touched
    EXPECT_EQ(ZtComAckAttenduG, 0);
}

TEST_F(Ecritures, NewSpeedReopensThePortAtItsRate) {
    // Code to port rate; code 1 and code 7 both give 9600 here.
    const struct {
        int Code;
        int Vitesse;
    } cas[] = {{2, 9600}, {0, 2400}, {3, 38400}, {4, 57600}, {1, 9600}, {7, 9600}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Code);
        sim_->EffacerTrames();
        // The current code is set different from the requested one, so that every write counts as
        // a change of speed.
        ZtComVitesseCouranteG = c.Code == 1 ? 0 : 1;
        // 19200 is not among the expected rates, so each case shows the port rate really changed.
        ZtComG.Vitesse = 19200;
        P().CodeVitesse = c.Code;
        {
            // The fast clock covers only the write; it ends with the block, before the checks and
            // the pumping.
            HorlogeRapide horloge(10); // the pauses around the port's new speed
            ZtComEcrireParam(16);
        }
        EXPECT_EQ(ZtComG.Vitesse, c.Vitesse);
        EXPECT_EQ(ZtComVitesseCouranteG, c.Code);
        EXPECT_EQ(ZtComG.TypeCom, 2);
        EXPECT_EQ(ZtComErreur(), 0);
        // The write, then the probe of the link opened again.
        ASSERT_TRUE(Pomper([this] { return sim_->Trames().size() >= 2; }));
        std::vector<std::string> r = Recus();
        EXPECT_EQ(r[0], "WP 016 " + std::to_string(c.Code));
        EXPECT_EQ(r[1], "SN");
    }
}

// With TypeCom 0 the link is closed: none of these writes may leave an acknowledgement pending,
// record an error, change the port rate or set a current speed.
TEST(EcrituresSansLien, NothingHappensWhileTheLinkIsClosed) {
    EtatPropre();
    ZtComG.TypeCom = 0;
    ZtComG.Vitesse = 4800;
    for (int n : {1, 16, 43, 127, 133})
        ZtComEcrireParam(n);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_EQ(ZtComErreurG, 0);
    EXPECT_EQ(ZtComG.Vitesse, 4800);
    EXPECT_EQ(ZtComVitesseCouranteG, 0);
}

} // namespace
