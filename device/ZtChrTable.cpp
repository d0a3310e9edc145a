// The time table: the list mirrored row by row in a table control of a panel, its colour
// bands, the selected row, the time marks and the text export of the table.
#include <cstring>
#include <vector>

#include "PlatUi.h"
#include "ZtChrInterne.h"
#include "ZtComDonnees.h"

using namespace ZtChrInterne;

// Panel and table handles of the bound table. Both must be above zero for any drawing to happen.
int ZtChrPanelG = 0;
int ZtChrTableG = 0;
// Colour of the last band painted. It only changes when a row is inserted.
int ZtChrCouleurG = ZTCHR_BLANC;
// Background the selected row had before its yellow highlight, put back when the selection moves.
int ZtChrCouleurSelG = ZTCHR_BLANC;
// Selected row, counted from 1 like the list's slots; 0 means none.
int ZtChrLigneSelG = 0;

namespace {

enum { NB_COLONNES = 4, LARGEUR_TEMPS = 144, HAUTEUR_LIGNE = 14 };

bool TableLiee() {
    return ZtChrPanelG > 0 && ZtChrTableG > 0;
}

// Paints the row's background from column 1 to the right edge of the table.
void PeindreLigne(int Ligne, int Couleur) {
    SetTableCellRangeAttribute(ZtChrPanelG, ZtChrTableG, MakeRect(Ligne, 1, 1, VAL_TO_EDGE),
                               ATTR_TEXT_BGCOLOR, Couleur);
}

// Column Col takes Cellule[Col - 1].
void EcrireCellules(int Ligne, const ZtChrTextesLigne& T) {
    if (!TableLiee()) return;
    for (int Col = 1; Col <= NB_COLONNES; ++Col)
        SetTableCellVal(ZtChrPanelG, ZtChrTableG, MakePoint(Col, Ligne), T.Cellule[Col - 1]);
}

} // namespace

// Rows and slots both count from 1, slot 0 of ChrG.Tab being unused. Rows past Nb are the empty
// trailing rows, so they are not records.
bool ZtChrInterne::LigneEnregistrement(int Ligne) {
    return ChrG.Tab != nullptr && Ligne >= 1 && Ligne <= ChrG.Nb && Ligne <= ZTCHR_NB_MAX;
}

// The handles are set first because ZtChrInitTable and ZtChrAfficher do nothing while unbound.
// OuvrirListe empties the list before ZtChrAfficher draws it.
void ZtChrOuvrir(const char* Rep, const char* Fichier, int Panel, int Table) {
    ZtChrPanelG = Panel;
    ZtChrTableG = Table;
    ZtChrCouleurG = ZTCHR_BLANC;
    ZtChrCouleurSelG = ZTCHR_BLANC;
    ZtChrLigneSelG = 0;
    ZtChrInitTable();
    OuvrirListe(Rep, Fichier);
    ZtChrAfficher();
}

void ZtChrInitTable(void) {
    if (!TableLiee()) return;
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_ROW_SIZING, 0);
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_COLUMN_SIZING, 0);
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_ENABLE_POPUP_MENU, 0);
    for (int Col = 1; Col <= NB_COLONNES; ++Col) {
        SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, Col, ATTR_CELL_TYPE, VAL_CELL_STRING);
        SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, Col, ATTR_CELL_MODE, VAL_INDICATOR);
    }
    SetTableColumnAttribute(ZtChrPanelG, ZtChrTableG, 4, ATTR_COLUMN_WIDTH, LARGEUR_TEMPS);
}

