// Workbooks read by the program: the competitor lists kept in spreadsheets.
// ".xlsx" (Office Open XML) and ".xls" (BIFF8) are read here, recognised by their
// content rather than their name; nothing is ever written back.
//
// The calls follow the spreadsheet automation the program was written against: an
// "application" (which, when visible, shows each workbook it opens in the system's
// default viewer), its workbooks, their worksheets counted from 1 in the workbook's
// own order (a chart sheet is no worksheet and takes no index), and cells named as "A1". Every call
// returns 0 on success and one of the negative codes below otherwise. Handles are positive and
// never reused during a run; each one is given back with CA_DiscardObjHandle.
//
// A cell read as an integer gives a number whose text (below) is a whole number in the
// 32-bit range, as 3.0000000000000004 from a formula shows "3", or a text that holds one;
// an empty cell gives 0. Anything else (a fraction, a number out of range,
// a boolean, an error value, other text) is EXR_CONVERSION and leaves the destination
// as it was. A cell read as text gives its text in Windows-1252 (characters outside it
// become '?'), numbers as a spreadsheet shows them in its general format, booleans as
// "TRUE" / "FALSE"; an empty cell gives "". The text is cut to the destination's size.
// A number its format shows as a date or time is that text in both formats, "YYYY-MM-DD",
// "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS", and no integer.
//
// A workbook is read in bounded memory: one beyond the bounds of any competitor list (its
// parts, elements, markup, cells or texts), or one that needs more memory than can be had, is
// refused with EXR_DEMESURE, when it is opened or when its sheet is read. Each workbook is
// read by a helper program of its own (one helper, one workbook; the next one is started as
// soon as the last one has its workbook), bounded in address space and in processor time: a
// workbook that makes it run out of either, crash, or stop working is EXR_FORMAT. While the
// program waits for it, Qt's events other than the user's input are handled (serial lines,
// timers, repaints) and the upkeep step runs. A helper that cannot be started is
// EXR_LECTEUR.
#pragma once

#include <cstddef>

enum {
    EXR_HANDLE_INVALIDE = -1, // no object of that kind under that handle
    EXR_FICHIER_ABSENT = -2,  // the file cannot be opened
    EXR_FORMAT = -3,          // not a workbook, or a damaged one
    EXR_FEUILLE_ABSENTE = -4, // no worksheet of that index
    EXR_CELLULE = -5,         // not a cell name
    EXR_CONVERSION = -6,      // the cell's value is not an integer
    EXR_PARAMETRE = -7,       // missing destination, or an operation not offered (saving)
    EXR_DEMESURE = -8,        // beyond any competitor list, or more memory than can be had
    EXR_LECTEUR = -9,         // the reading helper could not be started
};

// Starts, ahead of need, the reading helper of the next workbook opened, when none waits
// already: called where the user is about to choose a workbook, so that its start is not on
// the import's way. Nothing is told when it cannot be started: the opening tries again.
void PlatClasseurPreparer();
// A new application, its workbooks shown (Visible 1) or not (0). *Application is 0 on
// failure.
int ExcelRpt_ApplicationNew(int Visible, int* Application);
// Reads the workbook at Chemin (1252, either kind of slash).
int ExcelRpt_WorkbookOpen(int Application, const char* Chemin, int* Classeur);
// The worksheet of that index, from 1.
int ExcelRpt_GetWorksheetFromIndex(int Classeur, int Index, int* Feuille);
int ExcelRpt_GetCellValue(int Feuille, const char* Cellule, int* Valeur);
int ExcelRpt_GetCellValue(int Feuille, const char* Cellule, char* Texte, std::size_t Taille);
template <std::size_t N> int ExcelRpt_GetCellValue(int Feuille, const char* Cellule, char (&T)[N]) {
    return ExcelRpt_GetCellValue(Feuille, Cellule, T, N);
}
// What the worksheets read from this workbook from now on keep: the cells of the columns
// whose letters Colonnes lists ("A" to "Z"; null or "" for every column) in the Nb rows
// from Ligne on. Other cells read as empty. Without this call a sheet keeps every cell.
int PlatClasseurRestreindre(int Classeur, const char* Colonnes, int Ligne, int Nb);
// Sauver must be 0: workbooks are only read.
int ExcelRpt_WorkbookClose(int Classeur, int Sauver);
int ExcelRpt_ApplicationQuit(int Application);
int CA_DiscardObjHandle(int Objet);
