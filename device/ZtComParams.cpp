// The device parameters: the table of every parameter's reply and write, the decoding of
// the replies ("&P") and the writes ("WP").
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "GenUtil.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "ZtComInterne.h"
#include "ZtModeles.h"

using namespace ZtComInterne;

int32_t ZtComVitesseCouranteG = 0;
int32_t ZtComIndiceParamG = 0;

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
    uint16_t Num;
    const char* Lecture;  // reply format; the leading "%s %d" reads "&P" and the number
    const char* Ecriture; // "WP" format, or null when ZtComEcrireParam does not write it
    IndexParam Index;     // element chosen by the first value
    uint8_t NbElements;   // valid elements of an indexed reply
    uint16_t Pas;         // bytes between elements
    CibleParam Cible;
    SpecialParam Special;
    uint8_t NbValeurs;            // values behind the number (and the index)
    uint16_t Champs[MAX_VALEURS]; // offsets of the fields, in order
};

#define OFS(champ) static_cast<uint16_t>(offsetof(ZtComDonnees, champ))
#define OFSP(champ) OFS(ZtComParam.champ)
#define OFSX(champ) OFS(ZtComParam.ZtComParamExt.champ)
#define OFSCR(champ) static_cast<uint16_t>(offsetof(ZtCr, champ))
#define PROG(champ) OFS(ZtComProgramme[0].champ)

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

const DefParam* ChercherParam(unsigned n) {
    for (const DefParam& d : ParamsG)
        if (d.Num == n) return &d;
    return nullptr;
}

// The 32-bit field at Offset in a record.
int32_t* ChampA(void* Record, std::size_t Offset) {
    return reinterpret_cast<int32_t*>(static_cast<char*>(Record) + Offset);
}

// Parameter 37: the text from column 9, appended behind the text held when
// the count is above 0, replacing it otherwise; at most 255 characters kept.
void TraiterTexte37() {
    char mot[TAILLE_MOT_CODE];
    int32_t num = 0;
    Lire("%s %d %d", ZtCibleMot(mot), ZtCible(&num), ZtCible(&ZtCrG.TexteNb));
    const std::size_t n = LongueurMessage();
    const char* texte = n > 9 ? ZtComMessageG + 9 : "";
    const std::size_t lg = n > 9 ? n - 9 : 0;
    const std::size_t taille = sizeof ZtCrG.Texte;
    std::size_t debut = 0;
    if (ZtCrG.TexteNb > 0) debut = LongueurBornee(ZtCrG.Texte, taille - 1);
    std::size_t copie = lg < taille - 1 - debut ? lg : taille - 1 - debut;
    std::memcpy(ZtCrG.Texte + debut, texte, copie);
    ZtCrG.Texte[debut + copie] = '\0';
    ZtCrG.TexteNouveau = 1;
}

// Parameter 131: columns 10 to 25 into line l of page p.
void TraiterPage131() {
    char mot[TAILLE_MOT_CODE];
    int32_t num = 0, p = -1, l = -1;
    if (Lire("%s %d %1x%1x", ZtCibleMot(mot), ZtCible(&num), ZtCible(&p), ZtCible(&l)) < 4) return;
    if (p < 0 || p >= ZT_NB_PAGES || l < 0 || l >= ZT_NB_LIGNES_PAGE) return;
    char* ligne = ZtComG.ZtComParam.TextePages[p] + ZT_LARGEUR_LIGNE * l;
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
    if (Lire("%s %d %d %s", ZtCibleMot(mot), ZtCible(&num), ZtCible(&index), ZtCibleMot(texte)) < 3)
        return;
    ZtComIndiceParamG = index;
    if (index < 0 || index > 1) return;
    CopierChamp(ZtComG.ZtComEthernet.Adresse[index], texte);
}

} // namespace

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
        ZtComScanner(texte, sizeof texte, "%d", &c, 1);
    }
}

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
    ZtScanCible cibles[MAX_VALEURS + 3];
    int nb = 0;
    cibles[nb++] = ZtCibleMot(mot);
    cibles[nb++] = ZtCible(&num);
    const int avecIndex = d->Index != SANS ? 1 : 0;
    for (int k = 0; k < avecIndex + d->NbValeurs; k++)
        cibles[nb++] = ZtCible(&valeurs[k]);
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
        const bool dansTable = index >= premier && index - premier < d->NbElements;
        const int32_t element = dansTable ? index - premier : 0;
        stocker = lus > 0 && dansTable;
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
        for (int k = 0; k < lus && k < d->NbValeurs; k++) {
            int32_t v = vals[k];
            if (d->Special == SIGNE_8) v = static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
            *ChampA(record, d->Champs[k] + decalage) = v;
        }
    }

    if (d->Special == DATE_RUN) {
        ZtComRun& run = ZtComG.ZtComRun;
        GenGregorienDate(run.NbJours, &run.Jour, &run.Mois, &run.An);
    } else if (d->Special == VITESSE) {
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
        if (pos + 1 >= Taille) return false;
        if (*f != '%') {
            Texte[pos++] = *f++;
            continue;
        }
        char conversion[16];
        std::size_t k = 0;
        conversion[k++] = *f++;
        while (*f && (EstChiffre(static_cast<unsigned char>(*f)) || *f == '-') &&
               k < sizeof conversion - 3)
            conversion[k++] = *f++;
        if (*f != 'd' || iValeur >= NbValeurs) return false;
        conversion[k++] = *f++;
        conversion[k] = '\0';
        int r = std::snprintf(Texte + pos, Taille - pos, conversion,
                              static_cast<int>(Valeurs[iValeur++]));
        if (r < 0 || static_cast<std::size_t>(r) >= Taille - pos) return false;
        pos += static_cast<std::size_t>(r);
    }
    Texte[pos] = '\0';
    return true;
}

} // namespace

void ZtComEcrireParam(int n) {
    if (ZtComG.TypeCom == 0) return;
    if (n < 0) return;
    const DefParam* d = ChercherParam(static_cast<unsigned>(n));
    if (!d || !d->Ecriture) return;

    int32_t valeurs[MAX_VALEURS + 1];
    int nb = 0;
    valeurs[nb++] = n;
    for (int k = 0; k < d->NbValeurs; k++)
        valeurs[nb++] = *ChampA(&ZtComG, d->Champs[k]);
    char texte[ZTCOM_TAILLE_TRAME];
    if (!FormaterEcriture(texte, sizeof texte, d->Ecriture, valeurs, nb)) return;
    ZtComEmission(texte);

    const int32_t code = ZtComG.ZtComParam.CodeVitesse;
    if (n == 16 && (ZtComG.TypeCom == 1 || ZtComG.TypeCom == 2) && ZtComVitesseCouranteG != code) {
        // The chronometer switches to the new speed at once: follow it instead
        // of waiting for an acknowledgement at the old one.
        Delay(0.5);
        const int type = ZtComG.TypeCom;
        CloseCom(ZtComG.Port);
        ZtComG.Vitesse = static_cast<int32_t>(ZtComVitesseDuCode(code));
        Delay(0.1);
        ZtComOuvrir(type);
        ZtComVitesseCouranteG = code;
        return;
    }
    ZtComAttendreAck();
}
