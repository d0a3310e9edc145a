// The message decoder: every message code, the acknowledgement rule, the
// report records and the records handed to the hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DecodeurOutils.h"

namespace {

// One message decoded from a known state.
struct CasMessage {
    // Becomes the test's name through the generator at the suite's instantiation, so it must be
    // unique and hold only letters, digits or underscores.
    const char* Nom;
    // Runs after SetUp's clean state and before the message is received.
    void (*Preparer)(); // null: the clean state as it is
    std::string Message;
    // Called without a null test once the message is decoded, so every case must give one.
    void (*Verifier)();
};

void Qv860() {
    ZtComG.Modele = 860;
}
void Qv636() {
    ZtComG.Modele = 636;
}
void Qv624() {
    ZtComG.Modele = 624;
}
// Type 2 is the link on which the acknowledgement cases show every message acknowledging; on type
// 1 only AK does.
void LienSansChecksum() {
    ZtComG.TypeCom = 2;
}
void LienAvecChecksum() {
    ZtComG.TypeCom = 1;
}
// The one setting under which a clock reply becomes a result record: the cases below each change a
// single value (link type 1, mode 4 or edition 4), and the reply then sets the clock instead.
void PiloteModeA() {
    ZtComG.TypeCom = 2;
    ZtComG.Modele = 860;
    ZtComG.Edition = 7;
    ZtComG.Mode = 3;
}

// Fields of a time record, to compare in one go.
void AttendreChrono(const ZtChrChrono& r, int Num, int NumTemps, char Type, char Etat,
                    const char* Canal, int H, int M, int S, int F, int J) {
    // Canal is compared by its two characters only, since it need not end with a zero byte.
    EXPECT_EQ(r.Num, Num);
    EXPECT_EQ(r.NumTemps, NumTemps);
    EXPECT_EQ(r.Type, Type);
    EXPECT_EQ(r.Etat, Etat);
    EXPECT_EQ(r.Canal[0], Canal[0]);
    EXPECT_EQ(r.Canal[1], Canal[1]);
    EXPECT_EQ(r.Temps.Heure, H);
    EXPECT_EQ(r.Temps.Minute, M);
    EXPECT_EQ(r.Temps.Seconde, S);
    EXPECT_EQ(r.Temps.Fraction, F);
    EXPECT_EQ(r.Temps.NbJours, J);
    // Every reserve byte must be zero, so a record carrying leftover bytes fails.
    for (char c : r.Reserve)
        EXPECT_EQ(c, 0);
}

// Exactly one time record and no result; when none arrived, a static empty record is returned so
// the verifier can still read fields after the failure is reported.
const ZtChrChrono& SeulTemps() {
    static ZtChrChrono vide{};
    EXPECT_EQ(HooksG.Temps.size(), 1u);
    EXPECT_TRUE(HooksG.Resultats.empty());
    return HooksG.Temps.empty() ? vide : HooksG.Temps[0];
}
// Same as SeulTemps, for a single result record and no time record.
const ZtChrChrono& SeulResultat() {
    static ZtChrChrono vide{};
    EXPECT_EQ(HooksG.Resultats.size(), 1u);
    EXPECT_TRUE(HooksG.Temps.empty());
    return HooksG.Resultats.empty() ? vide : HooksG.Resultats[0];
}
// The four input flags of the report record, in entry order.
void EntreesCr(int a, int b, int c, int d) {
    EXPECT_EQ(ZtCrG.Entrees[0], a);
    EXPECT_EQ(ZtCrG.Entrees[1], b);
    EXPECT_EQ(ZtCrG.Entrees[2], c);
    EXPECT_EQ(ZtCrG.Entrees[3], d);
}
// Checks the four hook lists only; changes to the link record are not looked at.
void AucunHook() {
    EXPECT_TRUE(HooksG.Temps.empty());
    EXPECT_TRUE(HooksG.Resultats.empty());
    EXPECT_TRUE(HooksG.Displays.empty());
    EXPECT_TRUE(HooksG.Scrols.empty());
}
void SnDonne(int serie, int modele, int edition) {
    EXPECT_EQ(ZtComG.NumSerie, serie);
    EXPECT_EQ(ZtComG.Modele, modele);
    EXPECT_EQ(ZtComG.Edition, edition);
}
// The clock block as the defaults leave it.
void HorlogeParDefaut() {
    EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 8);
    EXPECT_EQ(ZtComG.ZtComHorloge.Minute, 30);
    EXPECT_EQ(ZtComG.ZtComHorloge.Seconde, 0);
    EXPECT_EQ(ZtComG.ZtComHorloge.Jour, 23);
    EXPECT_EQ(ZtComG.ZtComHorloge.Mois, 9);
    EXPECT_EQ(ZtComG.ZtComHorloge.An, 10);
}

