// Time values, the time list, its file, its table and the time dialogs.
#include "ZtChrono.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include "FZtChrono.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "GenUtil.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

namespace {

enum { NB_COLONNES = 4, LARGEUR_TEMPS = 144, HAUTEUR_LIGNE = 14 };

// The bytes from Debut to Fin into Dst, cut to Taille - 1 bytes and terminated.
void Poser(char* Dst, std::size_t Taille, const char* Debut, const char* Fin) {
    if (Taille == 0) return;
    // Poser needs room for at least the terminator, so a zero Taille leaves Dst untouched.
    // Otherwise the text is cut to Taille - 1 bytes, so Taille 4 and "hello" give "hel". memmove
    // allows Dst to overlap the source.
    const std::size_t n = std::min(static_cast<std::size_t>(Fin - Debut), Taille - 1);
    std::memmove(Dst, Debut, n);
    Dst[n] = '\0';
}

// Bounded copy: at most Taille - 1 bytes, always terminated.
void Copier(char* Dst, std::size_t Taille, const char* Src) {
    Poser(Dst, Taille, Src, Src + std::strlen(Src));
}

// Blanks before Debut..Fin up to Largeur characters, into Dst within Taille.
void AlignerADroite(char* Dst, std::size_t Taille, const char* Debut, const char* Fin,
                    int Largeur) {
    char b[96];
    const int n = static_cast<int>(Fin - Debut);
    // The blank count is never negative, so a text wider than Largeur is kept whole with no
    // padding. It is also capped so that blanks plus text fit the 96-byte work buffer. Example:
    // "65.7" with Largeur 6 gets two blanks and becomes "  65.7".
    const int Blancs = std::clamp(Largeur - n, 0, static_cast<int>(sizeof b) - 1 - n);
    std::memset(b, ' ', static_cast<std::size_t>(Blancs));
    std::memcpy(b + Blancs, Debut, static_cast<std::size_t>(n));
    Poser(Dst, Taille, b, b + Blancs + n);
}

// A whole number right-aligned in Largeur characters.
void Nombre(char* Dst, std::size_t Taille, long long v, int Largeur) {
    char t[24];
    // GenEcrireEntier writes into t and returns the end of its digits, which serves as the text's
    // end here; 42 with Largeur 5 gives "   42".
    AlignerADroite(Dst, Taille, t, GenEcrireEntier(t, v), Largeur);
}

// The fixed-point text of a value with Precision decimals, independent of the C locale.
// Writes "0" on failure (a value too large for the buffer).
void TexteFixe(char* Txt, std::size_t Taille, double Val, int Precision) {
    if (Taille == 0) return;
    // The last byte is kept out of the range to_chars may fill, so the terminator always has a
    // place; to_chars does not write one itself.
    auto [Fin, Err] =
        std::to_chars(Txt, Txt + Taille - 1, Val, std::chars_format::fixed, Precision);
    if (Err != std::errc()) {
        Copier(Txt, Taille, "0");
        return;
    }
    *Fin = '\0';
}

// The QV860 model has its own row layout and its own time texts everywhere in this file.
bool Qv860() {
    return ZtComG.Modele == ZT_MODELE_QV860;
}
// A, B and C are the modes in which the jumping edition of the QV860 shows whole seconds instead
// of h:m:s.
bool ModeSport(int Mode) {
    return Mode == ZT_MODE_A || Mode == ZT_MODE_B || Mode == ZT_MODE_C;
}

} // namespace

// ---- time values ------------------------------------------------------------------------

double ZtChrEnSec(ZtChrTime Temps) {
    // The fraction is written as ".%05d" and read back as a 32-bit float, so that a time
    // keeps exactly the value the device's texts give (41 s + .70000 is 41.69999998807907).
    char Txt[24] = ".";
    // The fraction becomes five digits after the point, with leading zeros kept, so 700 gives
    // ".00700".
    const char* Fin = GenEcrireEntier(Txt + 1, static_cast<int>(Temps.Fraction), 5);
    float f = 0.0f;
    auto Res = std::from_chars(Txt, Fin, f);
    // A failed parse leaves the fraction at zero rather than stopping the conversion.
    if (Res.ec != std::errc()) f = 0.0f;
    // NbJours is not added back; only hours, minutes, seconds and the fraction make up the total.
    double s = 3600.0 * Temps.Heure;
    s += 60.0 * Temps.Minute;
    s += Temps.Seconde;
    s += f;
    return s;
}

double ZtChrEnMin(ZtChrTime Temps) {
    double m = ZtChrEnSec(Temps) / 60.0;
    // Minutes are cut, not rounded, to four decimals: 90.5 s is 1.508333… min and gives 1.5083.
    return std::trunc(m * 10000.0) / 10000.0;
}

void ZtChrEnTime(double Secondes, ZtChrTime* Temps) {
    // A null target does nothing. The sign is dropped and a NaN or infinity counts as zero, so a
    // caller that needs the sign keeps it apart, as ZtChrCalculDifTime does with its return value.
    if (Temps == nullptr) return;
    double x = std::fabs(Secondes);
    if (!std::isfinite(x)) x = 0.0;
    double q = std::floor(x);
    double f = x - q;

    // Fraction: the five digits of f written with five decimals; a fraction that rounds
    // up to a whole second carries into the seconds.
    char Txt[32];
    TexteFixe(Txt, sizeof Txt, f, 5);
    int Fraction = 0;
    // With five decimals, 0.999996 is written "1.00000": the whole second moves into q and
    // Fraction stays 0.
    if (Txt[0] == '1') {
        q += 1.0;
    } else {
        // Otherwise up to five digits after the point make the fraction, so 0.5 is written
        // "0.50000" and gives Fraction 50000.
        const char* p = std::strchr(Txt, '.');
        if (p != nullptr) {
            for (int i = 1; i <= 5 && p[i] >= '0' && p[i] <= '9'; ++i)
                Fraction = Fraction * 10 + (p[i] - '0');
        }
    }
    Temps->Fraction = Fraction;

    // Each unit is peeled off in turn: divide, multiply the fractional part by the base, then
    // round, because that product is seldom exact in floating point. Example: for 3725.5 s,
    // 3725/60 = 62.083… gives 5 s, 62/60 gives 2 min, and 1/24 gives 1 h and 0 days.
    double r = q / 60.0;
    Temps->Seconde = GenArrondir((r - std::trunc(r)) * 60.0);
    q = std::trunc(r);
    r = q / 60.0;
    Temps->Minute = GenArrondir((r - std::trunc(r)) * 60.0);
    q = std::trunc(r);
    r = q / 24.0;
    Temps->Heure = GenArrondir((r - std::trunc(r)) * 24.0);
    q = std::trunc(r);
    // What remains after the hours is whole days, so 90000 s gives 1 day, 1 h, 0 min and 0 s.
    Temps->NbJours = GenArrondir(q);
}

