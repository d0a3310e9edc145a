// Dates and times of workbook cells: number formats, serial numbers and their texts.
#include "PlatClasseurDate.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Days from 1970-01-01 of a date, and back (proleptic Gregorian calendar).
long long JoursDeDate(long long a, unsigned m, unsigned j) {
    // Moves the year to start in March, so that a leap day is the last day of its year, then
    // counts whole 400-year eras of 146097 days; 1970-01-01 gives a=1969, Ere=4, Annee=369,
    // Jour=306, Jours=135080, and 584388+135080-719468 = 0.
    a -= m <= 2;
    const long long Ere = (a >= 0 ? a : a - 399) / 400;
    const unsigned Annee = static_cast<unsigned>(a - Ere * 400);
    const unsigned Jour = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const unsigned Jours = Annee * 365 + Annee / 4 - Annee / 100 + Jour;
    return Ere * 146097 + static_cast<long long>(Jours) - 719468;
}
// The inverse of JoursDeDate: shifts the count to start at 0000-03-01, splits it into eras, then
// takes away the leap days of the era before dividing by 365; z=0 gives Jours=135080, Annee=369,
// Jour=306, mp=10, so 1970-01-01.
void DateDeJours(long long z, long long& a, unsigned& m, unsigned& j) {
    z += 719468;
    const long long Ere = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned Jours = static_cast<unsigned>(z - Ere * 146097);
    const unsigned Annee = (Jours - Jours / 1460 + Jours / 36524 - Jours / 146096) / 365;
    const unsigned Jour = Jours - (365 * Annee + Annee / 4 - Annee / 100);
    const unsigned mp = (5 * Jour + 2) / 153;
    j = Jour - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    a = static_cast<long long>(Annee) + Ere * 400 + (m <= 2);
}

bool Lettre(char c, char l) {
    return c == l || c == l - 'a' + 'A';
}

} // namespace

// Without a code, only the built-in ids count.
PlatGenreDate PlatGenreFormat(int Id, const char* Code) {
    if (!Code) {
        if ((Id >= 14 && Id <= 17) || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58))
            return PlatGenreDate::Date;
        if ((Id >= 18 && Id <= 21) || (Id >= 45 && Id <= 47)) return PlatGenreDate::Heure;
        return Id == 22 ? PlatGenreDate::DateHeure : PlatGenreDate::Aucun;
    }
    bool Date = false, Heure = false;
    for (const char* p = Code; *p; ++p) {
        const char c = *p;
        // Characters of quoted text, and each escaped one, show as they are and never make a date.
        if (c == '"') { // quoted text
            while (p[1] && p[1] != '"')
                ++p;
            if (p[1]) ++p;
        } else if (c == '\\' || c == '_' || c == '*') { // one character shown, or its room
            if (p[1]) ++p;
        } else if (c == '[') { // a colour, a condition, a locale, or elapsed time
            const char* f = std::strchr(p, ']');
            // A bracket left open ends the scan with what was seen before it.
            if (!f) break;
            // Elapsed time: "[h]", "[mm]", "[ss]".
            bool Ecoule =
                f > p + 1 && (Lettre(p[1], 'h') || Lettre(p[1], 'm') || Lettre(p[1], 's'));
            // Elapsed time only when one letter fills the brackets: "[hh]" is a time, "[hm]" and
            // "[Red]" are not.
            for (const char* q = p + 1; Ecoule && q < f; ++q)
                Ecoule = *q == p[1];
            Heure = Heure || Ecoule;
            p = f;
        } else if (Lettre(c, 'y') || Lettre(c, 'd')) {
            Date = true;
        } else if (Lettre(c, 'h') || Lettre(c, 's')) {
            Heure = true;
        } else if ((Lettre(c, 'a') &&
                    (!std::strncmp(p + 1, "M/PM", 4) || !std::strncmp(p + 1, "m/pm", 4) ||
                     (p[1] == '/' && (Lettre(p[2], 'p')))))) {
            Heure = true;
        }
    }
    if (Date && Heure) return PlatGenreDate::DateHeure;
    if (Date) return PlatGenreDate::Date;
    return Heure ? PlatGenreDate::Heure : PlatGenreDate::Aucun;
}

bool PlatTexteDate(double Serie, bool Depuis1904, PlatGenreDate G, std::string& Texte) {
    if (G == PlatGenreDate::Aucun || !std::isfinite(Serie) || Serie < 0 || Serie >= 2958466)
        return false;
    long long Jour = static_cast<long long>(std::floor(Serie));
    // Rounding to the nearest second may reach 86400, a whole day: the time then becomes 00:00:00
    // of the next day.
    long long Secondes = std::llround((Serie - static_cast<double>(Jour)) * 86400.0);
    if (Secondes >= 86400) {
        ++Jour;
        Secondes -= 86400;
    }
    char b[64];
    const int h = static_cast<int>(Secondes / 3600), mi = static_cast<int>(Secondes / 60 % 60),
              s = static_cast<int>(Secondes % 60);
    if (G == PlatGenreDate::Heure) {
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, mi, s);
        Texte = b;
        return true;
    }
    long long a = 0;
    unsigned m = 0, j = 0;
    if (Depuis1904) {
        DateDeJours(JoursDeDate(1904, 1, 1) + Jour, a, m, j);
    } else if (Jour == 60) {
        a = 1900, m = 2, j = 29; // the day the 1900 system counts that never was
    } else {
        DateDeJours(JoursDeDate(1899, 12, 31) + Jour - (Jour > 60 ? 1 : 0), a, m, j);
    }
    // In the 1904 system the same serial number lands four years later, which may pass the year
    // 9999.
    if (a > 9999) return false;
    if (G == PlatGenreDate::Date)
        std::snprintf(b, sizeof b, "%04lld-%02u-%02u", a, m, j);
    else
        std::snprintf(b, sizeof b, "%04lld-%02u-%02u %02d:%02d:%02d", a, m, j, h, mi, s);
    Texte = b;
    return true;
}

void PlatNormaliserDate(std::string& Texte) {
    if (Texte == "24:00:00") {
        Texte = "00:00:00";
        return;
    }
    long long a = 0;
    unsigned m = 0, j = 0;
    char Reste[16] = "";
    // Only the exact form "YYYY-MM-DD 24:00:00" is changed; any other text is left as it is.
    if (Texte.size() != 19 || Texte.compare(10, 9, " 24:00:00") != 0 ||
        std::sscanf(Texte.c_str(), "%4lld-%2u-%2u %15s", &a, &m, &j, Reste) != 4)
        return;
    // Going through the day count carries a month or a year over, as at the end of February in a
    // leap year.
    DateDeJours(JoursDeDate(a, m, j) + 1, a, m, j);
    char b[64];
    std::snprintf(b, sizeof b, "%04lld-%02u-%02u 00:00:00", a, m, j);
    Texte = b;
}