namespace {

// Inserts and paints one row, without scrolling the table to it.
void InsererLigneSansDefiler(int Ligne, char Groupe) {
    InsertTableRows(ZtChrPanelG, ZtChrTableG, Ligne, 1, VAL_CELL_STRING);
    // Groupe -1 paints the row yellow. Any other non-zero value toggles white and grey to start a
    // new band. 0 keeps the colour of the row above.
    if (static_cast<signed char>(Groupe) == -1) // also where char is unsigned
        ZtChrCouleurG = ZTCHR_JAUNE;
    else if (Groupe != 0)
        ZtChrCouleurG = (ZtChrCouleurG == ZTCHR_BLANC) ? ZTCHR_GRIS : ZTCHR_BLANC;
    PeindreLigne(Ligne, ZtChrCouleurG);
    // An explicit height keeps every row at 14 whatever the content.
    SetTableRowAttribute(ZtChrPanelG, ZtChrTableG, Ligne, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
    SetTableRowAttribute(ZtChrPanelG, ZtChrTableG, Ligne, ATTR_ROW_HEIGHT, HAUTEUR_LIGNE);
}

} // namespace

void ZtChrInsererLigne(int Ligne, char Groupe) {
    if (!TableLiee()) return;
    InsererLigneSansDefiler(Ligne, Groupe);
    SetCtrlAttribute(ZtChrPanelG, ZtChrTableG, ATTR_FIRST_VISIBLE_ROW, Ligne);
}

void ZtChrAfficher(void) {
    if (!TableLiee()) return;
    // Clears every row before rebuilding the table from the list.
    DeleteTableRows(ZtChrPanelG, ZtChrTableG, 1, -1);
    // The record rows are not scrolled to one by one: the last empty row, inserted below
    // with its scroll, leaves the table where a row-by-row scroll would have left it.
    if (ChrG.Tab != nullptr) {
        for (int i = 1; i <= ChrG.Nb && i <= ZTCHR_NB_MAX; ++i) {
            // A record whose state is not T starts a new band; a T record joins the band above.
            InsererLigneSansDefiler(i, ChrG.Tab[i].Etat != 'T' ? 1 : 0);
            ZtChrAfficherLigne(i, &ChrG.Tab[i]);
        }
    }
    // Two empty rows follow the records. The second one's scroll decides where the table ends up.
    ZtChrInsererLigne(ChrG.Nb + 1, 0);
    ZtChrInsererLigne(ChrG.Nb + 2, 0);
}

void ZtChrAjouter(const ZtChrChrono* Cr, char Groupe) {
    if (Cr == nullptr || ChrG.Tab == nullptr || ChrG.Nb < 0) return;
    // A record is admitted only in local mode, or with storage active and a com type set.
    // Otherwise it is dropped with no drop notice.
    const bool Admis = ZtComG.ModeLocal != 0 || (ZtComG.StockageActif != 0 && ZtComG.TypeCom != 0);
    if (!Admis) return;
    // At capacity the record is lost. PerteListePleine keeps only the first such drop to be told.
    if (ChrG.Nb >= ZTCHR_NB_MAX) {
        PerteListePleine();
        return;
    }
    // Nb grows first, so the record lands in slot Nb. For example, an empty list puts it in slot
    // 1, matching row 1.
    ChrG.Nb++;
    std::memcpy(&ChrG.Tab[ChrG.Nb], Cr, sizeof(ZtChrChrono));
    // The list grows even with no table bound; ZtChrAfficher can draw it later.
    if (TableLiee()) {
        ZtChrInsererLigne(ChrG.Nb, Groupe);
        ZtChrAfficherLigne(ChrG.Nb, &ChrG.Tab[ChrG.Nb]);
    }
}

int ZtChrSauverAsciiTable(const char* Chemin, int Panel, int Table, const char* Titre,
                          const char* TitreTemps) {
    // The texts are read back from the given table's rows 1 to Nb rather than rebuilt from the
    // records, so the file holds what that table shows.
    if (Chemin == nullptr) return 0;
    const int Nb = (ChrG.Tab != nullptr) ? ChrG.Nb : 0;
    std::vector<ZtChrTextesLigne> Lignes(static_cast<std::size_t>(Nb > 0 ? Nb : 0));
    for (int i = 1; i <= Nb; ++i) {
        // Buffers start empty, so a cell that cannot be read exports as empty. The first three
        // cells fit 7 characters and the time fits 31.
        char c1[8] = "", c2[8] = "", c3[8] = "", c4[32] = "";
        GetTableCellVal(Panel, Table, MakePoint(1, i), c1);
        GetTableCellVal(Panel, Table, MakePoint(2, i), c2);
        GetTableCellVal(Panel, Table, MakePoint(3, i), c3);
        GetTableCellVal(Panel, Table, MakePoint(4, i), c4);
        ZtChrTextesLigne& T = Lignes[static_cast<std::size_t>(i - 1)];
        Copier(T.Cellule[0], sizeof T.Cellule[0], c1);
        Copier(T.Cellule[1], sizeof T.Cellule[1], c2);
        Copier(T.Cellule[2], sizeof T.Cellule[2], c3);
        Copier(T.Cellule[3], sizeof T.Cellule[3], c4);
    }
    return EcrireAsciiTable(Chemin, Titre, TitreTemps, Lignes.data(), Nb);
}

// The QV-860 has its own cell rules; every other model uses the standard ones.
void ZtChrAfficherLigne(int Ligne, const ZtChrChrono* Cr) {
    if (Qv860())
        ZtChrAfficherLigneQ86(Ligne, Cr);
    else
        ZtChrAfficherLigneStd(Ligne, Cr);
}

void ZtChrAfficherLigneStd(int Ligne, const ZtChrChrono* Cr) {
    ZtChrTextesLigne T;
    ZtChrTextesLigneStd(Cr, &T);
    EcrireCellules(Ligne, T);
}

void ZtChrAfficherLigneQ86(int Ligne, const ZtChrChrono* Cr) {
    ZtChrTextesLigne T;
    ZtChrTextesLigneQ86(Cr, &T);
    EcrireCellules(Ligne, T);
}

// ---- selection and marks ----------------------------------------------------------------

namespace {

// Replaces the mark of the selected record and writes its row again; the background (the
// highlight) stays as it is. Nothing without a selection.
void Marquer(char Marque) {
    // The state is changed in the list itself, so the mark also reaches the time file at its next
    // update.
    if (!LigneEnregistrement(ZtChrLigneSelG)) return;
    ChrG.Tab[ZtChrLigneSelG].Etat = Marque;
    ZtChrAfficherLigne(ZtChrLigneSelG, &ChrG.Tab[ZtChrLigneSelG]);
}

} // namespace

void ZtChrSelectLigne(int Ligne) {
    // The previously selected row gets its saved band colour back before the highlight moves.
    if (TableLiee() && LigneEnregistrement(ZtChrLigneSelG))
        PeindreLigne(ZtChrLigneSelG, ZtChrCouleurSelG);
    if (TableLiee() && LigneEnregistrement(Ligne)) {
        int Couleur = ZTCHR_BLANC;
        // Saves the band colour of the new row from its first cell. If the read fails, the colour
        // saved before is kept.
        if (GetTableCellAttribute(ZtChrPanelG, ZtChrTableG, MakePoint(1, Ligne), ATTR_TEXT_BGCOLOR,
                                  &Couleur) >= 0)
            ZtChrCouleurSelG = Couleur;
        PeindreLigne(Ligne, ZTCHR_JAUNE);
        ZtChrLigneSelG = Ligne;
    } else {
        // Clicking a trailing empty row, or any click while unbound, clears the selection.
        ZtChrLigneSelG = 0;
    }
}

int FZtChrTable(int panel, int control, int event, void* callbackData, int eventData1,
                int eventData2) {
    // Only a change of active cell selects, and the row is the cell's y.
    if (event != EVENT_ACTIVE_CELL_CHANGE) return 0;
    Point Cellule = {0, 0};
    if (GetActiveTableCell(panel, control, &Cellule) < 0) return 0;
    ZtChrSelectLigne(Cellule.y);
    return 0;
}

int FZtChronoInvalider(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    // Marks the selected record as invalid; the other two buttons below mark it doubtful or valid
    // the same way.
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_INVALIDE);
    return 0;
}

int FZtChronoDanger(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2) {
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_DOUTEUX);
    return 0;
}

int FZtChronoValider(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event == EVENT_COMMIT) Marquer(ZTCHR_MARQUE_VALIDE);
    return 0;
}

void ZtChrEnregistrerCallbacks(void) {
    // Pairs each callback name with its function, with a null third field for every entry, and
    // hands the table to PlatEnregistrerCallbacks.
    static const PlatCallbackNomme Table[] = {
        {"FZtChrTable", FZtChrTable, nullptr},
        {"FZtChronoInvalider", FZtChronoInvalider, nullptr},
        {"FZtChronoDanger", FZtChronoDanger, nullptr},
        {"FZtChronoValider", FZtChronoValider, nullptr},
        {"FZtChronoInserer", FZtChronoInserer, nullptr},
        {"FZtChronoDupliquer", FZtChronoDupliquer, nullptr},
        {"FZtChronoIdentifier", FZtChronoIdentifier, nullptr},
    };
    PlatEnregistrerCallbacks(Table);
}