// Returns the signed difference in seconds, while Resultat, which may be null, gets only its size:
// 10 s minus 12.5 s returns -2.5 and writes 2 s with Fraction 50000.
double ZtChrCalculDifTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat) {
    double d = ZtChrEnSec(Temps1) - ZtChrEnSec(Temps2);
    ZtChrEnTime(d, Resultat);
    return d;
}

// Works like the difference; totals of 24 hours or more carry into NbJours.
double ZtChrCalculSommeTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat) {
    double d = ZtChrEnSec(Temps1) + ZtChrEnSec(Temps2);
    ZtChrEnTime(d, Resultat);
    return d;
}

void ZtChrTxtTime(char* Txt, std::size_t Taille, int Signe, int NbDec, char Court, char Espace,
                  ZtChrTime Temps) {
    // Signe -1 puts a minus before the first field and any other value puts a blank. Court picks a
    // short form that starts at the first non-zero field. Espace widens the padding and puts
    // spaces around the colons.
    if (Txt == nullptr || Taille == 0) return;
    const char c = (Signe == -1) ? '-' : ' ';

    // Decimals: a point and the first NbDec digits of the fraction, cut, not rounded.
    char Dec[16] = "";
    int NbCarDec = 0;
    if (NbDec > 0) {
        char Tmp[24] = ".";
        const char* Fin = GenEcrireEntier(Tmp + 1, static_cast<int>(Temps.Fraction), 5);
        // An NbDec above 5 is treated as 5, and the point counts as one character: fraction 12345
        // with NbDec 3 gives ".123".
        NbCarDec = std::min(static_cast<int>(Fin - Tmp), (NbDec > 5 ? 5 : NbDec) + 1);
        std::memcpy(Dec, Tmp, static_cast<std::size_t>(NbCarDec));
        Dec[NbCarDec] = '\0';
    }

    const int H = Temps.Heure, M = Temps.Minute, S = Temps.Seconde;
    // The QV860 special cases come first and return at once, so the blanks, sign and fields below
    // never apply to them.
    if (Qv860() && ZtComG.Edition == ZT_EDITION_JUMPING && ModeSport(ZtComG.Mode)) {
        // Whole seconds, right-aligned; no sign.
        char Tmp[48];
        // Hours and minutes fold into seconds: 1 min 5 s with fraction 70000 and NbDec 2 gives
        // "65.70", right-aligned in 20 characters when spaced and 14 otherwise.
        long long Tot = 3600LL * H + 60LL * M + S;
        char* Fin = GenEcrireEntier(Tmp, Tot);
        std::memcpy(Fin, Dec, static_cast<std::size_t>(NbCarDec));
        AlignerADroite(Txt, Taille, Tmp, Fin + NbCarDec, Espace ? 20 : 14);
        return;
    }
    if (Qv860() && ZtComG.Edition == ZT_EDITION_INDUSTRY &&
        (ZtComG.Mode == ZT_MODE_A || ZtComG.Mode == ZT_MODE_B)) {
        // Minutes with four decimals.
        char Tmp[48];
        // ZtChrEnMin has already cut the value to four decimals, so 90.5 s shows "1.5083",
        // right-aligned in 19 characters.
        TexteFixe(Tmp, sizeof Tmp, ZtChrEnMin(Temps), 4);
        AlignerADroite(Txt, Taille, Tmp, Tmp + std::strlen(Tmp), 19);
        return;
    }

    // Blanks, the sign character, then hours, minutes and seconds from the first field
    // shown, each of two digits but the first of a short form, then the decimals.
    int Blancs = 0;
    int Premier = 0; // 0 hours, 1 minutes, 2 seconds
    int LargeurPremier = 2;
    // The long form has no leading blanks and always starts at the hours with two digits, even
    // when they are zero.
    if (!Court) {
    } else if (H != 0 && H < 10) {
        // The blank count depends on which field comes first. Example with Court and Espace set, 0
        // h 5 min 3 s, fraction 12345 and NbDec 2: nine blanks, the sign blank, "5 : 03", then
        // ".12".
        Blancs = Espace ? 2 : 0;
        LargeurPremier = 1;
    } else if (H != 0) {
    } else if (M != 0 && M < 10) {
        Blancs = Espace ? 9 : 3;
        Premier = 1;
        LargeurPremier = 1;
    } else if (M != 0) {
        Blancs = Espace ? 7 : 2;
        Premier = 1;
    } else if (S >= 10) {
        Blancs = Espace ? 14 : 5;
        Premier = 2;
    } else if (S == 0 && Temps.Fraction == 0) {
        Txt[0] = '\0';
        return;
    } else {
        Blancs = Espace ? 16 : 6;
        Premier = 2;
        LargeurPremier = 1;
    }
    char b[96];
    char* p = b;
    std::memset(p, ' ', static_cast<std::size_t>(Blancs));
    p += Blancs;
    *p++ = c;
    const int Champs[3] = {H, M, S};
    for (int i = Premier; i < 3; ++i) {
        if (i > Premier) {
            if (Espace) *p++ = ' ';
            *p++ = ':';
            if (Espace) *p++ = ' ';
        }
        // Only the first field of a short form can have a single digit; later fields always get
        // two, so 5 min 3 s reads "5:03".
        p = GenEcrireEntier(p, Champs[i], i == Premier ? LargeurPremier : 2);
    }
    std::memcpy(p, Dec, static_cast<std::size_t>(NbCarDec));
    p += NbCarDec;
    // Poser cuts the assembled text to Taille - 1 bytes when the caller's buffer is smaller.
    Poser(Txt, Taille, b, p);
}

// ---- time list --------------------------------------------------------------------------

ZtChrListe ChrG = {0, nullptr};

// These are the panel and table handles of the list's table. A zero in either means no table is
// linked, and every table call is then skipped.
int ZtChrPanelG = 0;
int ZtChrTableG = 0;
// Holds the colour of the last row inserted; it flips between white and grey each time a new group
// starts.
int ZtChrCouleurG = ZTCHR_BLANC;
// Holds the background the selected row had before it was painted yellow, so it can be put back
// when the selection moves.
int ZtChrCouleurSelG = ZTCHR_BLANC;
// The selected record's row, counted from 1; 0 means nothing is selected.
int ZtChrLigneSelG = 0;

