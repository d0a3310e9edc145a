// The link record and the report records: defaults, reset of the volatile fields, and the
// raw files of the whole record, of the parameter block and of the GSM block.
#include <cstdio>
#include <cstring>

#include "PlatUtil.h"
#include "ZtComInterne.h"
#include "ZtModeles.h"

using namespace ZtComInterne;

// ===========================================================================
// The link record, the report records and the time zones
// ===========================================================================

ZtComDonnees ZtComG;
ZtCr ZtCrG;
ZtQ86Cr ZtQ86CrG;
ZtQ62Cr ZtQ62CrG;
ZtChrChrono ZtChrItQ62G;

// The 36 time-zone offsets in hours, indexed by ZtComHorloge.Fuseau; they run from +12 at index 0
// down to -12, so the default index 19 gives 0.
const double ZtComFuseauG[ZTCOM_NB_FUSEAUX] = {
    12, 11.5, 11, 10.5, 10, 9.5,  9,  8,    7,  6.5, 6,  5.5, 5,    4.5, 4,    3.5, 3,   2,
    1,  0,    -1, -2,   -3, -3.5, -4, -4.5, -5, -6,  -7, -8,  -8.5, -9,  -9.5, -10, -11, -12,
};

namespace {

// ===========================================================================
// Link record: defaults
// ===========================================================================

struct ProgrammeNomme {
    // Index into ZtComProgramme of the program this entry overrides; the table uses 1, 2, 3, 4, 6,
    // 8 and 9.
    int Numero;
    const char* Nom;
    // Values for ValP102 to ValP104 and ValP107 to ValP113, in that order; ValP105 and ValP106
    // have no column and keep the generic 0.
    int32_t P102, P103, P104, P107, P108, P109, P110, P111, P112, P113;
};

const ProgrammeNomme ProgrammesNommesG[] = {
    {1, "Alpine Ski", 60, 30, 60, -10, -5, 0, -5, -10, 5, 0},
    {2, "Alpine Ski OJ", 30, 15, 15, -10, -5, 0, -5, -10, 5, 0},
    {3, "Cross Country Ski", 60, 30, 60, -10, -5, 0, -3, -3, 3, 0},
    {4, "Rally 2min", 120, 30, 60, -10, -5, 0, 0, -5, 20, 0},
    {6, "FITA", 0, 240, 60, -30, -10, 0, 0, -30, 0, 1},
    {8, "Start on Demand", 0, 5, 0, -5, -5, 0, 0, -5, 1, 0},
    {9, "Pacer 5 sec.", 5, 4, 15, -5, -5, 0, 0, -4, 1, 0},
};

} // namespace

// Sets the run block to its defaults; NbJours and the reserved bytes are not written, so the date
// fields need not agree with NbJours.
void ZtComValDefRun(ZtComRun* Run) {
    Run->NumRun = 0;
    Run->Run2 = 0;
    Run->Heure = 0;
    Run->Minute = 0;
    Run->Seconde = 0;
    Run->Jour = 1;
    Run->Mois = 1;
    // A full year here, while the clock block keeps its year as an offset from 2000 (An = 10
    // below).
    Run->An = 2001;
    Run->Reserve40 = 0;
}

// Clock defaults; Seconde is not written and keeps whatever the record held.
void ZtComValDefHorloge(ZtComHorloge* Horloge) {
    Horloge->Type = 0;
    Horloge->Valeur = 0;
    Horloge->Heure = 8;
    Horloge->Minute = 30;
    Horloge->Jour = 23;
    Horloge->Mois = 9;
    Horloge->An = 10;
    // Index 19 of ZtComFuseauG, the zero offset.
    Horloge->Fuseau = 19;
}

// Only the named fields are written; the reserved stretches of the extension block keep their
// bytes.
void ZtComValDefParamExt(ZtComParamExt* Ext) {
    Ext->ValP120 = 0;
    Ext->ValP123 = 0;
    Ext->ValP124 = 0;
    Ext->ValP132 = 1;
    Ext->ValP125 = 0;
    Ext->ValP128[0] = 0;
    Ext->ValP128[1] = 1;
    for (int k = 0; k < 6; k++) {
        Ext->ValP126[k] = 1;
        Ext->ValP127A[k] = 0;
        Ext->ValP127B[k] = 0;
    }
    Ext->ValP130[0] = 0;
    Ext->ValP130[1] = 0;
    Ext->ValP121[0] = 0;
    Ext->ValP121[1] = 1;
    Ext->ValP121[2] = 1;
    Ext->ValP122[0] = 0;
    Ext->ValP122[1] = 1;
    Ext->ValP122[2] = 1;
    for (int k = 0; k < 2; k++) {
        Ext->ValP129A[k] = 2;
        Ext->ValP129B[k] = 1;
        Ext->ValP129C[k] = 2;
        Ext->ValP129D[k] = 1;
    }
    Ext->ValP133[0] = 0;
    Ext->ValP133[1] = 0;
    Ext->ValP133[2] = 30;
}

