// Inside the platform layer only: the dates and times of workbook cells, given by both
// readers as the same texts, "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
#pragma once

#include <cstdint>
#include <string>

enum class PlatGenreDate : uint8_t { Aucun, Date, DateHeure, Heure };

// What a number format shows of a date: the built-in format Id, or the format's Code when
// it has one. A format showing the year or the day is a date, one showing hours, seconds
// or AM/PM a time, one showing both a date and time; months alone are neither.
PlatGenreDate PlatGenreFormat(int Id, const char* Code);

// The text of a serial number shown as G (days from 1899-12-31, Excel's 1900-02-29 among
// them, or from 1904-01-01; the fraction is the time, to the nearest second). False when it
// is no date from the year 1900 (or 1904) to 9999.
bool PlatTexteDate(double Serie, bool Depuis1904, PlatGenreDate G, std::string& Texte);

// A text of FreeXL's that shows the end of a day as "24:00:00": the start of the next day
// instead, as PlatTexteDate gives it.
void PlatNormaliserDate(std::string& Texte);
