// Tables of text cells: a view over the table's own model (PlatUiTableItems.cpp). Rows
// and columns are counted from 1 here, from 0 in Qt.
#include "PlatTexte.h"
#include "PlatUiInterne.h"
#include "PlatUiPolice.h"
#include "PlatUiTableInterne.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Looks up the control record for the panel and control. A missing control gives UIE_CTRL_INVALIDE
// when the panel exists and UIE_HANDLE_INVALIDE when it does not. A control whose widget is not a
// PlatTableVue gives UIE_ATTR_INVALIDE and nullptr, but *Ctrl is still filled. *Err is written
// only on failure, so callers start it at 0.
PlatTableVue* TableDe(int panel, int control, int* Err, PlatCtrl** Ctrl = nullptr) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) {
        *Err = PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
        return nullptr;
    }
    auto* t = qobject_cast<PlatTableVue*>(C->W);
    if (!t) *Err = UIE_ATTR_INVALIDE;
    if (Ctrl) *Ctrl = C;
    return t;
}

// While the platform itself changes the table, the program hears of no active cell change.
class Silence {
  public:
    // A counter rather than a flag, so guards can nest; the currentChanged handler reports only
    // while it is zero. Copying is deleted so each increment has exactly one decrement.
    explicit Silence(PlatTableVue* t) : T(t) { ++T->Silence; }
    ~Silence() { --T->Silence; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

  private:
    PlatTableVue* T;
};

// Declares err_, T and M in the calling function's scope, so it can appear only once per function.
// The early return hands TableDe's error to the caller; (void)M keeps functions that never use the
// model free of warnings.
#define TABLE_OU_ERREUR(T, panel, control)                                                         \
    int err_ = 0;                                                                                  \
    PlatTableVue* T = TableDe(panel, control, &err_);                                              \
    if (!T) return err_;                                                                           \
    PlatTableModele* M = T->Modele();                                                              \
    (void)M;

// The same with the control's record, for the column modes.
#define TABLE_CTRL_OU_ERREUR(T, C, panel, control)                                                 \
    int err_ = 0;                                                                                  \
    PlatCtrl* C = nullptr;                                                                         \
    PlatTableVue* T = TableDe(panel, control, &err_, &C);                                          \
    if (!T) return err_;                                                                           \
    PlatTableModele* M = T->Modele();                                                              \
    (void)M;

// The table's font at a text size. The last one made is kept: every cell of that size
// shares it instead of making it again. Never destroyed: a font let go after the
// application's end would reach into what the application already took down.
QFont PoliceCellule(const QFont& Base, int Taille) {
    // Taille starts at -1 so the first call always builds a font.
    struct Derniere {
        QFont Base, Police;
        int Taille = -1;
    };
    static auto* d = new Derniere;
    // The resolve mask is compared as well as the font. A base that equals the kept one but sets
    // other properties explicitly still gets a new font. A second call with the same Base and the
    // same Taille returns the kept font untouched.
    if (Taille != d->Taille || !(Base == d->Base) || Base.resolveMask() != d->Base.resolveMask()) {
        d->Base = Base;
        d->Taille = Taille;
        d->Police = Base;
        PlatPoliceTaille(d->Police, Taille);
    }
    return d->Police;
}

// The mode vector only grows, padded with VAL_INDICATOR, and c is 0-based and below the column
// count. The view gets edit triggers as soon as any column is not VAL_INDICATOR and loses them
// once all columns are back to VAL_INDICATOR. The model learns separately which column may be
// edited.
void MettreModeColonne(PlatTableVue* t, PlatCtrl& C, int c, int mode) {
    PlatTableModele* M = t->Modele();
    if (C.ModesColonnes.size() < static_cast<std::size_t>(M->Colonnes()))
        C.ModesColonnes.resize(static_cast<std::size_t>(M->Colonnes()), VAL_INDICATOR);
    C.ModesColonnes[static_cast<std::size_t>(c)] = mode;
    const bool Aucune = std::all_of(C.ModesColonnes.begin(), C.ModesColonnes.end(),
                                    [](int m) { return m == VAL_INDICATOR; });
    t->setEditTriggers(Aucune
                           ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    M->FixerEditable(c, mode != VAL_INDICATOR);
}

// x is the column and y the row, both counted from 1; in an empty table no point is inside.
bool DansTable(const PlatTableModele* M, Point p) {
    return p.y >= 1 && p.y <= M->Lignes() && p.x >= 1 && p.x <= M->Colonnes();
}

// %.15g keeps at most 15 significant digits with no trailing zeros: 0.5 gives "0.5" and 1e20 gives
// "1e+20".
QString Nombre(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    return QString::fromLatin1(b);
}

// A range in Qt's counting, clipped to the table; false when it holds no cell.
bool Plage(const PlatTableModele* M, Rect r, int* l0, int* l1, int* c0, int* c1) {
    *l0 = std::max(1, r.top) - 1;
    *c0 = std::max(1, r.left) - 1;
    *l1 = r.height < 0 ? M->Lignes() : std::min(M->Lignes(), *l0 + r.height);
    *c1 = r.width < 0 ? M->Colonnes() : std::min(M->Colonnes(), *c0 + r.width);
    // Ends are exclusive, and a negative height or width reaches the table's end; top or left
    // below 1 counts as 1. On a 10×4 table, {top 2, left 1, height 3, width -1} gives l0 1, l1 4,
    // c0 0, c1 4: rows 2–4 and every column. A top of 12 gives l0 11 and l1 10, and a height of 0
    // gives l0 == l1; both return false.
    return *l0 < *l1 && *c0 < *c1;
}

// Pixel position of a row. After rows were inserted the header counts the positions of
// all of them again; a row among the last ones, where new rows go, is reached faster from
// the table's end.
int PositionLigne(QHeaderView* h, int ligne) {
    // Rows within this distance of the end are summed backwards from the header's length.
    constexpr int kDepuisLaFin = 64;
    const int n = h->count();
    // With moved sections the visual order differs from the logical one, so summing logical sizes
    // would be wrong and the header's own lookup is used.
    if (h->sectionsMoved() || n - ligne > kDepuisLaFin) return h->sectionPosition(ligne);
    // With 100 rows of 16 pixels and ligne 98: 1600 − 2×16 = 1568, the top of row 98.
    int p = h->length();
    for (int r = ligne; r < n; ++r)
        p -= h->sectionSize(r);
    return p;
}

// A resized row makes the header work out where the row is on screen, to repaint it, and
// after an insertion that means going over every row. With its updates held back the
// header only records the size. Held back while the header is hidden, where there is
// nothing to repaint, or for a change of every row, after which the header is repainted
// whole.
class SansRepeindre {
  public:
    // Acts only if updates are enabled now, so it never turns on updates a caller turned off. It
    // also needs a change of every row or a hidden widget.
    SansRepeindre(QWidget* w, bool Toutes)
        : W(w), Actif(w->updatesEnabled() && (Toutes || !w->isVisible())) {
        if (Actif) W->setUpdatesEnabled(false);
    }
    // Restores updates only when this guard turned them off.
    ~SansRepeindre() {
        if (Actif) W->setUpdatesEnabled(true);
    }
    SansRepeindre(const SansRepeindre&) = delete;
    SansRepeindre& operator=(const SansRepeindre&) = delete;

  private:
    QWidget* W;
    bool Actif;
};

// VAL_USE_EXPLICIT_SIZE fixes the rows; any other value sizes them to their contents.
QHeaderView::ResizeMode ModeLignes(int v) {
    return v == VAL_USE_EXPLICIT_SIZE ? QHeaderView::Fixed : QHeaderView::ResizeToContents;
}

} // namespace

Point MakePoint(int x, int y) {
    return Point{x, y};
}
// The arguments follow the field order top, left, height, width; SetTableCellAttribute passes the
// row as top and the column as left.
Rect MakeRect(int top, int left, int height, int width) {
    return Rect{top, left, height, width};
}

// Sets up a table control on panel h: view behaviour, column widths and the per-column type and
// mode vectors, which are reset to the column count. It also wires the signals that report to
// PlatUiFile under the control's Id. A non-table widget is left alone.
void PlatUiTableBrancher(int h, PlatCtrl& C) {
    auto* t = qobject_cast<PlatTableVue*>(C.W);
    if (!t) return;
    PlatTableModele* M = t->Modele();
    int id = C.Id;
    // Editing stays off until MettreModeColonne gives a column a mode other than VAL_INDICATOR.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows of any height, down to a few pixels.
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setSectionsClickable(true);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Column widths given by the resource: string property "columnWidths", pixels per
    // column separated by ';' (a missing or empty entry keeps the default width).
    const QStringList largeurs = t->property("columnWidths").toString().split(';');
    // Stops at whichever runs out first, entries or columns. "80;;120" sets column 1 to 80 and
    // column 3 to 120 and leaves column 2 at the default.
    for (int c = 0; c < largeurs.size() && c < M->Colonnes(); ++c) {
        bool ok = false;
        int l = largeurs[c].trimmed().toInt(&ok);
        if (ok && l > 0) t->setColumnWidth(c, l);
    }
    C.TypesColonnes.assign(static_cast<std::size_t>(M->Colonnes()), VAL_CELL_STRING);
    C.ModesColonnes.assign(static_cast<std::size_t>(M->Colonnes()), VAL_INDICATOR);
    // Kept as a property because ATTR_SIZE_MODE can change the header's resize mode later.
    // PlatUiTableGetAttr reads this value back instead.
    t->setProperty("platRowSizing", false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The lambda reports the new current cell from 1 as row, then column. No event is sent without
    // a valid index or while a Silence guard is alive. With t as context the connection ends when
    // the view is destroyed.
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentChanged, t,
                     [t, h, id](const QModelIndex& i, const QModelIndex&) {
                         if (!t->Silence && i.isValid())
                             PlatUiFile(h, id, EVENT_ACTIVE_CELL_CHANGE, i.row() + 1,
                                        i.column() + 1);
                     });
    // A click on a label is a label click and nothing more: the view's own habit of
    // selecting the row or column, which moves the active cell, is cut off.
    for (QHeaderView* Labels : {t->horizontalHeader(), t->verticalHeader()}) {
        // Drops every connection from these header signals to the view's slots.
        QObject::disconnect(Labels, &QHeaderView::sectionPressed, t, nullptr);
        QObject::disconnect(Labels, &QHeaderView::sectionEntered, t, nullptr);
    }
    // A column label click sends row 0 and the column from 1; a row label click sends the row from
    // 1 and column 0, under the same event code.
    QObject::connect(t->horizontalHeader(), &QHeaderView::sectionPressed,
                     [h, id](int c) { PlatUiFile(h, id, EVENT_COLUMN_LABEL_CLICK, 0, c + 1); });
    QObject::connect(t->verticalHeader(), &QHeaderView::sectionPressed,
                     [h, id](int r) { PlatUiFile(h, id, EVENT_COLUMN_LABEL_CLICK, r + 1, 0); });
}

// Returns 0 on success, UIE_HORS_LIMITES for a row outside the table, and UIE_ATTR_INVALIDE for an
// unknown attribute or a non-table widget.
int PlatUiTableSetAttr(PlatCtrl& C, int attr, int v) {
    auto* t = qobject_cast<PlatTableVue*>(C.W);
    if (!t) return UIE_ATTR_INVALIDE;
    switch (attr) {
    case ATTR_SCROLL_BARS:
        // The vertical bar shows as needed for VAL_VERT_SCROLL_BAR or VAL_BOTH_SCROLL_BARS, the
        // horizontal one for VAL_BOTH_SCROLL_BARS or the value 1. Any other value turns both off.
        t->setVerticalScrollBarPolicy(v == VAL_VERT_SCROLL_BAR || v == VAL_BOTH_SCROLL_BARS
                                          ? Qt::ScrollBarAsNeeded
                                          : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(
            v == VAL_BOTH_SCROLL_BARS || v == 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return 0;
    case ATTR_HSCROLL_OFFSET:
        // QScrollBar clamps the value to its current range.
        t->horizontalScrollBar()->setValue(v);
        return 0;
    case ATTR_FIRST_VISIBLE_ROW:
        // The row is counted from 1; in an empty table every value is out of range.
        if (v < 1 || v > t->Modele()->Lignes()) return UIE_HORS_LIMITES;
        {
            // Straight to the row's pixel position: scrollTo would lay out the whole table
            // on every call, and the time list calls this for every row it adds.
            // With the viewport's updates held back it is not scrolled pixel by pixel; it
            // is repainted whole when events are next handled, once for many calls.
            QHeaderView* h = t->verticalHeader();
            QScrollBar* b = t->verticalScrollBar();
            // The largest offset that still fills the viewport. With 1600 pixels of rows and a
            // 400-pixel viewport it is 1200, so any row past row 76 of 16 pixels stops there.
            int max = std::max(0, h->length() - t->viewport()->height());
            SansRepeindre garde(t->viewport(), true);
            // The range is only widened here, since after insertions the bar's range can lag
            // behind the header's length.
            if (b->maximum() < max) {
                // A range that held positions already keeps the scroll bar as it is shown:
                // the area need not hear of it and look again whether to show it.
                const QSignalBlocker bloque(b->maximum() > b->minimum() ? b : nullptr);
                b->setRange(0, max);
            }
            // v − 1 is the row in Qt's counting; the position is clipped to max.
            b->setValue(std::min(PositionLigne(h, v - 1), max));
            return 0;
        }
    case ATTR_TEXT_POINT_SIZE: {
        QFont f = t->font();
        // The size is set in pixels, at least 1.
        PlatPoliceTaille(f, v);
        t->setFont(f);
        return 0;
    }
    case ATTR_COLUMN_LABELS_HEIGHT:
        t->horizontalHeader()->setFixedHeight(std::max(1, v));
        return 0;
    case ATTR_ENABLE_ROW_SIZING:
        // platRowSizing is updated with the mode so PlatUiTableGetAttr can report it.
        t->verticalHeader()->setSectionResizeMode(v ? QHeaderView::Interactive
                                                    : QHeaderView::Fixed);
        t->setProperty("platRowSizing", v != 0);
        return 0;
    case ATTR_ENABLE_COLUMN_SIZING:
        t->horizontalHeader()->setSectionResizeMode(v ? QHeaderView::Interactive
                                                      : QHeaderView::Fixed);
        return 0;
    case ATTR_ENABLE_POPUP_MENU:
        t->setContextMenuPolicy(v ? Qt::DefaultContextMenu : Qt::NoContextMenu);
        return 0;
    case ATTR_TEXT_BGCOLOR: {
        QPalette p = t->palette();
        // Only the low 24 bits count; the colour is opaque.
        p.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(v & 0xFFFFFF)));
        t->setPalette(p);
        return 0;
    }
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int PlatUiTableGetAttr(PlatCtrl& C, int attr, int* v) {
    auto* t = qobject_cast<PlatTableVue*>(C.W);
    if (!t) return UIE_ATTR_INVALIDE;
    int r = 0;
    switch (attr) {
    case ATTR_SCROLL_BARS: {
        bool vert = t->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        bool hor = t->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        // The reverse of ATTR_SCROLL_BARS in PlatUiTableSetAttr: a horizontal bar alone reads back
        // as 1, and no bars as 0.
        r = vert && hor ? VAL_BOTH_SCROLL_BARS : vert ? VAL_VERT_SCROLL_BAR : hor ? 1 : 0;
        break;
    }
    case ATTR_HSCROLL_OFFSET:
        r = t->horizontalScrollBar()->value();
        break;
    case ATTR_FIRST_VISIBLE_ROW:
        // rowAt(0) is −1 when no row is at the viewport's top, which reads as row 1; an empty
        // table reads 0.
        r = t->Modele()->Lignes() ? std::max(0, t->rowAt(0)) + 1 : 0;
        break;
    case ATTR_TEXT_POINT_SIZE:
        // The pixel size, or the point size for a font set in points.
        r = PlatPoliceTailleDe(t->font());
        break;
    case ATTR_TEXT_BGCOLOR:
        r = static_cast<int>(t->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
        break;
    case ATTR_COLUMN_LABELS_HEIGHT:
        r = t->horizontalHeader()->height();
        break;
    case ATTR_ENABLE_ROW_SIZING:
        r = t->property("platRowSizing").toBool() ? 1 : 0;
        break;
    case ATTR_ENABLE_COLUMN_SIZING:
        // Column 0's mode stands for the whole header, since ATTR_ENABLE_COLUMN_SIZING sets all
        // columns together.
        r = t->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive ? 1 : 0;
        break;
    case ATTR_ENABLE_POPUP_MENU:
        r = t->contextMenuPolicy() == Qt::NoContextMenu ? 0 : 1;
        break;
    default:
        return UIE_ATTR_INVALIDE;
    }
    // v may be null; the attribute is still checked and 0 returned.
    if (v) *v = r;
    return 0;
}

int InsertTableRows(int panel, int control, int index, int count, int cellType) {
    (void)cellType; // every cell holds text
    TABLE_OU_ERREUR(t, panel, control);
    if (count <= 0) return 0;
    int n = M->Lignes();
    // index counts from 1 the position the first new row takes. With 5 rows: index 3 gives at 2,
    // and index 6 or any negative index gives at 5 (append). Index 0 and 1 both insert at the top.
    int at = index < 0 || index > n + 1 ? n : std::max(1, index) - 1;
    // Moving rows can move the current cell; the guard keeps that from being reported.
    Silence s(t);
    M->InsererLignes(at, count);
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
    TABLE_OU_ERREUR(t, panel, control);
    int n = M->Lignes();
    // Any index on an empty table returns 0; otherwise it must name an existing row.
    if (index < 1 || index > n) return n == 0 ? 0 : UIE_HORS_LIMITES;
    // A negative count deletes to the end, and a larger count is clipped. With 10 rows, index 8
    // and count 5 remove 3 rows.
    int nb = count < 0 ? n - index + 1 : std::min(count, n - index + 1);
    Silence s(t);
    M->RetirerLignes(index - 1, nb);
    return 0;
}

int GetNumTableRows(int panel, int control, int* rows) {
    TABLE_OU_ERREUR(t, panel, control);
    // A null pointer is allowed and only skips the write.
    if (rows) *rows = M->Lignes();
    return 0;
}

int GetNumTableColumns(int panel, int control, int* columns) {
    TABLE_OU_ERREUR(t, panel, control);
    if (columns) *columns = M->Colonnes();
    return 0;
}

int SetTableCellVal(int panel, int control, Point cell, const char* value) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!DansTable(M, cell)) return UIE_HORS_LIMITES;
    PlatCelluleTable& k = M->Cellule(cell.y - 1, cell.x - 1);
    // A null text stores an empty string. The bytes are kept as given, with no conversion.
    k.Texte.assign(value ? value : "");
    k.Ecrite = true;
    // The end row and column are exclusive, as in Plage: one cell is (r, c, r+1, c+1).
    M->Changees(cell.y - 1, cell.x - 1, cell.y, cell.x);
    return 0;
}

int SetTableCellVal(int panel, int control, Point cell, int value) {
    char b[16];
    // 16 bytes hold any 32-bit int: at most 11 characters and the terminator.
    std::snprintf(b, sizeof b, "%d", value);
    return SetTableCellVal(panel, control, cell, b);
}

int SetTableCellVal(int panel, int control, Point cell, double value) {
    // The converted temporary lives until the end of the full expression, so constData stays valid
    // through the call.
    return SetTableCellVal(panel, control, cell, PlatVers1252(Nombre(value)).constData());
}

int GetTableCellVal(int panel, int control, Point cell, char* value, std::size_t size) {
    TABLE_OU_ERREUR(t, panel, control);
    // A null buffer or a size of 0 fails; this is checked only after the table itself is found.
    if (!value || size == 0) return UIE_ATTR_INVALIDE;
    if (!DansTable(M, cell)) {
        value[0] = '\0';
        return UIE_HORS_LIMITES;
    }
    const std::string& s = M->Cellule(cell.y - 1, cell.x - 1).Texte;
    // The text is cut to size − 1 bytes and always terminated: "hello" with size 4 gives "hel".
    const std::size_t n = std::min(s.size(), size - 1);
    std::memcpy(value, s.data(), n);
    value[n] = '\0';
    return 0;
}

int GetTableCellVal(int panel, int control, Point cell, int* value) {
    char b[64];
    int r = GetTableCellVal(panel, control, cell, b, sizeof b);
    // Text past 63 bytes is cut before parsing. strtol reads leading digits only, and text with
    // none gives 0.
    if (r == 0 && value) *value = static_cast<int>(std::strtol(b, nullptr, 10));
    return r;
}

int GetTableCellVal(int panel, int control, Point cell, double* value) {
    char b[64];
    int r = GetTableCellVal(panel, control, cell, b, sizeof b);
    if (r == 0 && value) *value = std::strtod(b, nullptr);
    return r;
}

int GetActiveTableCell(int panel, int control, Point* cell) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!cell) return UIE_ATTR_INVALIDE;
    const QModelIndex i = t->currentIndex();
    const int r = i.isValid() ? i.row() : -1;
    const int c = i.isValid() ? i.column() : -1;
    // Without a current cell the first one is the active one.
    *cell = Point{c >= 0 ? c + 1 : 1, r >= 0 ? r + 1 : 1};
    return 0;
}

