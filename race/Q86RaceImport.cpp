// Competitor import: the workbook column dialog, its configuration file
// "QV-860.exclcnf" and the reading of one competitor per row into the competitor table.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FQ86Race.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "PlatClasseur.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86Race.h"
#include "Q86RaceInterne.h"
#include "ZnxGen.h"

Q86RaceExcelCnf Q86RaceExcelCnfG = {};

const char* const Q86RaceTxtExcelG[Q86RACE_TXT_EXCEL_NB][5] = {
    {"LOAD EXCEL FILE", "CHARGER FICHIER EXCEL", "EXCEL DATEI LADEN", "CARICA FILE EXCEL", ""},
    {"Sheet", "Feuille", "Blatt", "Foglio", ""},
    {"First Row", "1\xE8re Ligne", "1. Linie", "Prima Riga ", ""},
    {"Column", "Colonne", "Kolonne", "Colonna", ""},
    {"Nation", "Pays", "Land", "Nazione", ""},
    {"__CANCEL", "__ANNULER", "__BEENDEN", "__CANCELLA", ""},
    {"__VALIDATE", "__VALIDER", "BESTATI__GEN", "__CONFERMA", ""},
    {"Visible :", "Visible :", "Sichtbar :", "Visibile :", ""},
};

namespace {

const char kFichierCnf[] = "QV-860.exclcnf";
const char kRessource[] = "FQ86Race.uir";

const int kSurvol[7] = {FQ86R_EXL_VISIBLE, FQ86R_EXL_NUM,     FQ86R_EXL_NOM,    FQ86R_EXL_PRENOM,
                        FQ86R_EXL_PAY,     FQ86R_EXL_ANNULER, FQ86R_EXL_VALIDER};
const int kFin[2] = {FQ86R_EXL_VALIDER, FQ86R_EXL_ANNULER};

// Languages without texts of their own read the English ones.
const char* TexteLangue(const char* const (&Table)[5], int Langue) {
    const char* t = Table[Langue >= 0 && Langue <= 3 ? Langue : 0];
    return t ? t : "";
}

void Etiquette(int Dlg, int Ctrl, const char* Format, const char* Texte) {
    char Lab[96];
    std::snprintf(Lab, sizeof Lab, Format, Texte);
    SetCtrlAttribute(Dlg, Ctrl, ATTR_LABEL_TEXT, Lab);
}

bool Lettre(char c) {
    return c >= 'A' && c <= 'Z';
}

// Values a hand-written or damaged file may hold that the dialog cannot show are
// brought back within its choices.
void Borner(Q86RaceExcelCnf* Cnf) {
    Q86RaceExcelCnf Def = *Cnf;
    Q86RaceConfigExcelDefaut(&Def);
    if (Cnf->Feuille < 1 || Cnf->Feuille > 999) Cnf->Feuille = Def.Feuille;
    if (Cnf->Ligne < 1 || Cnf->Ligne > 999) Cnf->Ligne = Def.Ligne;
    if (Cnf->Visible != 0) Cnf->Visible = 1;
    if (!Lettre(Cnf->ColNum)) Cnf->ColNum = Def.ColNum;
    for (char* c : {&Cnf->ColNom, &Cnf->ColPrenom, &Cnf->ColVal, &Cnf->ColPays, &Cnf->ColTexte})
        if (*c != 0 && !Lettre(*c)) *c = 0;
    Cnf->Fichier[sizeof Cnf->Fichier - 1] = '\0';
}

// Reads one cell of column Col at row Ligne; the result of the read.
int LireEntier(int Feuille, char Col, long long Ligne, int32_t* Dest) {
    char Nom[24];
    std::snprintf(Nom, sizeof Nom, "%c%lld", Col, Ligne);
    int v = 0;
    const int r = ExcelRpt_GetCellValue(Feuille, Nom, &v);
    if (r == 0) *Dest = v;
    return r;
}
// A text cell replaces the whole field, so that nothing of a longer text it held before
// stays behind the new one's end; a cell that cannot be read leaves the field as it was.
template <std::size_t N> int LireTexte(int Feuille, char Col, long long Ligne, char (&Dest)[N]) {
    char Nom[24];
    std::snprintf(Nom, sizeof Nom, "%c%lld", Col, Ligne);
    char Texte[N] = {};
    const int r = ExcelRpt_GetCellValue(Feuille, Nom, Texte);
    if (r == 0) std::memcpy(Dest, Texte, N);
    return r;
}

// Tells the user that the workbook at Chemin cannot be read, naming it.
// Res: the reader's code. A reading helper that could not be started is told as such: the
// file may well be a sound workbook.
void SignalerIlisible(int Parent, const char* Chemin, int Langue, int Res) {
    // The path cut to 260 bytes, and the message (a text of at most 255 bytes).
    char Texte[600];
    std::snprintf(Texte, sizeof Texte, "%.260s\n\n%s", Chemin,
                  Res == EXR_LECTEUR ? Q86RaceTexteLecteurAbsent()
                                     : Q86RaceTexteClasseurIllisible());
    SetWaitCursor(0);
    ZtPopup(Parent, TexteLangue(Q86RaceTxtChargerNumG, Langue), Texte, GLabelBpG[GEN_LABEL_BP_OK]);
    SetWaitCursor(1);
}

// Keeps, of the sheet about to be read, the configured columns of the rows an import can
// take.
void Restreindre(int Classeur, const Q86RaceExcelCnf& Cnf) {
    char Colonnes[8] = "";
    int n = 0;
    for (char c : {Cnf.ColNum, Cnf.ColVal, Cnf.ColNom, Cnf.ColPrenom, Cnf.ColPays, Cnf.ColTexte})
        if (Lettre(c)) Colonnes[n++] = c;
    Colonnes[n] = '\0';
    PlatClasseurRestreindre(Classeur, Colonnes, Cnf.Ligne, Q86RACE_NB_SLOTS);
}

// Reads the competitors of the sheet, one a row from the configured first row, into a
// table of their own, then puts them in place of the competitor table whole: the slots
// the rows wrote, and the others as they were (or cleared, with Effacer). *Res is the
// result of the last read, which ends the list when it fails.
void LireConcurrents(int Feuille, const Q86RaceExcelCnf& Cnf, char Effacer, int* Res) {
    std::vector<Q86RaceConcurrent> Lus(Q86RaceConcurrentG, Q86RaceConcurrentG + Q86RACE_NB_SLOTS);
    if (Effacer) std::memset(Lus.data(), 0, Lus.size() * sizeof Lus[0]);
    int i = 0;
    while (i < Q86RACE_NB_SLOTS && *Res == 0) {
        Q86RaceConcurrent& C = Lus[static_cast<std::size_t>(i)];
        const long long r = static_cast<long long>(Cnf.Ligne) + i;
        // A number cell that cannot be read ends the list like an empty one (the row
        // would otherwise carry whatever number the slot held before), and as a read
        // error it keeps the workbook from being remembered.
        *Res = LireEntier(Feuille, Cnf.ColNum, r, &C.Num);
        if (*Res != 0 || C.Num < 1) break;
        if (Cnf.ColVal) *Res = LireEntier(Feuille, Cnf.ColVal, r, &C.Val);
        if (Cnf.ColNom) *Res = LireTexte(Feuille, Cnf.ColNom, r, C.Nom);
        if (Cnf.ColPrenom) *Res = LireTexte(Feuille, Cnf.ColPrenom, r, C.Prenom);
        if (Cnf.ColPays) *Res = LireTexte(Feuille, Cnf.ColPays, r, C.Pays);
        if (Cnf.ColTexte) *Res = LireTexte(Feuille, Cnf.ColTexte, r, C.Texte);
        ++i;
    }
    std::memcpy(Q86RaceConcurrentG, Lus.data(), Lus.size() * sizeof Lus[0]);
    Q86RaceNbConcurrentG = i;
}

} // namespace

