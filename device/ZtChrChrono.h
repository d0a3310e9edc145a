// Time values and time records of the timing device library.
//
// A time record is written byte for byte into the time files (".q86tps"), so its layout is
// fixed: 40 bytes, little-endian, every field at the offset checked below.
#pragma once

#include <cstddef>
#include <cstdint>

// A time value: hours, minutes, seconds, fraction in 1/100000 s (0 to 99999) and a day
// number. Passed by value.
struct ZtChrTime {
    int32_t Heure;    // hours
    int32_t Minute;   // minutes
    int32_t Seconde;  // seconds
    int32_t Fraction; // fraction of the second in units of 1/100000 s
    int32_t NbJours;  // day number (days since 1 January 2000 in clock records)
};

// The number of an event or clock record (no competitor), in Num and in NumTemps.
enum { ZTCHR_NUM_EVENEMENT = 9999 };

// A time record. Num ZTCHR_NUM_EVENEMENT marks an event or clock record, 0 none.
struct ZtChrChrono {
    int32_t Num;      // number shown in the number column (a competitor)
    int32_t NumTemps; // the device's number of the time, or an event code when Num is
                      // ZTCHR_NUM_EVENEMENT
    char Reserve[8];  // never set nor read; zero in records built here, kept as they stand
    char Type;        // first letter of the line code ('A', 'T', '-', 'G', 'I', 'R', '!', ...)
    char Etat;        // second letter of the line code, or a time mark ('X', '!', 'N', ...)
    char Canal[2];    // channel field; Canal[1] = '0' + input; no terminator
    ZtChrTime Temps;  // the time of the line
};

static_assert(sizeof(ZtChrTime) == 20, "ZtChrTime is five 32-bit integers");
static_assert(offsetof(ZtChrTime, Heure) == 0);
static_assert(offsetof(ZtChrTime, Minute) == 4);
static_assert(offsetof(ZtChrTime, Seconde) == 8);
static_assert(offsetof(ZtChrTime, Fraction) == 12);
static_assert(offsetof(ZtChrTime, NbJours) == 16);

static_assert(sizeof(ZtChrChrono) == 40, "a time record is 40 bytes in the time file");
static_assert(offsetof(ZtChrChrono, Num) == 0);
static_assert(offsetof(ZtChrChrono, NumTemps) == 4);
static_assert(offsetof(ZtChrChrono, Reserve) == 8);
static_assert(offsetof(ZtChrChrono, Type) == 16);
static_assert(offsetof(ZtChrChrono, Etat) == 17);
static_assert(offsetof(ZtChrChrono, Canal) == 18);
static_assert(offsetof(ZtChrChrono, Temps) == 20);
static_assert(offsetof(ZtChrChrono, Temps) + offsetof(ZtChrTime, Heure) == 20);
static_assert(offsetof(ZtChrChrono, Temps) + offsetof(ZtChrTime, Minute) == 24);
static_assert(offsetof(ZtChrChrono, Temps) + offsetof(ZtChrTime, Seconde) == 28);
static_assert(offsetof(ZtChrChrono, Temps) + offsetof(ZtChrTime, Fraction) == 32);
static_assert(offsetof(ZtChrChrono, Temps) + offsetof(ZtChrTime, NbJours) == 36);
