// The three settings pages inside the main window: loading, texts, opening and
// closing with the openers' colours, hover, and how each page shows the link record,
// with the countdown rows laid out for each sport case.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "FQ86.h"
#include "GenOutil.h"
#include "PlatUi.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Param.h"
#include "Q86Txt.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace {

// Resource file from which Q86FSetCharger loads the panels of the three pages.
const char* const kRessource = "FQ86.uir";

// Panel of each page in the resource, and its opener in the main window.
const int Q86FSetResG[Q86_NB_PAGES] = {FQ86_SYNC, FQ86_ETAT, FQ86_PARAM};
// Indexed by page number: FQ86Set searches it to turn the pressed opener back into its page, and
// Q86FSetCharger gives each opener its closed colours.
const int FQ86_BP_FP[Q86_NB_PAGES] = {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM};

// Hover buttons of each page; the first Q86FSetNbLabelG show their label on hover.
const int Q86FSetBpSurvolG[Q86_NB_PAGES][16] = {
    {FQ86_SYNC_QUIT, FQ86_SYNC_DATE_BP_MANU, FQ86_SYNC_DATE_BP_PC, FQ86_SYNC_DATE_BP_SYNC,
     FQ86_SYNC_TIME_BP, FQ86_SYNC_TIME_BP_SYNC},
    {FQ86_ETAT_QUIT, FQ86_ETAT_LIRE, FQ86_ETAT_BP_EFF_MEM},
    {FQ86_PARAM_QUIT, FQ86_PARAM_CTDN_BP, FQ86_PARAM_CTDN_RAZ, FQ86_PARAM_BP_1, FQ86_PARAM_CHK_1,
     FQ86_PARAM_RING_SP, FQ86_PARAM_BP_LOCK},
};
// Number of hover buttons filled in each row of Q86FSetBpSurvolG: 6, 3 and 7, matching the entries
// written in the rows above.
const int Q86FSetNbBpG[Q86_NB_PAGES] = {6, 3, 7};
// How many of those buttons, counted from the start of each row, show their label on hover; on the
// status page these are the quit and read buttons.
const int Q86FSetNbLabelG[Q86_NB_PAGES] = {1, 2, 1};

// Opener colours: dark grey button with a white label while its page is closed, the
// two swapped while it is open.
const int kGrisFonce = 0x554646; // RGB 85, 70, 70
// Paired with kGrisFonce by Couleurs, so an open page's opener gets a white button with a dark
// grey label.
const int kBlanc = 0xFFFFFF;

// Opener of the page shown.
int Q86FSetBpG = 0;
// 1 while a page is being opened (its values are read from the chronometer).
bool OuvertureEnCoursG = false;

// Countdown box of page 2 by case. The entry of every other case comes last.
const Q86CtdnCas kCtdnCas[] = {
    // case, title, box, CD fields, rows, unit, first field shown, ranges, seconds input,
    // seconds step, defaults [0] to [6]
    {Q86_CAS_CD,
     nullptr,
     1,
     1,
     0,
     Q86_UNITE_SECONDES,
     0,
     23,
     59,
     1,
     1,
     {-1, 60, 60, 60, 60, 60, -1}},
    {Q86_CAS_ATHLE_B,
     " ATHLE B ",
     1,
     0,
     3,
     Q86_UNITE_SECONDES,
     0,
     23,
     59,
     1,
     1,
     {-1, 60, 60, 60, 60, 60, -1}},
    {Q86_CAS_RALLY_B,
     " RALLY B ",
     1,
     0,
     1,
     Q86_UNITE_DIZAINES,
     1,
     23,
     59,
     1,
     10,
     {-1, 240, -1, -1, -1, -1, -1}},
    {Q86_CAS_PILOT_B,
     " PILOT B ",
     1,
     0,
     6,
     Q86_UNITE_MINUTES,
     1,
     35,
     59,
     0,
     1,
     {-1, 30, 30, 30, 30, 0, 0}},
    {Q86_CAS_CIRCUIT_C,
     " CIRCUIT C ",
     1,
     1,
     5,
     Q86_UNITE_MINUTES,
     1,
     35,
     59,
     0,
     1,
     {30, 25, 60, 180, 720, 1440, -1}},
    {Q86_CAS_INDUS_B,
     " INDUSTRY B (1/100 min.) ",
     1,
     0,
     3,
     Q86_UNITE_CENTIEMES,
     1,
     59,
     99,
     0,
     1,
     {-1, 100, 100, 100, -1, -1, -1}},
    {Q86_CAS_AUTRE,
     nullptr,
     0,
     0,
     0,
     Q86_UNITE_SECONDES,
     0,
     23,
     59,
     1,
     1,
     {-1, 60, 60, 60, 60, 60, -1}},
};