int SetActiveTableCell(int panel, int control, Point cell) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!DansTable(M, cell)) return UIE_HORS_LIMITES;
    Silence s(t);
    // NoUpdate moves the current cell and leaves the selection as it is; the guard keeps the move
    // from being reported.
    t->selectionModel()->setCurrentIndex(M->index(cell.y - 1, cell.x - 1),
                                         QItemSelectionModel::NoUpdate);
    return 0;
}

int SortTableCells(int panel, int control, Rect range, int direction, int keyColumn, int descending,
                   void* compareFn, void* compareData) {
    (void)direction;
    (void)compareFn;
    (void)compareData;
    TABLE_OU_ERREUR(t, panel, control);
    int l0, l1, c0, c1;
    // An empty range returns 0 before keyColumn is checked.
    if (!Plage(M, range, &l0, &l1, &c0, &c1)) return 0;
    if (keyColumn < 1 || keyColumn > M->Colonnes()) return UIE_HORS_LIMITES;
    Silence s(t);
    // keyColumn counts from 1 among the table's columns; it is not checked against the range's
    // columns here.
    M->Trier(l0, l1, c0, c1, keyColumn - 1, descending != 0);
    return 0;
}

int SetTableSelection(int panel, int control, Rect range) {
    TABLE_OU_ERREUR(t, panel, control);
    Silence s(t);
    // Cleared first, so a range with no cell leaves nothing selected and still returns 0.
    t->clearSelection();
    int l0, l1, c0, c1;
    if (!Plage(M, range, &l0, &l1, &c0, &c1)) return 0;
    // QItemSelection takes inclusive corners, hence l1 − 1 and c1 − 1.
    t->selectionModel()->select(QItemSelection(M->index(l0, c0), M->index(l1 - 1, c1 - 1)),
                                QItemSelectionModel::Select);
    return 0;
}

