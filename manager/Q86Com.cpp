// Commands of the device manager to the QV-860: each is one text sent through the
// link and followed by the wait for its acknowledgement.
#include "Q86Com.h"

#include <cstdio>

#include "Q86Gere.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace {

// Device command and parameter numbers used here.
enum {
    CMD_TOUCHE = 9,          // a key press given as a bit mask
    CMD_SYNCHRO = 7,         // time synchronisation (argument 1)
    CMD_MEMOIRE = 12,        // send the stored times
    PARAM_LOCK_TIME = 4,     // lock time of an input (index 1: input 1)
    PARAM_COUNTDOWN = 103,   // countdown table of the QV-860
    PARAM_MODE = 2,          // run mode
    PARAM_ETAT = 39,         // run state
    PARAM_MEMOIRE = 38,      // stored times
    PARAM_BASSIN = 43,       // pool length
    MASQUE_EVENEMENTS = 0x1C // event messages switched on after connecting
};

constexpr int TOUCHE_START = 3;

// Sends one command text and waits for its acknowledgement; nothing without a link.
template <class... Args> void Envoyer(const char* Format, Args... Valeurs) {
    if (ZtComG.TypeCom == 0) return;
    char Texte[64];
    std::snprintf(Texte, sizeof Texte, Format, Valeurs...);
    ZtComEmission(Texte);
    ZtComAttendreAck();
}

// START/STOP presses that bring the chronometer to its stop state, by run state,
// and whether the modes B and C need one more.
struct PressesStop {
    int Presses;
    bool PlusBC;
};
constexpr PressesStop kStop[] = {
    {0, false}, // 0
    {1, false}, // 1
    {2, false}, // 2
    {0, false}, // 3
    {2, false}, // 4
    {1, true},  // 5
    {1, false}, // 6
    {3, true},  // 7
    {2, true},  // 8
    {2, false}, // 9
};

} // namespace

void Q86ComActiverBp(int Touche) {
    // Key k is bit k of the mask; a number outside 0..3 names no key and sends nothing.
    if (Touche < 0 || Touche > TOUCHE_START) return;
    Envoyer("WC %03d %1X%02X", CMD_TOUCHE, 0, 1 << Touche);
}

void Q86ComLireCountdown(int N) {
    Envoyer("RP %03d %02d", PARAM_COUNTDOWN, N);
}

void Q86ComEcrireCountdown(int N, int V) {
    Envoyer("WP %03d %02d %04d", PARAM_COUNTDOWN, N, V);
}

void Q86ComSynchroTime(void) {
    Envoyer("WC %03d %02d", CMD_SYNCHRO, 1);
}

void Q86ComChargerChrono(void) {
    Envoyer("WC %03d", CMD_MEMOIRE);
}

void Q86ComLireLockTime(void) {
    Envoyer("RP %03d %02d", PARAM_LOCK_TIME, 1);
}

void Q86ComEcrireLockTime(void) {
    Envoyer("WP %03d %02d %04d", PARAM_LOCK_TIME, 1, ZtComG.ZtComParam.Input[0].LockTime);
}

void Q86ComGererStop(void) {
    const int Etat = ZtComG.ZtComParam.EtatChrono;
    if (Etat < 0 || Etat >= static_cast<int>(sizeof kStop / sizeof kStop[0])) return;
    int Presses = kStop[Etat].Presses;
    if (kStop[Etat].PlusBC && (ZtComG.Mode == ZT_MODE_B || ZtComG.Mode == ZT_MODE_C)) ++Presses;
    for (int i = 0; i < Presses; ++i)
        Q86ComActiverBp(TOUCHE_START);
}

void Q86ComInit(void) {
    ZtComLireParam(PARAM_MODE);
    ZtComLireParam(PARAM_ETAT);
    ZtComLireParam(PARAM_MEMOIRE);
    if (ZtComG.Mode == ZT_MODE_TIME) ZtComLireSynchroTime();
    if (ZtComG.Edition == ZT_EDITION_SWIMMING) ZtComLireParam(PARAM_BASSIN);
    ZtComActiveMsgRT715(MASQUE_EVENEMENTS);
    ZtComG.ZtComParam.NbDecimales = 2;
}

void Q86ComQuitter(void) {
    Q86ChargementArreter();
    ZtComActiveMsgRT715(0);
    ZtComQuitter();
}
