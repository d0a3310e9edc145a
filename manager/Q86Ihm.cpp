// The program from start-up to shutdown, the main window with its polling loop, the
// background task and the window's close box.
#include "Q86Ihm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FQ86.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Param.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtChrono.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"
#include "ZtHooks.h"

namespace {

const char* const kFichierConfig = "QV-860_V6-0.q86cnf";
// Held by the program running from the folder, for as long as it runs.
const char* const kFichierVerrou = "QV-860.lock";
// The time list of the run, kept current while times arrive and saved at exit.
const char* const kDossierTemps = "Chronos";
const char* const kFichierTemps = "Chrono.q86tps";
const char* const kCheminTemps = "Chronos\\Chrono.q86tps";
const char* const kVersion = "V 6.0.0";

// Controls of the main window under the hover step; the labels of the first 14 show
// only while the mouse is over them.
const int kSurvol[] = {FQ86_BP_ON,    FQ86_BP_AT,       FQ86_BP_PARAM_IHM, FQ86_BP_PDF,
                       FQ86_BP_ABOUT, FQ86_BP_QUIT,     FQ86_TMAJ,         FQ86_TSAUVE,
                       FQ86_TCHARGE,  FQ86_TPRINT,      FQ86_TEFF,         FQ86_TINVAL,
                       FQ86_TDANGER,  FQ86_TVAL,        FQ86_BPK_SPLIT,    FQ86_BPK_MEM,
                       FQ86_BPK_MODE, FQ86_BPK_START,   FQ86_BPK_RESET,    FQ86_BPK_BEEP,
                       FQ86_MODE,     FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT,  FQ86_BP_SET_PARAM};
constexpr int kNbSurvol = sizeof kSurvol / sizeof kSurvol[0];
constexpr int kNbSurvolLabel = 14;
static_assert(kNbSurvol == 24);

bool Connecte() {
    return ZtComG.TypeCom != 0 || ZtComG.ModeLocal != 0;
}

// The run's time file could not be written at its last try: its failure has been told
// and is not told again until a write has succeeded.
bool gTempsEnEchec = false;

// The times received so far reach their file within a second, wherever results may
// arrive: the event processing runs this step in every loop of the program, in the wait
// for a device's acknowledgement and in the dialogs that Qt runs itself (a box that waits
// does not hold the file back). A write that fails is told once, as a failed save is; it
// is tried again every second, and once a write has succeeded the next failure is told
// again.
void TenirFichierTemps() {
    const int Ecrit = ZtChrTenirAJour();
    if (Ecrit < 0 && !gTempsEnEchec) Q86ErreurFichier(kCheminTemps);
    if (Ecrit != 0) gTempsEnEchec = Ecrit < 0;
}

// ---- commits taken by the main loop ----------------------------------------------------

void CommitConnexion() {
    int On = 0;
    GetCtrlVal(Q86FIhmG, FQ86_BP_ON, &On);
    if (On) {
        Q86Connexion(Q86FIhmG);
        Q86InitAff(0, 1);
        return;
    }
    if (ZtPopupValid(Q86FIhmG, GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                     GMesComG[GEN_MESCOM_QUESTION_DECONNEXION], GLabelBpG[GEN_LABEL_BP_OUI],
                     GLabelBpG[GEN_LABEL_BP_NON])) {
        ZtWait(Q86FIhmG, GMesComG[GEN_MESCOM_DECONNEXION]);
        Q86ComQuitter();
        ZtFermerWait(1, 0.0);
        Q86InitAff(1, 1);
    } else {
        SetCtrlVal(Q86FIhmG, FQ86_BP_ON, Connecte() ? 1 : 0);
    }
}

void CommitCourse() {
    int On = 0;
    GetCtrlVal(Q86FIhmG, FQ86_BP_AT, &On);
    if (On)
        Q86RaceOuvrir();
    else
        Q86RaceFermer();
}

void CommitPreferences() {
    if (Q86ParamIhm(Q86FIhmG)) Q86InitAff(0, 0);
}

void CommitManuel() {
    GenOuvrirPdf("Doc\\", Q86ManuelG[Q86IndexLangue(Q86G.Langue)]);
}

void CommitQuitter() {
    Q86ValidQuit(Q86FIhmG);
}

void CommitAPropos() {
    ZtAboutOuvrir(Q86FIhmG, GMessageG[GEN_MESSAGE_TITRE_A_PROPOS], kVersion, 4, 1);
}

struct CommitBoucle {
    int Ctrl;
    void (*Action)();
};
const CommitBoucle kCommits[] = {
    {FQ86_BP_ON, CommitConnexion},          {FQ86_BP_AT, CommitCourse},
    {FQ86_BP_PARAM_IHM, CommitPreferences}, {FQ86_BP_PDF, CommitManuel},
    {FQ86_BP_QUIT, CommitQuitter},          {FQ86_BP_ABOUT, CommitAPropos},
};

void TourBoucle() {
    GenSurvolBp(Q86FIhmG, kNbSurvol, kNbSurvolLabel, kSurvol);
    Q86FSetSurvol();
    Q86RaceSurvol();
    Q86TacheDeFond(1);
    int Panel = 0, Ctrl = 0;
    if (GetUserEvent(0, &Panel, &Ctrl) != EVENT_COMMIT || Panel != Q86FIhmG) return;
    for (const CommitBoucle& c : kCommits)
        if (c.Ctrl == Ctrl) {
            c.Action();
            return;
        }
}

} // namespace

