// The link record ZtComDonnees and the report records written by the message
// decoder.
//
// The link record is kept byte for byte as it lies in memory: the file
// "QV-860_V6-0.ztcnf" is the raw 12,712-byte image of ZtComG. Every field sits
// at a fixed offset (little-endian, i32 = int32_t, u8 = uint8_t, char[n] = an
// n-byte zero-terminated Windows-1252 text); the static_asserts below pin them.
// Reserved stretches are never read and carry whatever the record holds.
//
// The block members carry the name of their type (ZtComG.ZtComRun.NumRun,
// ZtComG.ZtComParam.NbDecimales...); inside the records the block types are
// therefore named with the global qualifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ZtChrChrono;

// ---------------------------------------------------------------------------
// Run block (68 bytes at 0x0178).
struct ZtComRun {
    int32_t NumRun;  // +0x00 run number; "CL" sets 0
    int32_t Run2;    // +0x04 second run value of "OP"
    int32_t Heure;   // +0x08 parameter 3
    int32_t Minute;  // +0x0C
    int32_t Seconde; // +0x10
    int32_t NbJours; // +0x14 days since 1 January 2000
    int32_t Jour;    // +0x18 date of NbJours
    int32_t Mois;    // +0x1C
    int32_t An;      // +0x20 full year from the defaults, offset from 2000 from parameter 3
    uint8_t Reserve24[28];
    int32_t Reserve40; // +0x40, written only by the defaults
};

// Clock block (36 bytes at 0x01BC).
struct ZtComHorloge {
    int32_t Type;    // +0x00 first field of device command 7 and of parameter 10
    int32_t Valeur;  // +0x04 second value of parameter 10
    int32_t Heure;   // +0x08
    int32_t Minute;  // +0x0C
    int32_t Seconde; // +0x10
    int32_t Jour;    // +0x14
    int32_t Mois;    // +0x18
    int32_t An;      // +0x1C offset from 2000
    int32_t Fuseau;  // +0x20 time-zone index into ZtComFuseauG (parameter 9)
};

// One input (32 bytes); parameters 4, 5, 6 and 23.
struct ZtComInput {
    int32_t LockTime;  // +0x00 lock time in 1/100 s (parameter 4)
    int32_t ValP5;     // +0x04 parameter 5
    int32_t Deblocage; // +0x08 unlock flag (parameter 6)
    int32_t ValP23;    // +0x0C parameter 23
    uint8_t Reserve10[16];
};

// One speed set (16 bytes); parameter 13.
struct ZtComSpeedSet {
    int32_t Val1;
    int32_t Val2;
    int32_t Val3;
    uint8_t Reserve0C[4];
};

// One capture (32 bytes); parameter 24.
struct ZtComCapture {
    int32_t Val1;
    int32_t Val2;
    uint8_t Reserve08[24];
};

// Extension block (264 bytes at 0x03FC), parameters 120 to 133.
struct ZtComParamExt {
    int32_t ValP120; // 0x03FC
    int32_t ValP123; // 0x0400
    int32_t ValP124; // 0x0404
    int32_t ValP132; // 0x0408
    uint8_t Reserve010[16];
    int32_t ValP125;     // 0x041C
    int32_t ValP128[2];  // 0x0420
    int32_t ValP126[6];  // 0x0428
    int32_t ValP127A[6]; // 0x0440 one-digit part of each pair
    int32_t ValP127B[6]; // 0x0458 three-digit part of each pair
    uint8_t Reserve074[24];
    int32_t ValP130[2]; // 0x0488
    uint8_t Reserve094[8];
    int32_t ValP121[3];  // 0x0498
    int32_t ValP129A[2]; // 0x04A4
    int32_t ValP129B[2]; // 0x04AC
    int32_t ValP122[3];  // 0x04B4
    int32_t ValP129C[2]; // 0x04C0
    int32_t ValP129D[2]; // 0x04C8
    uint8_t Reserve0D4[40];
    int32_t ValP133[3]; // 0x04F8 hours, minutes, seconds
};

