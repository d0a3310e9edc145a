// Small numeric helpers: day numbers of the chronometer's calendar (days counted
// from 1 January 2000), rounding, a duration text and two random helpers.
#pragma once

#include <cstddef>

// Days of month Mois (1 to 12) of the full year An (2016, not 16). February has 29
// days in a Gregorian leap year; any month outside 1 to 12 counts 31 days.
unsigned char GenGregorienDerJourMois(int Mois, int An);

// Day, month and year offset (0 = 2000) of day number NbJours (0 = 1 January 2000).
// Day numbers 0 to 23375 (up to 31 December 2063) are converted; a larger number
// writes nothing and the outputs keep their values. A negative number gives
// Jour = NbJours + 1, Mois 1, An 0. A null output pointer is skipped.
void GenGregorienDate(int NbJours, int* pJour, int* pMois, int* pAn);

// Day number of a date, An as an offset from 2000, kept to 16 bits.
unsigned short GenGregorienNbJours(int Jour, int Mois, int An);

// Val rounded to the nearest integer, an exact half going toward zero
// (2.5 gives 2, -2.5 gives -2, 2.51 gives 3). Values beyond the int range are
// held at its limits; NaN gives 0.
int GenArrondir(double Val);

// Writes Duree seconds as hours:minutes:seconds into pTxt (Taille bytes, always
// zero-terminated, never overrun). Precision 0, 1 or 2 decimals of seconds, any
// other value 3. The seconds are rounded at the chosen precision and a value that
// would print as 60 carries into the minutes (and the minutes into the hours):
// 59.96 s with one decimal is written 00:01:00.0, never 00:00:60.0.
void GenSecondesHMS(double Duree, char* pTxt, std::size_t Taille, int Precision);
template <std::size_t N> void GenSecondesHMS(double Duree, char (&pTxt)[N], int Precision) {
    GenSecondesHMS(Duree, pTxt, N, Precision);
}

// A random integer from BorneMin upward, spread over 0 to 32767 / q steps with
// q = 32767 / (BorneMax - BorneMin): BorneMin to BorneMax, or a little more.
// BorneMax equal to BorneMin returns BorneMin. The generator is not seeded here.
int GenEntierAleatoire(int BorneMin, int BorneMax);

// 0 or 1 at random.
int GenBooleenAleatoire(void);

// Writes the decimal digits of v at p, zero-filled to Largeur characters with the sign
// among them, and returns the end of what was written (at most 20 characters past
// Largeur); no terminator. For row texts formed many times over, without printf.
char* GenEcrireEntier(char* p, long long v, int Largeur = 0);
