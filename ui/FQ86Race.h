// Panels and controls of the resource "FQ86Race.uir": the race window and its
// workbook column dialog.
#pragma once

enum {
    FQ86R = 1,               // race window, top-level, panel callback FQ86RaceGere
    FQ86R_TAB = 2,           // table, 9 text columns, callback FQ86RaceTable
    FQ86R_QUITTER = 3,       // picture buttons with label (hover)
    FQ86R_PRINT = 4,         // callback FQ86RacePrint
    FQ86R_CHARGER = 5,       // callback FQ86RaceCharger
    FQ86R_EFFACER = 6,       // callback FQ86RaceEffacer
    FQ86R_SAUVER = 7,        // callback FQ86RaceSauver
    FQ86R_CHARGER_NUM = 8,   // callback FQ86RaceChargerNum
    FQ86R_DECORATION = 9,    // decoration: frame of the heading
    FQ86R_DECO_MAX = 10,     // decoration around FQ86R_BP_MAX, shown and hidden with it
    FQ86R_DECO_BEST = 11,    // decoration around FQ86R_BP_BEST, shown and hidden with it
    FQ86R_DECORATION_2 = 12, // decorations: frames of the table and of the button row
    FQ86R_DECORATION_3 = 13,
    FQ86R_DECORATION_4 = 14,
    FQ86R_DECORATION_5 = 15,
    FQ86R_DECORATION_6 = 16,
    FQ86R_DECORATION_7 = 17,
    FQ86R_DECORATION_8 = 18,
    FQ86R_PICTURE = 19, // background pictures
    FQ86R_PICTURE_2 = 20,
    FQ86R_TEXT_FICHIER = 21, // text message, empty
    FQ86R_ST = 22,           // text message: heading
    FQ86R_NOM = 23,          // text message: product name
    FQ86R_MODE = 24,         // text message: mode name
    FQ86R_AIDE = 25,         // text message: sort hint
    FQ86R_BP_RAZ = 26,       // picture button without label, callback FQ86RaceTraiter
    FQ86R_BP_MAX = 27,       // command button, callback FQ86RaceTraiter
    FQ86R_BP_BEST = 28,      // command button, callback FQ86RaceTraiter

    FQ86R_EXL = 2,            // workbook column dialog, child of the race window, no callbacks
    FQ86R_EXL_DECORATION = 2, // decorations
    FQ86R_EXL_ANNULER = 4,    // command button, validate mode
    FQ86R_EXL_VALIDER = 5,    // command button, validate mode
    FQ86R_EXL_LABEL_1 = 6,    // text message: column heading
    FQ86R_EXL_DECORATION_2 = 7,
    FQ86R_EXL_DECORATION_3 = 8,
    FQ86R_EXL_ST = 9,   // text message: dialog title
    FQ86R_EXL_PAY = 10, // rings of one-byte values: "--" = 0, "A" = 65 to "Z" = 90
    FQ86R_EXL_PRENOM = 11,
    FQ86R_EXL_NOM = 12,
    FQ86R_EXL_FEUILLE = 13, // numeric, integer 1 to 999, validate mode
    FQ86R_EXL_LIGNE = 14,   // numeric, integer 1 to 999, validate mode
    FQ86R_EXL_NUM = 15,     // ring: "A" = 65 to "Z" = 90, no "--"
    FQ86R_EXL_VISIBLE = 16, // check box
};
