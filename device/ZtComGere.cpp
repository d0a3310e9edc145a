// Link record management, message decoder and device parameters.
#include "ZtComGere.h"

#include <cstdio>
#include <cstring>

#include "GenTxt.h"
#include "GenUtil.h"
#include "PlatRs232.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "ZtCom.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

// ===========================================================================
// Globals
// ===========================================================================

ZtComDonnees ZtComG;
ZtCr ZtCrG;
ZtQ86Cr ZtQ86CrG;
ZtQ62Cr ZtQ62CrG;
ZtChrChrono ZtChrItQ62G;

// Speed code the open link is known to run at; set by a parameter-16 reply and after
// ZtComEcrireParam reopens the port, and compared with CodeVitesse before a speed change.
int32_t ZtComVitesseCouranteG = 0;
// Index of the last indexed parameter reply or parameter-31 reply; stored before the range check,
// so it may hold a value no table accepts.
int32_t ZtComIndiceParamG = 0;

// 36 time-zone offsets in hours indexed by ZtComHorloge.Fuseau, from +12 at index 0 down to -12;
// index 19 is 0.
const double ZtComFuseauG[ZTCOM_NB_FUSEAUX] = {
    12, 11.5, 11, 10.5, 10, 9.5,  9,  8,    7,  6.5, 6,  5.5, 5,    4.5, 4,    3.5, 3,   2,
    1,  0,    -1, -2,   -3, -3.5, -4, -4.5, -5, -6,  -7, -8,  -8.5, -9,  -9.5, -10, -11, -12,
};

