// Texts of the device manager: its three language tables, loaded from the files
// "Texts\Q86_Labels_XX", "Texts\Q86_LabSet_XX" and "Texts\Q86_Messages_XX", and the
// compiled-in name tables of the editions and modes, which the race analysis reads too.
#pragma once

enum {
    Q86_NB_LABELS = 34,
    Q86_NB_LABSET = 26,
    Q86_NB_MESSAGES = 26,
    Q86_TAILLE_LABEL = 64,
    Q86_TAILLE_MESSAGE = 256,
};

// Entries of Q86TxtLabelG named where they are used, with their English text.
enum {
    Q86_LABEL_CONNEXION = 0,         // "Connection"
    Q86_LABEL_ANALYSE_COURSE = 2,    // "Race analysis"
    Q86_LABEL_PREFERENCES = 3,       // "Preferences"
    Q86_LABEL_MANUEL = 4,            // "User manual"
    Q86_LABEL_A_PROPOS = 5,          // "About"
    Q86_LABEL_QUITTER = 6,           // "Quit"
    Q86_LABEL_TELECHARGER = 7,       // "Download"
    Q86_LABEL_ENREGISTRER = 8,       // "Save"
    Q86_LABEL_CHARGER = 9,           // "Load"
    Q86_LABEL_IMPRIMER = 10,         // "Print"
    Q86_LABEL_EFFACER = 11,          // "Clear"
    Q86_LABEL_INVALIDE = 15,         // "Invalid"
    Q86_LABEL_DOUTEUX = 16,          // "Doubtful"
    Q86_LABEL_VALIDE = 17,           // "Valid"
    Q86_LABEL_LIRE = 19,             // "Read"
    Q86_LABEL_NUMERO_SERIE = 20,     // "Serial number"
    Q86_LABEL_MODE = 21,             // "Mode"
    Q86_LABEL_SERIE = 24,            // "Heat"
    Q86_LABEL_MANCHE = 25,           // "Run"
    Q86_LABEL_TEMPS = 26,            // "Time", title of the time column
    Q86_LABEL_PORTS_LIBRES = 27,     // "Free ports"
    Q86_LABEL_LANGUE = 31,           // "Language"
    Q86_LABEL_SON_PC = 32,           // "Sound on the PC"
    Q86_LABEL_TOUCHES_DISTANCE = 33, // "Remote keys"
};

// Entries of Q86TxtLabSetG named where they are used, with their English text.
enum {
    Q86_LABSET_MODE = 0,               // "Mode"
    Q86_LABSET_MODES_STANDARD = 1,     // "--- Standard modes ---"
    Q86_LABSET_MODES_SPORT = 2,        // "--- Sport modes ---"
    Q86_LABSET_SYNCHRONISATION = 3,    // "Synchronisation"
    Q86_LABSET_ETAT = 4,               // "Status"
    Q86_LABSET_PARAMETRES = 5,         // "Parameters"
    Q86_LABSET_DATE = 6,               // "Date"
    Q86_LABSET_HEURE = 7,              // "Time", the time of day
    Q86_LABSET_CHAMP_HEURE = 8,        // "Hour"
    Q86_LABSET_CHAMP_MINUTE = 9,       // "Minute"
    Q86_LABSET_CHAMP_JOUR = 10,        // "Day"
    Q86_LABSET_CHAMP_MOIS = 11,        // "Month"
    Q86_LABSET_CHAMP_ANNEE = 12,       // "Year"
    Q86_LABSET_SYNCHRO_HEURE = 13,     // "Time synchronisation"
    Q86_LABSET_BATTERIE = 14,          // "Battery"
    Q86_LABSET_BATTERIE_PLEINE = 15,   // "Full"
    Q86_LABSET_MEMOIRE = 16,           // "Memory"
    Q86_LABSET_EFFACER_MEMOIRE = 17,   // "Clear memory"
    Q86_LABSET_ECRIRE_COUNTDOWNS = 18, // "Write countdowns"
    Q86_LABSET_ECRIRE_LOCK = 19,       // "Write lock time"
    Q86_LABSET_DUREE_LOCK = 20,        // "Lock time input 1 (s)"
    Q86_LABSET_ECRIRE_INDUS_C = 21,    // "Write INDUSTRY C value"
    Q86_LABSET_ECRIRE_ATHLE_A = 22,    // "Write ATHLETICS A value"
    Q86_LABSET_ECRIRE_ATHLE_B = 23,    // "Write ATHLETICS B value"
    Q86_LABSET_ACTIVE = 24,            // "Enabled"
    Q86_LABSET_ECRIRE_BASSIN = 25,     // "Write pool length"
};

// Entries of Q86TxtMesG named where they are used.
enum {
    Q86_MES_LECTURE = 0,                // wait text while the chronometer is read
    Q86_MES_CHANGER_MODE = 2,           // stop the running chronometer to change the mode?
    Q86_MES_EFFACER_MEMOIRE = 3,        // clear the memory of the chronometer?
    Q86_MES_EFFACER_LISTE = 4,          // clear the time list?
    Q86_MES_TELECHARGER = 5,            // download the stored times?
    Q86_MES_TITRE_SAUVER = 6,           // title of the save dialog of the time list
    Q86_MES_TITRE_CHARGER = 7,          // title of the load dialog of a time file
    Q86_MES_SYNCHRO_MINUTE = 12,        // wait text of the clock set at the next minute
    Q86_MES_CLASSEUR_ILLISIBLE = 13,    // a competitor workbook that cannot be read
    Q86_MES_TITRE_FICHIER = 14,         // title of a file that could not be saved
    Q86_MES_NON_ECRIT = 15,             // the file could not be written, the old one is kept
    Q86_MES_CHEMIN_LONG = 16,           // the path does not fit
    Q86_MES_CHARGEMENT_INTERROMPU = 17, // a download cut short
    Q86_MES_TITRE_NON_CHARGE = 18,      // title of a file that could not be loaded
    Q86_MES_NON_LU = 19,                // the file could not be read, the lists are kept
    Q86_MES_LISTE_PLEINE = 20,          // the time list is full: save it and clear it
    Q86_MES_AUTRE_EDITION = 21,         // another edition connected: clear the lists?
    Q86_MES_SANS_VISIONNEUSE = 22,      // a print file written that no viewer showed
    Q86_MES_DEJA_OUVERT = 23,           // the program already runs from its folder
    Q86_MES_VISIONNEUSE_ECHOUEE = 24,   // a print file written whose viewer started and failed
    Q86_MES_LECTEUR_ABSENT = 25,        // the workbook reading helper could not be started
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
