// Panels and controls of the resource "FQ86.uir": the main window of the device manager,
// its connection and preferences dialogs and its three settings pages. Panel constants are
// the panel numbers passed to LoadPanel; control constants are the control ids.
#pragma once

enum {
    // Main window, 960 x 640, panel callback FQ86Gere. The commits of the controls marked
    // "loop" are taken by the main loop (they have no callback).
    FQ86 = 1,
    FQ86_BP_ON = 2,         // toggle (picture), loop: connect / disconnect
    FQ86_BP_AT = 3,         // toggle (picture), loop: race window shown / hidden
    FQ86_BP_PARAM_IHM = 4,  // picture button, loop: preferences dialog
    FQ86_BP_PDF = 5,        // picture button, loop: manual
    FQ86_BP_QUIT = 6,       // picture button, loop: quit question
    FQ86_BPK_BEEP = 7,      // button "Multi Beep", FQ86BpBeep
    FQ86_BP_SET_PARAM = 8,  // button, FQ86Set: settings page 2
    FQ86_BP_SET_ETAT = 9,   // button, FQ86Set: settings page 1
    FQ86_BP_SET_SYNC = 10,  // button, FQ86Set: settings page 0
    FQ86_BP_DECO_MODE = 11, // button without callback, behind the mode ring
    FQ86_TMAJ = 12,         // picture button, FQ86ChronosMaj
    FQ86_TSAUVE = 13,       // picture button, FQ86ChronosSauver
    FQ86_TEFF = 14,         // picture button, FQ86ChronosEffacer
    FQ86_TCHARGE = 15,      // picture button, FQ86ChronosCharger
    FQ86_TPRINT = 16,       // picture button, FQ86ChronosPrint
    FQ86_TVAL = 17,         // picture button, FZtChronoValider
    FQ86_TDANGER = 18,      // picture button, FZtChronoDanger
    FQ86_TINVAL = 19,       // picture button, FZtChronoInvalider
    FQ86_BP_ABOUT = 20,     // picture button, loop: about box
    FQ86_MTAB = 21,         // table, 4 columns, rows of 14 pixels, active cell: FZtChrTable
    FQ86_TDECO_2 = 22,      // decoration: frame of the time list
    FQ86_TDECO_1 = 23,      // decoration: frame of the time table
    FQ86_MVAL = 24,         // text box: serial number and mode name
    FQ86_MLABEL = 25,       // text box: labels of the run header
    FQ86_MFOND_BOX = 26,    // text box: background of the run header
    FQ86_DECO_2 = 27,       // decorations, layout only
    FQ86_DECO_5 = 28,
    FQ86_DECO_1 = 29,
    FQ86_MDECO_1 = 30,
    FQ86_DECO_4 = 31,
    FQ86_DECO_MENU_3 = 32,
    FQ86_DECO_MENU_1 = 33,
    FQ86_DECO_MENU_4 = 34,
    FQ86_DECO_MENU_2 = 35,
    FQ86_PICTURE = 36,   // picture, layout only
    FQ86_ST = 37,        // text: serial number and firmware version
    FQ86_MODE = 38,      // ring, FQ86ChoixMode: device mode
    FQ86_NOM = 39,       // text: product and edition name
    FQ86_MFOND = 40,     // picture, layout only
    FQ86_BPK_START = 41, // button "START" over "STOP", FQ86BpKovaro (key 3)
    FQ86_BPK_RESET = 42, // button "RESET", FQ86BpReset, hidden
    FQ86_BPK_MODE = 43,  // button "MODE", FQ86BpKovaro (key 2)
    FQ86_BPK_MEM = 44,   // button "MEM.", FQ86BpKovaro (key 1)
    FQ86_BPK_SPLIT = 45, // button "SPLIT" over "LAP", FQ86BpKovaro (key 0)
    FQ86_TOP_MODE = 46,  // pictures, hidden: input indicators
    FQ86_TOP_MEM = 47,
    FQ86_TOP_START = 48,
    FQ86_TOP_SPLIT = 49,
    FQ86_DSP_SET = 50,     // text "SET"
    FQ86_DSP_MEM_OLD = 51, // texts, hidden, never shown
    FQ86_DSP_LAB_MEM_OLD = 52,
    FQ86_DSP_ETAT = 53,     // text: run state
    FQ86_DSP_LAB_ETAT = 54, // text: label of the run state
    FQ86_DSP_P = 55,        // text, seven segments: separator of the time fields
    FQ86_DSP_D = 56,        // texts, seven segments: fraction, seconds, minutes
    FQ86_DSP_S = 57,
    FQ86_DSP_M = 58,
    FQ86_DSP_MODE = 59,        // text: mode name
    FQ86_IM_FOND = 60,         // picture ring, values 0 to 7: the sport edition
    FQ86_LABEL_BPK_RESET = 61, // text "(MEM. + START/STOP)", hidden

