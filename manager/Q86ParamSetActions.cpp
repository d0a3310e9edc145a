// What the buttons of the settings pages do with the chronometer: reading a page, the
// clock set from the PC or from typed values, the time synchronisation, the countdowns,
// the input lock time and the sport parameter, and the memory clear.
#include <cstdio>
#include <cstring>

#include "FQ86.h"
#include "GenTxt.h"
#include "GenUtil.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Param.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

namespace {

// The chronometer's keys pressed by these actions.
const int kToucheMode = 2;
const int kToucheStartStop = 3;
// Device commands: the memory clear and the clock with its date.
const int kCmdEffacerMemoire = 5;
const int kCmdHorloge = 7;
// Clock type sent with the clock command.
const int kTypeHorloge = 6;
// Device parameters read here.
const int kParamMode = 2;
const int kParamBatterie = 25;
const int kParamMemoire = 38;
const int kParamEtatChrono = 39;

int Valeur(int Fen, int Ctrl) {
    int v = 0;
    GetCtrlVal(Fen, Ctrl, &v);
    return v;
}

void OuvrirAttente(void) {
    ZtWait(Q86FIhmG, Q86TxtMesG[Q86_MES_LECTURE]);
}

void FermerAttente(void) {
    ZtFermerWait(1, 0.0);
}

// The countdowns of the case read from or written to the chronometer, in increasing
// order: the chosen one in RALLY B, rows 1 to n otherwise.
void LireCountdownsDuCas(const Q86CtdnCas& C) {
    if (C.Unite == Q86_UNITE_DIZAINES) {
        Q86ComLireCountdown(Q86CtdnNumG);
        return;
    }
    if (!C.Titre) return;
    for (int i = 1; i <= C.NbRangs; ++i)
        Q86ComLireCountdown(i);
}

void EcrireCountdownsDuCas(const Q86CtdnCas& C) {
    const int32_t* Ctdn = ZtComG.ZtComParam.Countdown;
    if (C.Unite == Q86_UNITE_DIZAINES) {
        Q86ComEcrireCountdown(Q86CtdnNumG, Ctdn[1]);
        return;
    }
    if (!C.Titre) return;
    for (int i = 1; i <= C.NbRangs; ++i)
        Q86ComEcrireCountdown(i, Ctdn[i]);
}

// The countdown rows back into Countdown, in the unit of the case.
void LireRangs(int Fen, const Q86CtdnCas& C) {
    int32_t* Ctdn = ZtComG.ZtComParam.Countdown;
    switch (C.Unite) {
    case Q86_UNITE_DIZAINES:
        Ctdn[1] = (Valeur(Fen, Q86CtdnHeureG[1]) * 3600 + Valeur(Fen, Q86CtdnMinG[1]) * 60 +
                   Valeur(Fen, Q86CtdnSecG[1])) /
                  10;
        break;
    case Q86_UNITE_CENTIEMES:
        for (int i = 1; i <= C.NbRangs; ++i)
            Ctdn[i] = Valeur(Fen, Q86CtdnHeureG[i]) * 100 + Valeur(Fen, Q86CtdnMinG[i]);
        break;
    case Q86_UNITE_MINUTES:
        for (int i = 1; i <= C.NbRangs; ++i)
            Ctdn[i] = Valeur(Fen, Q86CtdnHeureG[i]) * 60 + Valeur(Fen, Q86CtdnMinG[i]);
        break;
    default:
        for (int i = 1; i <= Q86_NB_RANGS; ++i)
            Ctdn[i] = Valeur(Fen, Q86CtdnMinG[i]) * 60 + Valeur(Fen, Q86CtdnSecG[i]);
        break;
    }
}

void LireHorlogePc(Q86HorlogePc* H) {
    *H = {};
    Q86FSetHorlogePcG(H);
}

// Date and time of the start of the minute that follows H.
void MinuteSuivante(Q86HorlogePc* H) {
    H->Seconde = 0;
    if (++H->Minute < 60) return;
    H->Minute = 0;
    if (++H->Heure < 24) return;
    H->Heure = 0;
    if (++H->Jour <= GenGregorienDerJourMois(H->Mois, H->An)) return;
    H->Jour = 1;
    if (++H->Mois <= 12) return;
    H->Mois = 1;
    ++H->An;
}

// Sets the chronometer's clock from ZtComHorloge.
void EnvoyerHorloge(void) {
    ZtComG.ZtComHorloge.Type = kTypeHorloge;
    ZtComCommande(kCmdHorloge);
}

// The clock from the PC: the start of the next minute is sent, then MODE is pressed
// when the PC clock reaches it. The wait processes no events.
void SynchroniserSurPc(void) {
    Q86HorlogePc Pc;
    LireHorlogePc(&Pc);
    MinuteSuivante(&Pc);
    ::ZtComHorloge& H = ZtComG.ZtComHorloge;
    H.Heure = Pc.Heure;
    H.Minute = Pc.Minute;
    H.Jour = Pc.Jour;
    H.Mois = Pc.Mois;
    // The chronometer shows two digits of the year.
    H.An = Pc.An < 2000 ? 0 : (Pc.An - 2000) % 100;
    FQ86SetParam(Q86_PAGE_SYNC);
    Q86FSetLireSaisie(Q86_PAGE_SYNC);
    EnvoyerHorloge();

    // A clock that never reaches the minute (changed meanwhile) ends the wait after a
    // minute and a little more all the same.
    const double Fin = Timer() + 65.0;
    char Texte[160];
    char Affiche[160] = "";
    for (;;) {
        Q86HorlogePc Maintenant;
        LireHorlogePc(&Maintenant);
        if (Maintenant.Minute == H.Minute || Timer() > Fin) break;
        // The message is cut so that the time always fits behind it.
        std::snprintf(Texte, sizeof Texte, "%.118s\n%02d:%02d:%02d",
                      Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE], Maintenant.Heure % 100,
                      Maintenant.Minute % 100, Maintenant.Seconde % 100);
        // The box is drawn again only when its text changes.
        if (std::strcmp(Texte, Affiche) != 0) {
            std::snprintf(Affiche, sizeof Affiche, "%s", Texte);
            ZtWait(Q86FIhmG, Affiche);
        }
        Delay(0.005);
    }
    FermerAttente();
    Q86FSetFermer();
    Q86ComActiverBp(kToucheMode);
    ZtComLireParam(kParamMode);
    Q86InitAff(0, 0);
}