// ---- configuration -------------------------------------------------------------------

void Q86RaceConfigExcelDefaut(Q86RaceExcelCnf* Cnf) {
    Cnf->Feuille = 1;
    Cnf->Ligne = 2;
    Cnf->Visible = 0;
    Cnf->ColNum = 'A';
    Cnf->ColNom = 'B';
    Cnf->ColPrenom = 'C';
    Cnf->ColVal = 0;
    Cnf->ColPays = 'E';
    Cnf->ColTexte = 0;
    Cnf->Fichier[0] = '\0';
}

int Q86RaceSauverConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf) {
    return PlatEcrireFichier(Fichier, Cnf, sizeof *Cnf) == 0 ? 1 : 0;
}

void Q86RaceChargerConfigExcel(const char* Fichier, Q86RaceExcelCnf* Cnf) {
    // Only a regular file is read: a pipe under its name would hold the window.
    std::FILE* f = PlatOuvrirLecture(Fichier);
    if (!f) {
        Q86RaceConfigExcelDefaut(Cnf);
        Q86RaceSauverConfigExcel(Fichier, Cnf);
        return;
    }
    // One byte more than the record tells a longer file from one of the right size.
    unsigned char Tampon[sizeof(Q86RaceExcelCnf) + 1];
    const std::size_t n = std::fread(Tampon, 1, sizeof Tampon, f);
    std::fclose(f);
    if (n == sizeof(Q86RaceExcelCnf))
        std::memcpy(Cnf, Tampon, sizeof *Cnf);
    else
        // A file of another size is not ours: the defaults stand until the next validation
        // writes a sound one.
        Q86RaceConfigExcelDefaut(Cnf);
    Borner(Cnf);
}