namespace {

bool TableLiee() {
    return ZtChrPanelG > 0 && ZtChrTableG > 0;
}

// Paints one row from column 1 to the table's right edge.
void PeindreLigne(int Ligne, int Couleur) {
    SetTableCellRangeAttribute(ZtChrPanelG, ZtChrTableG, MakeRect(Ligne, 1, 1, VAL_TO_EDGE),
                               ATTR_TEXT_BGCOLOR, Couleur);
}

// The time file of the run and what was last written to it.
struct FichierCourant {
    std::string Chemin;
    // Comparing a fresh image with these bytes tells whether the list has changed since the last
    // write.
    std::string Ecrit;            // bytes last written (or the empty list's, at the start)
    bool PrecedentTraite = false; // the previous run's file was kept (or held nothing)
    // -1e9 puts the last look far in the past, so the first ZtChrTenirAJour after opening compares
    // at once.
    double Dernier = -1e9;        // Timer() of the last look
};
FichierCourant& Courant() {
    // A function-local static, built on first use and shared by the open, keep-up-to-date and
    // close functions.
    static FichierCourant c;
    return c;
}

std::string CheminDans(const char* Rep, const char* Fichier) {
    // A null folder or file name counts as empty, and the separator is always a backslash.
    return std::string(Rep ? Rep : "") + "\\" + (Fichier ? Fichier : "");
}

// The bytes of the time file for the list as it stands.
std::string ImageTemps() {
    // The image is a 4-byte little-endian count followed by the raw bytes of slots 1..Nb; slot 0
    // is never written. A null table or a negative count gives count 0, and counts above
    // ZTCHR_NB_MAX are cut to it. Example: 3 records give 4 + 3 × sizeof(ZtChrChrono) bytes,
    // starting 03 00 00 00.
    int32_t Nb = ChrG.Nb;
    if (ChrG.Tab == nullptr || Nb < 0) Nb = 0;
    if (Nb > ZTCHR_NB_MAX) Nb = ZTCHR_NB_MAX;
    const uint32_t u = static_cast<uint32_t>(Nb);
    std::string Image(4 + sizeof(ZtChrChrono) * static_cast<std::size_t>(Nb), '\0');
    // The count is written byte by byte so the file's byte order does not depend on the machine.
    Image[0] = static_cast<char>(u & 0xFF);
    Image[1] = static_cast<char>((u >> 8) & 0xFF);
    Image[2] = static_cast<char>((u >> 16) & 0xFF);
    Image[3] = static_cast<char>((u >> 24) & 0xFF);
    if (Nb > 0)
        std::memcpy(&Image[4], &ChrG.Tab[1], sizeof(ZtChrChrono) * static_cast<std::size_t>(Nb));
    return Image;
}

// A time file that holds at least one record (a missing, short or empty one holds none).
bool TientDesTemps(const std::string& Chemin) {
    // A file that cannot be opened, or that has fewer than four bytes, counts as holding no
    // records. Only the count is read here, never the records.
    std::FILE* f = PlatFOpen(Chemin.c_str(), "rb");
    if (!f) return false;
    unsigned char Compte[4] = {0, 0, 0, 0};
    const bool Lu = std::fread(Compte, 1, sizeof Compte, f) == sizeof Compte;
    std::fclose(f);
    return Lu && (Compte[0] | Compte[1] | Compte[2] | Compte[3]) != 0;
}

// Writes the list to the run's file, the previous run's file kept first.
bool EcrireCourant() {
    FichierCourant& c = Courant();
    // The previous file is handled once for each path, and only when it holds records, so an empty
    // or missing file is simply overwritten.
    if (!c.PrecedentTraite) {
        if (TientDesTemps(c.Chemin)) PlatGarderPrecedent(c.Chemin.c_str());
        c.PrecedentTraite = true;
    }
    std::string Image = ImageTemps();
    // On failure Ecrit keeps its old bytes, so the next check still sees a difference and tries
    // the write again.
    if (PlatEcrireFichier(c.Chemin.c_str(), Image.data(), Image.size()) != 0) return false;
    c.Ecrit = std::move(Image);
    return true;
}

} // namespace

// The handles must be set before ZtChrInitTable and ZtChrAfficher run, and the table must exist
// before ZtChrEffacer can zero it. Every open empties the list, and Ecrit takes the empty list's
// image, so nothing is written until the list changes.
void ZtChrOuvrir(const char* Rep, const char* Fichier, int Panel, int Table) {
    ZtChrPanelG = Panel;
    ZtChrTableG = Table;
    ZtChrCouleurG = ZTCHR_BLANC;
    ZtChrCouleurSelG = ZTCHR_BLANC;
    ZtChrLigneSelG = 0;
    ZtChrInitTable();
    // The table is allocated only once and reused by later opens; calloc zeroes every slot, slot 0
    // included.
    if (ChrG.Tab == nullptr)
        ChrG.Tab = static_cast<ZtChrChrono*>(std::calloc(ZTCHR_NB_SLOTS, sizeof(ZtChrChrono)));
    ZtChrEffacer();
    ZtChrAfficher();
    FichierCourant& c = Courant();
    c.Chemin = CheminDans(Rep, Fichier);
    c.Ecrit = ImageTemps();
    // The previous run's file on disk is left alone until the first write.
    c.PrecedentTraite = false;
    c.Dernier = -1e9;
}

// Returns 0 when nothing was written: the file is not open, the last look was less than a second
// ago, or nothing changed. Returns 1 after a write and -1 when the write failed. Because of the
// Timer() spacing, frequent calls do at most one comparison per second.
int ZtChrTenirAJour(void) {
    FichierCourant& c = Courant();
    if (c.Chemin.empty() || ChrG.Tab == nullptr) return 0;
    const double Maintenant = Timer();
    if (Maintenant - c.Dernier < 1.0) return 0;
    c.Dernier = Maintenant;
    // Comparing whole images catches any change in the count or in any byte of a record, marks
    // included.
    if (ImageTemps() == c.Ecrit) return 0;
    return EcrireCourant() ? 1 : -1;
}

// Writes the list one last time, then forgets the run's file, frees the table and unlinks the
// table. Returns 1 when that last write worked. Until the next ZtChrOuvrir, ZtChrTenirAJour then
// returns 0.
int ZtChrFermer(const char* Rep, const char* Fichier) {
    FichierCourant& c = Courant();
    const std::string Chemin = CheminDans(Rep, Fichier);
    // A path that differs from the one opened is treated as a new file, so its own previous
    // contents are kept before it is overwritten.
    if (Chemin != c.Chemin) {
        c.Chemin = Chemin;
        c.PrecedentTraite = false;
    }
    const bool Ecrit = EcrireCourant();
    // The reset happens whether or not the write worked.
    c = FichierCourant();
    std::free(ChrG.Tab);
    ChrG.Tab = nullptr;
    ChrG.Nb = 0;
    ZtChrPanelG = 0;
    ZtChrTableG = 0;
    return Ecrit ? 1 : 0;
}

void ZtChrEffacer(void) {
    // All ZTCHR_NB_SLOTS slots are zeroed, slot 0 included; FZtChronoInserer uses slot 0 as its
    // blank template. The table's rows are left as they are.
    ChrG.Nb = 0;
    if (ChrG.Tab != nullptr) std::memset(ChrG.Tab, 0, ZTCHR_NB_SLOTS * sizeof(ZtChrChrono));
}