// Parameter-block defaults, ending with the extension block; Countdown and TextePages are not
// written here.
void ZtComValDefParam(ZtComParam* Param) {
    Param->NbDecimales = 2;
    Param->ValP7 = 2;
    Param->ValP11 = 1;
    Param->ValP12 = 1;
    Param->ValP14 = 0;
    Param->Reserve014 = 0;
    Param->CodeVitesse = 3;
    Param->ValP17 = 0;
    Param->ValP18 = 1;
    Param->ValP19 = 0;
    Param->ValP20 = 1;
    Param->ValP21 = 0;
    Param->ValP22 = 50;
    Param->EtatBatterie = 8;
    Param->TensionBatterie = 4;
    Param->NiveauBatterie = 50;
    Param->ValP29[0] = 1;
    Param->ValP29[1] = 1;
    Param->ValP32 = 1;
    Param->ValP36 = 0;
    Param->MemoireUtilisee = 0xFFFF;
    // All four inputs get the same values.
    for (ZtComInput& in : Param->Input) {
        in.LockTime = 0;
        in.ValP5 = 0;
        in.Deblocage = 1;
        in.ValP23 = 1;
    }
    for (ZtComSpeedSet& s : Param->SpeedSet) {
        s.Val1 = 1;
        s.Val2 = 2;
        s.Val3 = 10000;
    }
    for (ZtComCapture& c : Param->Capture) {
        c.Val1 = 0;
        c.Val2 = 0;
    }
    ZtComValDefParamExt(&Param->ZtComParamExt);
}

// Two passes: each of the 51 programs first gets the generic values and a numbered name, then the
// named table overwrites its entries, so programs 0, 5, 7 and 10 to 50 keep the generic ones.
// Reversing the passes would erase the named programs.
void ZtComValDefProgrammes(ZtComDonnees* Com) {
    for (int i = 0; i < ZT_NB_PROGRAMMES; i++) {
        ZtComProgramme& p = Com->ZtComProgramme[i];
        p.ValP102 = 60;
        p.ValP103 = 30;
        p.ValP104 = 60;
        p.ValP105 = 0;
        p.ValP106 = 0;
        p.ValP107 = -10;
        p.ValP108 = -5;
        p.ValP109 = 0;
        p.ValP110 = -5;
        p.ValP111 = -10;
        p.ValP112 = 0;
        p.ValP113 = 0;
        char nom[sizeof p.Nom];
        // The generated name carries the program number i; snprintf cuts it to the 32-byte field.
        std::snprintf(nom, sizeof nom, "Name N\xB0%d", i);
        CopierChamp(p.Nom, nom);
    }
    for (const ProgrammeNomme& n : ProgrammesNommesG) {
        ZtComProgramme& p = Com->ZtComProgramme[n.Numero];
        CopierChamp(p.Nom, n.Nom);
        p.ValP102 = n.P102;
        p.ValP103 = n.P103;
        p.ValP104 = n.P104;
        p.ValP107 = n.P107;
        p.ValP108 = n.P108;
        p.ValP109 = n.P109;
        p.ValP110 = n.P110;
        p.ValP111 = n.P111;
        p.ValP112 = n.P112;
        p.ValP113 = n.P113;
    }
}

void ZtComValDefEthernet(ZtComEthernet* Ethernet) {
    CopierChamp(Ethernet->Adresse[0], "192.168.1.1");
    CopierChamp(Ethernet->Adresse[1], "0.0.0.0");
}

// Clears all 13 text settings to 32 zero bytes through ZtComGsmTexte and sets both number
// settings; the reserved stretches are untouched.
void ZtComValDefGsm(ZtComGsm* Gsm) {
    for (char lettre : {'1', '2', '3', '4', '6', '7', '8', 'a', 'b', 'c', 'd', 'f', 'g'})
        CopierChamp(ZtComGsmTexte(Gsm, lettre), 32, "");
    Gsm->Gsm5 = 13001;
    Gsm->GsmE = 13001;
}