// ---- callbacks of the panels --------------------------------------------------------------

namespace {
const PlatCallbackNomme kRappels[] = {
    // main window
    {"FQ86Gere", nullptr, FQ86Gere},
    {"FQ86BpBeep", FQ86BpBeep, nullptr},
    {"FQ86BpKovaro", FQ86BpKovaro, nullptr},
    {"FQ86BpReset", FQ86BpReset, nullptr},
    {"FQ86ChoixMode", FQ86ChoixMode, nullptr},
    {"FQ86ChronosMaj", FQ86ChronosMaj, nullptr},
    {"FQ86ChronosSauver", FQ86ChronosSauver, nullptr},
    {"FQ86ChronosCharger", FQ86ChronosCharger, nullptr},
    {"FQ86ChronosEffacer", FQ86ChronosEffacer, nullptr},
    {"FQ86ChronosPrint", FQ86ChronosPrint, nullptr},
    {"FZtChronoValider", FZtChronoValider, nullptr},
    {"FZtChronoDanger", FZtChronoDanger, nullptr},
    {"FZtChronoInvalider", FZtChronoInvalider, nullptr},
    {"FZtChrTable", FZtChrTable, nullptr},
    // settings pages
    {"FQ86Set", FQ86Set, nullptr},
    {"FQ86SetQuit", FQ86SetQuit, nullptr},
    {"FQ86SetLire", FQ86SetLire, nullptr},
    {"FQ86SetSynchroBp", FQ86SetSynchroBp, nullptr},
    {"FQ86SetParamCtdnNum", FQ86SetParamCtdnNum, nullptr},
    {"FQ86SetParamCtdnSec", FQ86SetParamCtdnSec, nullptr},
    {"FQ86SetParamBp", FQ86SetParamBp, nullptr},
    {"FQ86SetRazMem", FQ86SetRazMem, nullptr},
    // race window
    {"FQ86RaceGere", nullptr, FQ86RaceGere},
    {"FQ86RaceQuitter", FQ86RaceQuitter, nullptr},
    {"FQ86RaceEffacer", FQ86RaceEffacer, nullptr},
    {"FQ86RaceTraiter", FQ86RaceTraiter, nullptr},
    {"FQ86RaceTable", FQ86RaceTable, nullptr},
    {"FQ86RacePrint", FQ86RacePrint, nullptr},
    {"FQ86RaceSauver", FQ86RaceSauver, nullptr},
    {"FQ86RaceCharger", FQ86RaceCharger, nullptr},
    {"FQ86RaceChargerNum", FQ86RaceChargerNum, nullptr},
    // common dialogs of the timing device library and its message window
    {"FZnxAbout", nullptr, FZnxAbout},
    {"FZnxAboutFermer", FZnxAboutFermer, nullptr},
    {"FZtComSwMessages", FZtComSwMessages, nullptr},
};
} // namespace

const PlatCallbackNomme* Q86TableCallbacks(std::size_t* Nb) {
    if (Nb) *Nb = sizeof kRappels / sizeof kRappels[0];
    return kRappels;
}

void Q86EnregistrerCallbacks(void) {
    PlatEnregistrerCallbacks(kRappels);
}

int FQ86Gere(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_CLOSE)
        Q86QuitG = 1;
    else if (event == EVENT_LEFT_CLICK)
        Q86FSetFermer();
    return 0;
}

void Q86ValidQuit(int Parent) {
    if (ZtPopupValid(Parent, GMessageG[GEN_MESSAGE_TITRE_QUESTION], GMessageG[GEN_MESSAGE_QUITTER],
                     GLabelBpG[GEN_LABEL_BP_OUI], GLabelBpG[GEN_LABEL_BP_NON]))
        Q86QuitG = 1;
}

