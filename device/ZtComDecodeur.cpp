// The decoder of the messages the chronometer sends: dispatch by code, the handlers, the
// fixed-column lines of times and results, and the acknowledgement rule.
#include <cstring>
#include <initializer_list>

#include "GenTxt.h"
#include "GenUtil.h"
#include "ZtComInterne.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

using namespace ZtComInterne;

// ===========================================================================
// Message decoder
// ===========================================================================

namespace {

// Models recognised by the name of the "SN" reply.
struct ModeleConnu {
    // Compared with the model name of the "SN" reply over the whole size of ZtComG.NomModele.
    const char* Nom;
    int32_t Code;
    bool EditionParSerie; // the QV-860: the edition follows the serial number
};
// Scanned in order by TraiterSN, first equal name wins; a model name matching none leaves Modele
// and Edition as they were. Only the "RT715" entry takes its edition from the serial number.
const ModeleConnu ModelesG[] = {
    {"RT715", ZT_MODELE_QV860, true},  {"QV612", ZT_MODELE_QV612, false},
    {"QV624", ZT_MODELE_QV624, false}, {"QV636", ZT_MODELE_QV636, false},
    {"QV648", ZT_MODELE_QV648, false},
};

// Edition of a QV-860 by serial number range [Debut, Fin); any other serial
// number is JUMPING (0).
struct PlageEdition {
    int32_t Debut, Fin, Edition;
};
// The ranges do not overlap, so at most one matches; numbers below 20000, from 45000 to 49999 and
// from 61000 up fall to JUMPING.
const PlageEdition EditionsG[] = {
    {20000, 30000, ZT_EDITION_WINTER},    {30000, 35000, ZT_EDITION_CIRCUIT},
    {35000, 40000, ZT_EDITION_PILOT},     {40000, 45000, ZT_EDITION_RALLY},
    {50000, 55000, ZT_EDITION_ATHLETICS}, {55000, 60000, ZT_EDITION_SWIMMING},
    {60000, 61000, ZT_EDITION_INDUSTRY},
};

// Example: serial 36500 lies in [35000, 40000) and gives PILOT; 47000 matches no range and gives
// JUMPING.
int32_t EditionDeSerie(int32_t NumSerie) {
    for (const PlageEdition& p : EditionsG)
        if (NumSerie >= p.Debut && NumSerie < p.Fin) return p.Edition;
    return ZT_EDITION_JUMPING;
}

// The awaited acknowledgement is cleared before parsing, so even an "AK" line that cannot be read
// ends the wait. Fewer than two fields records nothing; a letter other than 'F' or 'R' records
// nothing either.
void TraiterAK() {
    ZtComAckAttenduG = 0;
    char mot[TAILLE_MOT_CODE];
    char lettre = 0;
    if (Lire("%s %c", ZtCibleMot(mot), ZtCible(&lettre)) < 2) return;
    if (lettre == 'F')
        ZtComSignalerErreur(GMesComG[GEN_MESCOM_ERREUR_COMMANDE],
                            GMesComG[GEN_MESCOM_COMMANDE_ERRONEE]);
    else if (lettre == 'R')
        ZtComSignalerErreur(GMesComG[GEN_MESCOM_ERREUR_COMMANDE],
                            GMesComG[GEN_MESCOM_COMMANDE_REFUSEE]);
}

// Sets only the serial number; unlike the "SN" reply it leaves model and edition untouched.
void TraiterID() {
    char mot[TAILLE_MOT_CODE];
    Lire("%s %d", ZtCibleMot(mot), ZtCible(&ZtComG.NumSerie));
}

void TraiterSN() {
    char mot[TAILLE_MOT_CODE];
    Lire("%s %d %s %s", ZtCibleMot(mot), ZtCible(&ZtComG.NumSerie), ZtCibleMot(ZtComG.NomModele),
         ZtCibleMot(ZtComG.Version));
    for (const ModeleConnu& m : ModelesG) {
        // strncmp bounded by the buffer size, so a model name that fills NomModele without a
        // terminator is still compared safely against the table.
        if (std::strncmp(ZtComG.NomModele, m.Nom, sizeof ZtComG.NomModele) != 0) continue;
        ZtComG.Modele = m.Code;
        // The other models keep whatever edition was set before.
        if (m.EditionParSerie) ZtComG.Edition = EditionDeSerie(ZtComG.NumSerie);
        break;
    }
}

// A QV-860 PILOT in mode A on the link without checksum sends its take-off clock as a
// clock reply: a result.
bool HorlogeEstResultat() {
    // All four conditions must hold; on any other link type, model, edition or mode "!T" is an
    // ordinary clock reply.
    return ZtComG.TypeCom == 2 && ZtComG.Modele == ZT_MODELE_QV860 &&
           ZtComG.Edition == ZT_EDITION_PILOT && ZtComG.Mode == ZT_MODE_A;
}

void TraiterHorloge() {
    // The line then becomes a synchronisation result for the result hook and the clock record is
    // not touched.
    if (HorlogeEstResultat()) {
        ZtComTraiterResultSynchro();
        return;
    }
    ZtComHorloge& h = ZtComG.ZtComHorloge;
    char mot[TAILLE_MOT_CODE];
    Lire("%s %02d:%02d:%02d %02d/%02d/%02d", ZtCibleMot(mot), ZtCible(&h.Heure), ZtCible(&h.Minute),
         ZtCible(&h.Seconde), ZtCible(&h.Jour), ZtCible(&h.Mois), ZtCible(&h.An));
}

void TraiterOP() {
    char mot[TAILLE_MOT_CODE];
    char suivant = 0;
    ZtComRun& run = ZtComG.ZtComRun;
    // Three fields with 'T' as the character after the run number means the second number is
    // written with a "T" prefix; otherwise the line is reread with that number after two spaces.
    if (Lire("%s %d %c", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&suivant)) == 3 &&
        suivant == 'T')
        Lire("%s %d T%d", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&run.Run2));
    else
        Lire("%s %d  %d", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&run.Run2));
}