namespace {

// column −1 applies f to every column (none in a table without columns); otherwise column counts
// from 1. f always receives a 0-based column.
template <class F> int PourColonnes(PlatTableModele* M, int column, F f) {
    if (column == -1) {
        for (int c = 0; c < M->Colonnes(); ++c)
            f(c);
        return 0;
    }
    if (column < 1 || column > M->Colonnes()) return UIE_HORS_LIMITES;
    f(column - 1);
    return 0;
}

} // namespace

int SetTableColumnAttribute(int panel, int control, int column, int attr, int value) {
    TABLE_CTRL_OU_ERREUR(t, C, panel, control);
    switch (attr) {
    case ATTR_LABEL_COLOR:
        return PourColonnes(M, column, [&](int c) {
            M->Entete(c).Couleur = QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF));
            M->EnteteChangee(c);
        });
    case ATTR_LABEL_POINT_SIZE:
        return PourColonnes(M, column, [&](int c) {
            PlatEntete& e = M->Entete(c);
            // The first size set starts from a default QFont; later sizes keep the label's own
            // font and change only its size.
            QFont f = e.APolice ? e.Police : QFont();
            PlatPoliceTaille(f, value);
            e.Police = f;
            e.APolice = true;
            M->EnteteChangee(c);
        });
    case ATTR_CELL_TYPE:
        return PourColonnes(M, column, [&](int c) {
            // The type is only recorded, padded like the modes; GetTableCellAttribute reads it
            // back.
            if (C->TypesColonnes.size() < static_cast<std::size_t>(M->Colonnes()))
                C->TypesColonnes.resize(static_cast<std::size_t>(M->Colonnes()), VAL_CELL_STRING);
            C->TypesColonnes[static_cast<std::size_t>(c)] = value;
        });
    case ATTR_COLUMN_WIDTH:
        // A negative width is taken as 0.
        return PourColonnes(M, column, [&](int c) { t->setColumnWidth(c, std::max(0, value)); });
    case ATTR_CELL_MODE:
        return PourColonnes(M, column, [&](int c) { MettreModeColonne(t, *C, c, value); });
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int SetTableColumnAttribute(int panel, int control, int column, int attr, const char* value) {
    TABLE_OU_ERREUR(t, panel, control);
    if (attr != ATTR_LABEL_TEXT) return UIE_ATTR_INVALIDE;
    // Converted once, before the loop, and shared by every column it is applied to.
    QString s = PlatDe1252(value ? value : "");
    return PourColonnes(M, column, [&](int c) {
        M->Entete(c).Texte = s;
        M->EnteteChangee(c);
    });
}