void Q86TacheDeFond(char AvecErreur) {
    // The link closed by itself (the chronometer went away): the window shows it at once,
    // as after a disconnection, and a download cut short is told with the error.
    if (Q86FIhmG > 0 && Q86ConnexionPerdue()) {
        Q86ChargementInterrompu();
        Q86InitAff(1, 1);
    }
    if (AvecErreur) {
        if (Q86GererErreur(Q86FIhmG) == 1) Q86InitAff(0, 1);
        // The manual's viewer that failed, told here as the Print failure is.
        GenDireEchecsDocuments();
    }
    Q86AffDisplay();
}

// ---- main window -------------------------------------------------------------------------

void Q86Ihm(void) {
    Q86FIhmG = LoadPanel(0, "FQ86.uir", FQ86);
    if (Q86FIhmG < 0) {
        Q86FIhmG = 0;
        Q86FormerErreur("QV-860", "The panel file FQ86.uir cannot be read !");
        return;
    }
    ZtChrOuvrir(kDossierTemps, kFichierTemps, Q86FIhmG, FQ86_MTAB);
    gTempsEnEchec = false;
    PlatInstallerEntretien(TenirFichierTemps);
    Q86RaceCreer(Q86FIhmG, FQ86_BP_AT);
    Q86RaceFenTraduire("KOVARO QV-860", Q86G.Langue);
    Q86FSetCharger();
    Q86FSetTraduire();
    Q86FenTraduire();
    Q86InitAff(1, 1);
    GenEffaceLabel(Q86FIhmG, kNbSurvolLabel, kSurvol);
    DisplayPanel(Q86FIhmG);

    while (Q86QuitG == 0)
        TourBoucle();

    Q86RaceQuitter();
    PlatInstallerEntretien(nullptr);
    if (!ZtChrFermer(kDossierTemps, kFichierTemps)) Q86ErreurFichier(kCheminTemps);
    DiscardPanel(Q86FIhmG);
    Q86FIhmG = 0;
}

// ---- the program ---------------------------------------------------------------------------

namespace {

// The one message of a program folder that cannot be entered: the panels and texts are
// read from that folder, so the message is built in and shown in the platform's own box,
// with its own "OK" button (and on the standard error, for a start without a display).
void ErreurDossierProgramme(const std::string& Dossier, int Erreur) {
    char Nom[400] = "";
    PlatCheminVersTexte(Dossier.c_str(), Nom, sizeof Nom);
    char Texte[600];
    if (Dossier.empty())
        std::snprintf(Texte, sizeof Texte,
                      "The program folder cannot be found (%s).\nNothing was read or written.",
                      std::strerror(Erreur));
    else
        std::snprintf(Texte, sizeof Texte,
                      "The program folder cannot be entered (%s):\n%s\nNothing was read or "
                      "written.",
                      std::strerror(Erreur), Nom);
    std::fprintf(stderr, "QV-860: %s\n", Texte);
    MessagePopup("QV-860", Texte);
}

// The language chosen in the configuration file, read without writing anything (a
// missing file is not made here): English when none was chosen.
int LangueEnregistree() {
    Q86Donnees D;
    std::memset(&D, 0, sizeof D);
    D.Langue = 255;
    if (std::FILE* f = PlatOuvrirLecture(kFichierConfig)) {
        // A short file gives the start of the record only; an empty one leaves the
        // language unchosen.
        std::fread(&D, 1, sizeof D, f);
        std::fclose(f);
    }
    return Q86IndexLangue(D.Langue);
}

// A second start in the folder of a program that runs: its files are that program's, so
// this start reads its texts only and writes nothing. The box is in the chosen language
// (in English when the texts cannot be read), with the folder on its last line; the
// standard error has it too.
void DejaOuvert(const std::string& Dossier) {
    static const char* const kTexte =
        "The program is already running from this folder. This second start ends without "
        "writing any file: go on in the window of the program that is running.";
    char Nom[400] = "";
    PlatCheminVersTexte(Dossier.c_str(), Nom, sizeof Nom);
    std::fprintf(stderr, "QV-860: %s\n%s\n", kTexte, Nom);
    Q86G.Langue = static_cast<uint8_t>(LangueEnregistree());
    Q86ChargerTextes();
    const bool Textes = Q86Erreur() == 0 && Q86TxtMesG[Q86_MES_DEJA_OUVERT][0] != '\0';
    Q86ErreurG = 0;
    char Texte[Q86_TAILLE_MESSAGE + sizeof Nom + 2];
    std::snprintf(Texte, sizeof Texte, "%s\n%s", Textes ? Q86TxtMesG[Q86_MES_DEJA_OUVERT] : kTexte,
                  Nom);
    MessagePopup(Textes ? GMessageG[GEN_MESSAGE_PRODUIT] : "QV-860", Texte);
}

} // namespace