void TraiterCL() {
    // Run2 is left as it was.
    ZtComG.ZtComRun.NumRun = 0;
}

void TraiterP() {
    char mot[TAILLE_MOT_CODE];
    uint32_t n = 0;
    // The parameter handler runs only when the number after the code was read.
    if (Lire("%s %u", ZtCibleMot(mot), ZtCible(&n)) == 2) ZtComTraiterParam(n);
}

void TraiterDisplay() {
    // The whole message, code included, goes to the active hooks.
    ZtHooksActifs().TraiterDisplay(ZtComMessageG);
}

void TraiterN() {
    char mot[TAILLE_MOT_CODE];
    int32_t v1 = 0, v2 = 0;
    int r = Lire("%s %2X%2X", ZtCibleMot(mot), ZtCible(&v1), ZtCible(&v2));
    // Integer division, and each value is stored only if read. Example: "&N 3F10" gives 0x3F = 63,
    // so ValN1 21, and ValN2 0x10 = 16.
    if (r >= 2) ZtQ62CrG.ValN1 = v1 / 3;
    if (r >= 3) ZtQ62CrG.ValN2 = v2;
}

void TraiterE() {
    char mot[TAILLE_MOT_CODE];
    // On a QV-624 bits 1 to 4 of the hex byte set Flags[0] to Flags[3] and bit 0 is ignored, e.g.
    // 0x0A sets Flags[0] and Flags[2]. On a QV-860 one decimal digit gives the mode and a hex byte
    // the state; other models ignore the message.
    if (ZtComG.Modele == ZT_MODELE_QV624) {
        int32_t v = 0;
        if (Lire("%s %2X", ZtCibleMot(mot), ZtCible(&v)) < 2) return;
        const int32_t bits[4] = {0x02, 0x04, 0x08, 0x10};
        for (int j = 0; j < 4; j++)
            ZtQ62CrG.Flags[j] = (v & bits[j]) ? 1 : 0;
    } else if (ZtComG.Modele == ZT_MODELE_QV860) {
        Lire("%s %1d%2X", ZtCibleMot(mot), ZtCible(&ZtComG.Mode), ZtCible(&ZtQ86CrG.Etat));
    }
}

void TraiterFlagT() {
    char mot[TAILLE_MOT_CODE];
    // Only a first word exactly "#!T" sets the flag; other "#!" lines do nothing here, and the
    // flag is never cleared here.
    if (Lire("%s", ZtCibleMot(mot)) == 1 && std::strcmp(mot, "#!T") == 0) ZtCrG.FlagT = 1;
}

// Handler of "DS" and "DE": accepted, then only traced.
void Rien() {}

