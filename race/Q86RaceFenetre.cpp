// The race window: its creation with the three race tables, its texts in four languages,
// the column labels of every mode and edition, showing and hiding it from the main
// window's toggle, the hover step of its buttons, the sort by a clicked column label with
// its label colours and alternating rows, the fixed table layout and its disposal.
#include "Q86Race.h"

#include "FQ86Race.h"
#include "GenOutil.h"
#include "PlatUi.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

// ---- window state ------------------------------------------------------------
int Q86RaceFenG = 0;
// Panel that holds the main window's toggle for this window; Q86RaceOuvrir sets that toggle to 1
// and Q86RaceFermer sets it back to 0, so it matches whether the window is shown.
int Q86RacePanelAppelG = 0;
int Q86RaceBpAppelG = 0;
// Language index last applied by Q86RaceFenTraduire, already clamped by Q86RaceLangue; the file
// dialogs use it to pick their titles.
int Q86RaceLangueG = 0;
// Table column of the last label click, 0 before any click; it tells FQ86RaceTable whether a click
// repeats a column or moves to a new one.
int Q86RaceColTriG = 0;
// Sort direction passed to SortTableCells: 0 ascending, 1 descending. It flips on each repeated
// click of one column and returns to 0 when another column is clicked.
int Q86RaceTriDescG = 0;
// The first six show their label while the mouse is over them.
const int Q86RaceBpG[9] = {FQ86R_CHARGER_NUM, FQ86R_SAUVER,  FQ86R_EFFACER,
                           FQ86R_CHARGER,     FQ86R_PRINT,   FQ86R_QUITTER,
                           FQ86R_BP_RAZ,      FQ86R_BP_BEST, FQ86R_BP_MAX};

// ---- compiled-in texts (Windows-1252) --------------------------------------------
const char* const Q86RaceTxtTitreG[5] = {"Analyze Race", "Analyse Course", "Analysieren Rennen",
                                         "Analizzare Corsa", ""};
const char* const Q86RaceTxtAideG[5] = {
    "Click on the column to sort.", "Cliquer sur les colonnes pour trier.",
    "Klicken Sie auf die Spalte zu sortieren.", "Clicca sulla colonna per ordinare.", ""};

// Labels of the buttons 8, 7, 6, 5, 4 and 3, in the order of the hover list.
const char* const Q86RaceTxtBpG[Q86RACE_NB_BP_LABEL][5] = {
    {"Load competitors", "Charger concurrents", "Laden Konkurrenten", "Carico concorrenti", ""},
    {"Save", "Sauver", "Speichern", "Salva", ""},
    {"Erase", "Effacer", "L\xF6schen", "Cancella", ""},
    {"Load", "Charger", "Laden", "Carica", ""},
    {"Print", "Imprimer", "Drucken", "Stampa", ""},
    {"Quit", "Quitter", "Verlassen", "Esci", ""},
};
// Alias of the first button label row, so the load-competitors text is reachable by its own name
// without a second copy.
const char* const (&Q86RaceTxtChargerNumG)[5] = Q86RaceTxtBpG[0];