// ---- column dialog ---------------------------------------------------------------------

void Q86RaceConfigExcelAfficher(int Dlg, Q86RaceExcelCnf* Cnf, int Langue) {
    auto Txt = [Langue](int Table) { return TexteLangue(Q86RaceTxtExcelG[Table], Langue); };
    SetCtrlVal(Dlg, FQ86R_EXL_ST, Txt(Q86RACE_TXT_EXCEL_TITRE));
    Etiquette(Dlg, FQ86R_EXL_FEUILLE, "%s :", Txt(Q86RACE_TXT_EXCEL_FEUILLE));
    Etiquette(Dlg, FQ86R_EXL_LIGNE, "%s :", Txt(Q86RACE_TXT_EXCEL_LIGNE));
    Etiquette(Dlg, FQ86R_EXL_NOM, "%s :", TexteLangue(Q86RaceTxtNomG, Langue));
    Etiquette(Dlg, FQ86R_EXL_PRENOM, "%s :", TexteLangue(Q86RaceTxtPrenomG, Langue));
    Etiquette(Dlg, FQ86R_EXL_PAY, "%s :", Txt(Q86RACE_TXT_EXCEL_PAYS));
    char Titre[64];
    std::snprintf(Titre, sizeof Titre, " %s ", Txt(Q86RACE_TXT_EXCEL_COLONNE));
    SetCtrlVal(Dlg, FQ86R_EXL_LABEL_1, Titre);
    SetCtrlAttribute(Dlg, FQ86R_EXL_ANNULER, ATTR_LABEL_TEXT, Txt(Q86RACE_TXT_EXCEL_ANNULER));
    SetCtrlAttribute(Dlg, FQ86R_EXL_VALIDER, ATTR_LABEL_TEXT, Txt(Q86RACE_TXT_EXCEL_VALIDER));
    SetCtrlAttribute(Dlg, FQ86R_EXL_VISIBLE, ATTR_LABEL_TEXT, Txt(Q86RACE_TXT_EXCEL_VISIBLE));

    for (int Ring : {FQ86R_EXL_NUM, FQ86R_EXL_NOM, FQ86R_EXL_PRENOM, FQ86R_EXL_PAY}) {
        DeleteListItem(Dlg, Ring, 0, -1);
        for (char c = 'A'; c <= 'Z'; ++c) {
            const char Item[2] = {c, '\0'};
            InsertListItem(Dlg, Ring, -1, Item, c);
        }
        // The number column is always read.
        if (Ring != FQ86R_EXL_NUM) InsertListItem(Dlg, Ring, 0, "--", 0);
    }

    SetCtrlVal(Dlg, FQ86R_EXL_FEUILLE, Cnf->Feuille);
    SetCtrlVal(Dlg, FQ86R_EXL_LIGNE, Cnf->Ligne);
    SetCtrlVal(Dlg, FQ86R_EXL_VISIBLE, Cnf->Visible);
    SetCtrlVal(Dlg, FQ86R_EXL_NUM, static_cast<int>(Cnf->ColNum));
    SetCtrlVal(Dlg, FQ86R_EXL_NOM, static_cast<int>(Cnf->ColNom));
    SetCtrlVal(Dlg, FQ86R_EXL_PRENOM, static_cast<int>(Cnf->ColPrenom));
    SetCtrlVal(Dlg, FQ86R_EXL_PAY, static_cast<int>(Cnf->ColPays));
}

void Q86RaceConfigExcelLire(int Dlg, Q86RaceExcelCnf* Cnf) {
    int v = 0;
    if (GetCtrlVal(Dlg, FQ86R_EXL_FEUILLE, &v) == 0) Cnf->Feuille = v;
    if (GetCtrlVal(Dlg, FQ86R_EXL_LIGNE, &v) == 0) Cnf->Ligne = v;
    if (GetCtrlVal(Dlg, FQ86R_EXL_VISIBLE, &v) == 0) Cnf->Visible = v;
    const struct {
        int Ctrl;
        char* Col;
    } Rings[] = {{FQ86R_EXL_NUM, &Cnf->ColNum},
                 {FQ86R_EXL_NOM, &Cnf->ColNom},
                 {FQ86R_EXL_PRENOM, &Cnf->ColPrenom},
                 {FQ86R_EXL_PAY, &Cnf->ColPays}};
    for (const auto& R : Rings)
        if (GetCtrlVal(Dlg, R.Ctrl, &v) == 0) *R.Col = static_cast<char>(v);
}