// Sport parameter of page 2 by case: device parameter, range of the value field (the
// ring instead of it when Max is 0), whether the check box shows, and the texts of the
// write button and of the check box.
struct SportCas {
    // Key compared by Sport against the value returned by Q86FSetCas.
    int Cas;
    // Returned by Q86FSetParamSport; AfficherParametres also switches on it to choose which field
    // of the link record fills the value field.
    int Param;
    // Bounds given to the value field before its value is set; a Max of 0 selects the ring instead
    // of the field.
    int Min, Max;
    char Coche;
    int TexteBp;    // entry of Q86TxtLabSetG
    int TexteCoche; // entry of Q86TxtLabSetG, -1 none
};
// Only four cases have a sport parameter; for every other case Sport returns null, which hides the
// write button, value frame, value field, check box and ring.
const SportCas kSport[] = {
    {Q86_CAS_SWIM_A, 43, 0, 0, 0, Q86_LABSET_ECRIRE_BASSIN, -1},
    {Q86_CAS_ATHLE_A, 41, 0, 4, 1, Q86_LABSET_ECRIRE_ATHLE_A, Q86_LABSET_ACTIVE},
    {Q86_CAS_ATHLE_B, 42, 1, 9, 0, Q86_LABSET_ECRIRE_ATHLE_B, -1},
    {Q86_CAS_INDUS_C, 40, 0, 99, 0, Q86_LABSET_ECRIRE_INDUS_C, -1},
};

// Linear search where the first entry with the case wins; null means the case has no sport
// parameter.
const SportCas* Sport(int Cas) {
    for (const SportCas& s : kSport)
        if (s.Cas == Cas) return &s;
    return nullptr;
}

// Guard used by every page entry point, so -1 (no page shown) or any out-of-range index leaves all
// panels untouched.
bool PageValide(int Page) {
    return Page >= 0 && Page < Q86_NB_PAGES;
}

// A label " %s " (or another format with one or two texts) built in its 64-byte text.
void Composer(char (&Texte)[64], const char* Format, const char* A, const char* B = "") {
    // A longer text is cut to the 63 characters that fit.
    if (std::snprintf(Texte, sizeof Texte, Format, A, B) < 0) Texte[0] = '\0';
}

void Label(int Fen, int Ctrl, const char* Texte) {
    SetCtrlAttribute(Fen, Ctrl, ATTR_LABEL_TEXT, Texte);
}

// Builds the text with one or two inserted texts on the stack and hands it straight to the label.
void LabelCompose(int Fen, int Ctrl, const char* Format, const char* A, const char* B = "") {
    char Texte[64];
    Composer(Texte, Format, A, B);
    Label(Fen, Ctrl, Texte);
}

// Like LabelCompose, but sets the value of a text control; used for the memory and battery
// headings of the status page.
void TexteCompose(int Fen, int Ctrl, const char* Format, const char* A) {
    char Texte[64];
    Composer(Texte, Format, A);
    SetCtrlVal(Fen, Ctrl, Texte);
}

// An integer field given a value worked out in 64 bits: past the int range it gets the
// nearest int, and the field itself keeps what it shows within its own range.
void ValeurLongue(int Fen, int Ctrl, int64_t v) {
    // Example: a worked-out value of -5,000,000,000 reaches the field as INT_MIN.
    SetCtrlVal(Fen, Ctrl, static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)));
}

void Visible(int Fen, int Ctrl, bool Oui) {
    SetCtrlAttribute(Fen, Ctrl, ATTR_VISIBLE, Oui ? 1 : 0);
}

// Called with false for each opener when the pages are loaded and when a page closes, and with
// true when its page opens.
void Couleurs(int Ouvreur, bool Ouvert) {
    SetCtrlAttribute(Q86FIhmG, Ouvreur, ATTR_CMD_BUTTON_COLOR, Ouvert ? kBlanc : kGrisFonce);
    SetCtrlAttribute(Q86FIhmG, Ouvreur, ATTR_LABEL_COLOR, Ouvert ? kGrisFonce : kBlanc);
}