void ZtChrInitTable(void) {
    if (!TableLiee()) return;
    // Rows and columns keep fixed sizes and every cell is an indicator string, so the user can
    // neither edit the texts nor open the context menu.
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_ROW_SIZING, 0);
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_COLUMN_SIZING, 0);
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_POPUP_MENU, 0);
    for (int Col = 1; Col <= NB_COLONNES; ++Col) {
        SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, Col, ATTR_CELL_TYPE, VAL_CELL_STRING);
        SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, Col, ATTR_CELL_MODE, VAL_INDICATOR);
    }
    SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, 4, ATTR_COLUMN_WIDTH, LARGEUR_TEMPS);
}

namespace {

// Inserts and paints one row, without scrolling the table to it.
void InsererLigneSansDefiler(int Ligne, char Groupe) {
    InsertTableRows(ZtChrPanelG, ZtChrTableG, Ligne, 1, VAL_CELL_STRING);
    // Groupe -1 paints the row yellow, 0 keeps the colour of the row before, and any other value
    // flips between white and grey. The cast makes a byte 0xFF equal -1 whatever the signedness of
    // char.
    if (static_cast<signed char>(Groupe) == -1) // also where char is unsigned
        ZtChrCouleurG = ZTCHR_JAUNE;
    else if (Groupe != 0)
        ZtChrCouleurG = (ZtChrCouleurG == ZTCHR_BLANC) ? ZTCHR_GRIS : ZTCHR_BLANC;
    PeindreLigne(Ligne, ZtChrCouleurG);
    SetTableRowAttribute(ZtChrPanelG, ZtChrTableG, Ligne, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
    SetTableRowAttribute(ZtChrPanelG, ZtChrTableG, Ligne, ATTR_ROW_HEIGHT, HAUTEUR_LIGNE);
}

} // namespace

void ZtChrInsererLigne(int Ligne, char Groupe) {
    if (!TableLiee()) return;
    InsererLigneSansDefiler(Ligne, Groupe);
    // Unlike the helper, this also scrolls so that the new row is the first one visible.
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_FIRST_VISIBLE_ROW, Ligne);
}

void ZtChrAfficher(void) {
    if (!TableLiee()) return;
    // The table is rebuilt from the list: all rows are deleted, then one row is added per record,
    // then two empty rows. ZtChrCouleurG is not reset, so the colouring carries on from the colour
    // of the last row inserted.
    DeleteTableRows(ZtChrPanelG, ZtChrTableG, 1, -1);
    // The record rows are not scrolled to one by one: the last empty row, inserted below
    // with its scroll, leaves the table where a row-by-row scroll would have left it.
    if (ChrG.Tab != nullptr) {
        for (int i = 1; i <= ChrG.Nb && i <= ZTCHR_NB_MAX; ++i) {
            // A record whose Etat is not 'T' starts a new colour group, while a 'T' keeps the
            // group's colour. Starting from white, Etats R, T, T, R give grey, grey, grey, white.
            InsererLigneSansDefiler(i, ChrG.Tab[i].Etat != 'T' ? 1 : 0);
            ZtChrAfficherLigne(i, &ChrG.Tab[i]);
        }
    }
    ZtChrInsererLigne(ChrG.Nb + 1, 0);
    ZtChrInsererLigne(ChrG.Nb + 2, 0);
}

void ZtChrAjouter(const ZtChrChrono* Cr, char Groupe) {
    if (Cr == nullptr || ChrG.Tab == nullptr) return;
    // Once the list holds ZTCHR_NB_MAX records, further records are dropped without notice.
    // Otherwise a record is admitted only in local mode, or when storage is active and TypeCom is
    // nonzero.
    if (ChrG.Nb < 0 || ChrG.Nb >= ZTCHR_NB_MAX) return;
    const bool Admis = ZtComG.ModeLocal != 0 || (ZtComG.StockageActif != 0 && ZtComG.TypeCom != 0);
    if (!Admis) return;
    // The count rises before the copy, so slots 1..Nb always hold records.
    ChrG.Nb++;
    std::memcpy(&ChrG.Tab[ChrG.Nb], Cr, sizeof(ZtChrChrono));
    if (TableLiee()) {
        // The new row goes in at Nb, above the two empty rows, which move down by one.
        ZtChrInsererLigne(ChrG.Nb, Groupe);
        ZtChrAfficherLigne(ChrG.Nb, &ChrG.Tab[ChrG.Nb]);
    }
}

// Writes the same bytes as the run's file, to any path. Returns 1 on success and 0 for a null path
// or a failed write.
int ZtChrSauver(const char* Chemin) {
    if (Chemin == nullptr) return 0;
    const std::string Image = ImageTemps();
    return PlatEcrireFichier(Chemin, Image.data(), Image.size()) == 0 ? 1 : 0;
}

// Returns 1 when the file was read and 0 otherwise. The table rows are not redrawn here. Ecrit is
// not updated either, so the next ZtChrTenirAJour writes the loaded list to the run's file if it
// differs.
int ZtChrCharger(const char* Chemin) {
    if (Chemin == nullptr || ChrG.Tab == nullptr) return 0;
    std::FILE* f = PlatFOpen(Chemin, "rb");
    if (f == nullptr) return 0;
    unsigned char Compte[4];
    if (std::fread(Compte, 1, sizeof Compte, f) != sizeof Compte) {
        std::fclose(f);
        return 0;
    }
    // The count is read little-endian, as ImageTemps writes it; the bytes FF FF FF FF give -1,
    // which is refused below.
    const uint32_t Brut =
        static_cast<uint32_t>(Compte[0]) | (static_cast<uint32_t>(Compte[1]) << 8) |
        (static_cast<uint32_t>(Compte[2]) << 16) | (static_cast<uint32_t>(Compte[3]) << 24);
    const int32_t Nb = static_cast<int32_t>(Brut);
    if (Nb < 0 || Nb > ZTCHR_NB_MAX) {
        // No slot for such a count: the file is refused and the list stays as it was.
        std::fclose(f);
        return 0;
    }
    // fread counts only whole records.
    const std::size_t Lus =
        (Nb > 0) ? std::fread(&ChrG.Tab[1], sizeof(ZtChrChrono), static_cast<std::size_t>(Nb), f)
                 : 0;
    std::fclose(f);
    // A short file keeps its whole records; a partly read record is cleared again, with every
    // slot the list used beyond the new count.
    const int32_t Ancien = ChrG.Nb;
    ChrG.Nb = static_cast<int32_t>(Lus);
    // Example: the list held 10 records and the file claims 6 but holds only 4 and a half. Nb
    // becomes 4 and slots 5 to 10 are zeroed, the half-read one with them.
    int32_t Fin = Ancien > Nb ? Ancien : Nb;
    if (Fin > ZTCHR_NB_MAX) Fin = ZTCHR_NB_MAX;
    if (Fin > ChrG.Nb)
        std::memset(&ChrG.Tab[ChrG.Nb + 1], 0,
                    static_cast<std::size_t>(Fin - ChrG.Nb) * sizeof(ZtChrChrono));
    return 1;
}