namespace {

// ===========================================================================
// Bounded scanning
// ===========================================================================

bool EstBlanc(unsigned char c) {
    // The six blanks of isspace in the C locale, tested without depending on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool EstChiffre(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Digit value of c in base, or -1; a letter above the base is refused, e.g. 'a' in base 10 gives
// 10, which is not below 10, so -1.
int ValeurChiffre(unsigned char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Length of a text held in a buffer of Taille bytes (the buffer need not be
// terminated).
std::size_t LongueurBornee(const char* Texte, std::size_t Taille) {
    std::size_t n = 0;
    // Stops at Taille even when no terminator comes first.
    while (n < Taille && Texte[n] != '\0')
        n++;
    return n;
}

// Copies Source into a field of Taille bytes: the text is cut to the field and
// every byte behind it is zero.
void CopierChamp(char* Champ, std::size_t Taille, const char* Source) {
    // The whole field is zeroed first, so no byte of an earlier, longer text survives.
    std::memset(Champ, 0, Taille);
    if (Taille == 0) return;
    // At most Taille - 1 bytes are copied, so the last byte stays zero: "V1234567" into an 8-byte
    // field keeps "V123456".
    std::size_t n = LongueurBornee(Source, Taille - 1);
    std::memcpy(Champ, Source, n);
}
template <std::size_t N> void CopierChamp(char (&Champ)[N], const char* Source) {
    CopierChamp(Champ, N, Source);
}

} // namespace

// A bounded subset of sscanf over at most Longueur bytes: blanks, literal characters, %%, and %c,
// %s, %d, %u, %x, %X with an optional width. Each conversion fills the next target, whose kind
// must match. The result counts the targets written, or is -1 when the text ran out before the
// first one, as sscanf reports EOF; a mismatch stops with the count so far.
int ZtComScanner(const char* Texte, std::size_t Longueur, const char* Format,
                 const ZtScanCible* Cibles, int NbCibles) {
    const std::size_t n = LongueurBornee(Texte, Longueur);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(Texte);
    std::size_t pos = 0;
    int ecrits = 0;
    int iCible = 0;
    // The text ends where input was still expected.
    auto finTexte = [&]() { return ecrits > 0 ? ecrits : -1; };

    const unsigned char* f = reinterpret_cast<const unsigned char*>(Format);
    while (*f) {
        // A blank in the format skips any run of blanks, none included, so "%d  %d" reads the same
        // as "%d %d".
        if (EstBlanc(*f)) {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            f++;
            continue;
        }
        // A literal character, or the second '%' of "%%", must match the text exactly.
        if (*f != '%' || f[1] == '%') {
            if (*f == '%') f++;
            if (pos >= n) return finTexte();
            if (t[pos] != *f) return ecrits;
            pos++;
            f++;
            continue;
        }
        f++;
        std::size_t largeur = 0;
        while (EstChiffre(*f)) {
            // The width stops growing past 1000, so a long digit run in the format cannot overflow
            // it.
            if (largeur < 1000) largeur = largeur * 10 + (*f - '0');
            f++;
        }
        const unsigned char conv = *f;
        if (conv == '\0') return ecrits;
        f++;
        // A format with more conversions than targets ends the scan there.
        if (iCible >= NbCibles) return ecrits;
        const ZtScanCible& cible = Cibles[iCible++];

        switch (conv) {
        // Unlike the other conversions, %c does not skip blanks; a format puts a blank before it
        // to do so.
        case 'c': {
            if (pos >= n) return finTexte();
            if (cible.Genre != ZtScanCible::CARACTERE) return ecrits;
            *static_cast<char*>(cible.Adresse) = static_cast<char>(t[pos++]);
            ecrits++;
            break;
        }
        case 's': {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            if (pos >= n) return finTexte();
            // A word target of size 0 could not even hold the terminator.
            if (cible.Genre != ZtScanCible::MOT || cible.Taille == 0) return ecrits;
            char* dest = static_cast<char*>(cible.Adresse);
            std::size_t max = largeur ? largeur : static_cast<std::size_t>(-1);
            std::size_t copies = 0;
            // The whole word, up to the width, is consumed even when the target is smaller: an
            // 8-byte target given "ABCDEFGHIJ" stores "ABCDEFG" and moves past all ten characters.
            while (pos < n && !EstBlanc(t[pos]) && copies < max) {
                if (copies + 1 < cible.Taille) dest[copies] = static_cast<char>(t[pos]);
                copies++;
                pos++;
            }
            dest[copies < cible.Taille ? copies : cible.Taille - 1] = '\0';
            ecrits++;
            break;
        }
        case 'd':
        case 'u':
        case 'x':
        case 'X': {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            if (pos >= n) return finTexte();
            if (cible.Genre != ZtScanCible::ENTIER) return ecrits;
            const int base = (conv == 'x' || conv == 'X') ? 16 : 10;
            std::size_t reste = largeur ? largeur : static_cast<std::size_t>(-1);
            std::size_t q = pos;
            bool negatif = false;
            // The sign uses one character of the width, so "%1d" on "-5" reads the sign and then
            // finds no digit.
            if (q < n && (t[q] == '+' || t[q] == '-')) {
                negatif = t[q] == '-';
                q++;
                reste--;
            }
            // "0x" is skipped only when a hex digit follows and the width leaves room for it, so a
            // bare "0x" reads as the number 0 followed by 'x'.
            if (base == 16 && reste >= 3 && q + 2 < n && t[q] == '0' &&
                (t[q + 1] == 'x' || t[q + 1] == 'X') && ValeurChiffre(t[q + 2], 16) >= 0) {
                q += 2;
                reste -= 2;
            }
            // Accumulated value, held just above the 32-bit range.
            const unsigned long long plafond = 0x1FFFFFFFFULL;
            unsigned long long v = 0;
            std::size_t chiffres = 0;
            while (reste > 0 && q < n) {
                int d = ValeurChiffre(t[q], base);
                if (d < 0) break;
                v = v * base + d;
                // Capping keeps v from wrapping on long digit runs while still marking it as above
                // 32 bits.
                if (v > plafond) v = plafond;
                q++;
                reste--;
                chiffres++;
            }
            // No digit: nothing is written and the position does not move.
            if (chiffres == 0) return ecrits;
            pos = q;
            uint32_t bits;
            if (conv == 'd') {
                long long s = negatif ? -static_cast<long long>(v) : static_cast<long long>(v);
                // %d clamps: "-99999999999" gives INT32_MIN and "3000000000" gives INT32_MAX.
                if (s > INT32_MAX) s = INT32_MAX;
                if (s < INT32_MIN) s = INT32_MIN;
                bits = static_cast<uint32_t>(static_cast<int32_t>(s));
            } else {
                // %u, %x and %X saturate at 0xFFFFFFFF and negate within 32 bits: "-1" gives
                // 0xFFFFFFFF, while a saturated value is not negated.
                uint32_t u = v > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
                if (negatif && v <= 0xFFFFFFFFULL) u = 0u - u;
                bits = u;
            }
            // Four bytes are written, so an integer target must be a 4-byte field.
            std::memcpy(cible.Adresse, &bits, sizeof bits);
            ecrits++;
            break;
        }
        default:
            return ecrits;
        }
    }
    return ecrits;
}

namespace {

// Reads the received message with Format into the given destinations.
template <class... C> int Lire(const char* Format, C... Cibles) {
    // Needs at least one target; the message is read within the bounds of ZtComMessageG.
    const ZtScanCible t[] = {Cibles...};
    return ZtComScanner(ZtComMessageG, sizeof ZtComMessageG, Format, t,
                        static_cast<int>(sizeof...(C)));
}

// Length of the received message.
std::size_t LongueurMessage() {
    return LongueurBornee(ZtComMessageG, sizeof ZtComMessageG);
}

// The leading word of a message (the code word) has room for 7 characters.
enum { TAILLE_MOT_CODE = 8 };

// ===========================================================================
// Link record: defaults
// ===========================================================================

struct ProgrammeNomme {
    // Index into ZtComProgramme of the program this entry overrides.
    int Numero;
    const char* Nom;
    // Values for ValP102 to ValP104 and ValP107 to ValP113, in that order; ValP105 and ValP106
    // keep the generic 0.
    int32_t P102, P103, P104, P107, P108, P109, P110, P111, P112, P113;
};

const ProgrammeNomme ProgrammesNommesG[] = {
    {1, "Alpine Ski", 60, 30, 60, -10, -5, 0, -5, -10, 5, 0},
    {2, "Alpine Ski OJ", 30, 15, 15, -10, -5, 0, -5, -10, 5, 0},
    {3, "Cross Country Ski", 60, 30, 60, -10, -5, 0, -3, -3, 3, 0},
    {4, "Rally 2min", 120, 30, 60, -10, -5, 0, 0, -5, 20, 0},
    {6, "FITA", 0, 240, 60, -30, -10, 0, 0, -30, 0, 1},
    {8, "Start on Demand", 0, 5, 0, -5, -5, 0, 0, -5, 1, 0},
    {9, "Pacer 5 sec.", 5, 4, 15, -5, -5, 0, 0, -4, 1, 0},
};

} // namespace

// NbJours is not written, so the date fields need not agree with it.
void ZtComValDefRun(ZtComRun* Run) {
    Run->NumRun = 0;
    Run->Run2 = 0;
    Run->Heure = 0;
    Run->Minute = 0;
    Run->Seconde = 0;
    Run->Jour = 1;
    Run->Mois = 1;
    Run->An = 2001;
    Run->Reserve40 = 0;
}

// Seconde is not written; Fuseau 19 is the zero offset of ZtComFuseauG.
void ZtComValDefHorloge(ZtComHorloge* Horloge) {
    Horloge->Type = 0;
    Horloge->Valeur = 0;
    Horloge->Heure = 8;
    Horloge->Minute = 30;
    Horloge->Jour = 23;
    Horloge->Mois = 9;
    Horloge->An = 10;
    Horloge->Fuseau = 19;
}

void ZtComValDefParamExt(ZtComParamExt* Ext) {
    Ext->ValP120 = 0;
    Ext->ValP123 = 0;
    Ext->ValP124 = 0;
    Ext->ValP132 = 1;
    Ext->ValP125 = 0;
    Ext->ValP128[0] = 0;
    Ext->ValP128[1] = 1;
    for (int k = 0; k < 6; k++) {
        Ext->ValP126[k] = 1;
        Ext->ValP127A[k] = 0;
        Ext->ValP127B[k] = 0;
    }
    Ext->ValP130[0] = 0;
    Ext->ValP130[1] = 0;
    Ext->ValP121[0] = 0;
    Ext->ValP121[1] = 1;
    Ext->ValP121[2] = 1;
    Ext->ValP122[0] = 0;
    Ext->ValP122[1] = 1;
    Ext->ValP122[2] = 1;
    for (int k = 0; k < 2; k++) {
        Ext->ValP129A[k] = 2;
        Ext->ValP129B[k] = 1;
        Ext->ValP129C[k] = 2;
        Ext->ValP129D[k] = 1;
    }
    Ext->ValP133[0] = 0;
    Ext->ValP133[1] = 0;
    Ext->ValP133[2] = 30;
}

// Countdown and TextePages are not written here.
void ZtComValDefParam(ZtComParam* Param) {
    Param->NbDecimales = 2;
    Param->ValP7 = 2;
    Param->ValP11 = 1;
    Param->ValP12 = 1;
    Param->ValP14 = 0;
    Param->Reserve014 = 0;
    Param->CodeVitesse = 3;
    Param->ValP17 = 0;
    Param->ValP18 = 1;
    Param->ValP19 = 0;
    Param->ValP20 = 1;
    Param->ValP21 = 0;
    Param->ValP22 = 50;
    Param->EtatBatterie = 8;
    Param->TensionBatterie = 4;
    Param->NiveauBatterie = 50;
    Param->ValP29[0] = 1;
    Param->ValP29[1] = 1;
    Param->ValP32 = 1;
    Param->ValP36 = 0;
    Param->MemoireUtilisee = 0xFFFF;
    for (ZtComInput& in : Param->Input) {
        in.LockTime = 0;
        in.ValP5 = 0;
        in.Deblocage = 1;
        in.ValP23 = 1;
    }
    for (ZtComSpeedSet& s : Param->SpeedSet) {
        s.Val1 = 1;
        s.Val2 = 2;
        s.Val3 = 10000;
    }
    for (ZtComCapture& c : Param->Capture) {
        c.Val1 = 0;
        c.Val2 = 0;
    }
    ZtComValDefParamExt(&Param->ZtComParamExt);
}

// The generic pass must come first: the named table then overwrites programs 1, 2, 3, 4, 6, 8 and
// 9, and the others keep the generic values.
void ZtComValDefProgrammes(ZtComDonnees* Com) {
    for (int i = 0; i < ZT_NB_PROGRAMMES; i++) {
        ZtComProgramme& p = Com->ZtComProgramme[i];
        p.ValP102 = 60;
        p.ValP103 = 30;
        p.ValP104 = 60;
        p.ValP105 = 0;
        p.ValP106 = 0;
        p.ValP107 = -10;
        p.ValP108 = -5;
        p.ValP109 = 0;
        p.ValP110 = -5;
        p.ValP111 = -10;
        p.ValP112 = 0;
        p.ValP113 = 0;
        char nom[sizeof p.Nom];
        std::snprintf(nom, sizeof nom, "Name N\xB0%d", i);
        CopierChamp(p.Nom, nom);
    }
    for (const ProgrammeNomme& n : ProgrammesNommesG) {
        ZtComProgramme& p = Com->ZtComProgramme[n.Numero];
        CopierChamp(p.Nom, n.Nom);
        p.ValP102 = n.P102;
        p.ValP103 = n.P103;
        p.ValP104 = n.P104;
        p.ValP107 = n.P107;
        p.ValP108 = n.P108;
        p.ValP109 = n.P109;
        p.ValP110 = n.P110;
        p.ValP111 = n.P111;
        p.ValP112 = n.P112;
        p.ValP113 = n.P113;
    }
}

void ZtComValDefEthernet(ZtComEthernet* Ethernet) {
    CopierChamp(Ethernet->Adresse[0], "192.168.1.1");
    CopierChamp(Ethernet->Adresse[1], "0.0.0.0");
}

// Each of the 13 text settings is cleared over all 32 bytes; the reserved stretches are untouched.
void ZtComValDefGsm(ZtComGsm* Gsm) {
    for (char lettre : {'1', '2', '3', '4', '6', '7', '8', 'a', 'b', 'c', 'd', 'f', 'g'})
        CopierChamp(ZtComGsmTexte(Gsm, lettre), 32, "");
    Gsm->Gsm5 = 13001;
    Gsm->GsmE = 13001;
}

// Reserved stretches are not written; only the first 10 of the 64 PortsLibres entries count.
void ZtComValDef(ZtComDonnees* Com) {
    Com->TypeCom = 0;
    Com->ModeLocal = 0;
    Com->StockageActif = 0;
    Com->Port = 1;
    Com->Vitesse = 9600;
    Com->NbPortsLibres = 10;
    for (int i = 0; i < 64; i++)
        Com->PortsLibres[i] = i + 1;
    Com->Reserve0128 = 7000;
    CopierChamp(Com->Reserve0138, "192.168.0.0");
    Com->NumSerie = 0;
    CopierChamp(Com->NomModele, "QV");
    CopierChamp(Com->Version, "V000");
    Com->Mode = ZT_MODE_STOPWATCH;
    Com->Modele = ZT_MODELE_QV636;
    Com->Edition = ZT_EDITION_JUMPING;
    ZtComValDefRun(&Com->ZtComRun);
    ZtComValDefHorloge(&Com->ZtComHorloge);
    ZtComValDefParam(&Com->ZtComParam);
    Com->ValP101 = 1;
    Com->Reserve153C = 10;
    ZtComValDefProgrammes(Com);
    Com->ValP28[0] = 1;
    Com->ValP28[1] = 2;
    Com->ValP28[2] = 0;
    Com->ValP28[3] = 0;
    for (int32_t& v : Com->ValP8)
        v = 0;
    ZtComValDefEthernet(&Com->ZtComEthernet);
    ZtComValDefGsm(&Com->ZtComGsm);
}

// Only session fields are cleared; BipTon, BipDuree, BipVolume and FlagT keep their values.
void ZtComRaz(ZtComDonnees* Com, ZtCr* Cr) {
    Com->TypeCom = 0;
    Com->ModeLocal = 0;
    Com->ZtComRun.NumRun = 0;
    Com->ZtComRun.Run2 = 1;
    Com->ZtComHorloge.Type = 0;
    Com->ValP101 = 1;
    for (int32_t& v : Com->ValP8)
        v = 0;

    for (int32_t& v : Cr->Entrees)
        v = 0;
    Cr->Bip = 0;
    for (int32_t& v : Cr->Val35)
        v = 0;
    for (int32_t& v : Cr->Val34)
        v = 0;
    Cr->TexteNb = 0;
    Cr->TexteNouveau = 0;
    std::memset(Cr->Texte, 0, sizeof Cr->Texte);
}

// ===========================================================================
// Link record: files
// ===========================================================================

namespace {

// Reads at most Taille bytes of a file into Bloc: ZTCOM_CHARGE_COMPLET,
// ZTCOM_CHARGE_COURT, or ZTCOM_CHARGE_ABSENT when the file does not open.
int LireBloc(const char* Fichier, void* Bloc, std::size_t Taille) {
    std::FILE* f = PlatFOpen(Fichier, "rb");
    if (!f) return ZTCOM_CHARGE_ABSENT;
    std::size_t lus = std::fread(Bloc, 1, Taille, f);
    std::fclose(f);
    // On a short read the rest of Bloc keeps its previous bytes.
    return lus == Taille ? ZTCOM_CHARGE_COMPLET : ZTCOM_CHARGE_COURT;
}

int EcrireBloc(const char* Fichier, const void* Bloc, std::size_t Taille) {
    return PlatEcrireFichier(Fichier, Bloc, Taille) == 0 ? 1 : 0;
}

} // namespace

// Only an absent file gives defaults, which are then written back; the result of that save is not
// returned.
int ZtComCharger(const char* Fichier, ZtComDonnees* Com) {
    int r = LireBloc(Fichier, Com, sizeof *Com);
    if (r == ZTCOM_CHARGE_ABSENT) {
        ZtComValDef(Com);
        ZtComSauver(Fichier, Com);
    }
    return r;
}

int ZtComSauver(const char* Fichier, const ZtComDonnees* Com) {
    return EcrireBloc(Fichier, Com, sizeof *Com);
}

// An absent file gives defaults, but no file is written.
int ZtComChargerParam(const char* Fichier, ZtComParam* Param) {
    int r = LireBloc(Fichier, Param, sizeof *Param);
    if (r == ZTCOM_CHARGE_ABSENT) ZtComValDefParam(Param);
    return r;
}

int ZtComSauverParam(const char* Fichier, const ZtComParam* Param) {
    return EcrireBloc(Fichier, Param, sizeof *Param);
}

int ZtComChargerGsm(const char* Fichier, ZtComGsm* Gsm) {
    int r = LireBloc(Fichier, Gsm, sizeof *Gsm);
    if (r == ZTCOM_CHARGE_ABSENT) ZtComValDefGsm(Gsm);
    return r;
}

int ZtComSauverGsm(const char* Fichier, const ZtComGsm* Gsm) {
    return EcrireBloc(Fichier, Gsm, sizeof *Gsm);
}

// ===========================================================================
// Message decoder
// ===========================================================================

namespace {

// Models recognised by the name of the "SN" reply.
struct ModeleConnu {
    const char* Nom;
    int32_t Code;
    // True only for the entry whose edition comes from EditionDeSerie; the other models leave
    // Edition as it was.
    bool EditionParSerie; // the QV-860: the edition follows the serial number
};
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
const PlageEdition EditionsG[] = {
    {20000, 30000, ZT_EDITION_WINTER},    {30000, 35000, ZT_EDITION_CIRCUIT},
    {35000, 40000, ZT_EDITION_PILOT},     {40000, 45000, ZT_EDITION_RALLY},
    {50000, 55000, ZT_EDITION_ATHLETICS}, {55000, 60000, ZT_EDITION_SWIMMING},
    {60000, 61000, ZT_EDITION_INDUSTRY},
};

// Linear search of half-open ranges: 30000 gives CIRCUIT, not WINTER, and 45000 to 49999 lie in no
// range, so JUMPING.
int32_t EditionDeSerie(int32_t NumSerie) {
    for (const PlageEdition& p : EditionsG)
        if (NumSerie >= p.Debut && NumSerie < p.Fin) return p.Edition;
    return ZT_EDITION_JUMPING;
}

void TraiterAK() {
    // Cleared before the reply is parsed, so even an "AK" without its letter ends the wait.
    ZtComAckAttenduG = 0;
    char mot[TAILLE_MOT_CODE];
    char lettre = 0;
    // Only the letters 'F' and 'R' report an error; any other letter is a plain acknowledgement.
    if (Lire("%s %c", ZtCibleMot(mot), ZtCible(&lettre)) < 2) return;
    if (lettre == 'F')
        ZtComSignalerErreur(GMesComG[4], GMesComG[6]);
    else if (lettre == 'R')
        ZtComSignalerErreur(GMesComG[4], GMesComG[7]);
}

void TraiterID() {
    char mot[TAILLE_MOT_CODE];
    // A reply without the number leaves NumSerie unchanged.
    Lire("%s %d", ZtCibleMot(mot), ZtCible(&ZtComG.NumSerie));
}

void TraiterSN() {
    char mot[TAILLE_MOT_CODE];
    // Each field the reply lacks keeps its value.
    Lire("%s %d %s %s", ZtCibleMot(mot), ZtCible(&ZtComG.NumSerie), ZtCibleMot(ZtComG.NomModele),
         ZtCibleMot(ZtComG.Version));
    for (const ModeleConnu& m : ModelesG) {
        // Compared over the 8 bytes of NomModele; an unknown name leaves Modele and Edition
        // unchanged.
        if (std::strncmp(ZtComG.NomModele, m.Nom, sizeof ZtComG.NomModele) != 0) continue;
        ZtComG.Modele = m.Code;
        // Uses the serial number read from this same reply.
        if (m.EditionParSerie) ZtComG.Edition = EditionDeSerie(ZtComG.NumSerie);
        break;
    }
}

void TraiterHorloge() {
    // In this one configuration "!T" carries a synchronisation result rather than the clock time,
    // and goes to the result handler instead.
    if (ZtComG.TypeCom == 2 && ZtComG.Modele == ZT_MODELE_QV860 &&
        ZtComG.Edition == ZT_EDITION_PILOT && ZtComG.Mode == ZT_MODE_A) {
        ZtComTraiterResultSynchro();
        return;
    }
    ZtComHorloge& h = ZtComG.ZtComHorloge;
    char mot[TAILLE_MOT_CODE];
    // Fields the message lacks keep their values; Type, Valeur and Fuseau are not part of this
    // message.
    Lire("%s %02d:%02d:%02d %02d/%02d/%02d", ZtCibleMot(mot), ZtCible(&h.Heure), ZtCible(&h.Minute),
         ZtCible(&h.Seconde), ZtCible(&h.Jour), ZtCible(&h.Mois), ZtCible(&h.An));
}

void TraiterOP() {
    char mot[TAILLE_MOT_CODE];
    char suivant = 0;
    ZtComRun& run = ZtComG.ZtComRun;
    // The third item is probed first: "OP 12 T3" gives NumRun 12 and Run2 3; for "OP 12 3" the
    // probe sees '3', so the second format reads Run2 3. The probe itself already stores NumRun.
    if (Lire("%s %d %c", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&suivant)) == 3 &&
        suivant == 'T')
        Lire("%s %d T%d", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&run.Run2));
    else
        Lire("%s %d  %d", ZtCibleMot(mot), ZtCible(&run.NumRun), ZtCible(&run.Run2));
}

void TraiterCL() {
    ZtComG.ZtComRun.NumRun = 0;
}

void TraiterP() {
    char mot[TAILLE_MOT_CODE];
    uint32_t n = 0;
    // The parameter number is read unsigned; a reply without it is ignored.
    if (Lire("%s %u", ZtCibleMot(mot), ZtCible(&n)) == 2) ZtComTraiterParam(n);
}

void TraiterDisplay() {
    ZtHooksActifs().TraiterDisplay(ZtComMessageG);
}

void TraiterN() {
    char mot[TAILLE_MOT_CODE];
    int32_t v1 = 0, v2 = 0;
    // Two hex digits each: "&N 1E05" gives ValN1 = 0x1E / 3 = 10 and ValN2 = 5. The count r
    // includes the code word.
    int r = Lire("%s %2X%2X", ZtCibleMot(mot), ZtCible(&v1), ZtCible(&v2));
    if (r >= 2) ZtQ62CrG.ValN1 = v1 / 3;
    if (r >= 3) ZtQ62CrG.ValN2 = v2;
}

void TraiterE() {
    char mot[TAILLE_MOT_CODE];
    if (ZtComG.Modele == ZT_MODELE_QV624) {
        int32_t v = 0;
        if (Lire("%s %2X", ZtCibleMot(mot), ZtCible(&v)) < 2) return;
        // Flags[j] takes bit 0x02 << j, so 0x0A sets Flags[0] and Flags[2].
        const int32_t bits[4] = {0x02, 0x04, 0x08, 0x10};
        for (int j = 0; j < 4; j++)
            ZtQ62CrG.Flags[j] = (v & bits[j]) ? 1 : 0;
    } else if (ZtComG.Modele == ZT_MODELE_QV860) {
        // One decimal digit goes to Mode, then two hex digits to Etat; models other than these two
        // ignore the message.
        Lire("%s %1d%2X", ZtCibleMot(mot), ZtCible(&ZtComG.Mode), ZtCible(&ZtQ86CrG.Etat));
    }
}

void TraiterFlagT() {
    char mot[TAILLE_MOT_CODE];
    // The whole code word must be "#!T", so "#!TX" does not count; ZtComRaz does not clear FlagT.
    if (Lire("%s", ZtCibleMot(mot)) == 1 && std::strcmp(mot, "#!T") == 0) ZtCrG.FlagT = 1;
}

void Rien() {}

// Message codes and their handlers. A code not listed is only traced.
struct CodeMessage {
    // Two code characters and the terminator; only the first two are compared.
    char Code[3];
    void (*Traiter)();
};
// Matched on the first two characters of the message, the first entry winning; "DS" and "DE" are
// known codes with nothing to do beyond the trace.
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
    // A message shorter than two characters matches nothing, since every code has two non-zero
    // characters.
    return ZtComMessageG[0] == Code[0] && ZtComMessageG[1] == Code[1];
}

// ---- fixed columns --------------------------------------------------------

// Reads the numeric field of columns [Debut, Debut + Largeur) with Format. All
// blanks give 0; a field beyond the end of the message, or holding no number,
// keeps its value.
void LireColonne(int32_t* Champ, std::size_t Debut, std::size_t Largeur, const char* Format) {
    // Seven characters and the terminator, more than the widest field used (5).
    char zone[8] = {};
    const std::size_t n = LongueurMessage();
    std::size_t k = 0;
    while (k < Largeur && k < sizeof zone - 1 && Debut + k < n) {
        zone[k] = ZtComMessageG[Debut + k];
        k++;
    }
    // The field lies wholly beyond the end of the message, so the value stays.
    if (k == 0) return;
    bool blancs = true;
    // Only spaces count here, so a field holding tabs is scanned rather than set to 0.
    for (std::size_t i = 0; i < k; i++)
        if (zone[i] != ' ') blancs = false;
    if (blancs) {
        *Champ = 0;
        return;
    }
    const ZtScanCible c = ZtCible(Champ);
    // A field holding no number keeps its value; a partly present field is read from what is
    // there.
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
    // Returns the destination field of a record; the tables below use these instead of offsets
    // into ZtChrChrono.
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

// Time line: code in columns 0-1, Num 3-6, NumTemps 8-11, channel 13-14, hours 16-17, minutes
// 19-20, seconds 22-23, fraction 25-29, day count 31-35.
const ChampColonne ColonnesTimeG[] = {
    {3, 4, "%4d", ChNum},      {8, 4, "%4d", ChNumTemps}, {16, 2, "%2d", ChHeure},
    {19, 2, "%2d", ChMinute},  {22, 2, "%2d", ChSeconde}, {25, 5, "%5d", ChFraction},
    {31, 5, "%5d", ChNbJours},
};
// Same columns as a time line, but Num and NumTemps are swapped and there is no day count.
const ChampColonne ColonnesResult1G[] = {
    {8, 4, "%4d", ChNum},     {3, 4, "%4d", ChNumTemps}, {16, 2, "%2d", ChHeure},
    {19, 2, "%2d", ChMinute}, {22, 2, "%2d", ChSeconde}, {25, 5, "%5d", ChFraction},
};
// NumTemps of a result on link type 2 is read apart (columns 3-6).
const ChampColonne ColonnesResult2G[] = {
    {8, 4, "%4d", ChNum},      {15, 2, "%2d", ChHeure},    {18, 2, "%2d", ChMinute},
    {21, 2, "%2d", ChSeconde}, {24, 5, "%5d", ChFraction},
};

// Each field is read on its own, so a short message fills the leading fields and leaves the rest
// untouched.
template <std::size_t N> void LireColonnes(ZtChrChrono* Rec, const ChampColonne (&Champs)[N]) {
    for (const ChampColonne& c : Champs)
        LireColonne(c.Champ(Rec), c.Debut, c.Largeur, c.Format);
}

void CopierCode(ZtChrChrono* Rec) {
    // The two code characters become Type and Etat.
    Rec->Type = Colonne(0);
    Rec->Etat = Colonne(1);
}

} // namespace

// Decodes a time line into Rec: the code, the fixed columns, then the channel from columns 13 and
// 14.
void ZtComDecoderTime(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesTimeG);
    Rec->Canal[0] = Colonne(13);
    Rec->Canal[1] = Colonne(14);
}