// Message codes and their handlers. A code not listed is only traced.
struct CodeMessage {
    char Code[3];
    void (*Traiter)();
};
// Matching looks at the first two characters only, first entry wins. Time codes are A or T
// followed by *, +, -, =, C or N.
const CodeMessage CodesMessagesG[] = {
    {"AK", TraiterAK},
    {"ID", TraiterID},
    {"SN", TraiterSN},
    {"!T", TraiterHorloge},
    {"OP", TraiterOP},
    {"CL", TraiterCL},
    {"&P", TraiterP},
    {"&D", TraiterDisplay},
    {"&S", ZtComTraiterEtat},
    {"&C", ZtComTraiterQ62Valeurs},
    {"&N", TraiterN},
    {"&E", TraiterE},
    {"A*", ZtComTraiterTime},
    {"T*", ZtComTraiterTime},
    {"A+", ZtComTraiterTime},
    {"T+", ZtComTraiterTime},
    {"A-", ZtComTraiterTime},
    {"T-", ZtComTraiterTime},
    {"A=", ZtComTraiterTime},
    {"T=", ZtComTraiterTime},
    {"AC", ZtComTraiterTime},
    {"TC", ZtComTraiterTime},
    {"AN", ZtComTraiterTime},
    {"TN", ZtComTraiterTime},
    {"TI", ZtComTraiterItQ62},
    {"-R", ZtComTraiterResult},
    {"GR", ZtComTraiterResult},
    {"IR", ZtComTraiterResult},
    {"RR", ZtComTraiterResult},
    {"#!", TraiterFlagT},
    {"DS", Rien},
    {"DE", Rien},
};

bool EstCode(const char* Code) {
    // Every listed code has two characters, so a message shorter than two characters (zero second
    // byte) matches none.
    return ZtComMessageG[0] == Code[0] && ZtComMessageG[1] == Code[1];
}

// ---- fixed columns --------------------------------------------------------

// Reads the numeric field of columns [Debut, Debut + Largeur) with Format. All
// blanks give 0; a field beyond the end of the message, or holding no number,
// keeps its value.
void LireColonne(int32_t* Champ, std::size_t Debut, std::size_t Largeur, const char* Format) {
    // Eight bytes: at most seven characters are copied and the terminator is always kept.
    char zone[8] = {};
    const std::size_t n = LongueurMessage();
    std::size_t k = 0;
    // Copying stops at the field width, at seven characters or at the end of the message. Example:
    // a 10-character message and a field at column 8 of width 4 copies only columns 8 and 9.
    while (k < Largeur && k < sizeof zone - 1 && Debut + k < n) {
        zone[k] = ZtComMessageG[Debut + k];
        k++;
    }
    // Field entirely beyond the message: the record keeps its value.
    if (k == 0) return;
    bool blancs = true;
    for (std::size_t i = 0; i < k; i++)
        if (zone[i] != ' ') blancs = false;
    if (blancs) {
        *Champ = 0;
        return;
    }
    const ZtScanCible c = ZtCible(Champ);
    // A non-blank field that the scanner cannot read leaves the value unchanged.
    ZtComScanner(zone, sizeof zone, Format, &c, 1);
}

// The character of a column; zero beyond the end of the message.
char Colonne(std::size_t Col) {
    return Col < LongueurMessage() ? ZtComMessageG[Col] : '\0';
}

// A numeric field of a line: where it lies and where it goes.
struct ChampColonne {
    std::size_t Debut, Largeur;
    const char* Format;
    // Returns the record member to fill, so one table per line layout drives LireColonnes.
    int32_t* (*Champ)(ZtChrChrono*);
};

int32_t* ChNum(ZtChrChrono* r) {
    return &r->Num;
}
int32_t* ChNumTemps(ZtChrChrono* r) {
    return &r->NumTemps;
}
int32_t* ChHeure(ZtChrChrono* r) {
    return &r->Temps.Heure;
}
int32_t* ChMinute(ZtChrChrono* r) {
    return &r->Temps.Minute;
}
int32_t* ChSeconde(ZtChrChrono* r) {
    return &r->Temps.Seconde;
}
int32_t* ChFraction(ZtChrChrono* r) {
    return &r->Temps.Fraction;
}
int32_t* ChNbJours(ZtChrChrono* r) {
    return &r->Temps.NbJours;
}