// Text pages of parameter 131: 16 pages of 16 lines of 16 characters.
enum { ZT_NB_PAGES = 16, ZT_NB_LIGNES_PAGE = 16, ZT_LARGEUR_LIGNE = 16 };

// Parameter block (4,924 bytes at 0x01FC).
struct ZtComParam {
    int32_t NbDecimales;     // 0x01FC parameter 1: decimals of the time texts
    int32_t ValP7;           // 0x0200
    int32_t ValP11;          // 0x0204
    int32_t ValP12;          // 0x0208
    int32_t ValP14;          // 0x020C
    int32_t Reserve014;      // 0x0210 written only by the defaults
    int32_t CodeVitesse;     // 0x0214 parameter 16: 0 2400, 3 38400, 4 57600, other 9600
    int32_t ValP17;          // 0x0218
    int32_t ValP18;          // 0x021C
    int32_t ValP19;          // 0x0220
    int32_t ValP20;          // 0x0224
    int32_t ValP21;          // 0x0228
    int32_t ValP22;          // 0x022C
    int32_t EtatBatterie;    // 0x0230 parameter 25
    int32_t TensionBatterie; // 0x0234 tenths of a volt
    int32_t NiveauBatterie;  // 0x0238 percent
    int32_t ValP29[2];       // 0x023C
    int32_t ValP32;          // 0x0244
    int32_t ValP36;          // 0x0248
    int32_t MemoireUtilisee; // 0x024C parameter 38
    int32_t EtatChrono;      // 0x0250 parameter 39
    int32_t ValIndusC;       // 0x0254 parameter 40
    int32_t ValAthleA;       // 0x0258 parameter 41, second value
    int32_t ChkAthleA;       // 0x025C parameter 41, first value
    int32_t ValAthleB;       // 0x0260 parameter 42
    int32_t LongueurBassin;  // 0x0264 parameter 43
    uint8_t Reserve06C[52];
    int32_t Countdown[7]; // 0x029C parameter 103 of the QV-860
    uint8_t Reserve0BC[4];
    ZtComInput Input[4];           // 0x02BC inputs 1 to 4
    ZtComSpeedSet SpeedSet[4];     // 0x033C
    ZtComCapture Capture[4];       // 0x037C
    ::ZtComParamExt ZtComParamExt; // 0x03FC
    uint8_t Reserve308[52];
    char TextePages[ZT_NB_PAGES][ZT_NB_LIGNES_PAGE * ZT_LARGEUR_LIGNE]; // 0x0538
};

// A start program (128 bytes); program i at 0x1558 + 128 i.
struct ZtComProgramme {
    int32_t ValP102; // +0x00
    int32_t ValP103; // +0x04
    int32_t ValP104; // +0x08
    int32_t ValP105; // +0x0C
    int32_t ValP106; // +0x10
    int32_t ValP107; // +0x14 ValP107 to ValP113: signed 8-bit values
    int32_t ValP108; // +0x18
    int32_t ValP109; // +0x1C
    int32_t ValP110; // +0x20
    int32_t ValP111; // +0x24
    int32_t ValP112; // +0x28
    int32_t ValP113; // +0x2C
    uint8_t Reserve30[48];
    char Nom[32]; // +0x60
};

enum { ZT_NB_PROGRAMMES = 51 };

// Two address texts (48 bytes at 0x2F08), parameter 31.
struct ZtComEthernet {
    char Adresse[2][24];
};