// Column labels, one table per label, in the order of Q86RaceTxtCol.
const char* const Q86RaceTxtColG[Q86RACE_NB_TXT_COL][5] = {
    {"Last Name", "Nom", "Name", "Cognome", ""},
    {"First Name", "Pr\xE9nom", "Vorname", "Nome", ""},
    {"Start Time", "Heure D\xE9part", "Startzeit", "Partenza", ""},
    {"Net Time", "Temps Net", "Net zeit", "Tempo Netto", ""},
    {"Lap", "Lap", "Lap", "Lap", ""},
    {"Split", "Split", "Split", "Split", ""},
    {"Start Date", "Date D\xE9part", "Start Datum", "Data Partenza", ""},
    {"End Time",
     "Heure Arriv\xE9"
     "e",
     "Endzeit", "Arrivo", ""},
    {"Flight Time", "Temps Vol", "Flugzeit", "Tempo Volo", ""},
    {"Distance", "Distance", "Entfernung", "Distanza", ""},
    {"Strock", "Brasses", "Brustschwimmen", "Braccia", ""},
    {"Time", "Temps", "Zeit", "Tempo", ""},
    {"Fin", "Finish", "End", "Fine", ""},
    {"Inter. 1", "Inter. 1", "Zwis. 1", "Inter. 1", ""},
    {"Inter. 2", "Inter. 2", "Zwis. 2", "Inter. 2", ""},
    {"Inter. 3", "Inter. 3", "Zwis. 3", "Inter. 3", ""},
    {"Inter. 4", "Inter. 4", "Zwis. 4", "Inter. 4", ""},
    {"Ideal Time",
     "Heure Id\xE9"
     "ale",
     "Ideal Zeit", "Tempo Ideale", ""},
    {"Delta", "Delta", "Delta", "Delta", ""},
    {"Ranking", "Classement", "Rangliste", "Classifica", ""},
    {"Gap", "Ecart", "Abstand", "Scarto", ""},
    {"Inter. Time", "Temps Inter.", "Zwis. Zeit", "Tempo Inter.", ""},
    {"Phase", "Phase", "Phase", "Phase", ""},
    {"Crossing",
     "Travers\xE9"
     "e",
     "\xDC"
     "berfahrt",
     "Traversata", ""},
    {"Phase 1", "Phase 1", "Phase 1", "Phase 1", ""},
    {"Phase 2", "Phase 2", "Phase 2", "Phase 2", ""},
    {"Level/Shuttle", "Niveau/Nav.", "Level/Shuttle", "Level/Shuttle", ""},
    {"N\xB0-Lap", "N\xB0-Lap", "N\xB0-Lap", "N\xB0-Lap", ""},
};
// Aliases into the column label table, used for the fixed name columns 2 and 3.
const char* const (&Q86RaceTxtNomG)[5] = Q86RaceTxtColG[Q86RACE_COL_NOM];
const char* const (&Q86RaceTxtPrenomG)[5] = Q86RaceTxtColG[Q86RACE_COL_PRENOM];
// The number column label is the same in every language, so it is a single string.
const char* const Q86RaceTxtNumeroG = "N\xB0";