namespace {

// Appends a text with every line feed written as CR LF.
void EcrireTexte(std::string& f, const char* Txt) {
    // Each line feed becomes CR LF; every other byte passes unchanged.
    for (const char* p = Txt; *p != '\0'; ++p) {
        if (*p == '\n') f += '\r';
        f += *p;
    }
}

// The rule is 38 characters wide, like the header and each row when the cells fit their widths.
const char REGLE[] = "|------------------------------------|\n";

} // namespace

int ZtChrSauverAsciiTable(const char* Chemin, int Panel, int Table, const char* Titre,
                          const char* TitreTemps) {
    // Writes a text report of the table given by Panel and Table, not of the linked table: title,
    // rule, a header with TitreTemps, rule, one line per record row, rule. Only the first ChrG.Nb
    // rows are read, so the two empty rows are left out. Returns 1 when the file was written.
    if (Chemin == nullptr) return 0;
    std::string f;
    char Ligne[160];
    EcrireTexte(f, Titre ? Titre : "");
    EcrireTexte(f, REGLE);
    std::snprintf(Ligne, sizeof Ligne, "|    |  N\xB0  |  C |%18s |\n",
                  TitreTemps ? TitreTemps : "");
    EcrireTexte(f, Ligne);
    EcrireTexte(f, REGLE);
    const int Nb = (ChrG.Tab != nullptr) ? ChrG.Nb : 0;
    for (int i = 1; i <= Nb; ++i) {
        char c1[8] = "", c2[8] = "", c3[8] = "", c4[32] = "";
        GetTableCellVal(Panel, Table, MakePoint(1, i), c1);
        GetTableCellVal(Panel, Table, MakePoint(2, i), c2);
        GetTableCellVal(Panel, Table, MakePoint(3, i), c3);
        GetTableCellVal(Panel, Table, MakePoint(4, i), c4);
        // Cells are cut to 7 characters, and the time to 31, before formatting.
        c1[7] = c2[7] = c3[7] = '\0';
        c4[31] = '\0';
        const std::size_t n4 = std::strlen(c4);
        // Only the last 17 characters of the time are kept, which drops the leading blanks of the
        // long spaced forms: a 20-character text loses its first three.
        const char* Fin4 = (n4 > 17) ? c4 + (n4 - 17) : c4;
        char t4[32];
        std::snprintf(t4, sizeof t4, "%17s", Fin4);
        std::snprintf(Ligne, sizeof Ligne, "| %2s |%5s | %2s |%18s |\n", c1, c2, c3, t4);
        EcrireTexte(f, Ligne);
    }
    EcrireTexte(f, REGLE);
    return PlatEcrireFichier(Chemin, f.data(), f.size()) == 0 ? 1 : 0;
}

void ZtChrAfficherLigne(int Ligne, const ZtChrChrono* Cr) {
    // The row layout is chosen by model; both layouts write all four cells of the row.
    if (Qv860())
        ZtChrAfficherLigneQ86(Ligne, Cr);
    else
        ZtChrAfficherLigneStd(Ligne, Cr);
}

// ---- row texts --------------------------------------------------------------------------