// Columns of a time line: code 0-1, number 3-6, time number 8-11, channel
// 13-14, hh 16-17, mm 19-20, ss 22-23, fraction 25-29, day number 31-35.
const char* const LigneT = "T* 0012 0034  6 12:34:56.78901 05913";

const CasMessage CasG[] = {
    // ---- identity ------------------------------------------------------------
    {"SnQv860Pilot", nullptr, "SN 35000 RT715 V600",
     [] {
         // The serial number picks the edition for model 860; the cases that follow give 20000 →
         // 1, 34999 → 2, 35000 → 7, 40000 → 4, 45000 → 0, 50000 → 5, 59999 → 6, 60000 → 3, and
         // 61000, 19999 or a negative number → 0.
         SnDonne(35000, 860, 7);
         EXPECT_STREQ(ZtComG.NomModele, "RT715");
         EXPECT_STREQ(ZtComG.Version, "V600");
     }},
    {"SnQv860Winter", nullptr, "SN 20000 RT715 V1", [] { SnDonne(20000, 860, 1); }},
    {"SnQv860Circuit", nullptr, "SN 34999 RT715 V1", [] { SnDonne(34999, 860, 2); }},
    {"SnQv860Rally", nullptr, "SN 40000 RT715 V1", [] { SnDonne(40000, 860, 4); }},
    {"SnQv860GapIsJumping", nullptr, "SN 45000 RT715 V1", [] { SnDonne(45000, 860, 0); }},
    {"SnQv860Athletics", nullptr, "SN 50000 RT715 V1", [] { SnDonne(50000, 860, 5); }},
    {"SnQv860Swimming", nullptr, "SN 59999 RT715 V1", [] { SnDonne(59999, 860, 6); }},
    {"SnQv860Industry", nullptr, "SN 60000 RT715 V1", [] { SnDonne(60000, 860, 3); }},
    {"SnQv860AboveIndustry", nullptr, "SN 61000 RT715 V1", [] { SnDonne(61000, 860, 0); }},
    {"SnQv860Below20000", nullptr, "SN 19999 RT715 V1", [] { SnDonne(19999, 860, 0); }},
    {"SnQv860Negative", nullptr, "SN -36000 RT715 V1", [] { SnDonne(-36000, 860, 0); }},
    {"SnQv612KeepsEdition", [] { ZtComG.Edition = 5; }, "SN 35000 QV612 V2",
     [] { SnDonne(35000, 612, 5); }},
    {"SnQv624", nullptr, "SN 1 QV624 V2", [] { SnDonne(1, 624, 0); }},
    {"SnQv636", [] { ZtComG.Modele = 860; }, "SN 1 QV636 V2", [] { SnDonne(1, 636, 0); }},
    {"SnQv648", nullptr, "SN 1 QV648 V2", [] { SnDonne(1, 648, 0); }},
    {"SnUnknownModelKeepsModelAndEdition", [] { ZtComG.Edition = 2; }, "SN 40000 XY999 V9",
     [] {
         // An unknown name still ends with model 636, and it leaves the edition set beforehand (2)
         // untouched, while name and version are stored as sent.
         SnDonne(40000, 636, 2);
         EXPECT_STREQ(ZtComG.NomModele, "XY999");
         EXPECT_STREQ(ZtComG.Version, "V9");
     }},
    {"SnModelNameIsCaseSensitive", nullptr, "SN 35000 rt715 V1", [] { SnDonne(35000, 636, 0); }},
    {"SnLongModelNameIsCutAndDoesNotMatch", nullptr, "SN 35000 RT7150000 V1234567890",
     [] {
         // Both fields keep seven characters: RT7150000 becomes RT71500 and V1234567890 becomes
         // V123456; the cut name is no longer RT715, so the model stays 636 and the edition 0.
         EXPECT_STREQ(ZtComG.NomModele, "RT71500");
         EXPECT_STREQ(ZtComG.Version, "V123456");
         SnDonne(35000, 636, 0);
     }},
    {"SnWithoutNameKeepsTheOldName", [] { std::strcpy(ZtComG.NomModele, "RT715"); }, "SN 55000",
     [] {
         // With neither name nor version, the version reads V000 while the name kept from before
         // still selects model 860, and 55000 gives edition 6.
         EXPECT_STREQ(ZtComG.Version, "V000");
         SnDonne(55000, 860, 6);
     }},
    {"IdSetsTheSerialNumberOnly", [] { ZtComG.Modele = 860; }, "ID 35000",
     [] { SnDonne(35000, 860, 0); }},
    {"IdWithoutNumberChangesNothing", [] { ZtComG.NumSerie = 7; }, "ID x",
     [] { EXPECT_EQ(ZtComG.NumSerie, 7); }},

    // ---- clock ---------------------------------------------------------------
    {"ClockReplySetsTheClock", LienAvecChecksum, "!T 14:05:33 28/02/16",
     [] {
         const ZtComHorloge& h = ZtComG.ZtComHorloge;
         EXPECT_EQ(h.Heure, 14);
         EXPECT_EQ(h.Minute, 5);
         EXPECT_EQ(h.Seconde, 33);
         EXPECT_EQ(h.Jour, 28);
         EXPECT_EQ(h.Mois, 2);
         EXPECT_EQ(h.An, 16);
         EXPECT_EQ(h.Fuseau, 19);
         AucunHook();
     }},
    {"ClockReplyCutKeepsTheRest", nullptr, "!T 14:05",
     [] {
         // A reply cut after the minutes sets hour and minute only; the day stays at the default
         // 23.
         EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 14);
         EXPECT_EQ(ZtComG.ZtComHorloge.Minute, 5);
         EXPECT_EQ(ZtComG.ZtComHorloge.Jour, 23);
     }},
    {"ClockReplyOfPilotModeAIsAResult", PiloteModeA, "!T 14:05:33 10/03/16",
     [] {
         // The clock is left at its defaults and the result carries number and time number 9999;
         // day 5913 counts from 01/01/00, which is day 0 (case below): 16 years with 4 leap days
         // make 5844, plus 60 days of January and February 2016 and 9 more give 5913.
         AttendreChrono(SeulResultat(), 9999, 9999, '!', 'T', "  ", 14, 5, 33, 0, 5913);
         HorlogeParDefaut();
     }},
    {"ClockReplyOfPilotOnChecksumLinkSetsTheClock",
     [] {
         PiloteModeA();
         // Only the link type differs from the case above, and the reply sets the clock again.
         ZtComG.TypeCom = 1;
     },
     "!T 14:05:33 10/03/16",
     [] {
         AucunHook();
         EXPECT_EQ(ZtComG.ZtComHorloge.Heure, 14);
     }},
    {"ClockReplyOfPilotModeBSetsTheClock",
     [] {
         PiloteModeA();
         // Mode 4 instead of 3 is enough for the reply to set the clock.
         ZtComG.Mode = 4;
     },
     "!T 14:05:33 10/03/16",
     [] {
         AucunHook();
         EXPECT_EQ(ZtComG.ZtComHorloge.Jour, 10);
     }},
    {"ClockReplyOfRallyModeASetsTheClock",
     [] {
         PiloteModeA();
         // Edition 4 instead of 7 is enough for the reply to set the clock.
         ZtComG.Edition = 4;
     },
     "!T 14:05:33 10/03/16",
     [] {
         AucunHook();
         EXPECT_EQ(ZtComG.ZtComHorloge.Mois, 3);
     }},
    {"PilotClockResultOfFirstDayOf2000", PiloteModeA, "!T 00:00:01 01/01/00",
     [] { AttendreChrono(SeulResultat(), 9999, 9999, '!', 'T', "  ", 0, 0, 1, 0, 0); }},

    // ---- runs ----------------------------------------------------------------
    {"OpenRunWithT", nullptr, "OP 3 T7",
     [] {
         // The first number goes to NumRun, the one after the optional T to Run2.
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 3);
         EXPECT_EQ(ZtComG.ZtComRun.Run2, 7);
     }},
    {"OpenRunWithTAfterBlanks", nullptr, "OP 12   T 8",
     [] {
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 12);
         EXPECT_EQ(ZtComG.ZtComRun.Run2, 8);
     }},
    {"OpenRunBare", nullptr, "OP 4 9",
     [] {
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 4);
         EXPECT_EQ(ZtComG.ZtComRun.Run2, 9);
     }},
    {"OpenRunWithoutSecondNumber", [] { ZtComG.ZtComRun.Run2 = 5; }, "OP 4",
     [] {
         // Without a second number Run2 keeps its earlier value.
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 4);
         EXPECT_EQ(ZtComG.ZtComRun.Run2, 5);
     }},
    {"CloseRun",
     [] {
         ZtComG.ZtComRun.NumRun = 6;
         ZtComG.ZtComRun.Run2 = 2;
     },
     "CL 6",
     [] {
         // Closing zeroes NumRun only; Run2 stays.
         EXPECT_EQ(ZtComG.ZtComRun.NumRun, 0);
         EXPECT_EQ(ZtComG.ZtComRun.Run2, 2);
     }},

    // ---- display, status, values -----------------------------------------------
    {"DisplayGoesToItsHookWhole", nullptr, "&D 1 12:34:56.7",
     [] {
         // The hook receives the whole message with its code, and DisplayEstMessage shows it was
         // handed ZtComMessageG itself.
         ASSERT_EQ(HooksG.Displays.size(), 1u);
         EXPECT_EQ(HooksG.Displays[0], "&D 1 12:34:56.7");
         EXPECT_EQ(HooksG.DisplayEstMessage, 1);
     }},
    {"ScrollText", nullptr, "&S 2HELLO",
     [] {
         ASSERT_EQ(HooksG.Scrols.size(), 1u);
         EXPECT_EQ(HooksG.Scrols[0], "&S 2HELLO");
     }},
    {"BeepQv860At1000Hz", Qv860, "&S 17D05",
     [] {
         // Kind 1 sets Bip on model 860; the hexadecimal pair gives the tone, 7D (125) reading
         // 1000 and FA (250) reading 500 in the next case, while the duration stays 0.
         EXPECT_EQ(ZtCrG.Bip, 1);
         EXPECT_EQ(ZtCrG.BipTon, 1000);
         EXPECT_EQ(ZtCrG.BipDuree, 0);
     }},
    {"BeepQv860At500Hz", Qv860, "&S 1FA",
     [] {
         EXPECT_EQ(ZtCrG.Bip, 1);
         EXPECT_EQ(ZtCrG.BipTon, 500);
     }},
    {"BeepQv860WithToneZeroKeepsTheTone",
     [] {
         Qv860();
         ZtCrG.BipTon = 777;
     },
     "&S 10005",
     [] {
         EXPECT_EQ(ZtCrG.Bip, 1);
         // A tone pair of 00 leaves the earlier tone in place.
         EXPECT_EQ(ZtCrG.BipTon, 777);
     }},
    {"BeepQv860WithoutValues", Qv860, "&S 1", [] { EXPECT_EQ(ZtCrG.Bip, 1); }},
    {"BeepQv636", Qv636, "&S 10D05",
     [] {
         // On model 636 the same kind fills volume, tone and duration, unlike model 860.
         EXPECT_EQ(ZtCrG.Bip, 1);
         EXPECT_EQ(ZtCrG.BipVolume, 1);
         EXPECT_EQ(ZtCrG.BipTon, 3);
         EXPECT_EQ(ZtCrG.BipDuree, 50);
     }},
    {"InputsQv860", Qv860, "&S 005",
     [] {
         // Kind 0 on model 860: the low four bits give the four flags, bit 0 to entry 0, so 5
         // (0101) sets entries 0 and 2.
         EXPECT_EQ(ZtQ86CrG.Entrees[0], 1);
         EXPECT_EQ(ZtQ86CrG.Entrees[1], 0);
         EXPECT_EQ(ZtQ86CrG.Entrees[2], 1);
         EXPECT_EQ(ZtQ86CrG.Entrees[3], 0);
     }},
    {"InputsQv860ClearAgain",
     [] {
         Qv860();
         for (int32_t& e : ZtQ86CrG.Entrees)
             e = 1;
     },
     "&S 0F8",
     [] {
         // With 0F8 the low digit 8 (1000) sets entry 3 alone and clears the three others, which
         // were 1.
         for (int j = 0; j < 3; j++)
             EXPECT_EQ(ZtQ86CrG.Entrees[j], 0);
         EXPECT_EQ(ZtQ86CrG.Entrees[3], 1);
     }},
    {"InputsOtherModelChangeNothing", Qv636, "&S 00F",
     [] {
         for (int32_t e : ZtQ86CrG.Entrees)
             EXPECT_EQ(e, 0);
     }},
    {"StatusKind3ChangesNothing", Qv860, "&S 37D05",
     [] {
         // Kinds 3 and F, and a missing kind, touch neither the beep nor the inputs.
         EXPECT_EQ(ZtCrG.Bip, 0);
         AucunHook();
     }},
    {"StatusKindFChangesNothing", Qv860, "&S F7D05",
     [] {
         EXPECT_EQ(ZtCrG.Bip, 0);
         for (int32_t e : ZtQ86CrG.Entrees)
             EXPECT_EQ(e, 0);
     }},
    {"StatusWithoutKindChangesNothing", Qv860, "&S",
     [] {
         EXPECT_EQ(ZtCrG.Bip, 0);
         AucunHook();
     }},
    {"ValueTableEntry", nullptr, "&C 8112",
     [] {
         // The first byte less 0x80 is the entry: 81 writes entry 1, BB entry 59, BC (60) nothing;
         // F0 fills all entries and F2 writes none.
         EXPECT_EQ(ZtQ62CrG.Valeurs[1], 0x12);
         EXPECT_EQ(ZtQ62CrG.FlagC, 0);
     }},
    {"ValueTableLastEntry", nullptr, "&C BB7F", [] { EXPECT_EQ(ZtQ62CrG.Valeurs[59], 0x7F); }},
    {"ValueTableAll", nullptr, "&C F033",
     [] {
         for (int32_t v : ZtQ62CrG.Valeurs)
             EXPECT_EQ(v, 0x33);
     }},
    {"ValueTableBeyondEntriesChangesNothing", nullptr, "&C BC44",
     [] {
         for (int32_t v : ZtQ62CrG.Valeurs)
             EXPECT_EQ(v, 0);
     }},
    {"ValueTableF2ChangesNothing", nullptr, "&C F244",
     [] {
         for (int32_t v : ZtQ62CrG.Valeurs)
             EXPECT_EQ(v, 0);
     }},
    {"ValueTableFirstEntryZeroKeepsFlag",
     [] {
         ZtQ62CrG.Valeurs[0] = 9;
         ZtQ62CrG.FlagC = 0;
     },
     "&C 8000",
     [] {
         // Writing 0 to entry 0 leaves the flag as it was; a non-zero value sets it, and nothing
         // here clears it.
         EXPECT_EQ(ZtQ62CrG.Valeurs[0], 0);
         EXPECT_EQ(ZtQ62CrG.FlagC, 0);
     }},
    {"ValueTableFirstEntrySetsFlag", nullptr, "&C 8001",
     [] {
         EXPECT_EQ(ZtQ62CrG.Valeurs[0], 1);
         EXPECT_EQ(ZtQ62CrG.FlagC, 1);
     }},
    {"ValueTableFlagIsNeverCleared", [] { ZtQ62CrG.FlagC = 1; }, "&C 8000",
     [] { EXPECT_EQ(ZtQ62CrG.FlagC, 1); }},
    {"ValueTableWithoutValueChangesNothing", [] { ZtQ62CrG.Valeurs[1] = 9; }, "&C 81",
     [] { EXPECT_EQ(ZtQ62CrG.Valeurs[1], 9); }},
    {"Numbers", nullptr, "&N 1F07",
     [] {
         EXPECT_EQ(ZtQ62CrG.ValN1, 10);
         EXPECT_EQ(ZtQ62CrG.ValN2, 7);
     }},
    {"StateQv624", Qv624, "&E 16",
     [] {
         EXPECT_EQ(ZtQ62CrG.Flags[0], 1);
         EXPECT_EQ(ZtQ62CrG.Flags[1], 1);
         EXPECT_EQ(ZtQ62CrG.Flags[2], 0);
         EXPECT_EQ(ZtQ62CrG.Flags[3], 1);
     }},
    {"StateQv860", Qv860, "&E 4A5",
     [] {
         // Model 860 takes the mode from the first digit and the state from the hexadecimal pair
         // A5.
         EXPECT_EQ(ZtComG.Mode, 4);
         EXPECT_EQ(ZtQ86CrG.Etat, 0xA5);
     }},
    {"StateOtherModelChangesNothing", Qv636, "&E 4A5",
     [] {
         // On model 636 neither mode, state nor flags change.
         EXPECT_EQ(ZtComG.Mode, 0);
         EXPECT_EQ(ZtQ86CrG.Etat, 0);
         for (uint8_t f : ZtQ62CrG.Flags)
             EXPECT_EQ(f, 0);
     }},
    {"FlagTExact", nullptr, "#!T", [] { EXPECT_EQ(ZtCrG.FlagT, 1); }},
    {"FlagTOtherThirdCharacter", nullptr, "#!X", [] { EXPECT_EQ(ZtCrG.FlagT, 0); }},
    {"FlagTLongerWord", nullptr, "#!TT", [] { EXPECT_EQ(ZtCrG.FlagT, 0); }},
    {"FlagTWithMore", nullptr, "#!T 12", [] { EXPECT_EQ(ZtCrG.FlagT, 1); }},

    // ---- time lines ----------------------------------------------------------
    {"TimeLineFields", nullptr, LigneT,
     [] {
         // LigneT gives number 12, time number 34, channel " 6", fraction 78901 and day 5913.
         AttendreChrono(SeulTemps(), 12, 34, 'T', '*', " 6", 12, 34, 56, 78901, 5913);
         // Channel 6 sets entry 1; the cases below give 1 and 9 → entry 0, 7 → entry 2, 4, 8 and <
         // → entry 3, and 0, blank or = → none.
         EntreesCr(0, 1, 0, 0);
     }},
    {"TimeLineInput9", nullptr, "T+ 0001 0001  9 00:00:01.00000 00000",
     [] { EntreesCr(1, 0, 0, 0); }},
    {"TimeLineInputLessThan", nullptr, "T- 0001 0001  < 00:00:01.00000 00000",
     [] { EntreesCr(0, 0, 0, 1); }},
    {"TimeLineInput1", nullptr, "T= 0001 0001  1 00:00:01.00000 00000",
     [] { EntreesCr(1, 0, 0, 0); }},
    {"TimeLineInput4", nullptr, "TC 0001 0001  4 00:00:01.00000 00000",
     [] { EntreesCr(0, 0, 0, 1); }},
    {"TimeLineInput8", nullptr, "TN 0001 0001  8 00:00:01.00000 00000",
     [] { EntreesCr(0, 0, 0, 1); }},
    {"TimeLineInput0SetsNoFlag", nullptr, "T* 0001 0001  0 00:00:01.00000 00000",
     [] { EntreesCr(0, 0, 0, 0); }},
    {"TimeLineBlankChannelSetsNoFlag", nullptr, "T* 0001 0001    00:00:01.00000 00000",
     [] {
         // A blank channel sets no flag, yet the line is still decoded.
         EntreesCr(0, 0, 0, 0);
         EXPECT_EQ(SeulTemps().Temps.Seconde, 1);
     }},
    {"TimeLineChannelAboveLessThanSetsNoFlag", nullptr, "T* 0001 0001  = 00:00:01.00000 00000",
     [] { EntreesCr(0, 0, 0, 0); }},
    {"ALineSetsNoFlag", nullptr, "A* 0001 0001  6 00:00:01.00000 00000",
     [] {
         // A lines reach the time hook but set no input flag.
         EntreesCr(0, 0, 0, 0);
         EXPECT_EQ(SeulTemps().Type, 'A');
     }},
    {"EveryTimeCodeIsATimeLine", nullptr, "AN 0001 0001  1 00:00:01.00000 00000",
     [] { EXPECT_EQ(SeulTemps().Etat, 'N'); }},
    {"TimeLineEndingBeforeDayNumber", nullptr, "T* 0012 0034  6 12:34:56.78901",
     [] { AttendreChrono(SeulTemps(), 12, 34, 'T', '*', " 6", 12, 34, 56, 78901, 0); }},
    {"TimeLineBlankAndPartialNumbers", nullptr, "A+      0034  6   :34:56.   12 05913",
     [] { AttendreChrono(SeulTemps(), 0, 34, 'A', '+', " 6", 0, 34, 56, 12, 5913); }},
    {"TimeLineTwoBlanksThenDigits", nullptr, "A*   12 0034  6 12:34:56.78901 05913",
     [] { EXPECT_EQ(SeulTemps().Num, 12); }},
    {"TimeLineFieldWithoutNumberIsZero", nullptr, "A* ABCD 0034  6 xx:34:56.78901 05913",
     [] {
         // A field with no digits reads 0, and the other fields are still read.
         EXPECT_EQ(SeulTemps().Num, 0);
         EXPECT_EQ(SeulTemps().Temps.Heure, 0);
     }},
    {"TimeLineNumberStopsAtTheField", nullptr, "A* 1234567890 6 12:34:56.78901 05913",
     [] { EXPECT_EQ(SeulTemps().Num, 1234); }},
    {"TimeLineCodeOnly", nullptr, "T*",
     [] {
         // Fields past the message's end read as zero, because the buffer was cleared before the
         // copy.
         AttendreChrono(SeulTemps(), 0, 0, 'T', '*', "\0\0", 0, 0, 0, 0, 0);
         EntreesCr(0, 0, 0, 0);
     }},
    {"TiLineGoesToItsRecord", nullptr, "TI 0005 0006  2 01:02:03.00004 00007",
     [] {
         AucunHook();
         AttendreChrono(ZtChrItQ62G, 5, 6, 'I', 'T', " 2", 1, 2, 3, 4, 7);
         EntreesCr(0, 0, 0, 0);
     }},
    {"TiLineKeepsUnreadableFields",
     [] {
         ZtChrItQ62G.Temps.NbJours = 321;
         ZtChrItQ62G.Num = 77;
     },
     "TI xxxx 0006  2 01:02:03.00004",
     [] {
         // Unlike the hook records, this one is updated in place: an unreadable number and a
         // missing day field leave the earlier 77 and 321.
         EXPECT_EQ(ZtChrItQ62G.Num, 77);
         EXPECT_EQ(ZtChrItQ62G.NumTemps, 6);
         EXPECT_EQ(ZtChrItQ62G.Temps.NbJours, 321);
         EXPECT_EQ(ZtChrItQ62G.Type, 'I');
     }},

    // ---- result lines ----------------------------------------------------------
    // Link type 1: time number 3-6, number 8-11, channel 13-14, then as time lines.
    {"ResultType1", LienAvecChecksum, "-R 0034 0012  3 01:02:03.45678 09999",
     [] { AttendreChrono(SeulResultat(), 12, 34, '-', 'R', " 3", 1, 2, 3, 45678, 0); }},
    {"ResultType1IGetsChannelFromColumn3", LienAvecChecksum, "IR 5034 0012  3 01:02:03.45678",
     [] { AttendreChrono(SeulResultat(), 12, 5034, 'I', 'R', "I5", 1, 2, 3, 45678, 0); }},
    {"ResultType1OnClosedLink", nullptr, "GR 0034 0012 A3 01:02:03.45678",
     [] { AttendreChrono(SeulResultat(), 12, 34, 'G', 'R', "A3", 1, 2, 3, 45678, 0); }},
    // Link type 2: time number 3-6, number 8-11, hh 15-16, mm 18-19, ss 21-22, fraction 24-28.
    {"ResultType2", LienSansChecksum, "RR 0012 0007   12:34:56.78901",
     [] { AttendreChrono(SeulResultat(), 7, 12, 'R', 'R', "  ", 12, 34, 56, 78901, 0); }},
    {"ResultType2TimeNumberB", LienSansChecksum, "-R 000B 0007   12:34:56.78901",
     [] { EXPECT_EQ(SeulResultat().NumTemps, 11); }},
    {"ResultType2TimeNumberA", LienSansChecksum, "-R 000A 0007   12:34:56.78901",
     [] { EXPECT_EQ(SeulResultat().NumTemps, 10); }},
    {"ResultType2TimeNumberCIsNotHexadecimal", LienSansChecksum, "-R 000C 0007   12:34:56.78901",
     [] { EXPECT_EQ(SeulResultat().NumTemps, 0); }},
    {"ResultType2TimeNumberBlank", LienSansChecksum, "IR      0007   12:34:56.78901",
     [] {
         // On link type 2 the time number takes digits plus A and B only (000A → 10, 000B → 11,
         // 000C → 0); a blank field reads 0 and the channel keeps its blank.
         EXPECT_EQ(SeulResultat().NumTemps, 0);
         EXPECT_EQ(SeulResultat().Canal[0], ' ');
     }},
    {"ResultType2CutAtTheFraction", LienSansChecksum, "-R 0001 0007   12:34:56.7",
     [] { EXPECT_EQ(SeulResultat().Temps.Fraction, 7); }},

    // ---- nothing -------------------------------------------------------------
    {"DsDoesNothing", nullptr, "DS 1 2 3", AucunHook},
    {"DeDoesNothing", nullptr, "DE", AucunHook},
    {"UnknownCodeDoesNothing", nullptr, "ZZ 12", AucunHook},
    {"OneCharacterMatchesNoCode", nullptr, "T", AucunHook},
    {"EmptyMessage", nullptr, "", AucunHook},
    {"CodeAfterABlankMatchesNothing", nullptr, " T* 0001 0001  1 00:00:01.00000 00000", AucunHook},
};

