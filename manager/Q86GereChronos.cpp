// The time list buttons of the main window: download of the times stored in the
// chronometer, save as text table and time file, load, clear and print.
#include <cstdio>
#include <cstring>
#include <string>

#include "FQ86.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Com.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtChrono.h"
#include "ZtModeles.h"

namespace {

constexpr int kTailleChemin = 260;
constexpr int kParamMemoire = 38; // device parameter: stored times in use

const char* const kDossierChronos = "Chronos";
const char* const kFiltreTexte = "*.txt";
const char* const kFiltreTemps = "*.q86tps";
const char* const kExtTemps = "q86tps";
const char* const kFichierImpression = "ZtPrintChronoQ86.txt";

// Memory of the chronometer in stored times, first matching row.
struct Capacite {
    int Edition; // -1 any
    int Mode;    // -1 any
    int Temps;
};
const Capacite kCapacites[] = {
    {ZT_EDITION_PILOT, ZT_MODE_A, 100},
    {ZT_EDITION_PILOT, ZT_MODE_B, 100},
    {ZT_EDITION_PILOT, -1, 500},
    {-1, -1, 800},
};

// The download of the stored times under way.
struct Chargement {
    bool EnCours = false;
    int Attendus = 0; // stored times, as read before the download
    int Recus = 0;
};
Chargement ChargementG;

bool Question(const char* Texte) {
    return ZtPopupValid(Q86FIhmG, GMessageG[GEN_MESSAGE_TITRE_QUESTION], Texte,
                        GLabelBpG[GEN_LABEL_BP_OUI], GLabelBpG[GEN_LABEL_BP_NON]) != 0;
}

// The text table of the time list, with its header, written to Chemin; false when it
// could not be.
bool ExporterTable(const char* Chemin) {
    char Entete[Q86_TAILLE_ENTETE];
    Q86FormerEntete(Entete);
    return ZtChrSauverAsciiTable(Chemin, Q86FIhmG, FQ86_MTAB, Entete,
                                 Q86TxtLabelG[Q86_LABEL_TEMPS]) != 0;
}

bool FinitPar(const char* Texte, const char* Fin) {
    const std::size_t n = std::strlen(Texte), f = std::strlen(Fin);
    if (n < f) return false;
    for (std::size_t i = 0; i < f; ++i) {
        char a = Texte[n - f + i], b = Fin[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// The time file beside a text table: "run.txt" gives "run.q86tps"; a name without the
// ".txt" ending keeps it whole and takes ".q86tps" behind. False when the path does not
// fit its 260 bytes.
bool CheminTemps(const char* CheminTexte, char (&Chemin)[kTailleChemin]) {
    const std::size_t n = std::strlen(CheminTexte);
    int Ecrit;
    if (FinitPar(CheminTexte, ".txt"))
        Ecrit = std::snprintf(Chemin, sizeof Chemin, "%.*s%s", static_cast<int>(n - 3), CheminTexte,
                              kExtTemps);
    else
        Ecrit = std::snprintf(Chemin, sizeof Chemin, "%s.%s", CheminTexte, kExtTemps);
    return Ecrit > 0 && Ecrit < kTailleChemin;
}

// Asks for a file in "Chronos" over the dimmed main window; a chosen one goes to Action.
// A path too long for the program is named in an error, and nothing is done with it.
void AvecFichier(const char* Filtre, const char* Titre, int Bouton,
                 void (*Action)(const char* Chemin)) {
    SetPanelAttribute(Q86FIhmG, ATTR_DIMMED, 1);
    char Chemin[kTailleChemin] = "";
    const int Choix = Q86SortiesG.FileSelectPopup(kDossierChronos, Filtre, Filtre, Titre, Bouton, 0,
                                                  1, 1, 0, Chemin);
    if (Choix == PLAT_CHEMIN_TROP_LONG)
        Q86ErreurCheminLong(Chemin, Bouton == VAL_LOAD_BUTTON);
    else if (Choix > 0)
        Action(Chemin);
    SetPanelAttribute(Q86FIhmG, ATTR_DIMMED, 0);
}

// The text table at the chosen path, the time file beside it: both or, when the time
// file's name does not fit, neither. A file that could not be written is named in an
// error (the time file first) and keeps its old content.
void Sauver(const char* Chemin) {
    char Temps[kTailleChemin];
    if (!CheminTemps(Chemin, Temps)) {
        Q86ErreurCheminLong(Chemin, false);
        return;
    }
    const bool TempsEcrit = ZtChrSauver(Temps) != 0;
    const bool TexteEcrit = ExporterTable(Chemin);
    if (!TempsEcrit) Q86ErreurFichier(Temps);
    if (!TexteEcrit) Q86ErreurFichier(Chemin);
}

// The file read into the list, the race data emptied, the table redrawn and every record
// handed to the race intake. A file that does not open or is refused is named in an
// error, and the list and the race data stay as they were.
void Charger(const char* Chemin) {
    if (!ZtChrCharger(Chemin)) {
        Q86ErreurNonCharge(Chemin);
        return;
    }
    Q86SortiesG.Q86RaceEffacer();
    Q86SortiesG.ZtChrAfficher();
    for (int i = 1; i <= ChrG.Nb; ++i) {
        ZtChrChrono Cr = ChrG.Tab[i];
        Q86SortiesG.Q86RaceInsererCr(&Cr);
    }
}

} // namespace

int Q86CapaciteMemoire(int Edition, int Mode) {
    for (const Capacite& C : kCapacites)
        if ((C.Edition < 0 || C.Edition == Edition) && (C.Mode < 0 || C.Mode == Mode))
            return C.Temps;
    return 0;
}

void Q86FormerEntete(char* Texte) {
    const char* Mode = Q86TxtMode(ZtComG.Edition, ZtComG.Mode);
    std::snprintf(Texte, Q86_TAILLE_ENTETE, "%16s %05d \n%16s %s \n\n",
                  Q86TxtLabelG[Q86_LABEL_NUMERO_SERIE], ZtComG.NumSerie,
                  Q86TxtLabelG[Q86_LABEL_MODE], Mode ? Mode : "");
}

void Q86EffacerChrono(void) {
    // Whoever empties the list (a STOP of the chronometer, a change of mode, another
    // edition, a download, the memory clear, the user's Clear), the times it holds are
    // kept first beside the run's file under the date: the chronometer keeps far fewer
    // than the list, and no download brings them back. A copy that cannot be written is
    // named in an error box; the list is emptied all the same, as the chronometer's state
    // wants, and the run's file, which cannot be written either in a full or read-only
    // folder, keeps them.
    std::string Garde;
    if (ZtChrGarderListe(&Garde) < 0)
        Q86ErreurFichier(Garde.empty() ? kDossierChronos : Garde.c_str());
    Q86SortiesG.Q86Raz(&Q86G);
    Q86SortiesG.Q86RaceEffacer();
    Q86SortiesG.ZtChrEffacer();
    Q86SortiesG.ZtChrAfficher();
}

int FQ86ChronosMaj(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2) {
    if (event != EVENT_COMMIT || !Q86Joignable()) return 0;
    ZtComLireParam(kParamMemoire);
    const int Capacite = Q86CapaciteMemoire(ZtComG.Edition, ZtComG.Mode);
    if (ZtComG.ZtComParam.MemoireUtilisee >= Capacite) return 0;
    if (!Question(Q86TxtMesG[Q86_MES_TELECHARGER])) return 0;
    // The chronometer may have gone while the question was up: the list is replaced only
    // when the stored times can come.
    if (!Q86Joignable()) return 0;
    Q86EffacerChrono();
    if (ZtComG.Mode == ZT_MODE_TIME) ZtComLireSynchroTime();
    // The times may come while the command still waits for its acknowledgement.
    ChargementG.Attendus = ZtComG.ZtComParam.MemoireUtilisee;
    ChargementG.Recus = 0;
    ChargementG.EnCours = ChargementG.Attendus > 0;
    Q86SortiesG.Q86ComChargerChrono();
    Q86SortiesG.Q86AffManche();
    return 0;
}

void Q86ChargementRecu(void) {
    if (ChargementG.EnCours && ++ChargementG.Recus >= ChargementG.Attendus)
        ChargementG.EnCours = false;
}

void Q86ChargementInterrompu(void) {
    if (!ChargementG.EnCours) return;
    ChargementG.EnCours = false;
    std::snprintf(Q86InfoErreurG, sizeof Q86InfoErreurG, "%.*s %d / %d",
                  static_cast<int>(strnlen(Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU],
                                           sizeof Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU])),
                  Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU], ChargementG.Recus,
                  ChargementG.Attendus);
}