char ZtChrAvecNumTemps(void) {
    // Tells whether the number cell shows NumTemps instead of Num, by model and mode; every other
    // model always shows Num.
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

void ZtChrTxtNumQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille) {
    if (Txt == nullptr || Taille == 0) return;
    // Txt is emptied first, so every early return leaves an empty text.
    Txt[0] = '\0';
    if (Cr == nullptr) return;
    // A Num of 9999 shows a word chosen by NumTemps, or nothing for other NumTemps values; any
    // other Num is right-aligned in five characters.
    if (Cr->Num == 9999) {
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

void ZtChrTxtCanalQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille) {
    if (Txt == nullptr || Taille == 0) return;
    Txt[0] = '\0';
    // Only Num 9999 rows get a channel text. In athletics mode A, NumTemps 7 to 9 read P1 to P3
    // and 10 reads nothing. Elsewhere 7 reads CD, 8 P1, 9 P2 and 10 P.
    if (Cr == nullptr || Cr->Num != 9999) return;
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

char TypeAffiche(const ZtChrChrono* Cr) {
    // Types T, R and A show as a blank; every other type shows its own letter.
    return (Cr->Type == 'T' || Cr->Type == 'R' || Cr->Type == 'A') ? ' ' : Cr->Type;
}
char EtatAffiche(const ZtChrChrono* Cr) {
    return Cr->Etat == 'N' ? ' ' : Cr->Etat;
}

// The time text of a row: the list's decimals, the short form for results, spaced.
void TxtTempsLigne(char* Txt, std::size_t Taille, const ZtChrChrono* Cr, int Signe, int NbDec,
                   char Court) {
    ZtChrTxtTime(Txt, Taille, Signe, NbDec, Court, 1, Cr->Temps);
}

void Formater2c(char* Txt, std::size_t Taille, char a, char b) {
    // t holds the two characters without a terminator; Poser adds one, so the cell holds exactly
    // these two, blanks included.
    const char t[2] = {a, b};
    Poser(Txt, Taille, t, t + 2);
}

// Writes Cellule[0..3] into columns 1..4 of the row.
void EcrireCellules(int Ligne, const ZtChrTextesLigne& T) {
    if (!TableLiee()) return;
    for (int Col = 1; Col <= NB_COLONNES; ++Col)
        SetTableCellVal(ZtChrPanelG, ZtChrTableG, MakePoint(Col, Ligne), T.Cellule[Col - 1]);
}

} // namespace

void ZtChrTextesLigneStd(const ZtChrChrono* Cr, ZtChrTextesLigne* T) {
    if (T == nullptr) return;
    // The cell texts are zeroed first, so a null record gives four empty cells.
    std::memset(T, 0, sizeof *T);
    if (Cr == nullptr) return;
    const std::size_t L = ZTCHR_TAILLE_CELLULE;
    Formater2c(T->Cellule[0], L, TypeAffiche(Cr), EtatAffiche(Cr));
    const int32_t n = ZtChrAvecNumTemps() ? Cr->NumTemps : Cr->Num;
    // A number of zero or less shows as a single blank.
    if (n > 0)
        Nombre(T->Cellule[1], L, n, 5);
    else
        Copier(T->Cellule[1], L, " ");
    Formater2c(T->Cellule[2], L, Cr->Canal[0], Cr->Canal[1]);
    // Results (Etat 'R') use the short form; the time is always spaced and unsigned.
    TxtTempsLigne(T->Cellule[3], L, Cr, 0, ZtComG.ZtComParam.NbDecimales, Cr->Etat == 'R');
}

void ZtChrTextesLigneQ86(const ZtChrChrono* Cr, ZtChrTextesLigne* T) {
    if (T == nullptr) return;
    std::memset(T, 0, sizeof *T);
    if (Cr == nullptr) return;
    const std::size_t L = ZTCHR_TAILLE_CELLULE;
    // Each cell takes the first matching case of edition, mode, shown type and mark, and the last
    // case is the general one. A cell whose case writes nothing stays empty, since T was zeroed.
    const int Ed = ZtComG.Edition, Mode = ZtComG.Mode;
    const char Ty = TypeAffiche(Cr), Et = EtatAffiche(Cr);
    const bool ModeAB = Mode == ZT_MODE_A || Mode == ZT_MODE_B;
    // NumTemps holds two parts: 1203 gives Manche 12 and Tour 3.
    const int Manche = Cr->NumTemps / 100, Tour = Cr->NumTemps % 100;
    // This tests the raw Type 'R', whereas Ty shows R as a blank.
    const bool Resultat = Cr->Type == 'R' && Cr->Etat == 'R';
    const int NbDec = ZtComG.ZtComParam.NbDecimales;
    const char Court = Cr->Etat == 'R';

    // Cell 1: line code.
    char* c1 = T->Cellule[0];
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
        if (!(Ty == 'X' || Cr->Canal[0] == 'D')) Nombre(c2, L, Cr->Num, 5);
    } else if (Ed == ZT_EDITION_SWIMMING && ModeAB) {
        if (!(Ty == 'X' || Cr->Canal[0] == 'D')) Nombre(c2, L, Tour, 5);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        ZtChrTxtNumQ86(Cr, c2, L);
    } else if (Ed == ZT_EDITION_INDUSTRY && Ty == 'X') {
        // Industry rows of type X carry a rate unit instead of a number: M means per minute and H
        // per hour.
        Copier(c2, L, Et == 'M' ? "p/min" : (Et == 'H' ? "p/h" : " "));
    } else {
        ZtChrTxtNumQ86(Cr, c2, L);
    }

    // Cell 3: channel.
    char* c3 = T->Cellule[2];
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
    if (Ed == ZT_EDITION_PILOT && Mode == ZT_MODE_A) {
        TxtTempsLigne(c4, L, Cr, 0, 0, Court);
    } else if (Ed == ZT_EDITION_SWIMMING && Ty == 'X') {
        // empty
    } else if (Ed == ZT_EDITION_SWIMMING && Cr->Canal[0] == 'D' && Mode == ZT_MODE_C) {
        TxtTempsLigne(c4, L, Cr, 0, NbDec, Court);
    } else if (Ed == ZT_EDITION_SWIMMING && Cr->Canal[0] == 'D') {
        TxtTempsLigne(c4, L, Cr, -1, NbDec, Court);
    } else if (Ed == ZT_EDITION_SWIMMING) {
        TxtTempsLigne(c4, L, Cr, 0, NbDec, Court);
    } else if (Ed == ZT_EDITION_ATHLETICS && Mode == ZT_MODE_C && Resultat) {
        {
            // Athletics mode C results show the two parts of NumTemps instead of a time: NumTemps
            // 1203 gives "12 / 03 ".
            char b[64];
            char* p = GenEcrireEntier(b, Manche, 2);
            std::memcpy(p, " / ", 3);
            p = GenEcrireEntier(p + 3, Tour, 2);
            *p++ = ' ';
            Poser(c4, L, b, p);
        }
    } else if (Ed == ZT_EDITION_RALLY && Ty == 'D' && Et == 'T') {
        // Rally D/T rows always use the short form, with a minus when Canal[1] is '!'.
        TxtTempsLigne(c4, L, Cr, Cr->Canal[1] == '!' ? -1 : 0, NbDec, 1);
    } else if (Ed == ZT_EDITION_INDUSTRY && Mode == ZT_MODE_C && Ty == 'X') {
        // The rate is NumTemps over the time: 30 in 90 s with mark M gives 60 × 30 / 90 = 20.00. A
        // zero time gives 0.00 rather than a division by zero.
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

void ZtChrAfficherLigneStd(int Ligne, const ZtChrChrono* Cr) {
    ZtChrTextesLigne T;
    ZtChrTextesLigneStd(Cr, &T);
    EcrireCellules(Ligne, T);
}

void ZtChrAfficherLigneQ86(int Ligne, const ZtChrChrono* Cr) {
    ZtChrTextesLigne T;
    ZtChrTextesLigneQ86(Cr, &T);
    EcrireCellules(Ligne, T);
}

// ---- selection and marks ----------------------------------------------------------------

namespace {

bool LigneEnregistrement(int Ligne) {
    // Only rows 1..Nb hold records, so row 0 and the two empty rows at the end never count as
    // selectable.
    return ChrG.Tab != nullptr && Ligne >= 1 && Ligne <= ChrG.Nb && Ligne <= ZTCHR_NB_MAX;
}

// Replaces the mark of the selected record and writes its row again; the background (the
// highlight) stays as it is. Nothing without a selection.
void Marquer(char Marque) {
    if (!LigneEnregistrement(ZtChrLigneSelG)) return;
    // The new mark replaces Etat, so the next ZtChrTenirAJour sees a changed image.
    ChrG.Tab[ZtChrLigneSelG].Etat = Marque;
    ZtChrAfficherLigne(ZtChrLigneSelG, &ChrG.Tab[ZtChrLigneSelG]);
}

} // namespace

void ZtChrSelectLigne(int Ligne) {
    // The previous row gets its saved colour back before the new row's colour is read, so
    // selecting the same row twice saves its real colour and not the yellow. A row that holds no
    // record clears the selection.
    if (TableLiee() && LigneEnregistrement(ZtChrLigneSelG))
        PeindreLigne(ZtChrLigneSelG, ZtChrCouleurSelG);
    if (TableLiee() && LigneEnregistrement(Ligne)) {
        int Couleur = ZTCHR_BLANC;
        // If reading the colour fails, the colour saved for the previous selection is reused.
        if (GetTableCellAttribute(ZtChrPanelG, ZtChrTableG, MakePoint(1, Ligne), ATTR_TEXT_BGCOLOR,
                                  &Couleur) >= 0)
            ZtChrCouleurSelG = Couleur;
        PeindreLigne(Ligne, ZTCHR_JAUNE);
        ZtChrLigneSelG = Ligne;
    } else {
        ZtChrLigneSelG = 0;
    }
}

int FZtChrTable(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2) {
    // Only a change of active cell matters; the row of that cell becomes the selection.
    if (event != EVENT_ACTIVE_CELL_CHANGE) return 0;
    Point Cellule = {0, 0};
    if (GetActiveTableCell(panel, control, &Cellule) < 0) return 0;
    ZtChrSelectLigne(Cellule.y);
    return 0;
}

int FZtChronoInvalider(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_INVALIDE);
    return 0;
}

int FZtChronoDanger(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2) {
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_DOUTEUX);
    return 0;
}