// Fills every named field of the link record; the reserved stretches between the blocks are not
// written.
void ZtComValDef(ZtComDonnees* Com) {
    Com->TypeCom = 0;
    Com->ModeLocal = 0;
    Com->StockageActif = 0;
    Com->Port = 1;
    Com->Vitesse = 9600;
    // Only the first 10 of the 64 entries filled below count as free ports.
    Com->NbPortsLibres = 10;
    for (int i = 0; i < 64; i++)
        Com->PortsLibres[i] = i + 1;
    Com->Reserve0128 = 7000;
    CopierChamp(Com->Reserve0138, "192.168.0.0");
    Com->NumSerie = 0;
    CopierChamp(Com->NomModele, "QV");
    CopierChamp(Com->Version, "V000");
    Com->Mode = ZT_MODE_STOPWATCH;
    Com->Modele = ZT_MODELE_QV636;
    Com->Edition = ZT_EDITION_JUMPING;
    ZtComValDefRun(&Com->ZtComRun);
    ZtComValDefHorloge(&Com->ZtComHorloge);
    ZtComValDefParam(&Com->ZtComParam);
    Com->ValP101 = 1;
    Com->Reserve153C = 10;
    ZtComValDefProgrammes(Com);
    Com->ValP28[0] = 1;
    Com->ValP28[1] = 2;
    Com->ValP28[2] = 0;
    Com->ValP28[3] = 0;
    for (int32_t& v : Com->ValP8)
        v = 0;
    ZtComValDefEthernet(&Com->ZtComEthernet);
    ZtComValDefGsm(&Com->ZtComGsm);
}

// Clears the session fields: link type, run numbers, clock type, ValP8 and the report flags and
// values. Device identity, parameters and programs stay; beep tone, duration and volume, FlagT and
// the other report records are not cleared either.
void ZtComRaz(ZtComDonnees* Com, ZtCr* Cr) {
    Com->TypeCom = 0;
    Com->ModeLocal = 0;
    Com->ZtComRun.NumRun = 0;
    // Run2 restarts at 1 here, unlike the default 0.
    Com->ZtComRun.Run2 = 1;
    Com->ZtComHorloge.Type = 0;
    Com->ValP101 = 1;
    for (int32_t& v : Com->ValP8)
        v = 0;

    for (int32_t& v : Cr->Entrees)
        v = 0;
    Cr->Bip = 0;
    for (int32_t& v : Cr->Val35)
        v = 0;
    for (int32_t& v : Cr->Val34)
        v = 0;
    Cr->TexteNb = 0;
    Cr->TexteNouveau = 0;
    std::memset(Cr->Texte, 0, sizeof Cr->Texte);
}

// ===========================================================================
// Link record: files
// ===========================================================================

namespace {

// Reads at most Taille bytes of a file into Bloc: ZTCOM_CHARGE_COMPLET,
// ZTCOM_CHARGE_COURT, or ZTCOM_CHARGE_ABSENT when the file does not open.
int LireBloc(const char* Fichier, void* Bloc, std::size_t Taille) {
    // Only a regular file is read: a pipe under its name would hold the start.
    std::FILE* f = PlatOuvrirLecture(Fichier);
    if (!f) return ZTCOM_CHARGE_ABSENT;
    std::size_t lus = std::fread(Bloc, 1, Taille, f);
    std::fclose(f);
    // A short file leaves the bytes of Bloc beyond the part read as they were.
    return lus == Taille ? ZTCOM_CHARGE_COMPLET : ZTCOM_CHARGE_COURT;
}

int EcrireBloc(const char* Fichier, const void* Bloc, std::size_t Taille) {
    // 1 when PlatEcrireFichier reports 0, otherwise 0.
    return PlatEcrireFichier(Fichier, Bloc, Taille) == 0 ? 1 : 0;
}

} // namespace

// Only an absent file is replaced by the defaults and written back; a short file keeps what was
// read over the previous record. The result of that save is not returned.
int ZtComCharger(const char* Fichier, ZtComDonnees* Com) {
    int r = LireBloc(Fichier, Com, sizeof *Com);
    if (r == ZTCOM_CHARGE_ABSENT) {
        ZtComValDef(Com);
        ZtComSauver(Fichier, Com);
    }
    return r;
}

int ZtComSauver(const char* Fichier, const ZtComDonnees* Com) {
    return EcrireBloc(Fichier, Com, sizeof *Com);
}

// Unlike ZtComCharger, an absent file gives defaults but no file is written.
int ZtComChargerParam(const char* Fichier, ZtComParam* Param) {
    int r = LireBloc(Fichier, Param, sizeof *Param);
    if (r == ZTCOM_CHARGE_ABSENT) ZtComValDefParam(Param);
    return r;
}

int ZtComSauverParam(const char* Fichier, const ZtComParam* Param) {
    return EcrireBloc(Fichier, Param, sizeof *Param);
}

int ZtComChargerGsm(const char* Fichier, ZtComGsm* Gsm) {
    int r = LireBloc(Fichier, Gsm, sizeof *Gsm);
    if (r == ZTCOM_CHARGE_ABSENT) ZtComValDefGsm(Gsm);
    return r;
}

int ZtComSauverGsm(const char* Fichier, const ZtComGsm* Gsm) {
    return EcrireBloc(Fichier, Gsm, sizeof *Gsm);
}