void Q86ChargementArreter(void) {
    ChargementG.EnCours = false;
}

int FQ86ChronosSauver(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2) {
    if (event == EVENT_COMMIT)
        AvecFichier(kFiltreTexte, Q86TxtMesG[Q86_MES_TITRE_SAUVER], VAL_SAVE_BUTTON, Sauver);
    return 0;
}

int FQ86ChronosCharger(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event == EVENT_COMMIT)
        AvecFichier(kFiltreTemps, Q86TxtMesG[Q86_MES_TITRE_CHARGER], VAL_LOAD_BUTTON, Charger);
    return 0;
}

int FQ86ChronosEffacer(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (Question(Q86TxtMesG[Q86_MES_EFFACER_LISTE])) Q86EffacerChrono();
    return 0;
}

int FQ86ChronosPrint(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    SetWaitCursor(1);
    // In the print folder, where the race window prints too.
    char Chemin[kTailleChemin];
    // A table that could not be written is told, and no viewer shows an older one; one
    // written that no viewer could show is told too, so that the user opens it another way:
    // at once when the opener cannot start, or once it has failed (the window goes on
    // meanwhile, the viewer may stay open as long as the user likes).
    if (GenCheminImpression(kFichierImpression, Chemin, sizeof Chemin)) {
        if (!ExporterTable(Chemin))
            Q86ErreurFichier(Chemin);
        else if (OpenDocumentInDefaultViewer(Chemin, 0, Q86ErreurVisionneuseEchouee) != 0)
            Q86ErreurSansVisionneuse(Chemin);
    }
    SetWaitCursor(0);
    return 0;
}