// Used by the test framework to print the parameter in failure output; only the message text is
// shown, in quotes.
void PrintTo(const CasMessage& c, std::ostream* os) {
    *os << '"' << c.Message << '"';
}

class Decodeur : public ::testing::TestWithParam<CasMessage> {
  protected:
    // Each case starts from the clean state, so none sees what another left behind.
    void SetUp() override { EtatPropre(); }
};

TEST_P(Decodeur, DecodesTheMessage) {
    const CasMessage& c = GetParam();
    if (c.Preparer) c.Preparer();
    Recevoir(c.Message);
    c.Verifier();
}

// Each case's Nom becomes its test name.
INSTANTIATE_TEST_SUITE_P(Messages, Decodeur, ::testing::ValuesIn(CasG),
                         [](const ::testing::TestParamInfo<CasMessage>& i) { return i.param.Nom; });

// ---- acknowledgement rule ----------------------------------------------------

struct CasAck {
    const char* Nom;
    uint8_t TypeCom;
    const char* Message;
    // Whether the pending acknowledgement drops to 0 after reception.
    bool Acquitte;
    int Texte; // entry of the error text, 0 for none
};

// AK acknowledges on both link types; other messages acknowledge only on type 2. An F after the AK
// words sets error text 6, an R text 7, and any other letter no error.
const CasAck CasAckG[] = {
    {"AkOnChecksumLink", 1, "AK", true, 0},
    {"AkOnChecksumFreeLink", 2, "AK", true, 0},
    {"AkWithOtherLetter", 1, "AK X", true, 0},
    {"AkRefused", 1, "AK F", true, 6},
    {"AkRefusedOnChecksumFreeLink", 2, "AK F", true, 6},
    {"AkRejected", 2, "AK  R", true, 7},
    {"AkLetterAfterLongWord", 1, "AKAKAKAKAKAKAKAKAKAK F", true, 6},
    {"TimeLineAcknowledgesWithoutChecksum", 2, "T* 0001 0001  1 00:00:01.00000 00000", true, 0},
    {"TimeLineDoesNotAcknowledgeWithChecksum", 1, "T* 0001 0001  1 00:00:01.00000 00000", false, 0},
    {"ReplyAcknowledgesWithoutChecksum", 2, "&P 038 12", true, 0},
    {"ReplyDoesNotAcknowledgeWithChecksum", 1, "&P 038 12", false, 0},
    {"UnknownCodeAcknowledgesWithoutChecksum", 2, "QQ", true, 0},
    {"EmptyMessageAcknowledgesWithoutChecksum", 2, "", true, 0},
    {"DsDoesNotAcknowledgeWithChecksum", 1, "DS", false, 0},
};

