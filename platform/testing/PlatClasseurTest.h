// For test programs and fuzz targets only: the reading helper of workbooks. A crash inside
// FreeXL only makes the file no workbook; a crash in our own code of the helper must still
// be seen, so a target tells the two apart with these hooks.
#pragma once

#include <string>
#include <vector>

// The bounds of the helpers started from here on: address space in MiB, processor time in
// s, the time without processor time after which the program gives a helper up and the
// longest wait for one answer, both in ms (0: the reader's own for each).
void PlatClasseurTestBornes(int MemoireMo, int ProcesseurS, int ImmobileMs, int AttenteMs);
// From here on, workbooks are read by the test helper qv860-lecteur-essai beside the program,
// given these arguments after its own (empty: by the reader's own helper). What concerns the
// workbook it does once it holds it. It knows:
//   "travailler" / "attendre"   works, or waits, without end before each sheet
//   "alarme"                    ends itself by its alarm a second after it is given its
//                               workbook
//   "descripteurs" DEV INO FICHIER MARQUE
//                               exits with 97 when it holds any descriptor but the standard
//                               ones, its link and the workbook's file (inode FICHIER), or one
//                               on device DEV, inode INO; creates MARQUE once checked
//   "renommer" NOM AILLEURS     moves the file NOM to AILLEURS and gives NOM to a pipe
//   "trier"                     ends quietly (70) on a crash inside FreeXL, with 71 on one
//                               in our own code
//   "mentir" CAS                answers with the crafted bytes of case CAS (LecteurEssai.cpp)
void PlatClasseurTestEssai(std::vector<std::string> Arguments);
// From here on, the helpers are started from the executable Chemin (null: the program's own
// helper beside it).
void PlatClasseurTestProgrammeLecteur(const char* Chemin);
// True in the helper while FreeXL is at work on the file.
bool PlatClasseurTestDansFreeXl();
// How many times longer than its own the reading helper may take in this build (1, or 4
// under the address sanitizer).
int PlatClasseurTestLenteur();
// True while the program waits for an answer of a reading helper.
bool PlatClasseurTestEnAttente();
// How the last reading helper ended, as waitpid reports it; -1 before the first one.
int PlatClasseurTestFinEnfant();
// The peak resident memory (kB) of the last reading helper, from its own status just before
// its end, and its processor time (s) as the system reports it at its end; false before the
// first one.
bool PlatClasseurTestUsageLecteur(long long& PicKo, double& ProcesseurS);
// The process of the reading helper that was given the last workbook (0 before the first
// one), and of the helper started ahead for the next one (0: none).
void PlatClasseurTestLecteurs(int& Dernier, int& Reserve);
// True when the last workbook was given to a helper started ahead of its opening.
bool PlatClasseurTestLecteurEnAvance();
// From here on, .xlsx workbooks are read in this process (En), or by the helper as usual.
void PlatClasseurTestXlsxEnPlace(bool En);

// Sorts the crashes of the reading helpers from here on: one inside FreeXL ends its helper
// quietly, as the refusal of the file; one in our own code ends it with a mark of its own.
void PlatClasseurTestTrierFautes();
// True when the last reading helper ended by a crash in our own code.
bool PlatClasseurTestFauteEnfant();