// Time line: competitor at 3-6, time number at 8-11, channel at 13-14 (read apart), hh:mm:ss at
// 16, 19 and 22, fraction at 25-29, day count at 31-35.
const ChampColonne ColonnesTimeG[] = {
    {3, 4, "%4d", ChNum},      {8, 4, "%4d", ChNumTemps}, {16, 2, "%2d", ChHeure},
    {19, 2, "%2d", ChMinute},  {22, 2, "%2d", ChSeconde}, {25, 5, "%5d", ChFraction},
    {31, 5, "%5d", ChNbJours},
};
// Result on link type 1: number and time number swap columns compared with a time line, and no day
// count is read.
const ChampColonne ColonnesResult1G[] = {
    {8, 4, "%4d", ChNum},     {3, 4, "%4d", ChNumTemps}, {16, 2, "%2d", ChHeure},
    {19, 2, "%2d", ChMinute}, {22, 2, "%2d", ChSeconde}, {25, 5, "%5d", ChFraction},
};
// NumTemps of a result on link type 2 is read apart (columns 3-6).
const ChampColonne ColonnesResult2G[] = {
    {8, 4, "%4d", ChNum},      {15, 2, "%2d", ChHeure},    {18, 2, "%2d", ChMinute},
    {21, 2, "%2d", ChSeconde}, {24, 5, "%5d", ChFraction},
};

template <std::size_t N> void LireColonnes(ZtChrChrono* Rec, const ChampColonne (&Champs)[N]) {
    for (const ChampColonne& c : Champs)
        LireColonne(c.Champ(Rec), c.Debut, c.Largeur, c.Format);
}

void CopierCode(ZtChrChrono* Rec) {
    // Columns 0 and 1 give type and state letters; zero when the message is shorter.
    Rec->Type = Colonne(0);
    Rec->Etat = Colonne(1);
}

} // namespace

// Fields missing from a short message keep the record's prior contents, so callers zero the record
// first.
void ZtComDecoderTime(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesTimeG);
    Rec->Canal[0] = Colonne(13);
    Rec->Canal[1] = Colonne(14);
}

void ZtComDecoderResultType1(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesResult1G);
    // Result lines carry no day count.
    Rec->Temps.NbJours = 0;
    // For an 'I' result the channel is 'I' followed by the character of column 3.
    if (Rec->Type == 'I') {
        Rec->Canal[0] = 'I';
        Rec->Canal[1] = Colonne(3);
    } else {
        Rec->Canal[0] = Colonne(13);
        Rec->Canal[1] = Colonne(14);
    }
}

void ZtComDecoderResultType2(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesResult2G);
    // Columns 3-6: "000A" and "000B" are hexadecimal (10, 11), anything else decimal.
    const bool hexa = LongueurMessage() >= 7 && std::strncmp(ZtComMessageG + 3, "000", 3) == 0 &&
                      (ZtComMessageG[6] == 'A' || ZtComMessageG[6] == 'B');
    // Example: "000A" reads as 10 and "0012" as twelve; the hexadecimal test needs at least seven
    // characters.
    LireColonne(&Rec->NumTemps, 3, 4, hexa ? "%4X" : "%4d");
    Rec->Canal[0] = ' ';
    Rec->Canal[1] = ' ';
    Rec->Temps.NbJours = 0;
}

void ZtComDecoderSynchro(ZtChrChrono* Rec) {
    int32_t jour = 0, mois = 0, an = 0;
    Lire("%c%c %02d:%02d:%02d %02d/%02d/%02d", ZtCible(&Rec->Type), ZtCible(&Rec->Etat),
         ZtCible(&Rec->Temps.Heure), ZtCible(&Rec->Temps.Minute), ZtCible(&Rec->Temps.Seconde),
         ZtCible(&jour), ZtCible(&mois), ZtCible(&an));
    // Both numbers carry the event marker, since the line holds a clock and date but no
    // competitor.
    Rec->Num = ZTCHR_NUM_EVENEMENT;
    Rec->NumTemps = ZTCHR_NUM_EVENEMENT;
    Rec->Canal[0] = ' ';
    Rec->Canal[1] = ' ';
    Rec->Temps.Fraction = 0;
    // The date is read day, month, year and becomes a day count; the fraction is zero.
    Rec->Temps.NbJours = GenGregorienNbJours(jour, mois, an);
}