namespace {

// Resource file from which Q86RaceCreer loads the panel FQ86R.
const char* const kFichierUir = "FQ86Race.uir";

// Labels that read the same in every language.
#define Q86RACE_UNIQUE(T)                                                                          \
    { T, T, T, T, "" }
// An explicit empty label, which unlike a null entry overwrites a label already written, as column
// 3 of PILOT A loses its first-name label.
const char* const kVide[5] = Q86RACE_UNIQUE("");
const char* const kMin10000[5] = Q86RACE_UNIQUE("1/10'000 Min.");
const char* const kVo2Max[5] = Q86RACE_UNIQUE("VO2max");
const char* const kParHeure[5] = Q86RACE_UNIQUE("P/H");
const char* const kParMinute[5] = Q86RACE_UNIQUE("P/Min.");
#undef Q86RACE_UNIQUE

// The five language texts of one column label, ready to be indexed by language.
constexpr const char* const* Col(Q86RaceTxtCol c) {
    return Q86RaceTxtColG[c];
}

// Column labels of a mode and edition; a null entry leaves the label that the
// translation wrote before (columns 2 and 3 the names, 5 to 9 empty).
constexpr int kToutes = -1; // any edition
// One row of the label table: the mode, the edition or kToutes, and the label texts to put on the
// table columns.
struct LabelsMode {
    int Mode;
    int Edition;
    // Indexed by table column number, so entry 0 is never read; a null entry keeps the label
    // already written.
    const char* const* Colonne[Q86RACE_NB_COLONNES + 1]; // by column 1 to 9; 0 unused
};

// clang-format off
const LabelsMode kLabels[] = {
    {ZT_MODE_STOPWATCH, kToutes, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, Col(Q86RACE_COL_LAP), Col(Q86RACE_COL_SPLIT), nullptr, nullptr}},
    {ZT_MODE_TIME, kToutes, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_START_TIME), nullptr, Col(Q86RACE_COL_NET_TIME), nullptr, nullptr}},
    {ZT_MODE_A, ZT_EDITION_PILOT, {nullptr, nullptr, Col(Q86RACE_COL_START_DATE), kVide, nullptr,
        Col(Q86RACE_COL_START_TIME), Col(Q86RACE_COL_END_TIME), Col(Q86RACE_COL_FLIGHT_TIME),
        nullptr, nullptr}},
    {ZT_MODE_A, ZT_EDITION_SWIMMING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_DISTANCE), Col(Q86RACE_COL_STROCK), Col(Q86RACE_COL_TIME), nullptr,
        nullptr}},
    {ZT_MODE_A, ZT_EDITION_ATHLETICS, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_FIN), Col(Q86RACE_COL_INTER_1), Col(Q86RACE_COL_INTER_2),
        Col(Q86RACE_COL_INTER_3), Col(Q86RACE_COL_INTER_4)}},
    {ZT_MODE_A, ZT_EDITION_INDUSTRY, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, kMin10000, nullptr, nullptr}},
    {ZT_MODE_A, ZT_EDITION_RALLY, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_IDEAL_TIME), Col(Q86RACE_COL_TIME), Col(Q86RACE_COL_DELTA), nullptr,
        nullptr}},
    {ZT_MODE_A, ZT_EDITION_CIRCUIT, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_RANKING), Col(Q86RACE_COL_GAP), Col(Q86RACE_COL_NET_TIME), nullptr,
        nullptr}},
    {ZT_MODE_A, ZT_EDITION_WINTER, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_RANKING), Col(Q86RACE_COL_INTER_TIME), Col(Q86RACE_COL_NET_TIME),
        nullptr, nullptr}},
    {ZT_MODE_A, ZT_EDITION_JUMPING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, Col(Q86RACE_COL_PHASE), nullptr, nullptr}},
    {ZT_MODE_B, ZT_EDITION_SWIMMING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_CROSSING), Col(Q86RACE_COL_DELTA), Col(Q86RACE_COL_TIME), nullptr,
        nullptr}},
    {ZT_MODE_B, ZT_EDITION_RALLY, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, Col(Q86RACE_COL_START_TIME), Col(Q86RACE_COL_NET_TIME), nullptr, nullptr}},
    {ZT_MODE_B, ZT_EDITION_CIRCUIT, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_RANKING), Col(Q86RACE_COL_GAP), Col(Q86RACE_COL_NET_TIME), nullptr,
        nullptr}},
    {ZT_MODE_B, ZT_EDITION_WINTER, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_RANKING), Col(Q86RACE_COL_GAP), Col(Q86RACE_COL_NET_TIME), nullptr,
        nullptr}},
    {ZT_MODE_B, ZT_EDITION_JUMPING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, Col(Q86RACE_COL_PHASE_1), Col(Q86RACE_COL_PHASE_2), nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_SWIMMING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, Col(Q86RACE_COL_DELTA), Col(Q86RACE_COL_TIME), nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_ATHLETICS, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_LEVEL_SHUTTLE), Col(Q86RACE_COL_TIME), kVo2Max, nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_INDUSTRY, {nullptr, nullptr, nullptr, nullptr, nullptr,
        kParHeure, kParMinute, Col(Q86RACE_COL_NET_TIME), nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_RALLY, {nullptr, nullptr, nullptr, nullptr, nullptr,
        Col(Q86RACE_COL_START_TIME), Col(Q86RACE_COL_END_TIME), Col(Q86RACE_COL_NET_TIME),
        nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_WINTER, {nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, Col(Q86RACE_COL_GAP), Col(Q86RACE_COL_NET_TIME), nullptr, nullptr}},
    {ZT_MODE_C, ZT_EDITION_JUMPING, {nullptr, nullptr, nullptr, nullptr, nullptr,
        kVide, Col(Q86RACE_COL_PHASE_1), Col(Q86RACE_COL_PHASE_2), nullptr, nullptr}},
};
// clang-format on