int SetTableRowAttribute(int panel, int control, int row, int attr, int value) {
    TABLE_OU_ERREUR(t, panel, control);
    QHeaderView* v = t->verticalHeader();
    // row −1 means every row. The row is checked before the attribute, so a bad row wins over a
    // bad attribute.
    if (row != -1 && (row < 1 || row > M->Lignes())) return UIE_HORS_LIMITES;
    switch (attr) {
    case ATTR_SIZE_MODE:
        if (row == -1)
            v->setSectionResizeMode(ModeLignes(value));
        else
            v->setSectionResizeMode(row - 1, ModeLignes(value));
        return 0;
    case ATTR_ROW_HEIGHT: {
        // Heights below 1 are taken as 1; the repaint is held back for all rows, or for one row
        // while the header is hidden.
        int h = std::max(1, value);
        SansRepeindre garde(v, row == -1);
        if (row == -1) {
            // The minimum is only ever lowered, never raised, so the chosen height is not held up
            // by it.
            v->setMinimumSectionSize(std::min(v->minimumSectionSize(), h));
            // Rows inserted later start at this height.
            v->setDefaultSectionSize(h);
            for (int r = 0; r < M->Lignes(); ++r)
                t->setRowHeight(r, h);
        } else {
            t->setRowHeight(row - 1, h);
        }
        return 0;
    }
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int SetTableCellAttribute(int panel, int control, Point cell, int attr, int value) {
    // Goes through the range path with a 1×1 rectangle, so its errors and checks apply.
    return SetTableCellRangeAttribute(panel, control, MakeRect(cell.y, cell.x, 1, 1), attr, value);
}

int GetTableCellAttribute(int panel, int control, Point cell, int attr, int* value) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!DansTable(M, cell)) return UIE_HORS_LIMITES;
    const PlatCelluleTable& k = M->Cellule(cell.y - 1, cell.x - 1);
    int v = 0;
    switch (attr) {
    case ATTR_TEXT_BGCOLOR:
        // The cell's own colour when one was set, else the table's background.
        if (k.AFond)
            v = static_cast<int>(k.Fond & 0xFFFFFF);
        else
            v = static_cast<int>(t->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
        break;
    case ATTR_TEXT_POINT_SIZE:
        // A negative index means the cell has no font of its own and shows the table's font.
        v = PlatPoliceTailleDe(k.Police >= 0 ? M->Police(k.Police) : t->font());
        break;
    case ATTR_CELL_MODE: {
        // The mode is per column; without a recorded entry it reads as VAL_INDICATOR.
        PlatCtrl* C = PlatUiCtrl(panel, control);
        std::size_t c = static_cast<std::size_t>(cell.x - 1);
        v = C && c < C->ModesColonnes.size() ? C->ModesColonnes[c] : VAL_INDICATOR;
        break;
    }
    case ATTR_CELL_TYPE: {
        PlatCtrl* C = PlatUiCtrl(panel, control);
        std::size_t c = static_cast<std::size_t>(cell.x - 1);
        v = C && c < C->TypesColonnes.size() ? C->TypesColonnes[c] : VAL_CELL_STRING;
        break;
    }
    default:
        return UIE_ATTR_INVALIDE;
    }
    if (value) *value = v;
    return 0;
}

int SetTableCellRangeAttribute(int panel, int control, Rect range, int attr, int value) {
    TABLE_OU_ERREUR(t, panel, control);
    int l0, l1, c0, c1;
    // The range is checked before the attribute, so an empty range fails with UIE_HORS_LIMITES
    // whatever the attribute.
    if (!Plage(M, range, &l0, &l1, &c0, &c1)) return UIE_HORS_LIMITES;
    if (attr != ATTR_TEXT_BGCOLOR && attr != ATTR_TEXT_POINT_SIZE && attr != ATTR_CELL_TYPE)
        return UIE_ATTR_INVALIDE;
    // Accepted and ignored: nothing is stored and no change is signalled.
    if (attr == ATTR_CELL_TYPE) return 0; // every cell holds text
    if (attr == ATTR_TEXT_BGCOLOR) {
        // Stored as an opaque QRgb built from the low 24 bits.
        const QRgb Fond = QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF)).rgb();
        for (int r = l0; r < l1; ++r)
            for (int c = c0; c < c1; ++c) {
                PlatCelluleTable& k = M->Cellule(r, c);
                k.Fond = Fond;
                k.AFond = true;
            }
    } else {
        // The font and its model index are got once and shared by every cell in the range.
        const std::int16_t Police = M->IndicePolice(PoliceCellule(t->font(), value));
        for (int r = l0; r < l1; ++r)
            for (int c = c0; c < c1; ++c)
                M->Cellule(r, c).Police = Police;
    }
    // One change notice covers the whole rectangle, with exclusive ends as from Plage.
    M->Changees(l0, c0, l1, c1);
    return 0;
}