void ZtComTraiterEtat(void) {
    char mot[TAILLE_MOT_CODE];
    int32_t k = 0, a = 0, b = 0;
    // The first hex digit selects the state kind; without it nothing changes. Unread values stay
    // 0.
    if (Lire("%s %1X%2X%2X", ZtCibleMot(mot), ZtCible(&k), ZtCible(&a), ZtCible(&b)) < 2) return;
    switch (k) {
    case 2:
        ZtHooksActifs().TraiterTextScrol(ZtComMessageG);
        break;
    case 1:
        ZtCrG.Bip = 1;
        if (ZtComG.Modele == ZT_MODELE_QV860) {
            // A first value of 0 names no tone: the previous tone is kept.
            if (a != 0) ZtCrG.BipTon = 125000 / a;
        } else {
            // Example: "&S 10B14" gives duration 0x14 = 20 times 10 = 200, volume 0x0B & 3 = 3 and
            // tone (0x0B & 0xC) >> 2 = 2.
            ZtCrG.BipDuree = b * 10;
            ZtCrG.BipVolume = a & 3;
            ZtCrG.BipTon = (a & 0xC) >> 2;
        }
        break;
    case 0:
        if (ZtComG.Modele == ZT_MODELE_QV860)
            for (int j = 0; j < 4; j++)
                ZtQ86CrG.Entrees[j] = (a & (1 << j)) ? 1 : 0;
        break;
    default:
        break;
    }
}

void ZtComTraiterQ62Valeurs(void) {
    char mot[TAILLE_MOT_CODE];
    int32_t i = 0, v = 0;
    // Without both the entry and its value nothing changes.
    if (Lire("%s %2X%2X", ZtCibleMot(mot), ZtCible(&i), ZtCible(&v)) < 3) return;
    // Entries 0x80 to 0xBB land at indexes 0 to 59 (e.g. "&C 8512" sets Valeurs[5] to 18); 0xF0
    // sets every value; any other entry changes no value.
    if (i >= 0x80 && i <= 0xBB) {
        ZtQ62CrG.Valeurs[i - 0x80] = v;
    } else if (i == 0xF0) {
        for (int32_t& e : ZtQ62CrG.Valeurs)
            e = v;
    }
    // FlagC is only ever set here, never cleared.
    if (i == 0x80 && v != 0) ZtQ62CrG.FlagC = 1;
}

void ZtComTraiterTime(void) {
    ZtChrChrono rec;
    // Zeroed so fields absent from a short line read as 0.
    std::memset(&rec, 0, sizeof rec);
    ZtComDecoderTime(&rec);
    if (rec.Type == 'T') {
        const char ch = rec.Canal[1];
        int entree = -1;
        // Channel characters map four at a time onto inputs 0 to 3: '6' gives 1, ';' gives 2; any
        // other character marks no input.
        if (ch >= '9' && ch <= '<')
            entree = ch - '9';
        else if (ch >= '5' && ch <= '8')
            entree = ch - '5';
        else if (ch >= '1' && ch <= '4')
            entree = ch - '1';
        if (entree >= 0) ZtCrG.Entrees[entree] = 1;
    }
    ZtHooksActifs().TraiterCrTime(&rec);
}

void ZtComTraiterItQ62(void) {
    // The global record is not zeroed first, so fields absent from the line keep their previous
    // values; type and state are then forced to 'I' and 'T'. No hook is called.
    ZtComDecoderTime(&ZtChrItQ62G);
    ZtChrItQ62G.Type = 'I';
    ZtChrItQ62G.Etat = 'T';
}

void ZtComTraiterResult(void) {
    ZtChrChrono rec;
    std::memset(&rec, 0, sizeof rec);
    // The link type picks the column layout.
    if (ZtComG.TypeCom == 2)
        ZtComDecoderResultType2(&rec);
    else
        ZtComDecoderResultType1(&rec);
    ZtHooksActifs().TraiterCrResult(&rec);
}

void ZtComTraiterResultSynchro(void) {
    ZtChrChrono rec;
    std::memset(&rec, 0, sizeof rec);
    ZtComDecoderSynchro(&rec);
    ZtHooksActifs().TraiterCrResult(&rec);
}

// The codes "AK", "SN", "ID" and "&P" are never counted as spontaneous. "!T" is a reply only when
// a clock read was requested and HorlogeEstResultat is false; any other code counts as
// spontaneous.
bool ZtComMessageSpontane(bool HorlogeDemandee) {
    for (const char* Reponse : {"AK", "SN", "ID", "&P"})
        if (EstCode(Reponse)) return false;
    return !EstCode("!T") || !HorlogeDemandee || HorlogeEstResultat();
}

void ZtComTraiterMessage(void) {
    // On the link without checksum every message acknowledges; "AK" does on
    // every link type (below).
    if (ZtComG.TypeCom == 2 && !EstCode("AK")) ZtComAckAttenduG = 0;
    // A code not in the table runs no handler.
    for (const CodeMessage& c : CodesMessagesG) {
        if (EstCode(c.Code)) {
            c.Traiter();
            break;
        }
    }
    // Traced after its handler runs, whatever the code.
    ZtComTracer(ZtComMessageG);
}
