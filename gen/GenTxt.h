// Language text files and the three text tables of the general library.
//
// A text file holds the entries of one table for one language, in Windows-1252
// bytes. Two layouts exist:
//  - line kind: one entry per line;
//  - section kind: an entry is one or more lines followed by a line holding only
//    the section sign (byte 0xA7); the line breaks inside the entry are kept.
// Files are named prefix + language code + ".gentxt", relative to the current
// directory, for example "Texts\\Gen_LabelsBp_FR.gentxt".
#pragma once

#include <cstddef>

// Sizes of the general tables.
constexpr int GEN_NB_LABELS_BP = 9;
constexpr int GEN_TAILLE_LABEL_BP = 64;
constexpr int GEN_NB_MESSAGES = 5;
constexpr int GEN_TAILLE_MESSAGE = 128;
constexpr int GEN_NB_MESCOM = 18;
constexpr int GEN_TAILLE_MESCOM = 128;

// Entries of GMesComG named where they are used.
constexpr int GEN_MESCOM_LIEN_PERDU = 16;        // the chronometer went away
constexpr int GEN_MESCOM_LIGNE_TROP_LONGUE = 17; // a received line was dropped

// Entries of the general tables read by name.
enum {
    GEN_LABEL_BP_OUI = 0,                // GLabelBpG: "Yes"
    GEN_LABEL_BP_NON = 1,                // GLabelBpG: "No"
    GEN_LABEL_BP_OK = 2,                 // GLabelBpG: "OK"
    GEN_LABEL_BP_ANNULER = 3,            // GLabelBpG: "Cancel"
    GEN_LABEL_BP_CONNECTER = 5,          // GLabelBpG: "Connect"
    GEN_LABEL_BP_DECONNECTER = 6,        // GLabelBpG: "Disconnect"
    GEN_MESSAGE_PRODUIT = 0,             // GMessageG: the product name
    GEN_MESSAGE_TITRE_QUESTION = 1,      // GMessageG: "Question"
    GEN_MESSAGE_TITRE_A_PROPOS = 2,      // GMessageG: title of the about box
    GEN_MESSAGE_QUITTER = 3,             // GMessageG: quit the program?
    GEN_MESSAGE_TITRE_INFORMATION = 4,   // GMessageG: "Information"
    GEN_MESCOM_PATIENTER = 0,            // GMesComG: "Please wait..."
    GEN_MESCOM_DECONNEXION = 1,          // GMesComG: disconnecting from the chronometer
    GEN_MESCOM_QUESTION_DECONNEXION = 2, // GMesComG: disconnect from the chronometer?
    GEN_MESCOM_ERREUR_CONNEXION = 3,     // GMesComG: "Connection error"
    GEN_MESCOM_ERREUR_COMMANDE = 4,      // GMesComG: "Command error"
    GEN_MESCOM_SANS_ACQUIT = 5,          // GMesComG: no acknowledgement from the chronometer
    GEN_MESCOM_COMMANDE_ERRONEE = 6,     // GMesComG: the chronometer found the command wrong
    GEN_MESCOM_COMMANDE_REFUSEE = 7,     // GMesComG: the chronometer refused the command
    GEN_MESCOM_ERREUR_LIAISON = 9,       // GMesComG: "Serial link error"
    GEN_MESCOM_PORT_NON_OUVERT = 10,     // GMesComG: the serial port COM%d could not be opened
    GEN_MESCOM_SANS_REPONSE = 11,        // GMesComG: no answer on COM%d
    GEN_MESCOM_PORT_OCCUPE = 12,         // GMesComG: serial port busy
    GEN_MESCOM_ERREUR_CHECKSUM = 13,     // GMesComG: checksum error, the message was dropped
    GEN_MESCOM_RECHERCHE_PORTS = 14,     // GMesComG: searching for free serial ports
};

// Fewest entries a complete file of each table holds.
constexpr int GEN_MIN_LABELS_BP = 9;
constexpr int GEN_MIN_MESSAGES = 5;
constexpr int GEN_MIN_MESCOM = 5;

// Longest file name built from a prefix and a language code (without the terminator).
constexpr std::size_t GEN_LONGUEUR_NOM_TEXTES = 31;

// Result codes of the loaders.
constexpr int GEN_TEXTES_COMPLETS = 0;
constexpr int GEN_TEXTES_ABSENTS = 1; // a file could not be opened
constexpr int GEN_TEXTES_COURTS = 2;  // a file held fewer entries than its minimum

// Layouts, for the Sections argument of the readers.
constexpr int GEN_TEXTES_LIGNES = 0;
constexpr int GEN_TEXTES_SECTIONS = 1;

// Button labels: [0] yes, [1] no, [2] OK / validate, [3] cancel, [5] connect,
// [6] disconnect.
extern char GLabelBpG[GEN_NB_LABELS_BP][GEN_TAILLE_LABEL_BP];
// General messages: [0] product name, [1] question-box title, [2] about-box title,
// [3] quit question.
extern char GMessageG[GEN_NB_MESSAGES][GEN_TAILLE_MESSAGE];
// Link messages: [0] wait text, [1] disconnecting, [2] disconnect question,
// [3] opening error title, [4] acknowledgement error title, [5] no acknowledgement,
// [6] and [7] errors reported by the chronometer, [9] transmission error title,
// [10] port not opened and [11] no answer (each with one %d for the port number),
// [12] port busy, [13] checksum error, [14] searching for free ports.
extern char GMesComG[GEN_NB_MESCOM][GEN_TAILLE_MESCOM];

// Language code of a language index: 0 "EN", 1 "FR", 2 "DT", 3 "IT", anything
// else (255: not chosen yet) "EN".
const char* GenCodeLangue(int langue);

// Builds prefix + language code + ".gentxt" into Nom (Taille bytes). Returns 0, or
// -1 when the name would pass GEN_LONGUEUR_NOM_TEXTES characters or Nom (then Nom
// holds an empty text).
int GenNomFichierTextes(char* Nom, std::size_t Taille, const char* Prefixe, int langue);

// Reads a text file into a table of NbEntrees entries of TailleEntree bytes
// (Table points at the first byte of the first entry). The table is cleared first.
// Sections is GEN_TEXTES_LIGNES or GEN_TEXTES_SECTIONS. An entry longer than
// TailleEntree - 1 characters is split, the excess beginning the next entry.
// A CR right before a LF is dropped, so both Windows and Unix line ends read alike.
// Returns 0 when at least Minimum entries were counted, 2 when fewer, 1 when the
// file cannot be opened (or the table is unusable: null, no entries, entries
// shorter than 2 bytes); then the table stays empty.
int GenLireFichierTextes(const char* Fichier, char* Table, int NbEntrees, int TailleEntree,
                         int Sections, int Minimum);

// Same, with the file named from Prefixe and the language (GenNomFichierTextes); a
// name that does not fit gives 1.
int GenChargerFichierLangue(const char* Prefixe, int langue, char* Table, int NbEntrees,
                            int TailleEntree, int Sections, int Minimum);

// Loads GLabelBpG ("Texts\\Gen_LabelsBp_", line kind) and GMessageG
// ("Texts\\Gen_Messages_", section kind). Both files are read in any case; the
// result is that of the messages file when not 0, else that of the labels file.
char GenChargerTextes(int langue);

// Loads GMesComG ("Texts\\Gen_MesCom_", section kind).
char GenChargerTextesCom(int langue);