const LabelsMode* LabelsDe(int Mode, int Edition) {
    // The first matching row wins, so a kToutes row placed before the edition rows of the same
    // mode would hide them.
    for (const LabelsMode& l : kLabels)
        if (l.Mode == Mode && (l.Edition == kToutes || l.Edition == Edition)) return &l;
    // No row for the pair, for example mode B with ATHLETICS: the caller then keeps only the base
    // labels.
    return nullptr;
}

// True only for the PILOT edition in device mode A, read when the table is set up.
bool PiloteA() {
    return ZtComG.Edition == ZT_EDITION_PILOT && ZtComG.Mode == ZT_MODE_A;
}

// Column 5 of the WINTER A and B tables holds the ranking and is not sorted.
bool ColonneTriable(int Colonne) {
    // Example: in WINTER B a click on column 5 still becomes the sort column and flips the
    // direction, but no sort or yellow label follows.
    return !(Colonne == 5 && ZtComG.Edition == ZT_EDITION_WINTER &&
             (ZtComG.Mode == ZT_MODE_A || ZtComG.Mode == ZT_MODE_B));
}

// Colours as 0xRRGGBB: white for even rows and for a label no longer sorted, light grey for odd
// rows, yellow for the sorted column's label.
constexpr int kBlanc = 0xFFFFFF;
constexpr int kGrisClair = 0xE8E8E8;
constexpr int kJaune = 0xFFFF00;

} // namespace

// Any index outside the known languages falls back to 0; for example 7 gives 0.
int Q86RaceLangue(int Langue) {
    return Langue >= 0 && Langue < Q86RACE_NB_LANGUES ? Langue : 0;
}

// ---- creation and disposal ---------------------------------------------------------

void Q86RaceCreer(int Panel, int Toggle) {
    // The Excel settings are read first, into Q86RaceExcelCnfG.
    Q86RaceChargerConfigExcel("QV-860.exclcnf", &Q86RaceExcelCnfG);
    // The trailing () value-initialises every slot, so all competitor slots start zeroed.
    Q86RaceConcurrentG = new Q86RaceConcurrent[Q86RACE_NB_SLOTS]();
    Q86RacePanelAppelG = Panel;
    Q86RaceBpAppelG = Toggle;
    // Record and per-number time tables, zeroed like the competitors.
    Q86RaceCrG = new Q86RaceCr[Q86RACE_NB_SLOTS]();
    Q86RaceTimeNumG = new ZtChrTime[Q86RACE_NB_SLOTS]();
    // Sets the record count to 0 and the edition to -1, so the first report fixes the edition
    // again.
    Q86RaceRaz();
    // Parent 0 makes the race window a top-level panel.
    Q86RaceFenG = LoadPanel(0, kFichierUir, FQ86R);
    SetPanelPos(Q86RaceFenG, 40, 20);
    // Needs Q86RaceFenG, so it must come after LoadPanel.
    Q86RaceInitTable();
}

void Q86RaceInitTable(void) {
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_COLUMN_LABELS_HEIGHT, 26);
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_ENABLE_COLUMN_SIZING, 0);
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_ENABLE_ROW_SIZING, 0);
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_ENABLE_POPUP_MENU, 0);
    // String indicator cells: the table only shows values and the user cannot edit them.
    for (int c = 1; c <= Q86RACE_NB_COLONNES; ++c) {
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_LABEL_POINT_SIZE, 11);
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_CELL_TYPE, VAL_CELL_STRING);
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_CELL_MODE, VAL_INDICATOR);
    }
    // Columns 5 to the last get a fixed width of 144; columns 1 to 4 keep the widths the resource
    // gives them.
    for (int c = 5; c <= Q86RACE_NB_COLONNES; ++c)
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_COLUMN_WIDTH, 144);
    // Decided once: a program started in PILOT A never sorts its table.
    SetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_CTRL_MODE, PiloteA() ? VAL_INDICATOR : VAL_HOT);
}