void ZtComDecoderResultType1(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesResult1G);
    Rec->Temps.NbJours = 0;
    // For an 'I' result the channel is 'I' followed by column 3, the first character of the
    // NumTemps field.
    if (Rec->Type == 'I') {
        Rec->Canal[0] = 'I';
        Rec->Canal[1] = Colonne(3);
    } else {
        Rec->Canal[0] = Colonne(13);
        Rec->Canal[1] = Colonne(14);
    }
}

// Link type 2 result: the time fields sit one column left of type 1, and there is neither channel
// nor day count.
void ZtComDecoderResultType2(ZtChrChrono* Rec) {
    CopierCode(Rec);
    LireColonnes(Rec, ColonnesResult2G);
    // Columns 3-6: "000A" and "000B" are hexadecimal (10, 11), anything else decimal.
    const bool hexa = LongueurMessage() >= 7 && std::strncmp(ZtComMessageG + 3, "000", 3) == 0 &&
                      (ZtComMessageG[6] == 'A' || ZtComMessageG[6] == 'B');
    // "000A" gives 10 and "000B" 11; read as decimal they would stop at the letter and give 0.
    // "0012" stays decimal 12.
    LireColonne(&Rec->NumTemps, 3, 4, hexa ? "%4X" : "%4d");
    Rec->Canal[0] = ' ';
    Rec->Canal[1] = ' ';
    Rec->Temps.NbJours = 0;
}