char Q86RaceConfigExcel(int Parent, Q86RaceExcelCnf* Cnf, int Langue) {
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    const int Dlg = LoadPanel(Parent, kRessource, FQ86R_EXL);
    if (Dlg < 0) return 0;
    SetPanelPos(Dlg, VAL_AUTO_CENTER, VAL_AUTO_CENTER);
    Q86RaceConfigExcelAfficher(Dlg, Cnf, Langue);
    DisplayPanel(Dlg);

    const int Fin = ZtBoucleModale(Dlg, kSurvol, 7, ZT_MODALE_TACHE_FOND, kFin, 2);

    char Valide = 0;
    if (Fin == FQ86R_EXL_VALIDER) {
        Q86RaceConfigExcelLire(Dlg, Cnf);
        if (!Q86RaceSauverConfigExcel(kFichierCnf, Cnf)) Q86RaceErreurFichier(kFichierCnf);
        Valide = 1;
    } else if (Fin == FQ86R_EXL_ANNULER) {
        int v = 0;
        if (GetCtrlVal(Dlg, FQ86R_EXL_VISIBLE, &v) == 0) Cnf->Visible = v;
    }
    DiscardPanel(Dlg);
    return Valide;
}

// ---- import ------------------------------------------------------------------------------

char Q86RaceLireExcel(int Parent, const char* Chemin, char Effacer, int Langue) {
    Q86RaceExcelCnf& Cnf = Q86RaceExcelCnfG;
    // Only a validated import whose sheet was read replaces the competitors: a workbook that
    // does not open, a cancelled dialog and a sheet that cannot be read keep those of the
    // last import (or race file).
    if (!Q86RaceConcurrentG || !Chemin) return 0;

    int App = 0, Classeur = 0, Feuille = 0;
    char Valide = 0;
    int Res = -1;
    ExcelRpt_ApplicationNew(Cnf.Visible, &App);
    const int Ouverture = App != 0 ? ExcelRpt_WorkbookOpen(App, Chemin, &Classeur) : -1;
    const bool Ouvert = Ouverture == 0;
    if (App != 0 && !Ouvert) SignalerIlisible(Parent, Chemin, Langue, Ouverture);
    if (Ouvert) {
        SetWaitCursor(0);
        Valide = Q86RaceConfigExcel(Parent, &Cnf, Langue);
        SetWaitCursor(1);
    }
    if (Valide) {
        Restreindre(Classeur, Cnf);
        Res = ExcelRpt_GetWorksheetFromIndex(Classeur, Cnf.Feuille, &Feuille);
        if (Res != 0) Feuille = 0;
        if (Res == EXR_FEUILLE_ABSENTE) {
            // A sheet beyond the workbook's imports nothing, as such.
            if (Effacer)
                std::memset(Q86RaceConcurrentG, 0, Q86RACE_NB_SLOTS * sizeof *Q86RaceConcurrentG);
            Q86RaceNbConcurrentG = 0;
        } else if (Res != 0) {
            // A sheet that cannot be read (refused by the bounds, damaged) is said, and the
            // competitors stay as they were.
            SignalerIlisible(Parent, Chemin, Langue, Res);
        } else {
            LireConcurrents(Feuille, Cnf, Effacer, &Res);
            if (Res == 0) std::snprintf(Cnf.Fichier, sizeof Cnf.Fichier, "%s", Chemin);
        }
    }

    if (Feuille) CA_DiscardObjHandle(Feuille);
    if (Ouvert) {
        ExcelRpt_WorkbookClose(Classeur, 0);
        CA_DiscardObjHandle(Classeur);
    }
    if (App) {
        ExcelRpt_ApplicationQuit(App);
        CA_DiscardObjHandle(App);
    }
    return Valide && Res == 0 ? 1 : 0;
}

int FQ86RaceChargerNum(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    SetPanelAttribute(Q86RaceFenG, ATTR_DIMMED, 1);
    const int Langue = Q86RaceLangueChoisie();
    char Chemin[260] = "";
    // The workbook's reading helper starts while the user chooses it.
    PlatClasseurPreparer();
    const int Choix =
        FileSelectPopup("", "*.xlsx;*.xls;", "", TexteLangue(Q86RaceTxtChargerNumG, Langue),
                        VAL_LOAD_BUTTON, 0, 0, 1, 1, Chemin);
    if (Choix == PLAT_CHEMIN_TROP_LONG) Q86RaceErreurCheminLong(Chemin, true);
    if (Choix > 0) {
        SetWaitCursor(1);
        Q86RaceLireExcel(Q86RaceFenG, Chemin, 0, Langue);
        Q86RaceAfficher();
        SetWaitCursor(0);
    }
    SetPanelAttribute(Q86RaceFenG, ATTR_DIMMED, 0);
    return 0;
}