void SynchroniserSaisie(void) {
    Q86FSetLireSaisie(Q86_PAGE_SYNC);
    EnvoyerHorloge();
    Q86ComActiverBp(kToucheMode);
    Q86FSetFermer();
    ZtComLireParam(kParamMode);
    Q86InitAff(0, 0);
}

void ChargerDefauts(void) {
    const Q86CtdnCas& C = Q86FSetCtdnCas(Q86FSetCas());
    for (int i = 0; i < 7; ++i)
        if (C.Defaut[i] >= 0) ZtComG.ZtComParam.Countdown[i] = C.Defaut[i];
    FQ86SetParam(Q86_PAGE_PARAM);
}

} // namespace

// The PC's date and time, read so that both belong to the same day.
void Q86FSetHorlogeSysteme(Q86HorlogePc* H) {
    int Jour = 0, Mois = 0, An = 0, J2 = 0, M2 = 0, A2 = 0;
    GetSystemDate(&Mois, &Jour, &An);
    GetSystemTime(&H->Heure, &H->Minute, &H->Seconde);
    GetSystemDate(&M2, &J2, &A2);
    // Midnight passed between the two reads: the time goes with the second date.
    if (J2 != Jour || M2 != Mois || A2 != An) GetSystemTime(&H->Heure, &H->Minute, &H->Seconde);
    H->Jour = J2;
    H->Mois = M2;
    H->An = A2;
}

void (*Q86FSetHorlogePcG)(Q86HorlogePc* H) = Q86FSetHorlogeSysteme;