// GSM settings of parameter 30 (576 bytes at 0x2F68), one per setting letter.
struct ZtComGsm {
    char Gsm1[32]; // +0x000 '1'
    char Gsm2[32]; // +0x020 '2'
    char Gsm3[32]; // +0x040 '3'
    uint8_t Reserve060[32];
    char GsmA[32]; // +0x080 'a'
    char GsmB[32]; // +0x0A0 'b'
    char GsmC[32]; // +0x0C0 'c'
    uint8_t Reserve0E0[32];
    char Gsm4[32]; // +0x100 '4'
    char Gsm7[32]; // +0x120 '7'
    char Gsm8[32]; // +0x140 '8'
    uint8_t Reserve160[32];
    int32_t Gsm5; // +0x180 '5'
    uint8_t Reserve184[12];
    char GsmD[32]; // +0x190 'd'
    char GsmF[32]; // +0x1B0 'f'
    char GsmG[32]; // +0x1D0 'g'
    uint8_t Reserve1F0[32];
    int32_t GsmE; // +0x210 'e'
    uint8_t Reserve214[12];
    char Gsm6[32]; // +0x220 '6'
};

// The text field of GSM setting Lettre, or null when the letter names no text
// setting ('5' and 'e' are numbers, see ZtComGsmNombre).
inline char* ZtComGsmTexte(ZtComGsm* Gsm, char Lettre) {
    switch (Lettre) {
    case '1':
        return Gsm->Gsm1;
    case '2':
        return Gsm->Gsm2;
    case '3':
        return Gsm->Gsm3;
    case '4':
        return Gsm->Gsm4;
    case '6':
        return Gsm->Gsm6;
    case '7':
        return Gsm->Gsm7;
    case '8':
        return Gsm->Gsm8;
    case 'a':
        return Gsm->GsmA;
    case 'b':
        return Gsm->GsmB;
    case 'c':
        return Gsm->GsmC;
    case 'd':
        return Gsm->GsmD;
    case 'f':
        return Gsm->GsmF;
    case 'g':
        return Gsm->GsmG;
    default:
        return nullptr;
    }
}
// The number field of GSM setting Lettre ('5' or 'e'), or null.
inline int32_t* ZtComGsmNombre(ZtComGsm* Gsm, char Lettre) {
    if (Lettre == '5') return &Gsm->Gsm5;
    if (Lettre == 'e') return &Gsm->GsmE;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The link record (12,712 bytes).
struct ZtComDonnees {
    uint8_t TypeCom;       // 0x0000 0 closed, 1 with checksums, 2 without, 10 no port
    uint8_t ModeLocal;     // 0x0001 device-less mode flag, always 0
    uint8_t StockageActif; // 0x0002 1 = received records may enter the time list
    uint8_t Reserve0003[5];
    int32_t Port;          // 0x0008 serial port number (COM1 = 1)
    int32_t Vitesse;       // 0x000C baud rate
    int32_t NbPortsLibres; // 0x0010 valid entries of PortsLibres
    uint8_t Reserve0014[20];
    int32_t PortsLibres[64]; // 0x0028 free ports of the last scan
    int32_t Reserve0128;     // 0x0128 written only by the defaults
    uint8_t Reserve012C[12];
    char Reserve0138[16]; // 0x0138 written only by the defaults
    int32_t NumSerie;     // 0x0148 serial number
    char NomModele[8];    // 0x014C model name of the "SN" reply
    char Version[8];      // 0x0154 firmware version
    int32_t Mode;         // 0x015C device mode 0..9
    int32_t Modele;       // 0x0160 860, 612, 624, 636, 648
    int32_t Edition;      // 0x0164 sport edition 0..7
    uint8_t Reserve0168[16];
    ::ZtComRun ZtComRun;         // 0x0178
    ::ZtComHorloge ZtComHorloge; // 0x01BC
    uint8_t Reserve01E0[28];
    ::ZtComParam ZtComParam; // 0x01FC
    int32_t ValP101;         // 0x1538 sent by device command 4
    int32_t Reserve153C;     // 0x153C written only by the defaults
    uint8_t Reserve1540[24];
    ::ZtComProgramme ZtComProgramme[ZT_NB_PROGRAMMES]; // 0x1558
    int32_t ValP28[4];                                 // 0x2ED8 extensions, by index - 1
    int32_t ValP8[3];                                  // 0x2EE8
    uint8_t Reserve2EF4[20];
    ::ZtComEthernet ZtComEthernet; // 0x2F08
    uint8_t Reserve2F38[48];
    ::ZtComGsm ZtComGsm; // 0x2F68, ends with the last byte of the record
};

enum { ZT_TAILLE_COM_DONNEES = 12712 };

// ---------------------------------------------------------------------------
// Report records of the decoder (no fixed layout: never stored in a file).

// General report.
struct ZtCr {
    int32_t Entrees[4];   // 1 when a 'T' time line arrived for that input
    int32_t Bip;          // 1 = a beep is to be played
    int32_t BipTon;       // QV-860: tone in hertz; other models: (value & 0xC) >> 2
    int32_t BipDuree;     // other models: second value x 10
    int32_t BipVolume;    // other models: first value & 3
    int32_t Val35[4];     // parameter 35
    int32_t Val34[2];     // parameter 34
    int32_t TexteNouveau; // 1 once a parameter-37 text arrived
    int32_t TexteNb;      // first value of the last parameter-37 reply
    char Texte[256];      // parameter-37 text
    uint8_t FlagT;        // 1 after the message "#!T"
};

// QV-860 status.
struct ZtQ86Cr {
    int32_t Entrees[4]; // state of the four key inputs
    int32_t Etat;       // state bits of the chronometer ("&E")
};

// Reports of the maker's other models.
struct ZtQ62Cr {
    uint8_t Flags[4];    // bits 0x02, 0x04, 0x08, 0x10 of the QV624 "&E" value
    int32_t ValN1;       // first value of "&N" / 3
    int32_t ValN2;       // second value of "&N"
    int32_t FlagC;       // 1 once "&C" gave entry 0x80 a non-zero value
    int32_t Valeurs[60]; // "&C" entries 0x80 to 0xBB
};

// The one link record and the report records.
extern ZtComDonnees ZtComG;
extern ZtCr ZtCrG;
extern ZtQ86Cr ZtQ86CrG;
extern ZtQ62Cr ZtQ62CrG;
// The record that receives the "TI" line.
extern ZtChrChrono ZtChrItQ62G;

// ---------------------------------------------------------------------------
// Layout checks: sizes and every field offset of the file image.
static_assert(std::is_standard_layout_v<ZtComDonnees> &&
              std::is_trivially_copyable_v<ZtComDonnees>);
static_assert(sizeof(ZtComDonnees) == ZT_TAILLE_COM_DONNEES);
static_assert(sizeof(ZtComRun) == 68);
static_assert(sizeof(ZtComHorloge) == 36);
static_assert(sizeof(ZtComParam) == 4924);
static_assert(sizeof(ZtComInput) == 32);
static_assert(sizeof(ZtComSpeedSet) == 16);
static_assert(sizeof(ZtComCapture) == 32);
static_assert(sizeof(ZtComParamExt) == 264);
static_assert(sizeof(ZtComProgramme) == 128);
static_assert(sizeof(ZtComEthernet) == 48);
static_assert(sizeof(ZtComGsm) == 576);

#define ZT_OFS(champ, valeur) static_assert(offsetof(ZtComDonnees, champ) == (valeur), #champ)
ZT_OFS(TypeCom, 0x0000);
ZT_OFS(ModeLocal, 0x0001);
ZT_OFS(StockageActif, 0x0002);
ZT_OFS(Port, 0x0008);
ZT_OFS(Vitesse, 0x000C);
ZT_OFS(NbPortsLibres, 0x0010);
ZT_OFS(PortsLibres, 0x0028);
ZT_OFS(Reserve0128, 0x0128);
ZT_OFS(Reserve0138, 0x0138);
ZT_OFS(NumSerie, 0x0148);
ZT_OFS(NomModele, 0x014C);
ZT_OFS(Version, 0x0154);
ZT_OFS(Mode, 0x015C);
ZT_OFS(Modele, 0x0160);
ZT_OFS(Edition, 0x0164);
ZT_OFS(ZtComRun, 0x0178);
ZT_OFS(ZtComRun.NumRun, 0x0178);
ZT_OFS(ZtComRun.Run2, 0x017C);
ZT_OFS(ZtComRun.Heure, 0x0180);
ZT_OFS(ZtComRun.Minute, 0x0184);
ZT_OFS(ZtComRun.Seconde, 0x0188);
ZT_OFS(ZtComRun.NbJours, 0x018C);
ZT_OFS(ZtComRun.Jour, 0x0190);
ZT_OFS(ZtComRun.Mois, 0x0194);
ZT_OFS(ZtComRun.An, 0x0198);
ZT_OFS(ZtComRun.Reserve40, 0x01B8);
ZT_OFS(ZtComHorloge, 0x01BC);
ZT_OFS(ZtComHorloge.Type, 0x01BC);
ZT_OFS(ZtComHorloge.Valeur, 0x01C0);
ZT_OFS(ZtComHorloge.Heure, 0x01C4);
ZT_OFS(ZtComHorloge.Minute, 0x01C8);
ZT_OFS(ZtComHorloge.Seconde, 0x01CC);
ZT_OFS(ZtComHorloge.Jour, 0x01D0);
ZT_OFS(ZtComHorloge.Mois, 0x01D4);
ZT_OFS(ZtComHorloge.An, 0x01D8);
ZT_OFS(ZtComHorloge.Fuseau, 0x01DC);
ZT_OFS(ZtComParam, 0x01FC);
ZT_OFS(ZtComParam.NbDecimales, 0x01FC);
ZT_OFS(ZtComParam.ValP7, 0x0200);
ZT_OFS(ZtComParam.ValP11, 0x0204);
ZT_OFS(ZtComParam.ValP12, 0x0208);
ZT_OFS(ZtComParam.ValP14, 0x020C);
ZT_OFS(ZtComParam.Reserve014, 0x0210);
ZT_OFS(ZtComParam.CodeVitesse, 0x0214);
ZT_OFS(ZtComParam.ValP17, 0x0218);
ZT_OFS(ZtComParam.ValP18, 0x021C);
ZT_OFS(ZtComParam.ValP19, 0x0220);
ZT_OFS(ZtComParam.ValP20, 0x0224);
ZT_OFS(ZtComParam.ValP21, 0x0228);
ZT_OFS(ZtComParam.ValP22, 0x022C);
ZT_OFS(ZtComParam.EtatBatterie, 0x0230);
ZT_OFS(ZtComParam.TensionBatterie, 0x0234);
ZT_OFS(ZtComParam.NiveauBatterie, 0x0238);
ZT_OFS(ZtComParam.ValP29, 0x023C);
ZT_OFS(ZtComParam.ValP32, 0x0244);
ZT_OFS(ZtComParam.ValP36, 0x0248);
ZT_OFS(ZtComParam.MemoireUtilisee, 0x024C);
ZT_OFS(ZtComParam.EtatChrono, 0x0250);
ZT_OFS(ZtComParam.ValIndusC, 0x0254);
ZT_OFS(ZtComParam.ValAthleA, 0x0258);
ZT_OFS(ZtComParam.ChkAthleA, 0x025C);
ZT_OFS(ZtComParam.ValAthleB, 0x0260);
ZT_OFS(ZtComParam.LongueurBassin, 0x0264);
ZT_OFS(ZtComParam.Countdown, 0x029C);
ZT_OFS(ZtComParam.Input, 0x02BC);
ZT_OFS(ZtComParam.Input[0].ValP5, 0x02C0);
ZT_OFS(ZtComParam.Input[0].Deblocage, 0x02C4);
ZT_OFS(ZtComParam.Input[0].ValP23, 0x02C8);
ZT_OFS(ZtComParam.Input[3].ValP23, 0x0328);
ZT_OFS(ZtComParam.SpeedSet, 0x033C);
ZT_OFS(ZtComParam.SpeedSet[0].Val3, 0x0344);
ZT_OFS(ZtComParam.Capture, 0x037C);
ZT_OFS(ZtComParam.Capture[0].Val2, 0x0380);
ZT_OFS(ZtComParam.ZtComParamExt, 0x03FC);
ZT_OFS(ZtComParam.ZtComParamExt.ValP120, 0x03FC);
ZT_OFS(ZtComParam.ZtComParamExt.ValP123, 0x0400);
ZT_OFS(ZtComParam.ZtComParamExt.ValP124, 0x0404);
ZT_OFS(ZtComParam.ZtComParamExt.ValP132, 0x0408);
ZT_OFS(ZtComParam.ZtComParamExt.ValP125, 0x041C);
ZT_OFS(ZtComParam.ZtComParamExt.ValP128, 0x0420);
ZT_OFS(ZtComParam.ZtComParamExt.ValP126, 0x0428);
ZT_OFS(ZtComParam.ZtComParamExt.ValP127A, 0x0440);
ZT_OFS(ZtComParam.ZtComParamExt.ValP127B, 0x0458);
ZT_OFS(ZtComParam.ZtComParamExt.ValP130, 0x0488);
ZT_OFS(ZtComParam.ZtComParamExt.ValP121, 0x0498);
ZT_OFS(ZtComParam.ZtComParamExt.ValP129A, 0x04A4);
ZT_OFS(ZtComParam.ZtComParamExt.ValP129B, 0x04AC);
ZT_OFS(ZtComParam.ZtComParamExt.ValP122, 0x04B4);
ZT_OFS(ZtComParam.ZtComParamExt.ValP129C, 0x04C0);
ZT_OFS(ZtComParam.ZtComParamExt.ValP129D, 0x04C8);
ZT_OFS(ZtComParam.ZtComParamExt.ValP133, 0x04F8);
ZT_OFS(ZtComParam.TextePages, 0x0538);
ZT_OFS(ValP101, 0x1538);
ZT_OFS(Reserve153C, 0x153C);
ZT_OFS(ZtComProgramme, 0x1558);
ZT_OFS(ZtComProgramme[0].ValP103, 0x155C);
ZT_OFS(ZtComProgramme[0].ValP107, 0x156C);
ZT_OFS(ZtComProgramme[0].ValP113, 0x1584);
ZT_OFS(ZtComProgramme[0].Nom, 0x15B8);
ZT_OFS(ZtComProgramme[50], 0x1558 + 128 * 50);
ZT_OFS(ValP28, 0x2ED8);
ZT_OFS(ValP8, 0x2EE8);
ZT_OFS(ZtComEthernet, 0x2F08);
ZT_OFS(ZtComEthernet.Adresse[1], 0x2F20);
ZT_OFS(ZtComGsm, 0x2F68);
ZT_OFS(ZtComGsm.Gsm1, 0x2F68);
ZT_OFS(ZtComGsm.Gsm2, 0x2F88);
ZT_OFS(ZtComGsm.Gsm3, 0x2FA8);
ZT_OFS(ZtComGsm.GsmA, 0x2FE8);
ZT_OFS(ZtComGsm.GsmB, 0x3008);
ZT_OFS(ZtComGsm.GsmC, 0x3028);
ZT_OFS(ZtComGsm.Gsm4, 0x3068);
ZT_OFS(ZtComGsm.Gsm7, 0x3088);
ZT_OFS(ZtComGsm.Gsm8, 0x30A8);
ZT_OFS(ZtComGsm.Gsm5, 0x30E8);
ZT_OFS(ZtComGsm.GsmD, 0x30F8);
ZT_OFS(ZtComGsm.GsmF, 0x3118);
ZT_OFS(ZtComGsm.GsmG, 0x3138);
ZT_OFS(ZtComGsm.GsmE, 0x3178);
ZT_OFS(ZtComGsm.Gsm6, 0x3188);
#undef ZT_OFS