    // Connection dialog, 320 x 244, no callbacks.
    FQ86_CON = 2,
    FQ86_CON_BP_ANNUL = 5,  // command button
    FQ86_CON_BP_OK = 6,     // command button
    FQ86_CON_LIBRE = 7,     // picture button: rescan the free ports
    FQ86_CON_LABEL_USB = 8, // text " USB "
    FQ86_CON_CADRE_RS = 9,  // decoration
    FQ86_CON_BAUDS = 10,    // ring "Bds": 2400, 9600, 19200, 38400, 57600
    FQ86_CON_PORT = 11,     // ring: COM1 to COM10, values 1 to 10
    FQ86_CON_ST = 12,       // text: title

    // Settings page 1: battery and memory, 374 x 556, a child of the main window.
    FQ86_ETAT = 3,
    FQ86_ETAT_LIRE = 2,       // picture button, FQ86SetLire
    FQ86_ETAT_QUIT = 3,       // picture button, FQ86SetQuit
    FQ86_ETAT_BP_EFF_MEM = 4, // picture button, FQ86SetRazMem
    FQ86_ETAT_BAT_PCT = 6,    // numeric "%", 0 to 100
    FQ86_ETAT_MEM_TOTAL = 7,  // numeric, 0 to 800
    FQ86_ETAT_MEM_1 = 8,      // numeric " /", 0 to 800
    FQ86_ETAT_BAT_V = 9,      // numeric "V", 0.0 to 100.0
    FQ86_ETAT_ST = 11,        // text: title
    FQ86_ETAT_CADRE_MEM = 12, // decorations
    FQ86_ETAT_CADRE_BAT = 13,
    FQ86_ETAT_LAB_MEM = 15,  // text
    FQ86_ETAT_BAT_FULL = 16, // LED
    FQ86_ETAT_LAB_BAT = 17,  // text
    FQ86_ETAT_BAT_IM = 18,   // picture ring: 0 to 4, 10 to 14
    FQ86_ETAT_MEM_2 = 19,    // slide, 0 to 800

