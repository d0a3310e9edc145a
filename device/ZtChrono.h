// Time values, the time list and its table.
//
// - Time values: conversions between a ZtChrTime and seconds or minutes, differences and
//   sums, and the one routine that writes a time as display text.
// - The time list ChrG: at most 9,999 records in slots 1 to Nb of a 10,000-slot buffer,
//   its time file (".q86tps": a 4-byte count, then 40 bytes per record) and its boxed
//   text export.
// - The time table: the list mirrored row by row in a table control of a panel, with its
//   colour bands, the row texts of each device model, the selected row and the time marks.
// - The insert, duplicate and identify dialogs of "FZtChrono.uir".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ZtChrChrono.h"

// ---- time values ------------------------------------------------------------------------

// Size of the text buffers the callers of ZtChrTxtTime provide; the longest text is 24
// characters.
enum { ZTCHR_TAILLE_TXT = 32 };

// Seconds to a time value: the sign is dropped, the fraction rounded to 1/100000 s, the
// whole seconds split into seconds, minutes, hours and whole days. Writes all five fields.
void ZtChrEnTime(double Secondes, ZtChrTime* Temps);
// Time value to seconds; the fraction goes through a single-precision value (41 s and
// Fraction 70000 give 41.69999998807907). NbJours is ignored.
double ZtChrEnSec(ZtChrTime Temps);
// Time value to minutes, truncated (never rounded) to four decimals.
double ZtChrEnMin(ZtChrTime Temps);
// First minus second in seconds, with its sign; *Resultat receives the absolute value.
double ZtChrCalculDifTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat);
// First plus second in seconds; *Resultat receives it.
double ZtChrCalculSommeTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat);

// Writes a time as text into Txt (Taille bytes, always terminated, never overrun).
// Signe -1 puts a '-' in front (a blank otherwise); NbDec decimals (cut, not rounded; none
// when 0 or below, five at most); Court the short form that leaves out zero hours and
// minutes; Espace the spaced form " : ". The QV-860's JUMPING sport modes write whole
// seconds and its INDUSTRY modes A and B minutes (model, edition and mode read from ZtComG).
void ZtChrTxtTime(char* Txt, std::size_t Taille, int Signe, int NbDec, char Court, char Espace,
                  ZtChrTime Temps);
template <std::size_t N>
void ZtChrTxtTime(char (&Txt)[N], int Signe, int NbDec, char Court, char Espace, ZtChrTime Temps) {
    ZtChrTxtTime(Txt, N, Signe, NbDec, Court, Espace, Temps);
}

// ---- time list --------------------------------------------------------------------------

enum {
    ZTCHR_NB_SLOTS = 10000, // slots of the buffer; slot 0 is never used
    ZTCHR_NB_MAX = 9999,    // records at most
};

struct ZtChrListe {
    int32_t Nb;       // number of records, 0 to 9999
    ZtChrChrono* Tab; // 10,000 slots; records in slots 1 to Nb in arrival order
};

// The time list of the program.
extern ZtChrListe ChrG;

// Table state: the bound table (panel 0 = none), the colour of the last inserted row, the
// selected row and the colour it had before it was highlighted.
extern int ZtChrPanelG;
extern int ZtChrTableG;
extern int ZtChrCouleurG;
extern int ZtChrCouleurSelG;
extern int ZtChrLigneSelG;

// Colours of the table (0xRRGGBB).
enum {
    ZTCHR_BLANC = 0xFFFFFF,
    ZTCHR_GRIS = 0xE8E8E8,
    ZTCHR_JAUNE = 0xFFFF00,
};

// Binds the table control Table of panel Panel, sets it up, allocates the list, empties it
// and shows the empty table. The file is not read: every run starts with an empty list.
void ZtChrOuvrir(const char* Rep, const char* Fichier, int Panel, int Table);
// Saves the list to Rep\Fichier (as ZtChrTenirAJour does, the previous run's file kept
// first) and frees it; the table is unbound. Returns 1 when the file was written, 0 when
// it could not be (the file on disk is then as it was).
int ZtChrFermer(const char* Rep, const char* Fichier);
// Keeps the time file of the run (Rep\Fichier of ZtChrOuvrir) current: it looks at the
// list at most every 0.75 s and, when the list differs from what was last written, writes
// it whole; run at least every quarter of a second, it keeps the file within a second.
// The first write of a run keeps the file left by the previous run beside it under its
// date (PlatGarderPrecedent), unless that file holds no record; a previous file that
// cannot be kept so is never written over: the write fails, and keeping it is tried again
// with the next one. Called by the program's upkeep step; a failed write is tried again
// at the next look. Returns 0 when nothing was to be written, 1 when the file was
// written, -1 when it could not be.
int ZtChrTenirAJour(void);
// Before the list is emptied: a list that holds records is kept as a new time file beside
// the run's file (Rep\Fichier of ZtChrOuvrir), under the date and time of now, as the
// previous run's file is (PlatGarderCopie; the newest of those copies stay). Returns 1 when
// kept, 0 when there was nothing to keep (an empty list, no run's file), -1 when the copy
// could not be written; Garde, when not null, receives the copy's path.
int ZtChrGarderListe(std::string* Garde);
// Empties the list (all slots zeroed); the table is not touched.
void ZtChrEffacer(void);
// Rebuilds the whole table from the list.
void ZtChrAfficher(void);
// Appends a copy of the record when admitted (fewer than 9,999 records, and a device-less
// mode or a link open with storage on) and, when a table is bound, inserts and fills its
// row. Groupe: -1 a yellow header, 0 the band of the previous row, any other a new band.
void ZtChrAjouter(const ZtChrChrono* Cr, char Groupe);
// 1 once after the full list (9,999 records) dropped an admitted record: for the first
// such record only, until the list is below 9,999 records again (cleared, or loaded with
// fewer); 0 otherwise. Asking clears it.
int ZtChrPerteListePleine(void);
// Writes the time file whole (PlatEcrireFichier): 1 when written, 0 when it could not be,
// the file on disk then left as it was.
int ZtChrSauver(const char* Chemin);
// Reads a time file into the list; the table is not touched. Returns 1 when the file was
// read, 0 when it could not be opened or was refused (not a regular file, a count outside
// 0 to 9,999, no whole count, or a length other than the count and exactly that many
// records): the list is then left as it was. Of a longer file, one byte past the records
// of its count is read, no more.
int ZtChrCharger(const char* Chemin);
// Writes the boxed text table of the given table control (rows 1 to Nb) in Windows-1252;
// every line ends in CR LF. Written whole or not at all, as ZtChrSauver: 1 when written,
// 0 when not.
int ZtChrSauverAsciiTable(const char* Chemin, int Panel, int Table, const char* Titre,
                          const char* TitreTemps);