// A synchronisation line: two code letters, the time and the date; the date becomes NbJours, and
// Num and NumTemps take 9999.
void ZtComDecoderSynchro(ZtChrChrono* Rec) {
    int32_t jour = 0, mois = 0, an = 0;
    Lire("%c%c %02d:%02d:%02d %02d/%02d/%02d", ZtCible(&Rec->Type), ZtCible(&Rec->Etat),
         ZtCible(&Rec->Temps.Heure), ZtCible(&Rec->Temps.Minute), ZtCible(&Rec->Temps.Seconde),
         ZtCible(&jour), ZtCible(&mois), ZtCible(&an));
    Rec->Num = 9999;
    Rec->NumTemps = 9999;
    Rec->Canal[0] = ' ';
    Rec->Canal[1] = ' ';
    Rec->Temps.Fraction = 0;
    // Date parts the line lacks stay 0; the year is passed on as read.
    Rec->Temps.NbJours = GenGregorienNbJours(jour, mois, an);
}

// "&S" status: a hex digit k selects the meaning of the two hex bytes a and b that follow; a reply
// without k is ignored, and absent bytes count as 0.
void ZtComTraiterEtat(void) {
    char mot[TAILLE_MOT_CODE];
    int32_t k = 0, a = 0, b = 0;
    if (Lire("%s %1X%2X%2X", ZtCibleMot(mot), ZtCible(&k), ZtCible(&a), ZtCible(&b)) < 2) return;
    switch (k) {
    case 2:
        ZtHooksActifs().TraiterTextScrol(ZtComMessageG);
        break;
    case 1:
        ZtCrG.Bip = 1;
        // For ZT_MODELE_QV860 the tone is 125000 / a, e.g. a = 0xFA (250) gives 500. Other models
        // take the volume from bits 0-1 of a and the tone from bits 2-3, so 0x0E gives volume 2
        // and tone 3, and the duration is b x 10.
        if (ZtComG.Modele == ZT_MODELE_QV860) {
            // A first value of 0 names no tone: the previous tone is kept.
            if (a != 0) ZtCrG.BipTon = 125000 / a;
        } else {
            ZtCrG.BipDuree = b * 10;
            ZtCrG.BipVolume = a & 3;
            ZtCrG.BipTon = (a & 0xC) >> 2;
        }
        break;
    case 0:
        // Bits 0 to 3 of a give the four input states; other models ignore k = 0.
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
    // Entries 0x80 to 0xBB are the 60 slots, so "&C 8105" sets Valeurs[1] to 5; entry 0xF0 sets
    // all of them to v, and any other entry is ignored.
    if (i >= 0x80 && i <= 0xBB) {
        ZtQ62CrG.Valeurs[i - 0x80] = v;
    } else if (i == 0xF0) {
        for (int32_t& e : ZtQ62CrG.Valeurs)
            e = v;
    }
    // FlagC stays 1 once set; a later zero does not clear it.
    if (i == 0x80 && v != 0) ZtQ62CrG.FlagC = 1;
}

void ZtComTraiterTime(void) {
    ZtChrChrono rec;
    // Zeroed first because LireColonne leaves a field untouched when it lies beyond the end of the
    // message.
    std::memset(&rec, 0, sizeof rec);
    ZtComDecoderTime(&rec);
    if (rec.Type == 'T') {
        const char ch = rec.Canal[1];
        int entree = -1;
        // Three channel groups map onto inputs 0 to 3: '1'-'4', '5'-'8' and '9'-'<', so '6' and
        // ':' both give input 1.
        if (ch >= '9' && ch <= '<')
            entree = ch - '9';
        else if (ch >= '5' && ch <= '8')
            entree = ch - '5';
        else if (ch >= '1' && ch <= '4')
            entree = ch - '1';
        if (entree >= 0) ZtCrG.Entrees[entree] = 1;
    }
    // Every time line, 'A' or 'T', reaches the hook.
    ZtHooksActifs().TraiterCrTime(&rec);
}

void ZtComTraiterItQ62(void) {
    // Decoded over the previous content without zeroing, so fields beyond the end of the line keep
    // their old values; Type and Etat are then forced over the code columns.
    ZtComDecoderTime(&ZtChrItQ62G);
    ZtChrItQ62G.Type = 'I';
    ZtChrItQ62G.Etat = 'T';
}

void ZtComTraiterResult(void) {
    ZtChrChrono rec;
    std::memset(&rec, 0, sizeof rec);
    // The column layout follows the link type.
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

void ZtComTraiterMessage(void) {
    // On the link without checksum every message acknowledges; "AK" does on
    // every link type (below).
    if (ZtComG.TypeCom == 2 && !EstCode("AK")) ZtComAckAttenduG = 0;
    // The first matching entry handles the message; every message, handled or not, is traced
    // afterwards.
    for (const CodeMessage& c : CodesMessagesG) {
        if (EstCode(c.Code)) {
            c.Traiter();
            break;
        }
    }
    ZtComTracer(ZtComMessageG);
}

int FZtComSwMessages(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    // Only a commit event acts; the callback always returns 0.
    if (event != EVENT_COMMIT) return 0;
    int valeur = 0;
    GetCtrlVal(panel, control, &valeur);
    // Link type 1 passes the control value on; any other type sends 0x1c when the value is
    // non-zero and 0 otherwise.
    if (ZtComG.TypeCom == 1)
        ZtComActiveMsg(static_cast<short>(valeur));
    else
        ZtComActiveMsgRT715(valeur ? 0x1c : 0);
    return 0;
}

// ===========================================================================
// Device parameters
// ===========================================================================

namespace {

// How a reply chooses its element.
enum IndexParam : uint8_t {
    SANS,
    IDX_1, // the first value is an element number from 1
    IDX_0, // the first value is an element number from 0
};

// What a reply needs beyond storing its values.
enum SpecialParam : uint8_t {
    AUCUN,
    SIGNE_8,     // values kept as signed 8-bit numbers
    DATE_RUN,    // the run date is recomputed from its day number
    VITESSE,     // the known device speed follows the reply
    COUNTDOWN,   // the QV-860 keeps its countdowns apart from the programs
    TEXTE_37,    // scrolling text of parameter 37
    PAGE_131,    // one line of a text page
    ETHERNET_31, // one address text
    GSM_30,      // one GSM setting
};

// Record a parameter's values go to.
enum CibleParam : uint8_t { LIEN, RAPPORT };

enum { MAX_VALEURS = 12 };

// One device parameter: its reply format, where its values go (offsets in the
// link record, or in the report record), and its write format.
struct DefParam {
    // Parameter number as it appears in "&P" replies and "WP" commands.
    uint16_t Num;
    // Examples: parameter 8's "%1d%1d" splits "12" into 1 and 2; parameter 127's "%1d%3d" splits
    // "1250" into 1 and 250.
    const char* Lecture;  // reply format; the leading "%s %d" reads "&P" and the number
    // Parameter 127 writes with "%1d%03d", so 1 and 5 become "1005", the form the reply format
    // reads back.
    const char* Ecriture; // "WP" format, or null when ZtComEcrireParam does not write it
    IndexParam Index;     // element chosen by the first value
    // For IDX_1 the elements are 1 to NbElements; for IDX_0, 0 to NbElements - 1.
    uint8_t NbElements;   // valid elements of an indexed reply
    // Added once per element to every offset in Champs; 0 for replies without an index.
    uint16_t Pas;         // bytes between elements
    CibleParam Cible;
    SpecialParam Special;
    // At most MAX_VALEURS; the count of Champs used and of values read or written.
    uint8_t NbValeurs;            // values behind the number (and the index)
    // Offsets of element 0 within ZtComDonnees or ZtCr, in the order the format reads them; 16
    // bits cover the 12,712-byte record.
    uint16_t Champs[MAX_VALEURS]; // offsets of the fields, in order
};

// Offsets into ZtComDonnees; OFSP, OFSX and PROG reach into its blocks, and OFSCR into ZtCr.
#define OFS(champ) static_cast<uint16_t>(offsetof(ZtComDonnees, champ))
#define OFSP(champ) OFS(ZtComParam.champ)
#define OFSX(champ) OFS(ZtComParam.ZtComParamExt.champ)
#define OFSCR(champ) static_cast<uint16_t>(offsetof(ZtCr, champ))
#define PROG(champ) OFS(ZtComProgramme[0].champ)

// Element strides: with TI32 an indexed reply walks the int32 arrays, so parameter 129 index 2
// writes ValP129A[1] to ValP129D[1].
const uint16_t TInput = sizeof(ZtComInput);
const uint16_t TSpeed = sizeof(ZtComSpeedSet);
const uint16_t TCapture = sizeof(ZtComCapture);
const uint16_t TProg = sizeof(ZtComProgramme);
const uint16_t TI32 = sizeof(int32_t);
const uint8_t NbProg = ZT_NB_PROGRAMMES;

// clang-format off
const DefParam ParamsG[] = {
    {1,   "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(NbDecimales)}},
    {2,   "%s %d %d", nullptr, SANS, 0, 0, LIEN, AUCUN, 1, {OFS(Mode)}},
    {3,   "%s %d %d %d %2d:%2d:%2d %5d", nullptr, SANS, 0, 0, LIEN, DATE_RUN, 6,
          {OFS(ZtComRun.NumRun), OFS(ZtComRun.Run2), OFS(ZtComRun.Heure), OFS(ZtComRun.Minute),
           OFS(ZtComRun.Seconde), OFS(ZtComRun.NbJours)}},
    {4,   "%s %d %d %d", nullptr, IDX_1, 4, TInput, LIEN, AUCUN, 1,
          {OFSP(Input[0].LockTime)}},
    {5,   "%s %d %d %d", nullptr, IDX_1, 4, TInput, LIEN, AUCUN, 1,
          {OFSP(Input[0].ValP5)}},
    {6,   "%s %d %d %d", nullptr, IDX_1, 4, TInput, LIEN, AUCUN, 1,
          {OFSP(Input[0].Deblocage)}},
    {7,   "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP7)}},
    {8,   "%s %d %1d%1d %d", nullptr, SANS, 0, 0, LIEN, AUCUN, 3,
          {OFS(ValP8[0]), OFS(ValP8[1]), OFS(ValP8[2])}},
    {9,   "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFS(ZtComHorloge.Fuseau)}},
    {10,  "%s %d %X %X %d:%d %d/%d/%d", nullptr, SANS, 0, 0, LIEN, AUCUN, 7,
          {OFS(ZtComHorloge.Type), OFS(ZtComHorloge.Valeur), OFS(ZtComHorloge.Heure),
           OFS(ZtComHorloge.Minute), OFS(ZtComHorloge.Jour), OFS(ZtComHorloge.Mois),
           OFS(ZtComHorloge.An)}},
    {11,  "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP11)}},
    {12,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP12)}},
    {13,  "%s %d %d %d %d %d", nullptr, IDX_1, 4, TSpeed, LIEN, AUCUN, 3,
          {OFSP(SpeedSet[0].Val1), OFSP(SpeedSet[0].Val2), OFSP(SpeedSet[0].Val3)}},
    {14,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP14)}},
    {16,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, VITESSE, 1, {OFSP(CodeVitesse)}},
    {17,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP17)}},
    {18,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP18)}},
    {19,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP19)}},
    {20,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP20)}},
    {21,  "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP21)}},
    {22,  "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP22)}},
    {23,  "%s %d %d %d %d %d", "WP %03d %1d %1d %1d %1d", SANS, 0, 0, LIEN, AUCUN, 4,
          {OFSP(Input[0].ValP23), OFSP(Input[1].ValP23), OFSP(Input[2].ValP23),
           OFSP(Input[3].ValP23)}},
    {24,  "%s %d %d %d %d", nullptr, IDX_1, 4, TCapture, LIEN, AUCUN, 2,
          {OFSP(Capture[0].Val1), OFSP(Capture[0].Val2)}},
    {25,  "%s %d %d %d %d", nullptr, SANS, 0, 0, LIEN, AUCUN, 3,
          {OFSP(EtatBatterie), OFSP(TensionBatterie), OFSP(NiveauBatterie)}},
    {28,  "%s %d %d %d", nullptr, IDX_1, 4, TI32, LIEN, AUCUN, 1, {OFS(ValP28[0])}},
    {29,  "%s %d %d %d", "WP %03d %02d %02d", SANS, 0, 0, LIEN, AUCUN, 2,
          {OFSP(ValP29[0]), OFSP(ValP29[1])}},
    {30,  "%s %d %c %s", nullptr, SANS, 0, 0, LIEN, GSM_30, 0, {}},
    {31,  "%s %d %d %s", nullptr, IDX_0, 2, 0, LIEN, ETHERNET_31, 0, {}},
    {32,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP32)}},
    {34,  "%s %d %x %d", nullptr, SANS, 0, 0, RAPPORT, AUCUN, 2,
          {OFSCR(Val34[0]), OFSCR(Val34[1])}},
    {35,  "%s %d %x %x %x %x", nullptr, SANS, 0, 0, RAPPORT, AUCUN, 4,
          {OFSCR(Val35[0]), OFSCR(Val35[1]), OFSCR(Val35[2]), OFSCR(Val35[3])}},
    {36,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValP36)}},
    {37,  "%s %d %d", nullptr, SANS, 0, 0, RAPPORT, TEXTE_37, 0, {}},
    {38,  "%s %d %d", nullptr, SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(MemoireUtilisee)}},
    {39,  "%s %d %X", nullptr, SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(EtatChrono)}},
    {40,  "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValIndusC)}},
    {41,  "%s %d %d %d", "WP %03d %1d %1d", SANS, 0, 0, LIEN, AUCUN, 2,
          {OFSP(ChkAthleA), OFSP(ValAthleA)}},
    {42,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(ValAthleB)}},
    {43,  "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSP(LongueurBassin)}},
    {101, "%s %d %d", nullptr, SANS, 0, 0, LIEN, AUCUN, 1, {OFS(ValP101)}},
    {102, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, AUCUN, 1, {PROG(ValP102)}},
    {103, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, COUNTDOWN, 1, {PROG(ValP103)}},
    {104, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, AUCUN, 1, {PROG(ValP104)}},
    {105, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, AUCUN, 1, {PROG(ValP105)}},
    {106, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, AUCUN, 1, {PROG(ValP106)}},
    {107, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP107)}},
    {108, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP108)}},
    {109, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP109)}},
    {110, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP110)}},
    {111, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP111)}},
    {112, "%s %d %d %d", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP112)}},
    {113, "%s %d %d %x", nullptr, IDX_0, NbProg, TProg, LIEN, SIGNE_8, 1, {PROG(ValP113)}},
    {120, "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSX(ValP120)}},
    {121, "%s %d %d %d %d", "WP %03d %1d %1d %1d", SANS, 0, 0, LIEN, AUCUN, 3,
          {OFSX(ValP121[0]), OFSX(ValP121[1]), OFSX(ValP121[2])}},
    {122, "%s %d %d %d %d", "WP %03d %1d %1d %1d", SANS, 0, 0, LIEN, AUCUN, 3,
          {OFSX(ValP122[0]), OFSX(ValP122[1]), OFSX(ValP122[2])}},
    {123, "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSX(ValP123)}},
    {124, "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSX(ValP124)}},
    {125, "%s %d %d", "WP %03d %1d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSX(ValP125)}},
    {126, "%s %d %d %d %d %d %d %d", "WP %03d %02d %02d %02d %02d %02d %02d", SANS, 0, 0,
          LIEN, AUCUN, 6,
          {OFSX(ValP126[0]), OFSX(ValP126[1]), OFSX(ValP126[2]), OFSX(ValP126[3]),
           OFSX(ValP126[4]), OFSX(ValP126[5])}},
    {127, "%s %d %1d%3d %1d%3d %1d%3d %1d%3d %1d%3d %1d%3d",
          "WP %03d %1d%03d %1d%03d %1d%03d %1d%03d %1d%03d %1d%03d", SANS, 0, 0, LIEN, AUCUN, 12,
          {OFSX(ValP127A[0]), OFSX(ValP127B[0]), OFSX(ValP127A[1]), OFSX(ValP127B[1]),
           OFSX(ValP127A[2]), OFSX(ValP127B[2]), OFSX(ValP127A[3]), OFSX(ValP127B[3]),
           OFSX(ValP127A[4]), OFSX(ValP127B[4]), OFSX(ValP127A[5]), OFSX(ValP127B[5])}},
    {128, "%s %d %d %d", "WP %03d %03d %03d", SANS, 0, 0, LIEN, AUCUN, 2,
          {OFSX(ValP128[0]), OFSX(ValP128[1])}},
    {129, "%s %d %d %d %d %d %d", nullptr, IDX_1, 2, TI32, LIEN, AUCUN, 4,
          {OFSX(ValP129A[0]), OFSX(ValP129B[0]), OFSX(ValP129C[0]), OFSX(ValP129D[0])}},
    {130, "%s %d %d %d", "WP %03d %05d %02d", SANS, 0, 0, LIEN, AUCUN, 2,
          {OFSX(ValP130[0]), OFSX(ValP130[1])}},
    {131, "%s %d %1x%1x %s", nullptr, SANS, 0, 0, LIEN, PAGE_131, 0, {}},
    {132, "%s %d %d", "WP %03d %02d", SANS, 0, 0, LIEN, AUCUN, 1, {OFSX(ValP132)}},
    {133, "%s %d %2d:%2d:%2d", "WP %03d %02d:%02d:%02d", SANS, 0, 0, LIEN, AUCUN, 3,
          {OFSX(ValP133[0]), OFSX(ValP133[1]), OFSX(ValP133[2])}},
};
// clang-format on

#undef PROG
#undef OFS
#undef OFSP
#undef OFSX
#undef OFSCR

// Linear search; numbers absent from the table, such as 15 or 33, give null, so their replies are
// dropped and writes refused.
const DefParam* ChercherParam(unsigned n) {
    for (const DefParam& d : ParamsG)
        if (d.Num == n) return &d;
    return nullptr;
}

// The 32-bit field at Offset in a record.
int32_t* ChampA(void* Record, std::size_t Offset) {
    // Offset must name a 32-bit field inside the record.
    return reinterpret_cast<int32_t*>(static_cast<char*>(Record) + Offset);
}

// Parameter 37: the text from column 9, appended behind the text held when
// the count is above 0, replacing it otherwise; at most 255 characters kept.
void TraiterTexte37() {
    char mot[TAILLE_MOT_CODE];
    int32_t num = 0;
    Lire("%s %d %d", ZtCibleMot(mot), ZtCible(&num), ZtCible(&ZtCrG.TexteNb));
    const std::size_t n = LongueurMessage();
    // The text starts at fixed column 9 whatever the widths before it; a message of 9 characters
    // or fewer gives an empty text.
    const char* texte = n > 9 ? ZtComMessageG + 9 : "";
    const std::size_t lg = n > 9 ? n - 9 : 0;
    const std::size_t taille = sizeof ZtCrG.Texte;
    std::size_t debut = 0;
    // With "HELLO" held, a count above 0 and the text " WORLD" give "HELLO WORLD"; a count of 0 or
    // less replaces the text.
    if (ZtCrG.TexteNb > 0) debut = LongueurBornee(ZtCrG.Texte, taille - 1);
    // The copy is cut so the terminator always fits within the 256 bytes.
    std::size_t copie = lg < taille - 1 - debut ? lg : taille - 1 - debut;
    std::memcpy(ZtCrG.Texte + debut, texte, copie);
    ZtCrG.Texte[debut + copie] = '\0';
    // Set even when nothing was copied; ZtComRaz clears it.
    ZtCrG.TexteNouveau = 1;
}

// Parameter 131: columns 10 to 25 into line l of page p.
void TraiterPage131() {
    char mot[TAILLE_MOT_CODE];
    int32_t num = 0, p = -1, l = -1;
    if (Lire("%s %d %1x%1x", ZtCibleMot(mot), ZtCible(&num), ZtCible(&p), ZtCible(&l)) < 4) return;
    if (p < 0 || p >= ZT_NB_PAGES || l < 0 || l >= ZT_NB_LIGNES_PAGE) return;
    char* ligne = ZtComG.ZtComParam.TextePages[p] + ZT_LARGEUR_LIGNE * l;
    // The 16-byte line is cleared first so a shorter text leaves no old characters; a full line
    // holds 16 characters and no terminator.
    std::memset(ligne, 0, ZT_LARGEUR_LIGNE);
    const std::size_t n = LongueurMessage();
    if (n > 10) {
        const std::size_t largeur = ZT_LARGEUR_LIGNE;
        std::size_t lg = n - 10 < largeur ? n - 10 : largeur;
        std::memcpy(ligne, ZtComMessageG + 10, lg);
    }
}

// Parameter 31: the next word into address item 0 or 1 (23 characters at most).
void TraiterEthernet31() {
    char mot[TAILLE_MOT_CODE];
    char texte[32] = {};
    int32_t num = 0, index = 0;
    // A reply with the index but no word still passes and writes an empty address.
    if (Lire("%s %d %d %s", ZtCibleMot(mot), ZtCible(&num), ZtCible(&index), ZtCibleMot(texte)) < 3)
        return;
    // Stored before the range check, so an index of 5 is kept here though nothing is written.
    ZtComIndiceParamG = index;
    if (index < 0 || index > 1) return;
    // The word, up to 31 characters, is cut to the 23 characters the 24-byte field holds.
    CopierChamp(ZtComG.ZtComEthernet.Adresse[index], texte);
}

} // namespace

// The letter selects a text or a number setting; a reply without the word clears a text setting
// and leaves a number one, and an unknown letter changes nothing.
void ZtComTraiterParamGSM(void) {
    char mot[TAILLE_MOT_CODE];
    char texte[32] = {};
    int32_t num = 0;
    char lettre = 0;
    if (Lire("%s %d %c %s", ZtCibleMot(mot), ZtCible(&num), ZtCible(&lettre), ZtCibleMot(texte)) <
        3)
        return;
    if (char* champ = ZtComGsmTexte(&ZtComG.ZtComGsm, lettre)) {
        CopierChamp(champ, 32, texte);
    } else if (int32_t* nombre = ZtComGsmNombre(&ZtComG.ZtComGsm, lettre)) {
        const ZtScanCible c = ZtCible(nombre);
        // A word that is not a number leaves the setting as it was.
        ZtComScanner(texte, sizeof texte, "%d", &c, 1);
    }
}

// Special parameters go to their own handlers; the others are scanned into scratch, their index is
// checked, and the values are stored into ZtComDonnees or ZtCr at the table offsets, followed by
// the DATE_RUN and VITESSE follow-ups.
void ZtComTraiterParam(unsigned n) {
    const DefParam* d = ChercherParam(n);
    if (!d) return;
    switch (d->Special) {
    case GSM_30:
        ZtComTraiterParamGSM();
        return;
    case ETHERNET_31:
        TraiterEthernet31();
        return;
    case TEXTE_37:
        TraiterTexte37();
        return;
    case PAGE_131:
        TraiterPage131();
        return;
    default:
        break;
    }

    // Read every value into scratch first: only the values the reply carries
    // are stored, and an indexed reply is checked before anything changes.
    char mot[TAILLE_MOT_CODE];
    int32_t num = 0;
    int32_t valeurs[MAX_VALEURS + 1] = {};
    // Code word, number, index and up to MAX_VALEURS values.
    ZtScanCible cibles[MAX_VALEURS + 3];
    int nb = 0;
    cibles[nb++] = ZtCibleMot(mot);
    cibles[nb++] = ZtCible(&num);
    const int avecIndex = d->Index != SANS ? 1 : 0;
    for (int k = 0; k < avecIndex + d->NbValeurs; k++)
        cibles[nb++] = ZtCible(&valeurs[k]);
    // Counts only the values after the code word and the number; a scanner result of -1 gives -3,
    // so nothing is stored.
    int lus = ZtComScanner(ZtComMessageG, sizeof ZtComMessageG, d->Lecture, cibles, nb) - 2;

    void* record = d->Cible == RAPPORT ? static_cast<void*>(&ZtCrG) : static_cast<void*>(&ZtComG);
    std::size_t decalage = 0;
    const int32_t* vals = valeurs;
    bool stocker = lus > 0;
    if (stocker && avecIndex) {
        const int32_t index = valeurs[0];
        ZtComIndiceParamG = index;
        vals = valeurs + 1;
        lus--;
        // The index is checked against the table before any arithmetic on it: the
        // device may send any 32-bit value, the lowest included.
        const int32_t premier = d->Index == IDX_1 ? 1 : 0;
        // With IDX_1 and 4 elements, index 4 gives element 3 while 0 or 5 store nothing; testing
        // index >= premier first keeps index - premier from overflowing at INT32_MIN.
        const bool dansTable = index >= premier && index - premier < d->NbElements;
        const int32_t element = dansTable ? index - premier : 0;
        stocker = lus > 0 && dansTable;
        // For ZT_MODELE_QV860 the value goes only to Countdown[cd], cd being the index (0 to 6) or
        // 1 for ZT_EDITION_RALLY in ZT_MODE_B, and the programs are left alone; other models store
        // ValP103 of the program.
        if (d->Special == COUNTDOWN && ZtComG.Modele == ZT_MODELE_QV860) {
            // The QV-860 keeps its countdowns in their own table; RALLY in mode B
            // has only the one.
            const bool rallyeB = ZtComG.Edition == ZT_EDITION_RALLY && ZtComG.Mode == ZT_MODE_B;
            const int32_t cd = rallyeB ? 1 : index;
            stocker = lus > 0 && cd >= 0 && cd < 7;
            if (stocker) {
                ZtComG.ZtComParam.Countdown[cd] = vals[0];
                stocker = false;
            }
        } else if (stocker) {
            decalage = static_cast<std::size_t>(element) * d->Pas;
        }
    }
    if (stocker) {
        // Only the values the reply carried are stored: "&P 25 8 41" sets EtatBatterie 8 and
        // TensionBatterie 41 and keeps NiveauBatterie.
        for (int k = 0; k < lus && k < d->NbValeurs; k++) {
            int32_t v = vals[k];
            // Keeps the low byte as a signed value: 250 becomes -6, -10 stays -10, and parameter
            // 113 read in hex as "FF" gives -1.
            if (d->Special == SIGNE_8) v = static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
            *ChampA(record, d->Champs[k] + decalage) = v;
        }
    }

    // Runs whether or not values were stored: the date fields are recomputed from NbJours as it
    // stands.
    if (d->Special == DATE_RUN) {
        ZtComRun& run = ZtComG.ZtComRun;
        GenGregorienDate(run.NbJours, &run.Jour, &run.Mois, &run.An);
    } else if (d->Special == VITESSE) {
        // Takes CodeVitesse as it stands, even when the reply carried no value.
        ZtComVitesseCouranteG = ZtComG.ZtComParam.CodeVitesse;
    }
}

namespace {

// Formats a write command: each conversion of Format takes the next value.
// False when the text does not fit Taille bytes.
bool FormaterEcriture(char* Texte, std::size_t Taille, const char* Format, const int32_t* Valeurs,
                      int NbValeurs) {
    std::size_t pos = 0;
    int iValeur = 0;
    for (const char* f = Format; *f;) {
        // Room for this character and the terminator is checked before each step.
        if (pos + 1 >= Taille) return false;
        if (*f != '%') {
            Texte[pos++] = *f++;
            continue;
        }
        char conversion[16];
        std::size_t k = 0;
        conversion[k++] = *f++;
        // Only digits and '-' are taken before the conversion, which must be 'd' with a value
        // left: "WP %03d %1d" with 1 and 2 gives "WP 001 2", and a wider value is written whole,
        // so %1d of 12 gives "12".
        while (*f && (EstChiffre(static_cast<unsigned char>(*f)) || *f == '-') &&
               k < sizeof conversion - 3)
            conversion[k++] = *f++;
        if (*f != 'd' || iValeur >= NbValeurs) return false;
        conversion[k++] = *f++;
        conversion[k] = '\0';
        int r = std::snprintf(Texte + pos, Taille - pos, conversion,
                              static_cast<int>(Valeurs[iValeur++]));
        // A conversion that would not fit the rest of the buffer makes the whole command fail.
        if (r < 0 || static_cast<std::size_t>(r) >= Taille - pos) return false;
        pos += static_cast<std::size_t>(r);
    }
    Texte[pos] = '\0';
    return true;
}

} // namespace

void ZtComEcrireParam(int n) {
    // Nothing is sent while the link is closed (TypeCom 0).
    if (ZtComG.TypeCom == 0) return;
    if (n < 0) return;
    const DefParam* d = ChercherParam(static_cast<unsigned>(n));
    // Only table entries with a write format can be sent; parameter 10, for instance, has none.
    if (!d || !d->Ecriture) return;

    int32_t valeurs[MAX_VALEURS + 1];
    int nb = 0;
    // The first value is the parameter number for the "%03d" after "WP": parameter 9 with Fuseau
    // 19 gives "WP 009 19".
    valeurs[nb++] = n;
    for (int k = 0; k < d->NbValeurs; k++)
        valeurs[nb++] = *ChampA(&ZtComG, d->Champs[k]);
    char texte[ZTCOM_TAILLE_TRAME];
    // A command that does not fit ZTCOM_TAILLE_TRAME is dropped without sending or waiting.
    if (!FormaterEcriture(texte, sizeof texte, d->Ecriture, valeurs, nb)) return;
    ZtComEmission(texte);

    const int32_t code = ZtComG.ZtComParam.CodeVitesse;
    // A speed change is followed only on link types 1 and 2, and only when the code differs from
    // the one the link runs at.
    if (n == 16 && (ZtComG.TypeCom == 1 || ZtComG.TypeCom == 2) && ZtComVitesseCouranteG != code) {
        // The chronometer switches to the new speed at once: follow it instead
        // of waiting for an acknowledgement at the old one.
        Delay(0.5);
        // The link type is saved before the port closes and reused to reopen the same kind of link
        // at the Vitesse derived from the new code.
        const int type = ZtComG.TypeCom;
        CloseCom(ZtComG.Port);
        ZtComG.Vitesse = static_cast<int32_t>(ZtComVitesseDuCode(code));
        Delay(0.1);
        ZtComOuvrir(type);
        ZtComVitesseCouranteG = code;
        // This path returns without ZtComAttendreAck.
        return;
    }
    // Every other write waits for its acknowledgement.
    ZtComAttendreAck();
}
