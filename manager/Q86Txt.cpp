// Texts of the device manager: the three language tables and their loaders, the
// edition and mode names, and the few tables indexed by language.
#include "Q86Txt.h"

#include <cstring>

#include "GenTxt.h"
#include "Q86Gere.h"
#include "ZtModeles.h"

char Q86TxtLabelG[Q86_NB_LABELS][Q86_TAILLE_LABEL];
char Q86TxtLabSetG[Q86_NB_LABSET][Q86_TAILLE_LABEL];
char Q86TxtMesG[Q86_NB_MESSAGES][Q86_TAILLE_MESSAGE];

const char* const Q86TxtTypeG[10] = {"JUMPING",   "WINTER",   "CIRCUIT", "INDUSTRY", "RALLY",
                                     "ATHLETICS", "SWIMMING", "PILOT",   "",         nullptr};

// Every table: STOPWATCH, TIME, CD, the three sport modes, DATE, then the setting
// modes DATE, TIME, CD, an empty text and the end marker.
#define Q86_MODES(A, B, C)                                                                         \
    { "STOPWATCH", "TIME", "CD", A, B, C, "DATE", "DATE", "TIME", "CD", "", nullptr }
const char* const Q86TxtModeJumpG[12] = Q86_MODES("JUMPING A", "JUMPING B", "JUMPING C");
const char* const Q86TxtModeWinterG[12] = Q86_MODES("WINTER A", "WINTER B", "WINTER C");
const char* const Q86TxtModeCircuitG[12] = Q86_MODES("CIRCUIT A", "CIRCUIT B", "CIRCUIT C");
const char* const Q86TxtModeIndusG[12] = Q86_MODES("INDUSTRY A", "INDUSTRY B", "INDUSTRY C");
const char* const Q86TxtModeAthleG[12] = Q86_MODES("ATHLETICS A", "ATHLETICS B", "ATHLETICS C");
const char* const Q86TxtModeSwimmingG[12] = Q86_MODES("SWIMMING A", "SWIMMING B", "SWIMMING C");
const char* const Q86TxtModePilotG[12] = Q86_MODES("PILOT A", "PILOT B", "");
#undef Q86_MODES
// RALLY has one more name after the empty text.
const char* const Q86TxtModeRallyG[13] = {"STOPWATCH", "TIME",    "CD",   "RALLY A", "RALLY B",
                                          "RALLY C",   "DATE",    "DATE", "TIME",    "CD",
                                          "",          "RALLY B", nullptr};

const char* const* Q86TxtModes(int Edition) {
    switch (Edition) {
    case ZT_EDITION_WINTER:
        return Q86TxtModeWinterG;
    case ZT_EDITION_CIRCUIT:
        return Q86TxtModeCircuitG;
    case ZT_EDITION_INDUSTRY:
        return Q86TxtModeIndusG;
    case ZT_EDITION_RALLY:
        return Q86TxtModeRallyG;
    case ZT_EDITION_ATHLETICS:
        return Q86TxtModeAthleG;
    case ZT_EDITION_SWIMMING:
        return Q86TxtModeSwimmingG;
    case ZT_EDITION_PILOT:
        return Q86TxtModePilotG;
    default:
        return Q86TxtModeJumpG;
    }
}

const char* Q86TxtMode(int Edition, int Mode) {
    // Every name up to the table's end marker; nothing is read past it.
    if (Mode < 0) return "";
    const char* const* Table = Q86TxtModes(Edition);
    for (int i = 0; i <= Mode; ++i)
        if (!Table[i]) return "";
    return Table[Mode];
}

const char* const Q86LabLevelG[4] = {"Level/Shuttle", "Niveau/Nav.", "Level/Shuttle",
                                     "Level/Shuttle"};
const char* const Q86ManuelG[4] = {"QV860_Manager_EN.pdf", "QV860_Manager_FR.pdf",
                                   "QV860_Manager_DE.pdf", "QV860_Manager_IT.pdf"};

int Q86IndexLangue(int Langue) {
    return Langue >= 0 && Langue <= 3 ? Langue : 0;
}

char Q86ChargerLabels(int Langue) {
    std::memset(Q86TxtLabelG, 0, sizeof Q86TxtLabelG);
    std::memset(Q86TxtLabSetG, 0, sizeof Q86TxtLabSetG);
    int Res =
        GenChargerFichierLangue("Texts\\Q86_Labels_", Langue, &Q86TxtLabelG[0][0], Q86_NB_LABELS,
                                Q86_TAILLE_LABEL, GEN_TEXTES_LIGNES, Q86_NB_LABELS);
    // The second file is read whatever the first gave; its failure replaces the first's.
    int ResSet =
        GenChargerFichierLangue("Texts\\Q86_LabSet_", Langue, &Q86TxtLabSetG[0][0], Q86_NB_LABSET,
                                Q86_TAILLE_LABEL, GEN_TEXTES_LIGNES, Q86_NB_LABSET);
    if (ResSet != GEN_TEXTES_COMPLETS) Res = ResSet;
    return static_cast<char>(Res);
}

char Q86ChargerMessages(int Langue) {
    std::memset(Q86TxtMesG, 0, sizeof Q86TxtMesG);
    return static_cast<char>(
        GenChargerFichierLangue("Texts\\Q86_Messages_", Langue, &Q86TxtMesG[0][0], Q86_NB_MESSAGES,
                                Q86_TAILLE_MESSAGE, GEN_TEXTES_SECTIONS, Q86_NB_MESSAGES));
}

void Q86ChargerTextes(void) {
    static const char* const kTitre = "Dedir Uredi QV-860 ZAZEVEZER FAILURE";
    const int Langue = Q86G.Langue;
    char Res = GenChargerTextes(Langue);
    if (Res == 0) Res = GenChargerTextesCom(Langue);
    if (Res == 0) Res = Q86ChargerLabels(Langue);
    if (Res == 0) Res = Q86ChargerMessages(Langue);
    if (Res == GEN_TEXTES_COURTS)
        Q86FormerErreur(kTitre, "Reading text files incomplete !");
    else if (Res == GEN_TEXTES_ABSENTS)
        Q86FormerErreur(kTitre, "Opening text files is impossible !");
}