// The panel is discarded before the tables, and Q86RaceFenG is reset so a stale panel handle is
// not reused.
void Q86RaceQuitter(void) {
    DiscardPanel(Q86RaceFenG);
    Q86RaceFenG = 0;
    if (!Q86RaceCrG || !Q86RaceTimeNumG) return; // disposed of already
    // Reset before freeing, so the count is 0 and the edition -1 once the tables are gone.
    Q86RaceRaz();
    delete[] Q86RaceCrG;
    // The null pointers make Q86RaceInsererCr and the file functions, which test for them, do
    // nothing afterwards.
    Q86RaceCrG = nullptr;
    delete[] Q86RaceTimeNumG;
    Q86RaceTimeNumG = nullptr;
    delete[] Q86RaceConcurrentG;
    Q86RaceConcurrentG = nullptr;
}

// ---- texts ---------------------------------------------------------------------------

void Q86RaceFenTraduire(const char* Produit, int Langue) {
    // Clamped once here; every table below is indexed with L.
    const int L = Q86RaceLangue(Langue);
    const int f = Q86RaceFenG;
    SetPanelAttribute(f, ATTR_TITLE, Q86RaceTxtTitreG[L]);
    // A null product name shows as an empty text.
    SetCtrlVal(f, FQ86R_NOM, Produit ? Produit : "");
    SetCtrlVal(f, FQ86R_ST, Q86RaceTxtTitreG[L]);
    SetCtrlVal(f, FQ86R_AIDE, Q86RaceTxtAideG[L]);
    // Text row i belongs to button i of Q86RaceBpG, so both lists must keep the same order.
    for (int i = 0; i < Q86RACE_NB_BP_LABEL; ++i)
        SetCtrlAttribute(f, Q86RaceBpG[i], ATTR_LABEL_TEXT, Q86RaceTxtBpG[i][L]);

    // Base labels go first and the mode table overrides them after; clearing columns 5 to the last
    // keeps the labels of an earlier mode from staying after a mode change.
    SetTableColumnAttribute(f, FQ86R_TAB, 1, ATTR_LABEL_TEXT, Q86RaceTxtNumeroG);
    SetTableColumnAttribute(f, FQ86R_TAB, 2, ATTR_LABEL_TEXT, Q86RaceTxtNomG[L]);
    SetTableColumnAttribute(f, FQ86R_TAB, 3, ATTR_LABEL_TEXT, Q86RaceTxtPrenomG[L]);
    for (int c = 5; c <= Q86RACE_NB_COLONNES; ++c)
        SetTableColumnAttribute(f, FQ86R_TAB, c, ATTR_LABEL_TEXT, "");
    if (const LabelsMode* l = LabelsDe(ZtComG.Mode, ZtComG.Edition))
        for (int c = 1; c <= Q86RACE_NB_COLONNES; ++c)
            if (l->Colonne[c])
                SetTableColumnAttribute(f, FQ86R_TAB, c, ATTR_LABEL_TEXT, l->Colonne[c][L]);
    // Kept last so the stored language is always the one the window now shows.
    Q86RaceLangueG = L;
}

// ---- showing and hiding ------------------------------------------------------------

void Q86RaceSurvol(void) {
    // All nine buttons are passed, and only the first Q86RACE_NB_BP_LABEL of them have a hover
    // label.
    GenSurvolBp(Q86RaceFenG, 9, Q86RACE_NB_BP_LABEL, Q86RaceBpG);
}