const char* Set(int i) {
    return Q86TxtLabSetG[i];
}
const char* Lab(int i) {
    return Q86TxtLabelG[i];
}

// Battery picture: five levels, the second set of pictures while the battery is in
// state 3.
int ImageBatterie(void) {
    // Each test is strictly greater: a level of 80 gives picture 4, 60 gives 3, 30 gives 2, 10
    // gives 1, and 5 or less gives 0.
    const int Niveau = ZtComG.ZtComParam.NiveauBatterie;
    int Image = Niveau > 75 ? 4 : Niveau > 50 ? 3 : Niveau > 25 ? 2 : Niveau > 5 ? 1 : 0;
    // A level of 60 in state 3 therefore shows picture 13; the second set is numbered from 10.
    if (ZtComG.ZtComParam.EtatBatterie == 3) Image += 10;
    return Image;
}

void AfficherHorloge(int Fen) {
    // Reads the clock record as last filled from the chronometer; the date and time blocks are
    // shown or hidden by mode before and after the fields are filled.
    const ::ZtComHorloge& H = ZtComG.ZtComHorloge;
    Q86FSetAfficherDate();
    SetCtrlVal(Fen, FQ86_SYNC_HEURE, H.Heure);
    SetCtrlVal(Fen, FQ86_SYNC_MIN, H.Minute);
    SetCtrlVal(Fen, FQ86_SYNC_JOUR, H.Jour);
    SetCtrlVal(Fen, FQ86_SYNC_MOIS, H.Mois);
    SetCtrlVal(Fen, FQ86_SYNC_AN, H.An);
    Q86FSetAfficherHeure();
}

void AfficherEtat(int Fen) {
    const ZtComParam& P = ZtComG.ZtComParam;
    // The full-battery indicator is lit only in battery state 4.
    SetCtrlVal(Fen, FQ86_ETAT_BAT_FULL, P.EtatBatterie == 4 ? 1 : 0);
    // The voltage is kept in tenths: 123 shows as 12.3.
    SetCtrlVal(Fen, FQ86_ETAT_BAT_V, P.TensionBatterie / 10.0);
    SetCtrlVal(Fen, FQ86_ETAT_BAT_PCT, P.NiveauBatterie);
    SetCtrlVal(Fen, FQ86_ETAT_BAT_IM, ImageBatterie());
    // The capacity depends on edition and mode together, so it is worked out again on each display
    // from the link record.
    const int Total = Q86CapaciteMemoire(ZtComG.Edition, ZtComG.Mode);
    SetCtrlVal(Fen, FQ86_ETAT_MEM_TOTAL, Total);
    // The chronometer may report any 32-bit count: the free memory is worked out in 64 bits.
    const int64_t Libre = static_cast<int64_t>(Total) - P.MemoireUtilisee;
    // Example: a capacity of 1000 with 1200 used gives -200; both memory fields get the same
    // value.
    ValeurLongue(Fen, FQ86_ETAT_MEM_1, Libre);
    ValeurLongue(Fen, FQ86_ETAT_MEM_2, Libre);
}

