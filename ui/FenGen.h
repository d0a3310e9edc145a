// Panels and controls of the resource "FenGen.uir": the general error box and
// wait box of the panel helpers.
#pragma once

enum {
    FENGEN_ERREUR = 3,       // error box
    FENGEN_ERREUR_BP_1 = 2,  // command button: first answer
    FENGEN_ERREUR_BP_2 = 3,  // command button: second answer
    FENGEN_ERREUR_TEXTE = 4, // text box, its label is the title
    FENGEN_ERREUR_INFO = 5,  // text box: additional information
    FENGEN_ERREUR_DECO = 6,  // decoration around the information
    FENGEN_ERREUR_HAUTEUR_PLIE = 105,

    FENGEN_WAIT = 4,     // wait box
    FENGEN_WAIT_TXT = 3, // text message
};