// ---- reads ---------------------------------------------------------------------------

void Q86FSetLireAppareil(int Page) {
    switch (Page) {
    case Q86_PAGE_ETAT:
        OuvrirAttente();
        ZtComLireParam(kParamBatterie);
        ZtComLireParam(kParamMemoire);
        FermerAttente();
        break;
    case Q86_PAGE_PARAM: {
        const int Cas = Q86FSetCas();
        OuvrirAttente();
        Q86ComLireCountdown(0);
        Q86ComLireLockTime();
        LireCountdownsDuCas(Q86FSetCtdnCas(Cas));
        if (const int P = Q86FSetParamSport(Cas)) ZtComLireParam(P);
        FermerAttente();
        break;
    }
    default:
        break;
    }
}

void Q86FSetLireSaisie(int Page) {
    if (Page == Q86_PAGE_SYNC) {
        const int Fen = Q86FSetFenG[Q86_PAGE_SYNC];
        ::ZtComHorloge& H = ZtComG.ZtComHorloge;
        H.Heure = Valeur(Fen, FQ86_SYNC_HEURE);
        H.Minute = Valeur(Fen, FQ86_SYNC_MIN);
        H.Jour = Valeur(Fen, FQ86_SYNC_JOUR);
        H.Mois = Valeur(Fen, FQ86_SYNC_MOIS);
        H.An = Valeur(Fen, FQ86_SYNC_AN);
        return;
    }
    if (Page != Q86_PAGE_PARAM) return;

    const int Fen = Q86FSetFenG[Q86_PAGE_PARAM];
    ZtComParam& P = ZtComG.ZtComParam;
    P.Countdown[0] = Valeur(Fen, FQ86_PARAM_CTDN_M) * 60 + Valeur(Fen, FQ86_PARAM_CTDN_S);
    double Duree = 0.0;
    GetCtrlVal(Fen, FQ86_PARAM_DUREE_LOCK, &Duree);
    P.Input[0].LockTime = GenArrondir(Duree * 100.0);
    const int Cas = Q86FSetCas();
    LireRangs(Fen, Q86FSetCtdnCas(Cas));
    switch (Q86FSetParamSport(Cas)) {
    case 40:
        P.ValIndusC = Valeur(Fen, FQ86_PARAM_VAL_1);
        break;
    case 41:
        P.ChkAthleA = Valeur(Fen, FQ86_PARAM_CHK_1);
        P.ValAthleA = Valeur(Fen, FQ86_PARAM_VAL_1);
        break;
    case 42:
        P.ValAthleB = Valeur(Fen, FQ86_PARAM_VAL_1);
        break;
    case 43:
        P.LongueurBassin = Valeur(Fen, FQ86_PARAM_RING_SP);
        break;
    default:
        break;
    }
}

// ---- callbacks -----------------------------------------------------------------------

int FQ86SetLire(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2) {
    if (event != EVENT_COMMIT || !Q86Joignable()) return 0;
    for (int Page = 0; Page < Q86_NB_PAGES; ++Page) {
        if (Q86FSetFenG[Page] != panel) continue;
        Q86FSetLireAppareil(Page);
        FQ86SetParam(Page);
        Q86InitAff(0, 1);
        SetActivePanel(panel);
        break;
    }
    return 0;
}

int FQ86SetSynchroBp(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event != EVENT_COMMIT || !Q86Joignable()) return 0;
    switch (control) {
    case FQ86_SYNC_DATE_BP_PC:
        SynchroniserSurPc();
        break;
    case FQ86_SYNC_DATE_BP_MANU:
    case FQ86_SYNC_DATE_BP_SYNC:
        SynchroniserSaisie();
        break;
    case FQ86_SYNC_TIME_BP:
        Q86ComSynchroTime();
        break;
    case FQ86_SYNC_TIME_BP_SYNC:
        Q86ComActiverBp(kToucheStartStop);
        ZtComLireSynchroTime();
        break;
    default:
        break;
    }
    return 0;
}