// The countdown rows of page 2 from Countdown, in the unit of the case.
void AfficherRangs(int Fen, const Q86CtdnCas& C) {
    // Entry 0 is the CD countdown, shown in its own fields; the rows use entries 1 to 6, which is
    // why the control tables repeat row 1 at index 0.
    const int32_t* Ctdn = ZtComG.ZtComParam.Countdown;
    switch (C.Unite) {
    // RALLY B shows a single row: the chosen countdown number as its label, with Countdown[1]
    // split into hours, minutes and seconds.
    case Q86_UNITE_DIZAINES: {
        char Texte[16];
        SetCtrlVal(Fen, FQ86_PARAM_CTDN_NUM, Q86CtdnNumG);
        // "%3d :" right-aligns up to three digits, so 266 fills the width and 1 is padded with
        // spaces.
        std::snprintf(Texte, sizeof Texte, "%3d :", Q86CtdnNumG);
        SetCtrlVal(Fen, Q86CtdnLabelG[1], Texte);
        // Tens of seconds as reported, any 32-bit value: the seconds are worked out in 64 bits.
        const int64_t s = static_cast<int64_t>(Ctdn[1]) * 10;
        ValeurLongue(Fen, Q86CtdnHeureG[1], s / 3600);
        ValeurLongue(Fen, Q86CtdnMinG[1], (s / 60) % 60);
        ValeurLongue(Fen, Q86CtdnSecG[1], s % 60);
        break;
    }
    // The value is in hundredths of a minute: 150 shows as 1 in the first field and 50 in the
    // second, and the seconds indicator is forced to 0.
    case Q86_UNITE_CENTIEMES:
        for (int i = 1; i <= C.NbRangs; ++i) {
            SetCtrlVal(Fen, Q86CtdnSecG[i], 0);
            SetCtrlVal(Fen, Q86CtdnHeureG[i], Ctdn[i] / 100);
            SetCtrlVal(Fen, Q86CtdnMinG[i], Ctdn[i] % 100);
        }
        break;
    // The value is in minutes: 90 shows as 1 in the first field and 30 in the second; only the
    // NbRangs rows of the case are written.
    case Q86_UNITE_MINUTES:
        for (int i = 1; i <= C.NbRangs; ++i) {
            SetCtrlVal(Fen, Q86CtdnHeureG[i], Ctdn[i] / 60);
            SetCtrlVal(Fen, Q86CtdnMinG[i], Ctdn[i] % 60);
        }
        break;
    // The seconds unit writes all six rows whatever NbRangs says, so hidden rows still get the
    // record's values. Example: 125 shows as 2 min 5 s.
    default:
        for (int i = 1; i <= Q86_NB_RANGS; ++i) {
            SetCtrlVal(Fen, Q86CtdnMinG[i], Ctdn[i] / 60);
            SetCtrlVal(Fen, Q86CtdnSecG[i], Ctdn[i] % 60);
        }
        break;
    }
}

void AfficherParametres(int Fen) {
    const ZtComParam& P = ZtComG.ZtComParam;
    // Must come first: it resets every row to 0 with default ranges, then applies the case's
    // visibility and ranges, so the values written below land in fields already limited to the
    // case.
    Q86FSetAfficherCtdn();
    SetCtrlVal(Fen, FQ86_PARAM_CTDN_M, P.Countdown[0] / 60);
    SetCtrlVal(Fen, FQ86_PARAM_CTDN_S, P.Countdown[0] % 60);
    // The lock time is kept in hundredths: 250 shows as 2.5.
    SetCtrlVal(Fen, FQ86_PARAM_DUREE_LOCK, P.Input[0].LockTime / 100.0);
    const int Cas = Q86FSetCas();
    AfficherRangs(Fen, Q86FSetCtdnCas(Cas));

    const SportCas* S = Sport(Cas);
    if (!S) return;
    // The swimming entry has Max 0, so its value goes to the ring and the range of the value field
    // is left as it was.
    if (S->Max == 0) {
        SetCtrlVal(Fen, FQ86_PARAM_RING_SP, P.LongueurBassin);
        return;
    }
    SetCtrlAttribute(Fen, FQ86_PARAM_VAL_1, ATTR_MIN_VALUE, S->Min);
    SetCtrlAttribute(Fen, FQ86_PARAM_VAL_1, ATTR_MAX_VALUE, S->Max);
    // Parameter 40 shows the industry value, 41 the athletics A value with its check box, and any
    // other the athletics B value.
    switch (S->Param) {
    case 40:
        SetCtrlVal(Fen, FQ86_PARAM_VAL_1, P.ValIndusC);
        break;
    case 41:
        SetCtrlVal(Fen, FQ86_PARAM_VAL_1, P.ValAthleA);
        SetCtrlVal(Fen, FQ86_PARAM_CHK_1, P.ChkAthleA);
        break;
    default:
        SetCtrlVal(Fen, FQ86_PARAM_VAL_1, P.ValAthleB);
        break;
    }
}

} // namespace

// Index 0 repeats row 1, so lookups by row number run from 1 to Q86_NB_RANGS with no offset.
const int Q86CtdnLabelG[7] = {FQ86_PARAM_CTDN_L_1, FQ86_PARAM_CTDN_L_1, FQ86_PARAM_CTDN_L_2,
                              FQ86_PARAM_CTDN_L_3, FQ86_PARAM_CTDN_L_4, FQ86_PARAM_CTDN_L_5,
                              FQ86_PARAM_CTDN_L_6};
