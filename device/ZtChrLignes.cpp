// The cell texts of a time table row, by the rules of the connected model.
#include <cstring>

#include "GenUtil.h"
#include "ZtChrInterne.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

using namespace ZtChrInterne;

// ---- row texts --------------------------------------------------------------------------

char ZtChrAvecNumTemps(void) {
    // Chooses which number the number cell of a standard row shows: 1 means NumTemps, 0 means Num.
    // QV612 always takes NumTemps. QV624 takes it only in stopwatch mode. QV636 and QV648 take it
    // in stopwatch or time mode. Any other model gets 0.
    switch (ZtComG.Modele) {
    case ZT_MODELE_QV612:
        return 1;
    case ZT_MODELE_QV624:
        return ZtComG.Mode == ZT_MODE_STOPWATCH ? 1 : 0;
    case ZT_MODELE_QV636:
    case ZT_MODELE_QV648:
        return (ZtComG.Mode == ZT_MODE_STOPWATCH || ZtComG.Mode == ZT_MODE_TIME) ? 1 : 0;
    default:
        return 0;
    }
}

// An event record (Num equal to ZTCHR_NUM_EVENEMENT) gets a word picked by NumTemps, and any other
// NumTemps leaves the text empty. Any other record shows its Num right-aligned in 5 characters, so
// 42 gives "   42". Txt is emptied first so that every early return leaves a terminated text.
void ZtChrTxtNumQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille) {
    if (Txt == nullptr || Taille == 0) return;
    Txt[0] = '\0';
    if (Cr == nullptr) return;
    if (Cr->Num == ZTCHR_NUM_EVENEMENT) {
        switch (Cr->NumTemps) {
        case 2:
        case 10:
            Copier(Txt, Taille, "STOP");
            break;
        case 5:
            Copier(Txt, Taille, "CD");
            break;
        case 7:
        case 8:
        case 9:
            Copier(Txt, Taille, "PAUSE");
            break;
        default:
            break;
        }
        return;
    }
    Nombre(Txt, Taille, Cr->Num, 5);
}

// Only event records get a channel text. In athletics mode A, codes 7, 8 and 9 give P1, P2 and P3,
// and 10 gives nothing. Elsewhere they give CD, P1, P2 and P. Other codes stay empty.
void ZtChrTxtCanalQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille) {
    if (Txt == nullptr || Taille == 0) return;
    Txt[0] = '\0';
    if (Cr == nullptr || Cr->Num != ZTCHR_NUM_EVENEMENT) return;
    const bool AthleA = ZtComG.Edition == ZT_EDITION_ATHLETICS && ZtComG.Mode == ZT_MODE_A;
    const char* t = "";
    switch (Cr->NumTemps) {
    case 7:
        t = AthleA ? "P1" : "CD";
        break;
    case 8:
        t = AthleA ? "P2" : "P1";
        break;
    case 9:
        t = AthleA ? "P3" : "P2";
        break;
    case 10:
        t = AthleA ? "" : "P";
        break;
    default:
        break;
    }
    Copier(Txt, Taille, t);
}

namespace {

// Type letters T, R and A show as a blank; any other type shows as itself.
char TypeAffiche(const ZtChrChrono* Cr) {
    return (Cr->Type == 'T' || Cr->Type == 'R' || Cr->Type == 'A') ? ' ' : Cr->Type;
}
// State N shows as a blank; any other state shows as itself.
char EtatAffiche(const ZtChrChrono* Cr) {
    return Cr->Etat == 'N' ? ' ' : Cr->Etat;
}

// The time text of a row: the list's decimals, the short form for results, spaced.
void TxtTempsLigne(char* Txt, std::size_t Taille, const ZtChrChrono* Cr, int Signe, int NbDec,
                   char Court) {
    ZtChrTxtTime(Txt, Taille, Signe, NbDec, Court, 1, Cr->Temps);
}

// Both bytes are copied, so a NUL in a ends the text before b.
void Formater2c(char* Txt, std::size_t Taille, char a, char b) {
    const char t[2] = {a, b};
    Poser(Txt, Taille, t, t + 2);
}

} // namespace

