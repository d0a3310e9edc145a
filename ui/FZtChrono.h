// Panels and controls of the resource "FZtChrono.uir" (the time dialogs). Panel constants
// are the panel numbers passed to LoadPanel; control constants are the control ids.
#pragma once

// Duplicate a time: 170 x 300 pixels.
#define FZTC_DT 1
#define FZTC_DT_ST_2 3    // text "--"
#define FZTC_DT_ST 4      // text "Dupliquer Temps"
#define FZTC_DT_ANNULER 5 // button "__ANNULER"
#define FZTC_DT_VALIDER 6 // button "__VALIDER"
#define FZTC_DT_CANAL 7   // numeric "C", 8, 1 to 8
#define FZTC_DT_NUM_2 8   // numeric "N\xB0", 1, 1 to 9999
#define FZTC_DT_NUM_1 9   // numeric "N\xB0", 1, 1 to 9999
#define FZTC_DT_TPS 12    // string "Temps", "23 : 59 : 59.99999"

// Insert a time: 170 x 300 pixels.
#define FZTC_IT 2
#define FZTC_IT_ST 3      // text "Inserer Temps"
#define FZTC_IT_ANNULER 4 // button "__ANNULER"
#define FZTC_IT_VALIDER 5 // button "__VALIDER"
#define FZTC_IT_H 6       // numeric "H", 0, 0 to 23
#define FZTC_IT_CANAL 7   // numeric "C", 1, 1 to 8
#define FZTC_IT_NUM 8     // numeric "N\xB0", 1, 0 to 9999
#define FZTC_IT_DEC 9     // numeric, 0, 0 to 99999 in steps of 10000
#define FZTC_IT_S 10      // numeric "S", 0, 0 to 59
#define FZTC_IT_M 11      // numeric "M", 0, 0 to 59

// Identify a time: 170 x 240 pixels.
#define FZTC_RT 3
#define FZTC_RT_ST 3      // text "Identifier Temps"
#define FZTC_RT_ANNULER 4 // button "__ANNULER"
#define FZTC_RT_VALIDER 5 // button "__VALIDER"
#define FZTC_RT_CANAL 6   // numeric "C", 8, 1 to 8
#define FZTC_RT_NUM 7     // numeric "N\xB0", 1, 0 to 9999
#define FZTC_RT_TPS 10    // string "Temps", "23 : 59 : 59.99999"