const int Q86CtdnHeureG[7] = {FQ86_PARAM_CTDN_H_1, FQ86_PARAM_CTDN_H_1, FQ86_PARAM_CTDN_H_2,
                              FQ86_PARAM_CTDN_H_3, FQ86_PARAM_CTDN_H_4, FQ86_PARAM_CTDN_H_5,
                              FQ86_PARAM_CTDN_H_6};
const int Q86CtdnMinG[7] = {FQ86_PARAM_CTDN_M_1, FQ86_PARAM_CTDN_M_1, FQ86_PARAM_CTDN_M_2,
                            FQ86_PARAM_CTDN_M_3, FQ86_PARAM_CTDN_M_4, FQ86_PARAM_CTDN_M_5,
                            FQ86_PARAM_CTDN_M_6};
const int Q86CtdnSecG[7] = {FQ86_PARAM_CTDN_S_1, FQ86_PARAM_CTDN_S_1, FQ86_PARAM_CTDN_S_2,
                            FQ86_PARAM_CTDN_S_3, FQ86_PARAM_CTDN_S_4, FQ86_PARAM_CTDN_S_5,
                            FQ86_PARAM_CTDN_S_6};
// Panel handles filled by Q86FSetCharger; they stay 0 until then.
int Q86FSetFenG[Q86_NB_PAGES] = {0, 0, 0};
// Set by Q86FSetOuvrir only once the panel is displayed, and put back to -1 by Q86FSetFermer;
// hover and close do nothing while it is -1.
int Q86FSetCourantG = -1;
// Starts at 1, the lowest number of its range.
int Q86CtdnNumG = 1;

// ---- cases ------------------------------------------------------------------------

int Q86FSetCas(void) {
    // Both come from the link record, which a connection writes over with the reply of the
    // chronometer.
    const int Ed = ZtComG.Edition;
    const int Mode = ZtComG.Mode;
    // Mode CD takes precedence over the edition: any edition in mode CD gives Q86_CAS_CD.
    if (Mode == ZT_MODE_CD) return Q86_CAS_CD;
    static const struct {
        int Edition, Mode, Cas;
    } kCas[] = {
        {ZT_EDITION_ATHLETICS, ZT_MODE_A, Q86_CAS_ATHLE_A},
        {ZT_EDITION_ATHLETICS, ZT_MODE_B, Q86_CAS_ATHLE_B},
        {ZT_EDITION_RALLY, ZT_MODE_B, Q86_CAS_RALLY_B},
        {ZT_EDITION_CIRCUIT, ZT_MODE_C, Q86_CAS_CIRCUIT_C},
        {ZT_EDITION_PILOT, ZT_MODE_B, Q86_CAS_PILOT_B},
        {ZT_EDITION_INDUSTRY, ZT_MODE_B, Q86_CAS_INDUS_B},
        {ZT_EDITION_INDUSTRY, ZT_MODE_C, Q86_CAS_INDUS_C},
        {ZT_EDITION_SWIMMING, ZT_MODE_A, Q86_CAS_SWIM_A},
    };
    // The first exact pair of edition and mode wins; RALLY in mode C, for example, matches nothing
    // and gives Q86_CAS_AUTRE.
    for (const auto& c : kCas)
        if (c.Edition == Ed && c.Mode == Mode) return c.Cas;
    return Q86_CAS_AUTRE;
}

const Q86CtdnCas& Q86FSetCtdnCas(int Cas) {
    for (const Q86CtdnCas& c : kCtdnCas)
        if (c.Cas == Cas) return c;
    // The last entry is the Q86_CAS_AUTRE one, so ATHLE_A, INDUS_C and SWIM_A, which have no entry
    // of their own, get no countdown box.
    return kCtdnCas[sizeof kCtdnCas / sizeof kCtdnCas[0] - 1];
}

int Q86FSetParamSport(int Cas) {
    const SportCas* S = Sport(Cas);
    return S ? S->Param : 0;
}

// ---- frame --------------------------------------------------------------------------

void Q86FSetCharger(void) {
    // Each page panel is loaded as a child of the main window Q86FIhmG, so that window must
    // already be loaded.
    for (int i = 0; i < Q86_NB_PAGES; ++i) {
        Q86FSetFenG[i] = LoadPanel(Q86FIhmG, kRessource, Q86FSetResG[i]);
        Couleurs(FQ86_BP_FP[i], false);
    }
    // All pages start hidden, with no page shown.
    Q86FSetCourantG = -1;
}

