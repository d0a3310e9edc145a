// Texts of the device manager: its three language tables, loaded from the files
// "Texts\Q86_Labels_XX", "Texts\Q86_LabSet_XX" and "Texts\Q86_Messages_XX", and the
// compiled-in name tables of the editions and modes, which the race analysis reads too.
#pragma once

enum {
    Q86_NB_LABELS = 34,
    Q86_NB_LABSET = 26,
    Q86_NB_MESSAGES = 18,
    Q86_TAILLE_LABEL = 64,
    Q86_TAILLE_MESSAGE = 256,
};

// Entries of Q86TxtMesG named where they are used.
enum {
    Q86_MES_CLASSEUR_ILLISIBLE = 13,    // a competitor workbook that cannot be read
    Q86_MES_TITRE_FICHIER = 14,         // title of a file that could not be saved
    Q86_MES_NON_ECRIT = 15,             // the file could not be written, the old one is kept
    Q86_MES_CHEMIN_LONG = 16,           // the path does not fit
    Q86_MES_CHARGEMENT_INTERROMPU = 17, // a download cut short
};

extern char Q86TxtLabelG[Q86_NB_LABELS][Q86_TAILLE_LABEL];
extern char Q86TxtLabSetG[Q86_NB_LABSET][Q86_TAILLE_LABEL];
extern char Q86TxtMesG[Q86_NB_MESSAGES][Q86_TAILLE_MESSAGE];

// Edition names by Edition, an empty text at 8 and a null end marker at 9.
extern const char* const Q86TxtTypeG[10];
// Mode names by Mode, one table per edition, each ended by a null entry.
extern const char* const Q86TxtModeJumpG[12];
extern const char* const Q86TxtModeWinterG[12];
extern const char* const Q86TxtModeCircuitG[12];
extern const char* const Q86TxtModeIndusG[12];
extern const char* const Q86TxtModeRallyG[13];
extern const char* const Q86TxtModeAthleG[12];
extern const char* const Q86TxtModeSwimmingG[12];
extern const char* const Q86TxtModePilotG[12];
// The mode-name table of an edition (JUMPING's for a value outside 1..7).
const char* const* Q86TxtModes(int Edition);
// The name of a mode of an edition; the empty text for a mode outside its table.
const char* Q86TxtMode(int Edition, int Mode);

// Title of column 4 of the time table in ATHLETICS C, by language index.
extern const char* const Q86LabLevelG[4];
// Manual file names in the folder "Doc", by language index.
extern const char* const Q86ManuelG[4];
// A language index as a table index: 0 to 3 stay, any other value is English (0).
int Q86IndexLangue(int Langue);

// All six text files of the language Langue of Q86G; a failure is recorded as the
// device manager's pending error.
void Q86ChargerTextes(void);
// 0 every file read and complete, 1 a file did not open, 2 a file is short.
char Q86ChargerLabels(int Langue);
char Q86ChargerMessages(int Langue);
