// A resource written for the panel tests into a temporary folder: panel 1 holds one
// control of every kind, panel 2 is a small dialog used as a child panel, and a few
// broken panel files.
#pragma once

#include <string>

enum {
    ESSAI_PANEL = 1,
    ESSAI_DIALOGUE = 2,
    ESSAI_DOUBLON = 4,     // two controls with the same id
    ESSAI_SANS_RAPPEL = 5, // no panel callback
    ESSAI_INCONNU = 6,     // callbacks "FEssaiPanelInconnu" and, on control 2, "FEssaiInconnu"
                           // that no program registers; control 3 has none
};

enum {
    E_OK = 2,         // command, no callback
    E_RAPPEL = 3,     // command, callback "FEssaiBouton"
    E_NUM = 4,        // numeric 0..50
    E_NUMD = 5,       // numeric with two decimals, -10..10
    E_RING = 6,       // ring "Un" 10, "Deux" 20, "Trois" 30
    E_CASE = 7,       // check box
    E_SWITCH = 8,     // binary switch
    E_LED = 9,        // LED
    E_SLIDE = 10,     // slide 0..100
    E_MSG = 11,       // text message
    E_BOX = 12,       // text box
    E_CHAINE = 13,    // string with label "Nom :"
    E_DECO = 14,      // decoration
    E_TABLE = 15,     // table, 3 columns, callback "FEssaiTable"
    E_BASCULE = 16,   // toggle button
    E_IMAGE_BP = 17,  // picture button with label "Image"
    E_ANNEAU_IM = 18, // picture ring, values 1, 2
    E_SEGMENTS = 19,  // seven-segment text message
    E_TABLE2 = 20,    // table without callback
    E_PICTURE = 21,   // picture
};

enum { D_BOUTON = 2, D_FERMER = 3 };

// Writes the resource once per run; returns the path to give LoadPanel ("<tmp>/Essai.uir").
const std::string& RessourceEssai();