void Q86FSetTraduire(void) {
    for (int i = 0; i < Q86_NB_PAGES; ++i)
        Q86FSetTraduirePage(i);
}

// Works on the panel handles, so Q86FSetCharger must have run before any translation.
void Q86FSetTraduirePage(int Page) {
    if (!PageValide(Page)) return;
    const int Fen = Q86FSetFenG[Page];
    switch (Page) {
    case Q86_PAGE_SYNC:
        Label(Fen, FQ86_SYNC_QUIT, Lab(Q86_LABEL_QUITTER));
        LabelCompose(Fen, FQ86_SYNC_DATE_BP_PC, " %s / %s (PC)", Set(Q86_LABSET_DATE),
                     Set(Q86_LABSET_HEURE));
        LabelCompose(Fen, FQ86_SYNC_DATE_BP_MANU, " %s / %s :", Set(Q86_LABSET_DATE),
                     Set(Q86_LABSET_HEURE));
        LabelCompose(Fen, FQ86_SYNC_TIME_BP, " %s ", Set(Q86_LABSET_SYNCHRO_HEURE));
        Label(Fen, FQ86_SYNC_HEURE, Set(Q86_LABSET_CHAMP_HEURE));
        Label(Fen, FQ86_SYNC_MIN, Set(Q86_LABSET_CHAMP_MINUTE));
        Label(Fen, FQ86_SYNC_JOUR, Set(Q86_LABSET_CHAMP_JOUR));
        Label(Fen, FQ86_SYNC_MOIS, Set(Q86_LABSET_CHAMP_MOIS));
        Label(Fen, FQ86_SYNC_AN, Set(Q86_LABSET_CHAMP_ANNEE));
        Label(Fen, FQ86_SYNC_TIME_BP_SYNC, Set(Q86_LABSET_SYNCHRONISATION));
        Label(Fen, FQ86_SYNC_DATE_BP_SYNC, Set(Q86_LABSET_SYNCHRONISATION));
        SetCtrlVal(Fen, FQ86_SYNC_ST, Set(Q86_LABSET_SYNCHRONISATION));
        break;
    case Q86_PAGE_ETAT:
        Label(Fen, FQ86_ETAT_LIRE, Lab(Q86_LABEL_LIRE));
        Label(Fen, FQ86_ETAT_QUIT, Lab(Q86_LABEL_QUITTER));
        LabelCompose(Fen, FQ86_ETAT_BP_EFF_MEM, " %s ", Set(Q86_LABSET_EFFACER_MEMOIRE));
        SetCtrlVal(Fen, FQ86_ETAT_ST, Set(Q86_LABSET_ETAT));
        TexteCompose(Fen, FQ86_ETAT_LAB_MEM, " %s ", Set(Q86_LABSET_MEMOIRE));
        Label(Fen, FQ86_ETAT_BAT_FULL, Set(Q86_LABSET_BATTERIE_PLEINE));
        TexteCompose(Fen, FQ86_ETAT_LAB_BAT, " %s ", Set(Q86_LABSET_BATTERIE));
        break;
    default: {
        Label(Fen, FQ86_PARAM_QUIT, Lab(Q86_LABEL_QUITTER));
        LabelCompose(Fen, FQ86_PARAM_BP_LOCK, " %s ", Set(Q86_LABSET_ECRIRE_LOCK));
        LabelCompose(Fen, FQ86_PARAM_CTDN_BP, " %s ", Set(Q86_LABSET_ECRIRE_COUNTDOWNS));
        LabelCompose(Fen, FQ86_PARAM_DUREE_LOCK, "%s", Set(Q86_LABSET_DUREE_LOCK));
        SetCtrlVal(Fen, FQ86_PARAM_ST, Set(Q86_LABSET_PARAMETRES));
        // The labels of the sport button and check box follow the case at the time of the call; a
        // case without a sport parameter gets empty labels.
        const SportCas* S = Sport(Q86FSetCas());
        if (S) {
            LabelCompose(Fen, FQ86_PARAM_BP_1, " %s ", Set(S->TexteBp));
        } else {
            Label(Fen, FQ86_PARAM_BP_1, "");
        }
        if (S && S->TexteCoche >= 0) {
            LabelCompose(Fen, FQ86_PARAM_CHK_1, " %s ", Set(S->TexteCoche));
        } else {
            Label(Fen, FQ86_PARAM_CHK_1, "");
        }
        break;
    }
    }
}

