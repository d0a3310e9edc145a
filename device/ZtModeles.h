// Device models, sport editions and run modes as the link record holds them
// (Modele, Edition and Mode of ZtComG). Every module names them through these
// constants rather than through literals of its own.
#pragma once

// Models, by the number held in Modele.
enum {
    ZT_MODELE_QV860 = 860,
    ZT_MODELE_QV612 = 612,
    ZT_MODELE_QV624 = 624,
    ZT_MODELE_QV636 = 636,
    ZT_MODELE_QV648 = 648,
};

// Sport editions of the QV-860 (Edition).
enum {
    ZT_EDITION_JUMPING = 0,
    ZT_EDITION_WINTER = 1,
    ZT_EDITION_CIRCUIT = 2,
    ZT_EDITION_INDUSTRY = 3,
    ZT_EDITION_RALLY = 4,
    ZT_EDITION_ATHLETICS = 5,
    ZT_EDITION_SWIMMING = 6,
    ZT_EDITION_PILOT = 7,
    ZT_NB_EDITIONS = 8,
};

// Run modes (Mode): the three sport modes of the edition are A, B and C
// (PILOT has A and B only); 7, 8 and 9 are the setting modes that show "SET".
enum {
    ZT_MODE_STOPWATCH = 0,
    ZT_MODE_TIME = 1,
    ZT_MODE_CD = 2,
    ZT_MODE_A = 3,
    ZT_MODE_B = 4,
    ZT_MODE_C = 5,
    ZT_MODE_DATE = 6,
    ZT_MODE_SET_DATE = 7,
    ZT_MODE_SET_TIME = 8,
    ZT_MODE_SET_CD = 9,
    ZT_NB_MODES = 10,
};