// Clears any hover label and refreshes the table before the panel appears, so it never shows stale
// rows.
void Q86RaceOuvrir(void) {
    SetCtrlVal(Q86RacePanelAppelG, Q86RaceBpAppelG, 1);
    GenEffaceLabel(Q86RaceFenG, Q86RACE_NB_BP_LABEL, Q86RaceBpG);
    Q86RaceAfficher();
    DisplayPanel(Q86RaceFenG);
}

// Only hides the panel; the panel and the data tables stay for the next opening.
void Q86RaceFermer(void) {
    HidePanel(Q86RaceFenG);
    SetCtrlVal(Q86RacePanelAppelG, Q86RaceBpAppelG, 0);
}

// ---- table ---------------------------------------------------------------------------

void Q86RaceColorerLignes(void) {
    // Paints each row by its position: rows 1, 3, 5… light grey and rows 2, 4… white, over all
    // columns up to the edge.
    int n = 0;
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
    for (int r = 1; r <= n; ++r)
        SetTableCellRangeAttribute(Q86RaceFenG, FQ86R_TAB, MakeRect(r, 1, 1, VAL_TO_EDGE),
                                   ATTR_TEXT_BGCOLOR, r % 2 ? kGrisClair : kBlanc);
}

// ---- callbacks -------------------------------------------------------------------------

int FQ86RaceGere(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    // Closing the window only hides it, as the Quit button does; Q86RaceQuitter alone frees the
    // panel and the tables.
    if (event == EVENT_CLOSE) Q86RaceFermer();
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RaceQuitter) {
    if (event == EVENT_COMMIT) Q86RaceFermer();
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RaceEffacer) {
    // Deletes every table row, from row 1 to the end; the records and their count in the data
    // tables are left as they are.
    if (event == EVENT_COMMIT) DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RaceTraiter) {
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    // The maximum view exists only for INDUSTRY in mode A; in any other pair this button does
    // nothing.
    case FQ86R_BP_MAX:
        if (ZtComG.Edition == ZT_EDITION_INDUSTRY && ZtComG.Mode == ZT_MODE_A)
            Q86RaceAfficherMax(Q86RaceFenG);
        break;
    case FQ86R_BP_BEST:
        Q86RaceAfficherBest();
        break;
    // Every other button of this callback redraws the table from the records.
    default:
        Q86RaceAfficher();
        break;
    }
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RaceTable) {
    if (event != EVENT_COLUMN_LABEL_CLICK) return 0;
    // eventData2 carries the clicked column number.
    const int c = eventData2;
    if (c < 1 || c > Q86RACE_NB_COLONNES) return 0; // a row label
    // New column: the previous sorted label goes back to white, and the direction restarts at
    // ascending.
    if (c != Q86RaceColTriG) {
        if (Q86RaceColTriG != 0)
            SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, Q86RaceColTriG, ATTR_LABEL_COLOR,
                                    kBlanc);
        Q86RaceTriDescG = 0;
        Q86RaceColTriG = c;
    } else {
        // Same column clicked again: the direction flips between 0 and 1.
        Q86RaceTriDescG = 1 - Q86RaceTriDescG;
    }
    if (ColonneTriable(c)) {
        // Sorts whole rows by column c over the entire table, so each row keeps its cells
        // together.
        SortTableCells(Q86RaceFenG, FQ86R_TAB, MakeRect(1, 1, -1, -1), VAL_ROW_MAJOR, c,
                       Q86RaceTriDescG, nullptr, nullptr);
        // The sort moves rows, so the stripes are painted again by the new row positions.
        Q86RaceColorerLignes();
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, c, ATTR_LABEL_COLOR, kJaune);
    }
    // Selects the first cell of column c, even when the column was not sorted.
    SetTableSelection(Q86RaceFenG, FQ86R_TAB, MakeRect(1, c, 1, 1));
    return 0;
}