void PrintTo(const CasAck& c, std::ostream* os) {
    *os << '"' << c.Message << '"';
}

class Acquittement : public ::testing::TestWithParam<CasAck> {
  protected:
    void SetUp() override { EtatPropre(); }
};

TEST_P(Acquittement, FollowsTheLinkType) {
    const CasAck& c = GetParam();
    ZtComG.TypeCom = c.TypeCom;
    // Marked pending before reception, so the test can see whether the message cleared it.
    ZtComAckAttenduG = 1;
    Recevoir(c.Message);
    EXPECT_EQ(ZtComAckAttenduG, c.Acquitte ? 0 : 1);
    // The error flag is set only when the case expects an error text.
    EXPECT_EQ(ZtComErreurG, c.Texte ? 1 : 0);
    if (c.Texte) {
        // Each entry holds its own "mescom N" text from the clean state, so these comparisons tell
        // the entries apart.
        EXPECT_STREQ(ZtComTitreErreurG, GMesComG[GEN_MESCOM_ERREUR_COMMANDE]);
        EXPECT_STREQ(ZtComTexteErreurG, GMesComG[c.Texte]);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, Acquittement, ::testing::ValuesIn(CasAckG),
                         [](const ::testing::TestParamInfo<CasAck>& i) { return i.param.Nom; });

// ---- records handed to the hooks ---------------------------------------------

TEST(DecodeurRecords, EachLineGetsAFreshRecord) {
    EtatPropre();
    Recevoir(LigneT);
    // The second line carries only the number 1; every other field reads zero, so nothing carries
    // over from the first record.
    Recevoir("T* 0001");
    ASSERT_EQ(HooksG.Temps.size(), 2u);
    AttendreChrono(HooksG.Temps[1], 1, 0, 'T', '*', "\0\0", 0, 0, 0, 0, 0);
}

TEST(DecodeurRecords, EveryTimeAndResultCodeReachesItsHook) {
    const struct {
        const char* Code;
        bool Resultat;
    } codes[] = {{"A*", false}, {"T*", false}, {"A+", false}, {"T+", false},
                 {"A-", false}, {"T-", false}, {"A=", false}, {"T=", false},
                 {"AC", false}, {"TC", false}, {"AN", false}, {"TN", false},
                 {"-R", true},  {"GR", true},  {"IR", true},  {"RR", true}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.Code);
        EtatPropre();
        // On link type 1, result lines share the time lines' columns, with number and time number
        // swapped.
        ZtComG.TypeCom = 1;
        Recevoir(std::string(c.Code) + " 0012 0034  2 01:02:03.00004 00005");
        const std::vector<ZtChrChrono>& recus = c.Resultat ? HooksG.Resultats : HooksG.Temps;
        ASSERT_EQ(recus.size(), 1u);
        EXPECT_EQ(HooksG.Temps.size() + HooksG.Resultats.size(), 1u);
        EXPECT_EQ(recus[0].Type, c.Code[0]);
        EXPECT_EQ(recus[0].Etat, c.Code[1]);
        // The fraction field 00004 reads 4 for both kinds.
        EXPECT_EQ(recus[0].Temps.Fraction, 4);
        // Number and time number swap places between time and result lines.
        EXPECT_EQ(recus[0].Num, c.Resultat ? 34 : 12);
        // Result lines take no day number: 00005 is read only on time lines.
        EXPECT_EQ(recus[0].Temps.NbJours, c.Resultat ? 0 : 5);
    }
}

TEST(DecodeurRecords, InputFlagsAccumulateUntilReset) {
    EtatPropre();
    Recevoir("T* 0001 0001  1 00:00:01.00000 00000");
    Recevoir("T* 0001 0001  7 00:00:01.00000 00000");
    // Channels 1 then 7 leave entries 0 and 2 set; flags are only added until ZtComRaz clears all
    // four.
    EntreesCr(1, 0, 1, 0);
    ZtComRaz(&ZtComG, &ZtCrG);
    EntreesCr(0, 0, 0, 0);
}

TEST(DecodeurRecords, DebugSwitchIgnoresOtherEvents) {
    EtatPropre();
    ZtComG.TypeCom = 0;
    // Both calls return 0 with no callback data passed; only the return values are checked.
    EXPECT_EQ(FZtComSwMessages(0, 0, 2, nullptr, 0, 0), 0);
    EXPECT_EQ(FZtComSwMessages(0, 0, 1, nullptr, 0, 0), 0);
}

} // namespace