void Q86FSetOuvrir(int Page, int Ouvreur, char Lire) {
    // One page at a time: a page must be closed before another opens, and a call made while an
    // opening is still under way returns at once.
    if (!PageValide(Page) || Q86FSetCourantG != -1 || OuvertureEnCoursG) return;
    OuvertureEnCoursG = true;
    // Remembered so that Q86FSetFermer can give this opener back its closed colours.
    Q86FSetBpG = Ouvreur;
    Couleurs(Ouvreur, true);
    const int Fen = Q86FSetFenG[Page];
    // Clears the hover labels of the page before it is shown.
    GenEffaceLabel(Fen, Q86FSetNbLabelG[Page], Q86FSetBpSurvolG[Page]);
    // The read from the chronometer comes before the layout, so the page shows the fresh record.
    if (Lire) Q86FSetLireAppareil(Page);
    FQ86SetParam(Page);
    DisplayPanel(Fen);
    // Set only after the panel is displayed, so hover and close act only on a page that is on
    // screen.
    Q86FSetCourantG = Page;
    OuvertureEnCoursG = false;
}

void Q86FSetFermer(void) {
    if (!PageValide(Q86FSetCourantG)) return;
    HidePanel(Q86FSetFenG[Q86FSetCourantG]);
    Couleurs(Q86FSetBpG, false);
    Q86FSetCourantG = -1;
}

void Q86FSetSurvol(void) {
    if (!PageValide(Q86FSetCourantG)) return;
    const int Page = Q86FSetCourantG;
    GenSurvolBp(Q86FSetFenG[Page], Q86FSetNbBpG[Page], Q86FSetNbLabelG[Page],
                Q86FSetBpSurvolG[Page]);
}

int FQ86Set(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // A control that is none of the three openers falls back to page 0.
    int Page = 0;
    for (int i = 0; i < Q86_NB_PAGES; ++i)
        if (FQ86_BP_FP[i] == control) Page = i;
    // Opening from the main window always reads the chronometer first.
    Q86FSetOuvrir(Page, control, 1);
    return 0;
}

int FQ86SetQuit(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    Q86FSetFermer();
    Q86InitAff(0, 0);
    return 0;
}

// ---- layout ------------------------------------------------------------------------

void FQ86SetParam(int Page) {
    if (!PageValide(Page)) return;
    const int Fen = Q86FSetFenG[Page];
    switch (Page) {
    case Q86_PAGE_SYNC:
        AfficherHorloge(Fen);
        break;
    case Q86_PAGE_ETAT:
        AfficherEtat(Fen);
        break;
    default:
        AfficherParametres(Fen);
        break;
    }
}

void Q86FSetAfficherDate(void) {
    static const int kBloc[] = {FQ86_SYNC_DATE_CADRE_1, FQ86_SYNC_DATE_CADRE_2,
                                FQ86_SYNC_DATE_BP_MANU, FQ86_SYNC_DATE_BP_PC,
                                FQ86_SYNC_DATE_BP_SYNC, FQ86_SYNC_HEURE,
                                FQ86_SYNC_MIN,          FQ86_SYNC_JOUR,
                                FQ86_SYNC_MOIS,         FQ86_SYNC_AN};
    // The date block is shown only in the two date modes.
    const bool Oui = ZtComG.Mode == ZT_MODE_DATE || ZtComG.Mode == ZT_MODE_SET_DATE;
    for (int Ctrl : kBloc)
        Visible(Q86FSetFenG[Q86_PAGE_SYNC], Ctrl, Oui);
}

void Q86FSetAfficherHeure(void) {
    static const int kBloc[] = {FQ86_SYNC_TIME_CADRE, FQ86_SYNC_TIME_BP, FQ86_SYNC_TIME_BP_SYNC};
    // The time block is shown only in the two time modes.
    const bool Oui = ZtComG.Mode == ZT_MODE_TIME || ZtComG.Mode == ZT_MODE_SET_TIME;
    for (int Ctrl : kBloc)
        Visible(Q86FSetFenG[Q86_PAGE_SYNC], Ctrl, Oui);
}

