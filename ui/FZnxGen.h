// Panels and controls of the resource "FZnxGen.uir": the common dialogs.
#pragma once

enum {
    FZNX_ABOUT = 1, // about box, 330 x 500, panel callback FZnxAbout
    FZNX_ABOUT_DECO = 2,
    FZNX_ABOUT_DECO_2 = 3,
    FZNX_ABOUT_WEB_QORB = 4,    // text: link to the developer's web site
    FZNX_ABOUT_TITRE_2 = 5,     // text: credit line
    FZNX_ABOUT_VER = 6,         // text: version
    FZNX_ABOUT_TITRE = 7,       // text: title
    FZNX_ABOUT_WEB_ZNX = 10,    // text: link to the maker's web site
    FZNX_ABOUT_WEB_TIMING = 11, // text: link to the maker's timing site
    FZNX_ABOUT_TEXTBOX = 12,    // text box: the maker's address
    FZNX_ABOUT_CHOIX_IM = 13,   // picture ring, values 1 to 4
    FZNX_ABOUT_FERMER = 14,     // command button: closes the box (callback FZnxAboutFermer)

    FZNX_ERR = 2,         // error box, 190 x 600
    FZNX_ERR_BP = 2,      // command button: second answer
    FZNX_ERR_VALIDER = 3, // command button: main answer
    FZNX_ERR_DECO_2 = 4,  // decoration around the information box
    FZNX_ERR_TITRE = 6,   // text
    FZNX_ERR_TXT = 7,     // text box: the message, wrapped
    FZNX_ERR_INFO = 8,    // text box

    FZNX_LANG = 3,       // language choice, 90 x 250
    FZNX_LANG_BP_EN = 2, // picture buttons
    FZNX_LANG_BP_FR = 3,
    FZNX_LANG_BP_DT = 4,
    FZNX_LANG_BP_IT = 5,
    FZNX_LANG_TITRE_1 = 7, // text

    FZNX_POPUP = 4,     // question and message, 150 high
    FZNX_POPUP_NON = 2, // command buttons
    FZNX_POPUP_OK = 3,
    FZNX_POPUP_OUI = 4,
    FZNX_POPUP_TXT = 7,   // text box
    FZNX_POPUP_TITRE = 8, // text

    FZNX_WAIT = 5,     // wait box, 50 x 580
    FZNX_WAIT_TXT = 3, // text box
};
