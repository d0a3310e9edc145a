// Link record management, message decoder and device parameters.
//
// - Defaults of the link record, reset of its volatile fields, and the raw
//   files of the whole record, of the parameter block and of the GSM block.
// - The decoder of every message the chronometer sends (ZtComMessageG): it
//   writes the link record and the report records, applies the
//   acknowledgement rule and calls the device hooks (ZtHooks.h).
// - The parameter replies ("&P") and the parameter writes ("WP").
//
// Every text field is filled within its size, whatever the chronometer sends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZtChrChrono.h"
#include "ZtComDonnees.h"

// ---- link record: defaults, reset, files ----------------------------------

// Name of the link record file in the program directory.
inline constexpr const char* ZTCOM_FICHIER_CONFIG = "QV-860_V6-0.ztcnf";

// Results of the loaders.
enum { ZTCOM_CHARGE_COMPLET = 0, ZTCOM_CHARGE_ABSENT = 1, ZTCOM_CHARGE_COURT = 2 };

// Defaults of the whole record (and of each block). Fields without a default
// and reserved stretches keep their content.
void ZtComValDef(ZtComDonnees* Com);
void ZtComValDefRun(ZtComRun* Run);
void ZtComValDefHorloge(ZtComHorloge* Horloge);
void ZtComValDefParam(ZtComParam* Param);
void ZtComValDefParamExt(ZtComParamExt* Ext);
void ZtComValDefProgrammes(ZtComDonnees* Com);
void ZtComValDefEthernet(ZtComEthernet* Ethernet);
void ZtComValDefGsm(ZtComGsm* Gsm);

// Resets the volatile fields of the link record and of the report record: the
// link is closed; StockageActif, port, identity, clock values and parameters
// are kept.
void ZtComRaz(ZtComDonnees* Com, ZtCr* Cr);

// Loads the record from its raw file. A missing file gets the defaults, written
// at once to the same file (ZTCOM_CHARGE_ABSENT); a short file fills the first
// bytes only, the rest keeps its content (ZTCOM_CHARGE_COURT). Nothing past the
// record is read.
int ZtComCharger(const char* Fichier, ZtComDonnees* Com);
// Writes the raw 12,712-byte record, whole or not at all (PlatEcrireFichier): 1 when
// written, 0 when it could not be, the file on disk then left as it was.
int ZtComSauver(const char* Fichier, const ZtComDonnees* Com);
// The parameter block (4,924 bytes) alone. A missing file gets the defaults of
// the block, no file is written.
int ZtComChargerParam(const char* Fichier, ZtComParam* Param);
int ZtComSauverParam(const char* Fichier, const ZtComParam* Param);
// The GSM block (576 bytes) alone; same rules.
int ZtComChargerGsm(const char* Fichier, ZtComGsm* Gsm);
int ZtComSauverGsm(const char* Fichier, const ZtComGsm* Gsm);

// Time zones of the chronometer in hours, by index 0 to 35 (19 is zero hours).
enum { ZTCOM_NB_FUSEAUX = 36 };
extern const double ZtComFuseauG[ZTCOM_NB_FUSEAUX];

// ---- message decoder ------------------------------------------------------

// Decodes ZtComMessageG (one accepted message). Called by the line-feed
// callback of the link for every accepted message.
void ZtComTraiterMessage(void);

// Whether the message in ZtComMessageG is one the chronometer sends of itself (a result, a
// time, its state or display), as opposed to a reply to a command (acknowledgement,
// identity, parameter, clock): only the former are held back (ZtComRetenirMessages). A
// clock message is a reply only while the clock was asked for (HorlogeDemandee) and it is
// not the take-off clock of a QV-860 PILOT in mode A.
bool ZtComMessageSpontane(bool HorlogeDemandee);
// Callback of the "Event Messages :" switch of the link debug panel: on commit,
// switches the chronometer's spontaneous event messages on or off. Returns 0.
int FZtComSwMessages(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);

// Decoding steps of the message decoder, all reading ZtComMessageG.
void ZtComTraiterEtat(void);          // "&S"
void ZtComTraiterQ62Valeurs(void);    // "&C"
void ZtComTraiterTime(void);          // time lines
void ZtComTraiterItQ62(void);         // "TI"
void ZtComTraiterResult(void);        // result lines
void ZtComTraiterResultSynchro(void); // clock reply of a QV-860 PILOT in mode 3
// Fixed-column parsers, each filling the record it is given.
void ZtComDecoderTime(ZtChrChrono* Rec);
void ZtComDecoderResultType1(ZtChrChrono* Rec);
void ZtComDecoderResultType2(ZtChrChrono* Rec);
void ZtComDecoderSynchro(ZtChrChrono* Rec);

// ---- device parameters ----------------------------------------------------

// Baud-rate code the chronometer is known to use (0 at start).
extern int32_t ZtComVitesseCouranteG;
// Index carried by the last indexed parameter reply.
extern int32_t ZtComIndiceParamG;

// Decodes the parameter reply in ZtComMessageG for parameter n.
void ZtComTraiterParam(unsigned n);
// Decodes a reply of parameter 30 (GSM settings).
void ZtComTraiterParamGSM(void);
// Writes parameter n from the link record ("WP ..."), when the parameter has a
// write of its own; parameter 16 changes the link speed when needed. Does
// nothing while the link is closed.
void ZtComEcrireParam(int n);

// ---- bounded scanning -----------------------------------------------------
// The decoder reads messages with scanf-like formats through this scanner,
// which never writes past a destination and never reads past Longueur bytes.
// Supported: blanks (any run of blanks, none included), ordinary characters,
// %d %u %x %X with an optional width, %c, and %s into a text of given size (a
// longer word is cut to the text and the rest of the word skipped). Numbers
// beyond the 32-bit range are held at its limits. Result: the number of
// destinations written, or -1 when the text ends before the first conversion.
struct ZtScanCible {
    enum Genre { ENTIER, CARACTERE, MOT } Genre;
    void* Adresse;
    std::size_t Taille; // MOT: size of the text, terminator included
};
inline ZtScanCible ZtCible(int32_t* p) {
    return {ZtScanCible::ENTIER, p, sizeof(int32_t)};
}
inline ZtScanCible ZtCible(uint32_t* p) {
    return {ZtScanCible::ENTIER, p, sizeof(uint32_t)};
}
inline ZtScanCible ZtCible(char* p) {
    return {ZtScanCible::CARACTERE, p, 1};
}
inline ZtScanCible ZtCibleMot(char* p, std::size_t taille) {
    return {ZtScanCible::MOT, p, taille};
}
template <std::size_t N> ZtScanCible ZtCibleMot(char (&p)[N]) {
    return ZtCibleMot(p, N);
}

int ZtComScanner(const char* Texte, std::size_t Longueur, const char* Format,
                 const ZtScanCible* Cibles, int NbCibles);