int FZtChronoValider(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_VALIDE);
    return 0;
}

int FZtChronoInserer(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // The last record is the template; on an empty list the zeroed slot 0.
    ZtChrChrono Modele;
    // When Nb is 0 the copy comes from slot 0, which calloc and ZtChrEffacer keep zeroed. The
    // dialog works on this copy, never on the list.
    std::memset(&Modele, 0, sizeof Modele);
    if (ChrG.Tab != nullptr && ChrG.Nb >= 0 && ChrG.Nb <= ZTCHR_NB_MAX)
        std::memcpy(&Modele, &ChrG.Tab[ChrG.Nb], sizeof Modele);
    ZtChrPopupInserer(panel, ZTCHR_GAUCHE_POPUP, Modele);
    return 0;
}

int FZtChronoDupliquer(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event != EVENT_COMMIT || !LigneEnregistrement(ZtChrLigneSelG)) return 0;
    ZtChrPopupDupliquer(panel, ZTCHR_GAUCHE_POPUP, ChrG.Tab[ZtChrLigneSelG]);
    return 0;
}

int FZtChronoIdentifier(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    if (event != EVENT_COMMIT || !LigneEnregistrement(ZtChrLigneSelG)) return 0;
    // The row is saved before the dialog because the modal loop can run table callbacks that move
    // ZtChrLigneSelG.
    const int Ligne = ZtChrLigneSelG;
    if (ZtChrPopupIdentifier(panel, ZTCHR_GAUCHE_POPUP, ChrG.Tab[Ligne]) != 1) return 0;
    // The list may have been cleared or reloaded while the dialog was open.
    if (!LigneEnregistrement(Ligne)) return 0;
    // After the dialog returns 1, the row is marked identified in both modes.
    ChrG.Tab[Ligne].Etat = ZTCHR_MARQUE_IDENTIFIE;
    ZtChrAfficherLigne(Ligne, &ChrG.Tab[Ligne]);
    return 0;
}

void ZtChrEnregistrerCallbacks(void) {
    // Each entry pairs a handler's name with the handler itself; the array is static, so it is
    // built once.
    static const PlatCallbackNomme Table[] = {
        {"FZtChrTable", FZtChrTable, nullptr},
        {"FZtChronoInvalider", FZtChronoInvalider, nullptr},
        {"FZtChronoDanger", FZtChronoDanger, nullptr},
        {"FZtChronoValider", FZtChronoValider, nullptr},
        {"FZtChronoInserer", FZtChronoInserer, nullptr},
        {"FZtChronoDupliquer", FZtChronoDupliquer, nullptr},
        {"FZtChronoIdentifier", FZtChronoIdentifier, nullptr},
    };
    PlatEnregistrerCallbacks(Table);
}

// ---- time dialogs -----------------------------------------------------------------------