    // Settings page 2: countdowns, lock time and sport parameter, 374 x 556.
    FQ86_PARAM = 4,
    FQ86_PARAM_QUIT = 2,    // picture button, FQ86SetQuit
    FQ86_PARAM_BP_LOCK = 3, // picture buttons, FQ86SetParamBp
    FQ86_PARAM_BP_1 = 4,
    FQ86_PARAM_CTDN_BP = 5,
    FQ86_PARAM_CHK_1 = 6, // check box
    FQ86_PARAM_CTDN_H_4 = 7,
    FQ86_PARAM_DUREE_LOCK = 8, // numeric, 0.01 to 9.99 in steps of 0.01
    FQ86_PARAM_CTDN_H_2 = 9,
    FQ86_PARAM_CTDN_H_6 = 10,
    FQ86_PARAM_CTDN_H_5 = 11,
    FQ86_PARAM_CTDN_H_3 = 12,
    FQ86_PARAM_CTDN_H_1 = 13,
    FQ86_PARAM_VAL_1 = 14,    // numeric: the sport parameter
    FQ86_PARAM_CTDN_S_4 = 15, // seconds fields, FQ86SetParamCtdnSec, 0 to 59
    FQ86_PARAM_CTDN_S_2 = 16,
    FQ86_PARAM_CTDN_S_6 = 17,
    FQ86_PARAM_CTDN_NUM = 18, // numeric, FQ86SetParamCtdnNum, 1 to 266
    FQ86_PARAM_CTDN_S_5 = 19,
    FQ86_PARAM_CTDN_M_6 = 20,
    FQ86_PARAM_CTDN_M_4 = 21,
    FQ86_PARAM_CTDN_S_3 = 22,
    FQ86_PARAM_CTDN_M_5 = 23,
    FQ86_PARAM_CTDN_M_2 = 24,
    FQ86_PARAM_CTDN_M_3 = 25,
    FQ86_PARAM_CTDN_L_6 = 26, // row labels
    FQ86_PARAM_CTDN_S_1 = 27,
    FQ86_PARAM_CTDN_L_4 = 28,
    FQ86_PARAM_CTDN_M_1 = 29,
    FQ86_PARAM_CTDN_L_5 = 30,
    FQ86_PARAM_CTDN_S = 31, // numeric, 0 to 59: seconds of the CD-mode countdown
    FQ86_PARAM_CTDN_L_2 = 32,
    FQ86_PARAM_CTDN_L_3 = 33,
    FQ86_PARAM_CTDN_M = 34,   // numeric, 0 to 59: minutes of the CD-mode countdown
    FQ86_PARAM_CTDN_RAZ = 35, // command button "RAZ", FQ86SetParamBp
    FQ86_PARAM_CTDN_L_1 = 36,
    FQ86_PARAM_CTDN_LAB_2 = 37,  // text: title of the sport countdown box
    FQ86_PARAM_VAL_CADRE_2 = 39, // decorations
    FQ86_PARAM_VAL_CADRE = 41,
    FQ86_PARAM_ST = 42, // text: title
    FQ86_PARAM_CTDN_CADRE_2 = 43,
    FQ86_PARAM_CTDN_CADRE = 44,
    FQ86_PARAM_RING_SP = 46, // ring "25 m" 25, "50 m" 50

    // Preferences dialog, 320 x 284, no callbacks.
    FQ86_PIHM = 5,
    FQ86_PIHM_LANGUE = 2,   // picture ring, values 0 to 3
    FQ86_PIHM_SW_BP = 3,    // on/off switch
    FQ86_PIHM_SW_SON = 4,   // on/off switch
    FQ86_PIHM_BP_ANNUL = 5, // command buttons
    FQ86_PIHM_BP_VALID = 6,
    FQ86_PIHM_CADRE_RS_6 = 9, // decorations
    FQ86_PIHM_CADRE_RS_2 = 10,
    FQ86_PIHM_CADRE_RS = 11,
    FQ86_PIHM_ST_1 = 12, // text: title

    // Settings page 0: the clock, 374 x 556.
    FQ86_SYNC = 6,
    FQ86_SYNC_QUIT = 2,       // picture button, FQ86SetQuit
    FQ86_SYNC_DATE_BP_PC = 3, // picture buttons, FQ86SetSynchroBp
    FQ86_SYNC_DATE_BP_MANU = 4,
    FQ86_SYNC_TIME_BP = 5,
    FQ86_SYNC_HEURE = 6,        // numeric, 0 to 23
    FQ86_SYNC_MIN = 7,          // numeric, 0 to 59
    FQ86_SYNC_JOUR = 8,         // numeric, 1 to 31
    FQ86_SYNC_TIME_BP_SYNC = 9, // command buttons, FQ86SetSynchroBp
    FQ86_SYNC_DATE_BP_SYNC = 10,
    FQ86_SYNC_MOIS = 11,         // numeric, 1 to 12
    FQ86_SYNC_DATE_CADRE_2 = 12, // decoration
    FQ86_SYNC_AN = 13,           // numeric, 0 to 99 (year minus 2000)
    FQ86_SYNC_DATE_CADRE_1 = 14, // decorations
    FQ86_SYNC_ST = 17,           // text: title
    FQ86_SYNC_TIME_CADRE = 18,
};
