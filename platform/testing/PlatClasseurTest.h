// For test programs and fuzz targets only: the child process that reads workbooks. A
// crash inside FreeXL only makes the file no workbook; a crash in our own code of the child
// must still be seen, so a target tells the two apart with these hooks.
#pragma once

// Preparer runs in each reading child right after it is forked, has closed the
// descriptors of the program it does not use and has taken its bounds (null: nothing).
void PlatClasseurTestEnfant(void (*Preparer)());
// Avant runs in each reading child before each sheet it reads (null: nothing).
void PlatClasseurTestAvantFeuille(void (*Avant)());
// The time the program waits in all for the children started from here on, in ms
// (0: the reader's own).
void PlatClasseurTestDelaiEnfant(int Ms);
// True in the child while FreeXL is at work on the file.
bool PlatClasseurTestDansFreeXl();
// How many times longer than its own the reading child may take in this build (1, or 4
// under the address sanitizer).
int PlatClasseurTestLenteur();
// How the last reading child ended, as waitpid reports it; -1 before the first one.
int PlatClasseurTestFinEnfant();
// From here on, .xlsx workbooks are read in this process (En), or by a child as usual.
void PlatClasseurTestXlsxEnPlace(bool En);

// Sorts the crashes of the reading children from here on: one inside FreeXL ends its child
// quietly, as the refusal of the file; one in our own code ends it with a mark of its own.
void PlatClasseurTestTrierFautes();
// True when the last reading child ended by a crash in our own code.
bool PlatClasseurTestFauteEnfant();