namespace {

// All three dialogs load from this resource.
const char RESSOURCE[] = "FZtChrono.uir";

// Dims the parent, loads the dialog as its child at the left position Gauche, centred
// vertically, and labels its two buttons. Negative when the dialog cannot be loaded (the
// parent is then undimmed again).
int OuvrirDialogue(int Parent, int Gauche, int PanelId, int Annuler, int Valider) {
    // Dimming comes before loading and is undone either on load failure or by FermerDialogue.
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    const int Fen = LoadPanel(Parent, RESSOURCE, PanelId);
    if (Fen < 0) {
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        return Fen;
    }
    // The top is centred automatically and the left edge is Gauche.
    SetPanelPos(Fen, VAL_AUTO_CENTER, Gauche);
    SetCtrlAttribute(Fen, Annuler, ATTR_LABEL_TEXT, GLabelBpG[3]);
    SetCtrlAttribute(Fen, Valider, ATTR_LABEL_TEXT, GLabelBpG[2]);
    return Fen;
}

void FermerDialogue(int Fen, int Parent) {
    DiscardPanel(Fen);
    SetPanelAttribute(Parent, ATTR_DIMMED, 0);
}

// The modal loop: hover step, background task, one event without waiting, until the
// confirm (1) or cancel (0) button is committed, or the dialog's panel went away (0).
// Other commits of the dialog go to AutreCommit; commits of other panels are ignored.
template <class F> char Boucle(int Fen, int Annuler, int Valider, F&& AutreCommit) {
    // Valider comes first and Annuler second. Both end the loop, but only Valider yields 1, so
    // cancelling or a vanished panel gives 0.
    const int Bp[2] = {Valider, Annuler};
    GenModale M;
    M.Fen = Fen;
    M.Bp = Bp;
    M.NbBp = 2;
    M.TacheFond = ZtHooksActifs().TacheFond;
    M.Fin = Bp;
    M.NbFin = 2;
    using Fn = std::remove_reference_t<F>;
    // A captureless lambda converts to a plain function pointer. It gets the caller's callable
    // back from Donnee, which points at AutreCommit and stays valid because GenBoucleModale
    // returns before Boucle does.
    M.AutreCommit = [](int Ctrl, void* Donnee) { (*static_cast<Fn*>(Donnee))(Ctrl); };
    M.Donnee = &AutreCommit;
    return GenBoucleModale(M) == Valider ? 1 : 0;
}

char Boucle(int Fen, int Annuler, int Valider) {
    // Passes a handler that does nothing, so commits of other controls are ignored.
    return Boucle(Fen, Annuler, Valider, [](int) {});
}

int LireEntier(int Fen, int Ctrl, int Min, int Max) {
    // v starts at Min, so a failed read gives Min; any value read is clamped to [Min, Max].
    int v = Min;
    GetCtrlVal(Fen, Ctrl, &v);
    if (v < Min) v = Min;
    if (v > Max) v = Max;
    return v;
}

// The long spaced form of a record's time, with the list's decimals.
void TexteTemps(int Fen, int Ctrl, const ZtChrChrono& Cr) {
    char Txt[ZTCHR_TAILLE_TXT];
    ZtChrTxtTime(Txt, 0, ZtComG.ZtComParam.NbDecimales, 0, 1, Cr.Temps);
    SetCtrlVal(Fen, Ctrl, Txt);
}

// A number proposed in a numeric control, kept within the int range.
int Borner(long long v) {
    // NumTemps + 1 is computed in long long, so INT_MAX + 1 is held at INT_MAX instead of
    // overflowing.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

char ZtChrPopupInserer(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_IT, FZTC_IT_ANNULER, FZTC_IT_VALIDER);
    // Returns 1 when confirmed. In local mode the new record gets the local inserted mark and goes
    // to the hook; otherwise an insert command goes to the device with the channel as a digit
    // character.
    if (Fen < 0) return 0;
    const bool AvecNumTemps = ZtChrAvecNumTemps() != 0;
    // When NumTemps is shown, the number is dimmed and may be 0; otherwise its minimum is 1.
    SetCtrlAttribute(Fen, FZTC_IT_NUM, ATTR_MIN_VALUE, AvecNumTemps ? 0 : 1);
    SetCtrlVal(Fen, FZTC_IT_NUM, static_cast<int>(Cr.Num));
    SetCtrlAttribute(Fen, FZTC_IT_NUM, ATTR_DIMMED, AvecNumTemps ? 1 : 0);
    // Canal[1] holds the channel as a digit character, so '3' shows as 3.
    SetCtrlVal(Fen, FZTC_IT_CANAL, Cr.Canal[1] - '0');
    SetCtrlVal(Fen, FZTC_IT_H, static_cast<int>(Cr.Temps.Heure));
    SetCtrlVal(Fen, FZTC_IT_M, static_cast<int>(Cr.Temps.Minute));
    SetCtrlVal(Fen, FZTC_IT_S, static_cast<int>(Cr.Temps.Seconde));
    // The fraction always starts at 0, never at the template's.
    SetCtrlVal(Fen, FZTC_IT_DEC, 0);
    DisplayPanel(Fen);

    const char Ok = Boucle(Fen, FZTC_IT_ANNULER, FZTC_IT_VALIDER);
    if (Ok) {
        ZtChrChrono Nouveau = Cr;
        // Each value is clamped as it is read: number 0..9999, channel 1..8, hours 0..23, minutes
        // and seconds 0..59, fraction 0..99999.
        Nouveau.Num = LireEntier(Fen, FZTC_IT_NUM, 0, 9999);
        const int Canal = LireEntier(Fen, FZTC_IT_CANAL, 1, 8);
        Nouveau.Canal[1] = static_cast<char>('0' + Canal);
        Nouveau.Temps.Heure = LireEntier(Fen, FZTC_IT_H, 0, 23);
        Nouveau.Temps.Minute = LireEntier(Fen, FZTC_IT_M, 0, 59);
        Nouveau.Temps.Seconde = LireEntier(Fen, FZTC_IT_S, 0, 59);
        Nouveau.Temps.Fraction = LireEntier(Fen, FZTC_IT_DEC, 0, 99999);
        if (ZtComG.ModeLocal) {
            Nouveau.Etat = ZTCHR_MARQUE_INSERE_LOCAL;
            ZtHooksActifs().TraiterCrTime(&Nouveau);
        } else {
            ZtComCommandeInsererTime(static_cast<char>('0' + Canal), Nouveau.Num, Nouveau.Temps);
        }
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}

char ZtChrPopupDupliquer(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_DT, FZTC_DT_ANNULER, FZTC_DT_VALIDER);
    if (Fen < 0) return 0;
    // Proposes Num, or NumTemps + 1 when Num is 0, as both the first and the last number.
    const int Propose = Borner(Cr.Num != 0 ? static_cast<long long>(Cr.Num)
                                           : static_cast<long long>(Cr.NumTemps) + 1);
    SetCtrlVal(Fen, FZTC_DT_NUM_1, Propose);
    SetCtrlVal(Fen, FZTC_DT_NUM_2, Propose);
    // The last number never lies below the first.
    auto Suivre = [Fen]() {
        int Premier = 1;
        GetCtrlVal(Fen, FZTC_DT_NUM_1, &Premier);
        SetCtrlAttribute(Fen, FZTC_DT_NUM_2, ATTR_MIN_VALUE, Premier);
        SetCtrlVal(Fen, FZTC_DT_NUM_2, Premier);
    };
    // Run once here so the last number's minimum matches the first from the start.
    Suivre();
    SetCtrlVal(Fen, FZTC_DT_CANAL, Cr.Canal[1] - '0');
    TexteTemps(Fen, FZTC_DT_TPS, Cr);
    DisplayPanel(Fen);

    // Every commit of the first number runs Suivre again, which resets the last number to the
    // first.
    const char Ok = Boucle(Fen, FZTC_DT_ANNULER, FZTC_DT_VALIDER, [&](int Ctrl) {
        if (Ctrl == FZTC_DT_NUM_1) Suivre();
    });
    if (Ok) {
        const int Premier = LireEntier(Fen, FZTC_DT_NUM_1, 1, 9999);
        int Dernier = LireEntier(Fen, FZTC_DT_NUM_2, 1, 9999);
        // In local mode confirming sends nothing; otherwise the device gets the record's channel
        // character, its NumTemps and the range.
        if (Dernier < Premier) Dernier = Premier;
        if (!ZtComG.ModeLocal)
            ZtComCommandeDupliquerTime(Cr.Canal[1], Cr.NumTemps, Premier, Dernier);
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}

char ZtChrPopupIdentifier(int Parent, int Gauche, ZtChrChrono Cr) {
    const int Fen = OuvrirDialogue(Parent, Gauche, FZTC_RT, FZTC_RT_ANNULER, FZTC_RT_VALIDER);
    // Returns 1 when confirmed. In local mode a copy with the new number, the chosen channel and
    // the local identified mark goes to the hook. Otherwise the device gets the record's original
    // channel and NumTemps with the new number.
    if (Fen < 0) return 0;
    SetCtrlVal(Fen, FZTC_RT_NUM, static_cast<int>(Cr.Num));
    SetCtrlVal(Fen, FZTC_RT_CANAL, Cr.Canal[1] - '0');
    TexteTemps(Fen, FZTC_RT_TPS, Cr);
    DisplayPanel(Fen);

    const char Ok = Boucle(Fen, FZTC_RT_ANNULER, FZTC_RT_VALIDER);
    if (Ok) {
        const int n = LireEntier(Fen, FZTC_RT_NUM, 0, 9999);
        if (ZtComG.ModeLocal) {
            ZtChrChrono Copie = Cr;
            Copie.Etat = ZTCHR_MARQUE_IDENTIFIE_LOCAL;
            Copie.Num = n;
            Copie.Canal[1] = static_cast<char>('0' + LireEntier(Fen, FZTC_RT_CANAL, 1, 8));
            ZtHooksActifs().TraiterCrTime(&Copie);
        } else {
            ZtComCommandeIndentifierTime(Cr.Canal[1], Cr.NumTemps, n);
        }
    }
    FermerDialogue(Fen, Parent);
    return Ok;
}