void Q86FSetAfficherCtdn(void) {
    const int Fen = Q86FSetFenG[Q86_PAGE_PARAM];
    const int Cas = Q86FSetCas();
    const Q86CtdnCas& C = Q86FSetCtdnCas(Cas);
    // A case has a sport box only when its entry has a title; the CD entry has a box and CD fields
    // but no title.
    const bool Sportif = C.Titre != nullptr;

    Visible(Fen, FQ86_PARAM_CTDN_CADRE, C.Boite);
    Visible(Fen, FQ86_PARAM_CTDN_BP, C.Boite);
    Visible(Fen, FQ86_PARAM_CTDN_M, C.ChampsCd);
    Visible(Fen, FQ86_PARAM_CTDN_S, C.ChampsCd);
    Visible(Fen, FQ86_PARAM_CTDN_NUM, false);
    // Row 1's label is reset here because the RALLY B layout replaces it with the countdown
    // number.
    SetCtrlVal(Fen, Q86CtdnLabelG[1], "1 :");

    // Every row is first hidden and reset to 0, with range 0 to 23 for the first field and 0 to 59
    // for the others, step 1 and seconds taking input, so nothing of a previous case's layout
    // remains.
    for (int i = 1; i <= Q86_NB_RANGS; ++i) {
        Visible(Fen, Q86CtdnLabelG[i], false);
        for (int Ctrl : {Q86CtdnHeureG[i], Q86CtdnMinG[i], Q86CtdnSecG[i]}) {
            Visible(Fen, Ctrl, false);
            SetCtrlAttribute(Fen, Ctrl, ATTR_MIN_VALUE, 0);
            SetCtrlAttribute(Fen, Ctrl, ATTR_MAX_VALUE, Ctrl == Q86CtdnHeureG[i] ? 23 : 59);
            SetCtrlAttribute(Fen, Ctrl, ATTR_INCR_VALUE, 1);
            SetCtrlVal(Fen, Ctrl, 0);
        }
        SetCtrlAttribute(Fen, Q86CtdnSecG[i], ATTR_CTRL_MODE, VAL_HOT);
    }

    if (Sportif) {
        SetCtrlVal(Fen, FQ86_PARAM_CTDN_LAB_2, C.Titre);
        if (C.Unite == Q86_UNITE_DIZAINES) Visible(Fen, FQ86_PARAM_CTDN_NUM, true);
        // Rows 1 to NbRangs are shown; PILOT B, for example, shows six rows with the first field
        // up to 35 and the seconds as indicators.
        for (int i = 1; i <= C.NbRangs; ++i) {
            Visible(Fen, Q86CtdnLabelG[i], true);
            Visible(Fen, Q86CtdnHeureG[i], C.PremierVisible);
            SetCtrlAttribute(Fen, Q86CtdnHeureG[i], ATTR_MAX_VALUE, C.MaxPremier);
            Visible(Fen, Q86CtdnMinG[i], true);
            SetCtrlAttribute(Fen, Q86CtdnMinG[i], ATTR_MAX_VALUE, C.MaxSecond);
            Visible(Fen, Q86CtdnSecG[i], true);
            SetCtrlAttribute(Fen, Q86CtdnSecG[i], ATTR_INCR_VALUE, C.PasSecondes);
            if (!C.SecondesSaisie)
                SetCtrlAttribute(Fen, Q86CtdnSecG[i], ATTR_CTRL_MODE, VAL_INDICATOR);
        }
    }

    // The sport frame, its title and the reset button follow whether the case has a title.
    Visible(Fen, FQ86_PARAM_CTDN_CADRE_2, Sportif);
    Visible(Fen, FQ86_PARAM_CTDN_LAB_2, Sportif);
    Visible(Fen, FQ86_PARAM_CTDN_RAZ, Sportif);

    const SportCas* S = Sport(Cas);
    Visible(Fen, FQ86_PARAM_BP_1, S != nullptr);
    Visible(Fen, FQ86_PARAM_VAL_CADRE, S != nullptr);
    // The value field shows only for a sport parameter with a range, the ring only for one whose
    // Max is 0.
    Visible(Fen, FQ86_PARAM_VAL_1, S != nullptr && S->Max > 0);
    Visible(Fen, FQ86_PARAM_CHK_1, S != nullptr && S->Coche);
    Visible(Fen, FQ86_PARAM_RING_SP, S != nullptr && S->Max == 0);
}