// The memset leaves every cell empty that the code below does not write. A null Cr therefore gives
// a blank row.
void ZtChrTextesLigneStd(const ZtChrChrono* Cr, ZtChrTextesLigne* T) {
    if (T == nullptr) return;
    std::memset(T, 0, sizeof *T);
    if (Cr == nullptr) return;
    const std::size_t L = ZTCHR_TAILLE_CELLULE;
    Formater2c(T->Cellule[0], L, TypeAffiche(Cr), EtatAffiche(Cr));
    // A number of zero or below shows as a single blank instead of a number.
    const int32_t n = ZtChrAvecNumTemps() ? Cr->NumTemps : Cr->Num;
    if (n > 0)
        Nombre(T->Cellule[1], L, n, 5);
    else
        Copier(T->Cellule[1], L, " ");
    Formater2c(T->Cellule[2], L, Cr->Canal[0], Cr->Canal[1]);
    // Records in state R take the short time form, with no sign.
    TxtTempsLigne(T->Cellule[3], L, Cr, 0, ZtComG.ZtComParam.NbDecimales, Cr->Etat == 'R');
}

// For each cell, the first matching branch of its chain wins. The swimming tests stand before the
// general ones, so reordering them changes which text a swimming row gets.
void ZtChrTextesLigneQ86(const ZtChrChrono* Cr, ZtChrTextesLigne* T) {
    if (T == nullptr) return;
    std::memset(T, 0, sizeof *T);
    if (Cr == nullptr) return;
    const std::size_t L = ZTCHR_TAILLE_CELLULE;
    const int Ed = ZtComG.Edition, Mode = ZtComG.Mode;
    const char Ty = TypeAffiche(Cr), Et = EtatAffiche(Cr);
    const bool ModeAB = Mode == ZT_MODE_A || Mode == ZT_MODE_B;
    // NumTemps packs heat and lap as heat * 100 + lap, so 305 gives Manche 3 and Tour 5.
    const int Manche = Cr->NumTemps / 100, Tour = Cr->NumTemps % 100;
    // Resultat tests the raw fields, because TypeAffiche turns type R into a blank.
    const bool Resultat = Cr->Type == 'R' && Cr->Etat == 'R';
    const int NbDec = ZtComG.ZtComParam.NbDecimales;
    const char Court = Cr->Etat == 'R';

    // Cell 1: line code.
    char* c1 = T->Cellule[0];
    // In swimming mode C, only type X rows get a line code (NumTemps in 2 characters); the others
    // stay empty.
    if (Ed == ZT_EDITION_SWIMMING && Mode == ZT_MODE_C) {
        if (Ty == 'X') Nombre(c1, L, Cr->NumTemps, 2);
    } else if (Ed == ZT_EDITION_SWIMMING && ModeAB) {
        if (Ty == 'X') Nombre(c1, L, Manche, 2);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        Formater2c(c1, L, Ty, Et);
    } else if (Ed == ZT_EDITION_RALLY && Et == 'R' && Cr->NumTemps == 4) {
        Copier(c1, L, "IT");
    } else if (Ed == ZT_EDITION_WINTER && Ty == 'I' && Et == 'R') {
        Copier(c1, L, "ST");
    } else if (Ed == ZT_EDITION_WINTER && Ty == 'X' && Et == 'R') {
        // empty
    } else if (Ed == ZT_EDITION_INDUSTRY && Mode == ZT_MODE_C && Ty == 'X') {
        // empty
    } else {
        Formater2c(c1, L, Ty, Et);
    }

    // Cell 2: number.
    char* c2 = T->Cellule[1];
    if (Ed == ZT_EDITION_SWIMMING && Mode == ZT_MODE_C) {
        // Type X rows and rows on channel D keep an empty number cell.
        if (!(Ty == 'X' || Cr->Canal[0] == 'D')) Nombre(c2, L, Cr->Num, 5);
    } else if (Ed == ZT_EDITION_SWIMMING && ModeAB) {
        if (!(Ty == 'X' || Cr->Canal[0] == 'D')) Nombre(c2, L, Tour, 5);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        ZtChrTxtNumQ86(Cr, c2, L);
    } else if (Ed == ZT_EDITION_INDUSTRY && Ty == 'X') {
        // Type X industry rows show the unit of the rate that cell 4 computes: M per minute, H per
        // hour, otherwise a blank.
        Copier(c2, L, Et == 'M' ? "p/min" : (Et == 'H' ? "p/h" : " "));
    } else {
        ZtChrTxtNumQ86(Cr, c2, L);
    }

    // Cell 3: channel.
    char* c3 = T->Cellule[2];
    // A swimming result on channel D shows only "D", ahead of the mode tests.
    if (Ed == ZT_EDITION_SWIMMING && Resultat && Cr->Canal[0] == 'D') {
        Copier(c3, L, "D");
    } else if (Ed == ZT_EDITION_SWIMMING && Resultat && ModeAB) {
        Nombre(c3, L, Cr->Num, 2);
    } else if (Ed == ZT_EDITION_SWIMMING && Resultat) {
        ZtChrTxtCanalQ86(Cr, c3, L);
    } else if (Ed == ZT_EDITION_RALLY && Ty == 'D' && Et == 'T' && Cr->Canal[1] == '!') {
        Copier(c3, L, " !");
    } else if (Ed == ZT_EDITION_CIRCUIT && Mode == ZT_MODE_A) {
        Nombre(c3, L, Cr->NumTemps, 2);
    } else {
        ZtChrTxtCanalQ86(Cr, c3, L);
    }

    // Cell 4: time.
    char* c4 = T->Cellule[3];
    // Pilot mode A shows the time with no decimals.
    if (Ed == ZT_EDITION_PILOT && Mode == ZT_MODE_A) {
        TxtTempsLigne(c4, L, Cr, 0, 0, Court);
    } else if (Ed == ZT_EDITION_SWIMMING && Ty == 'X') {
        // empty
    } else if (Ed == ZT_EDITION_SWIMMING && Cr->Canal[0] == 'D' && Mode == ZT_MODE_C) {
        TxtTempsLigne(c4, L, Cr, 0, NbDec, Court);
    } else if (Ed == ZT_EDITION_SWIMMING && Cr->Canal[0] == 'D') {
        // Outside mode C, channel D swimming times carry a minus sign.
        TxtTempsLigne(c4, L, Cr, -1, NbDec, Court);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        TxtTempsLigne(c4, L, Cr, 0, NbDec, Court);
    } else if (Ed == ZT_EDITION_ATHLETICS && Mode == ZT_MODE_C && Resultat) {
        {
            // Writes heat and lap joined by " / " with a trailing blank, each written in 2
            // characters. For NumTemps 305 that is heat 3 and lap 5. b has room to spare for these
            // short pieces.
            char b[64];
            char* p = GenEcrireEntier(b, Manche, 2);
            std::memcpy(p, " / ", 3);
            p = GenEcrireEntier(p + 3, Tour, 2);
            *p++ = ' ';
            Poser(c4, L, b, p);
        }
    } else if (Ed == ZT_EDITION_RALLY && Ty == 'D' && Et == 'T') {
        // Always the short form. A '!' as second channel character adds the minus sign, matching
        // the " !" written in cell 3.
        TxtTempsLigne(c4, L, Cr, Cr->Canal[1] == '!' ? -1 : 0, NbDec, 1);
    } else if (Ed == ZT_EDITION_INDUSTRY && Mode == ZT_MODE_C && Ty == 'X') {
        // Rate is NumTemps per elapsed time. For example, 30 counts in 15 s in state M give 60 *
        // 30 / 15 = 120.00. A zero time, or a state other than M or H, leaves 0.00 and avoids a
        // division by zero.
        const double s = ZtChrEnSec(Cr->Temps);
        double Taux = 0.0;
        if (s != 0.0) {
            if (Et == 'M')
                Taux = 60.0 * Cr->NumTemps / s;
            else if (Et == 'H')
                Taux = 3600.0 * Cr->NumTemps / s;
        }
        TexteFixe(c4, L, Taux, 2);
    } else {
        TxtTempsLigne(c4, L, Cr, 0, NbDec, Court);
    }
}