// Sets the attributes of the bound table: four text columns, the time column 144 wide.
void ZtChrInitTable(void);
// Inserts one empty row before Ligne, paints it by the colour rule and scrolls to it.
void ZtChrInsererLigne(int Ligne, char Groupe);
// Writes the four cells of a row by the rules of the connected model.
void ZtChrAfficherLigne(int Ligne, const ZtChrChrono* Cr);

// ---- row texts --------------------------------------------------------------------------

// Every cell text is at most 31 characters.
enum { ZTCHR_TAILLE_CELLULE = 32 };

void ZtChrAfficherLigneQ86(int Ligne, const ZtChrChrono* Cr);
void ZtChrAfficherLigneStd(int Ligne, const ZtChrChrono* Cr);
// 1 when the connected model shows the device's time number instead of Num.
char ZtChrAvecNumTemps(void);
// Number text of the QV-860: "STOP", "CD", "PAUSE" for event records, else "%5d" of Num.
void ZtChrTxtNumQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille);
// Channel text of the QV-860 (event records only).
void ZtChrTxtCanalQ86(const ZtChrChrono* Cr, char* Txt, std::size_t Taille);
template <std::size_t N> void ZtChrTxtNumQ86(const ZtChrChrono* Cr, char (&Txt)[N]) {
    ZtChrTxtNumQ86(Cr, Txt, N);
}
template <std::size_t N> void ZtChrTxtCanalQ86(const ZtChrChrono* Cr, char (&Txt)[N]) {
    ZtChrTxtCanalQ86(Cr, Txt, N);
}

// The four cell texts of a row, as ZtChrAfficherLigne writes them (for the QV-860 rules
// or the rules of the other models, by Modele of ZtComG).
struct ZtChrTextesLigne {
    char Cellule[4][ZTCHR_TAILLE_CELLULE];
};
void ZtChrTextesLigneQ86(const ZtChrChrono* Cr, ZtChrTextesLigne* Textes);
void ZtChrTextesLigneStd(const ZtChrChrono* Cr, ZtChrTextesLigne* Textes);

// ---- selection, marks and time dialogs --------------------------------------------------

// Marks written into Etat.
enum {
    ZTCHR_MARQUE_INVALIDE = 'X',
    ZTCHR_MARQUE_DOUTEUX = '!',
    ZTCHR_MARQUE_VALIDE = 'N',
    ZTCHR_MARQUE_IDENTIFIE = '-',
    ZTCHR_MARQUE_INSERE_LOCAL = '+',
    ZTCHR_MARQUE_IDENTIFIE_LOCAL = '=',
};

// Left position of the time dialogs opened by the callbacks below.
enum { ZTCHR_GAUCHE_POPUP = 129 };

// Moves the yellow highlight to row Ligne (a record row) or removes it (any other row).
void ZtChrSelectLigne(int Ligne);

// Modal dialogs over Parent at the left position Gauche; 1 when confirmed, 0 when cancelled.
char ZtChrPopupInserer(int Parent, int Gauche, ZtChrChrono Cr);
char ZtChrPopupDupliquer(int Parent, int Gauche, ZtChrChrono Cr);
char ZtChrPopupIdentifier(int Parent, int Gauche, ZtChrChrono Cr);

// Callbacks: the time table's active-cell change, the three mark buttons and the three
// dialog openers. All act on their event and return 0.
int FZtChrTable(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2);
int FZtChronoInvalider(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int FZtChronoDanger(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
int FZtChronoValider(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int FZtChronoInserer(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int FZtChronoDupliquer(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int FZtChronoIdentifier(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

// Makes the seven callbacks above known by name to the panel loader.
void ZtChrEnregistrerCallbacks(void);