int Q86Main(int argc, char* argv[]) {
    if (PlatInitialiser(argc, argv) != 0) return -1;
    Q86InstallerHooks();

    // Everything a run keeps starts as it does in a fresh process (a test may run the
    // program more than once).
    Q86QuitG = 0;
    Q86ErreurG = 0;
    std::memset(&Q86G, 0, sizeof Q86G);
    std::memset(&ZtComG, 0, sizeof ZtComG);
    std::memset(&ZtCrG, 0, sizeof ZtCrG);
    ZtComDeplanter();
    Q86RazResultats();

    // Every file of the program is in its folder, whatever the length of its path. A
    // folder that cannot be entered stops the start before any file is read or written,
    // the folder it was started from included.
    std::string Dossier;
    if (const int e = PlatEntrerDossierProgramme(&Dossier); e != 0) {
        ErreurDossierProgramme(Dossier, e);
        return -1;
    }
    // One program per folder: a second one would write its empty list over the first
    // one's time file and its records over the first one's. The lock goes with the
    // process, so a program that was killed never stops the next start.
    if (PlatVerrouillerDossier(kFichierVerrou) == 1) {
        DejaOuvert(Dossier);
        return -1;
    }
    MakeDir("Chronos");
    MakeDir("Settings");
    MakeDir("Race");

    Q86EnregistrerCallbacks();
    ZtComCharger(ZTCOM_FICHIER_CONFIG, &ZtComG);
    ZtComRaz(&ZtComG, &ZtCrG);
    Q86Charger(kFichierConfig, &Q86G);
    Q86Raz(&Q86G);
    if (Q86G.Langue == 255) Q86G.Langue = static_cast<uint8_t>(ZtChoixLangue(0));
    Q86ChargerTextes();

    Q86TempsNumG = static_cast<ZtChrTime*>(std::calloc(Q86_NB_TEMPS_NUM, sizeof(ZtChrTime)));
    if (!Q86TempsNumG)
        Q86FormerErreur("Dedir Uredi QV-860 ZAZEVEZER FAILURE", "Not enough memory !");

    if (Q86Erreur() == 0) {
        ZtComG.StockageActif = 1;
        Q86Ihm();
    }

    Q86GererErreur(0);
    Q86ComQuitter();
    std::free(Q86TempsNumG);
    Q86TempsNumG = nullptr;
    // A record that could not be saved is named in the error box below, before the end.
    if (!Q86Sauver(kFichierConfig, &Q86G)) Q86ErreurFichier(kFichierConfig);
    if (!ZtComSauver(ZTCOM_FICHIER_CONFIG, &ZtComG)) Q86ErreurFichier(ZTCOM_FICHIER_CONFIG);
    Q86GererErreur(0);
    // A viewer still open stays open; an opener that fails from now on has nobody to tell.
    PlatOublierOuvreurs();
    PlatLibererDossier();
    return 0;
}

// ---- hooks of the timing device library -------------------------------------------------

void ZtTacheFond(void) {
    Q86TacheDeFond(0);
}

// Display texts, scrolling texts and time lines are not used: only results enter the
// time list.
void ZtComTraiterDisplay(char* message) {}
void ZtComTraiterTextScrol(char* message) {}
void ZtChrTraiterCrTime(ZtChrChrono* cr) {}

namespace {

int LangueChoisie() {
    return Q86G.Langue;
}

const char* TexteClasseurIllisible() {
    return Q86TxtMesG[Q86_MES_CLASSEUR_ILLISIBLE];
}

const char* TexteLecteurAbsent() {
    return Q86TxtMesG[Q86_MES_LECTEUR_ABSENT];
}

} // namespace

void Q86InstallerHooks(void) {
    ZtHooks Hooks;
    Hooks.TacheFond = ZtTacheFond;
    Hooks.TraiterDisplay = ZtComTraiterDisplay;
    Hooks.TraiterTextScrol = ZtComTraiterTextScrol;
    Hooks.TraiterCrTime = ZtChrTraiterCrTime;
    Hooks.TraiterCrResult = ZtChrTraiterCrResult;
    ZtInstallerHooks(Hooks);

    Q86RaceProgramme Programme;
    Programme.Langue = LangueChoisie;
    Programme.NomMode = Q86TxtMode;
    Programme.TexteClasseurIllisible = TexteClasseurIllisible;
    Programme.TexteLecteurAbsent = TexteLecteurAbsent;
    Programme.ErreurFichier = Q86ErreurFichier;
    Programme.ErreurNonCharge = Q86ErreurNonCharge;
    Programme.ErreurCheminLong = Q86ErreurCheminLong;
    Programme.ErreurSansVisionneuse = Q86ErreurSansVisionneuse;
    Programme.ErreurVisionneuseEchouee = Q86ErreurVisionneuseEchouee;
    Q86RaceRelier(Programme);
}