int FQ86SetParamCtdnNum(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // Without the chronometer the number chosen stays the one whose countdown is shown.
    if (!Q86Joignable()) {
        SetCtrlVal(panel, FQ86_PARAM_CTDN_NUM, Q86CtdnNumG);
        return 0;
    }
    OuvrirAttente();
    Q86CtdnNumG = Valeur(panel, FQ86_PARAM_CTDN_NUM);
    Q86ComLireCountdown(Q86CtdnNumG);
    FQ86SetParam(Q86_PAGE_PARAM);
    FermerAttente();
    return 0;
}

int FQ86SetParamCtdnSec(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    if (event != EVENT_COMMIT || Q86FSetCas() != Q86_CAS_RALLY_B) return 0;
    // The seconds go by tens: the nearest ten, an exact half toward zero. Sixty carries
    // into the minutes of the row, as far as its fields reach.
    int Sec = GenArrondir(Valeur(panel, control) / 10.0) * 10;
    if (Sec >= 60) {
        for (int i = 1; i <= Q86_NB_RANGS; ++i) {
            if (Q86CtdnSecG[i] != control) continue;
            int Min = Valeur(panel, Q86CtdnMinG[i]);
            int Heure = Valeur(panel, Q86CtdnHeureG[i]);
            int MaxHeure = 0;
            GetCtrlAttribute(panel, Q86CtdnHeureG[i], ATTR_MAX_VALUE, &MaxHeure);
            if (Min < 59) {
                SetCtrlVal(panel, Q86CtdnMinG[i], Min + 1);
                Sec = 0;
            } else if (Heure < MaxHeure) {
                SetCtrlVal(panel, Q86CtdnMinG[i], 0);
                SetCtrlVal(panel, Q86CtdnHeureG[i], Heure + 1);
                Sec = 0;
            } else {
                Sec = 50;
            }
            break;
        }
    }
    SetCtrlVal(panel, control, Sec);
    return 0;
}

int FQ86SetParamBp(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // The defaults are only loaded into the page; every other button writes to the
    // chronometer.
    if (control != FQ86_PARAM_CTDN_RAZ && !Q86Joignable()) return 0;
    const int Cas = Q86FSetCas();
    switch (control) {
    case FQ86_PARAM_BP_LOCK:
        Q86FSetLireSaisie(Q86_PAGE_PARAM);
        Q86ComEcrireLockTime();
        break;
    case FQ86_PARAM_BP_1:
        Q86FSetLireSaisie(Q86_PAGE_PARAM);
        if (const int P = Q86FSetParamSport(Cas)) ZtComEcrireParam(P);
        break;
    case FQ86_PARAM_CTDN_BP:
        Q86FSetLireSaisie(Q86_PAGE_PARAM);
        Q86ComEcrireCountdown(0, ZtComG.ZtComParam.Countdown[0]);
        EcrireCountdownsDuCas(Q86FSetCtdnCas(Cas));
        break;
    case FQ86_PARAM_CTDN_RAZ:
        ChargerDefauts();
        break;
    default:
        break;
    }
    return 0;
}

int FQ86SetRazMem(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2) {
    if (event != EVENT_COMMIT || !Q86Joignable()) return 0;
    if (!ZtPopupValid(Q86FIhmG, GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                      Q86TxtMesG[Q86_MES_EFFACER_MEMOIRE], GLabelBpG[GEN_LABEL_BP_OUI],
                      GLabelBpG[GEN_LABEL_BP_NON]))
        return 0;
    // The chronometer may have gone while the question was up: the PC's list is cleared
    // only with the chronometer's memory.
    if (!Q86Joignable()) return 0;
    Q86EffacerChrono();
    ZtComLireParam(kParamEtatChrono);
    Q86ComGererStop();
    ZtComCommande(kCmdEffacerMemoire);
    Q86FSetLireAppareil(Q86_PAGE_ETAT);
    FQ86SetParam(Q86_PAGE_ETAT);
    return 0;
}
