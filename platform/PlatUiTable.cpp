// Tables of text cells over QTableWidget. Rows and columns are counted from 1 here,
// from 0 in Qt. Cells get their item only when they are first written or coloured, so
// that inserting thousands of rows stays cheap.
#include "PlatTexte.h"
#include "PlatUiInterne.h"
#include "PlatUiPolice.h"
#include "PlatUiTableInterne.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

QTableWidget* TableDe(int panel, int control, int* Err, PlatCtrl** Ctrl = nullptr) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) {
        *Err = PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
        return nullptr;
    }
    auto* t = qobject_cast<QTableWidget*>(C->W);
    if (!t) *Err = UIE_ATTR_INVALIDE;
    if (Ctrl) *Ctrl = C;
    return t;
}

#define TABLE_OU_ERREUR(T, panel, control)                                                         \
    int err_ = 0;                                                                                  \
    QTableWidget* T = TableDe(panel, control, &err_);                                              \
    if (!T) return err_;

// The same with the control's record, for the column modes.
#define TABLE_CTRL_OU_ERREUR(T, C, panel, control)                                                 \
    int err_ = 0;                                                                                  \
    PlatCtrl* C = nullptr;                                                                         \
    QTableWidget* T = TableDe(panel, control, &err_, &C);                                          \
    if (!T) return err_;

constexpr Qt::ItemFlags kDrapeaux = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// Cell mode of a column: indicator unless the column was made editable.
bool Editable(const PlatCtrl& C, int colonne) {
    const auto c = static_cast<std::size_t>(colonne);
    return c < C.ModesColonnes.size() && C.ModesColonnes[c] != VAL_INDICATOR;
}

// Applies Ecrire to the cell's item. A cell without one gets a new item, filled before it
// goes into the table, so that the view hears of the cell once.
template <class F>
void EcrireCellule(QTableWidget* t, const PlatCtrl& C, int ligne, int colonne, F Ecrire) {
    if (QTableWidgetItem* it = t->item(ligne, colonne)) {
        Ecrire(it);
        return;
    }
    QTableWidgetItem* it =
        PlatTableNouvelItem(t, Editable(C, colonne) ? kDrapeaux | Qt::ItemIsEditable : kDrapeaux);
    Ecrire(it);
    t->setItem(ligne, colonne, it);
}

// The table's font at a text size. The last one made is kept: every cell of that size
// shares it instead of holding a copy of its own. Never destroyed: a font let go after
// the application's end would reach into what the application already took down.
QFont PoliceCellule(const QFont& Base, int Taille) {
    struct Derniere {
        QFont Base, Police;
        int Taille = -1;
    };
    static auto* d = new Derniere;
    if (Taille != d->Taille || !(Base == d->Base) || Base.resolveMask() != d->Base.resolveMask()) {
        d->Base = Base;
        d->Taille = Taille;
        d->Police = Base;
        PlatPoliceTaille(d->Police, Taille);
    }
    return d->Police;
}

void MettreModeColonne(QTableWidget* t, PlatCtrl& C, int c, int mode) {
    if (C.ModesColonnes.size() < static_cast<std::size_t>(t->columnCount()))
        C.ModesColonnes.resize(static_cast<std::size_t>(t->columnCount()), VAL_INDICATOR);
    C.ModesColonnes[static_cast<std::size_t>(c)] = mode;
    const bool Aucune = std::all_of(C.ModesColonnes.begin(), C.ModesColonnes.end(),
                                    [](int m) { return m == VAL_INDICATOR; });
    t->setEditTriggers(Aucune
                           ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QSignalBlocker bloque(t);
    for (int r = 0; r < t->rowCount(); ++r)
        if (QTableWidgetItem* it = t->item(r, c))
            it->setFlags(mode != VAL_INDICATOR ? kDrapeaux | Qt::ItemIsEditable : kDrapeaux);
}

bool DansTable(QTableWidget* t, Point p) {
    return p.y >= 1 && p.y <= t->rowCount() && p.x >= 1 && p.x <= t->columnCount();
}

QString Nombre(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    return QString::fromLatin1(b);
}

// A range in Qt's counting, clipped to the table; false when it holds no cell.
bool Plage(QTableWidget* t, Rect r, int* l0, int* l1, int* c0, int* c1) {
    *l0 = std::max(1, r.top) - 1;
    *c0 = std::max(1, r.left) - 1;
    *l1 = r.height < 0 ? t->rowCount() : std::min(t->rowCount(), *l0 + r.height);
    *c1 = r.width < 0 ? t->columnCount() : std::min(t->columnCount(), *c0 + r.width);
    return *l0 < *l1 && *c0 < *c1;
}

// Pixel position of a row. After rows were inserted the header counts the positions of
// all of them again; a row among the last ones, where new rows go, is reached faster from
// the table's end.
int PositionLigne(QHeaderView* h, int ligne) {
    constexpr int kDepuisLaFin = 64;
    const int n = h->count();
    if (h->sectionsMoved() || n - ligne > kDepuisLaFin) return h->sectionPosition(ligne);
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
    SansRepeindre(QWidget* w, bool Toutes)
        : W(w), Actif(w->updatesEnabled() && (Toutes || !w->isVisible())) {
        if (Actif) W->setUpdatesEnabled(false);
    }
    ~SansRepeindre() {
        if (Actif) W->setUpdatesEnabled(true);
    }
    SansRepeindre(const SansRepeindre&) = delete;
    SansRepeindre& operator=(const SansRepeindre&) = delete;

  private:
    QWidget* W;
    bool Actif;
};

// Asks for an item's memory ahead of its use: the items of a long table lie far apart,
// and a sort reaches them in no order the processor could guess.
inline void Precharger(const QTableWidgetItem* it) {
#if defined(__GNUC__)
    if (it) __builtin_prefetch(it, 1);
#else
    (void)it;
#endif
}

QHeaderView::ResizeMode ModeLignes(int v) {
    return v == VAL_USE_EXPLICIT_SIZE ? QHeaderView::Fixed : QHeaderView::ResizeToContents;
}

} // namespace

Point MakePoint(int x, int y) {
    return Point{x, y};
}
Rect MakeRect(int top, int left, int height, int width) {
    return Rect{top, left, height, width};
}

void PlatUiTableBrancher(int h, PlatCtrl& C) {
    auto* t = qobject_cast<QTableWidget*>(C.W);
    if (!t) return;
    int id = C.Id;
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows of any height, down to a few pixels.
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setSectionsClickable(true);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int c = 0; c < t->columnCount(); ++c)
        if (!t->horizontalHeaderItem(c))
            t->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
    // Column widths given by the resource: string property "columnWidths", pixels per
    // column separated by ';' (a missing or empty entry keeps the default width).
    const QStringList largeurs = t->property("columnWidths").toString().split(';');
    for (int c = 0; c < largeurs.size() && c < t->columnCount(); ++c) {
        bool ok = false;
        int l = largeurs[c].trimmed().toInt(&ok);
        if (ok && l > 0) t->setColumnWidth(c, l);
    }
    C.TypesColonnes.assign(static_cast<std::size_t>(t->columnCount()), VAL_CELL_STRING);
    C.ModesColonnes.assign(static_cast<std::size_t>(t->columnCount()), VAL_INDICATOR);
    t->setProperty("platRowSizing", false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QObject::connect(t, &QTableWidget::currentCellChanged, [h, id](int r, int c, int, int) {
        if (r >= 0 && c >= 0) PlatUiFile(h, id, EVENT_ACTIVE_CELL_CHANGE, r + 1, c + 1);
    });
    QObject::connect(t->horizontalHeader(), &QHeaderView::sectionPressed,
                     [h, id](int c) { PlatUiFile(h, id, EVENT_COLUMN_LABEL_CLICK, 0, c + 1); });
    QObject::connect(t->verticalHeader(), &QHeaderView::sectionPressed,
                     [h, id](int r) { PlatUiFile(h, id, EVENT_COLUMN_LABEL_CLICK, r + 1, 0); });
}

int PlatUiTableSetAttr(PlatCtrl& C, int attr, int v) {
    auto* t = qobject_cast<QTableWidget*>(C.W);
    if (!t) return UIE_ATTR_INVALIDE;
    switch (attr) {
    case ATTR_SCROLL_BARS:
        t->setVerticalScrollBarPolicy(v == VAL_VERT_SCROLL_BAR || v == VAL_BOTH_SCROLL_BARS
                                          ? Qt::ScrollBarAsNeeded
                                          : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(
            v == VAL_BOTH_SCROLL_BARS || v == 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return 0;
    case ATTR_HSCROLL_OFFSET:
        t->horizontalScrollBar()->setValue(v);
        return 0;
    case ATTR_FIRST_VISIBLE_ROW:
        if (v < 1 || v > t->rowCount()) return UIE_HORS_LIMITES;
        {
            // Straight to the row's pixel position: scrollTo would lay out the whole table
            // on every call, and the time list calls this for every row it adds.
            QHeaderView* h = t->verticalHeader();
            QScrollBar* b = t->verticalScrollBar();
            int max = std::max(0, h->length() - t->viewport()->height());
            if (b->maximum() < max) b->setRange(0, max);
            b->setValue(std::min(PositionLigne(h, v - 1), max));
            return 0;
        }
    case ATTR_TEXT_POINT_SIZE: {
        QFont f = t->font();
        PlatPoliceTaille(f, v);
        t->setFont(f);
        return 0;
    }
    case ATTR_COLUMN_LABELS_HEIGHT:
        t->horizontalHeader()->setFixedHeight(std::max(1, v));
        return 0;
    case ATTR_ENABLE_ROW_SIZING:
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
        p.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(v & 0xFFFFFF)));
        t->setPalette(p);
        return 0;
    }
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int PlatUiTableGetAttr(PlatCtrl& C, int attr, int* v) {
    auto* t = qobject_cast<QTableWidget*>(C.W);
    if (!t) return UIE_ATTR_INVALIDE;
    int r = 0;
    switch (attr) {
    case ATTR_SCROLL_BARS: {
        bool vert = t->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        bool hor = t->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        r = vert && hor ? VAL_BOTH_SCROLL_BARS : vert ? VAL_VERT_SCROLL_BAR : hor ? 1 : 0;
        break;
    }
    case ATTR_HSCROLL_OFFSET:
        r = t->horizontalScrollBar()->value();
        break;
    case ATTR_FIRST_VISIBLE_ROW:
        r = t->rowCount() ? std::max(0, t->rowAt(0)) + 1 : 0;
        break;
    case ATTR_TEXT_POINT_SIZE:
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
        r = t->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive ? 1 : 0;
        break;
    case ATTR_ENABLE_POPUP_MENU:
        r = t->contextMenuPolicy() == Qt::NoContextMenu ? 0 : 1;
        break;
    default:
        return UIE_ATTR_INVALIDE;
    }
    if (v) *v = r;
    return 0;
}

int InsertTableRows(int panel, int control, int index, int count, int cellType) {
    TABLE_OU_ERREUR(t, panel, control);
    if (count <= 0) return 0;
    int n = t->rowCount();
    int at = index < 0 || index > n + 1 ? n : std::max(1, index) - 1;
    QSignalBlocker bloque(t);
    t->model()->insertRows(at, count);
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
    TABLE_OU_ERREUR(t, panel, control);
    int n = t->rowCount();
    if (index < 1 || index > n) return n == 0 ? 0 : UIE_HORS_LIMITES;
    int nb = count < 0 ? n - index + 1 : std::min(count, n - index + 1);
    QSignalBlocker bloque(t);
    PlatTableRetirerLignes(t, index - 1, nb);
    return 0;
}

int GetNumTableRows(int panel, int control, int* rows) {
    TABLE_OU_ERREUR(t, panel, control);
    if (rows) *rows = t->rowCount();
    return 0;
}

int GetNumTableColumns(int panel, int control, int* columns) {
    TABLE_OU_ERREUR(t, panel, control);
    if (columns) *columns = t->columnCount();
    return 0;
}

int SetTableCellVal(int panel, int control, Point cell, const char* value) {
    TABLE_CTRL_OU_ERREUR(t, C, panel, control);
    if (!DansTable(t, cell)) return UIE_HORS_LIMITES;
    QSignalBlocker bloque(t);
    const QString Texte = PlatDe1252(value ? value : "");
    EcrireCellule(t, *C, cell.y - 1, cell.x - 1, [&](QTableWidgetItem* it) { it->setText(Texte); });
    return 0;
}

int SetTableCellVal(int panel, int control, Point cell, int value) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", value);
    return SetTableCellVal(panel, control, cell, b);
}

int SetTableCellVal(int panel, int control, Point cell, double value) {
    return SetTableCellVal(panel, control, cell, PlatVers1252(Nombre(value)).constData());
}

int GetTableCellVal(int panel, int control, Point cell, char* value, std::size_t size) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!value || size == 0) return UIE_ATTR_INVALIDE;
    if (!DansTable(t, cell)) {
        value[0] = '\0';
        return UIE_HORS_LIMITES;
    }
    QTableWidgetItem* it = t->item(cell.y - 1, cell.x - 1);
    PlatCopier1252(it ? it->text() : QString(), value, size);
    return 0;
}

int GetTableCellVal(int panel, int control, Point cell, int* value) {
    char b[64];
    int r = GetTableCellVal(panel, control, cell, b, sizeof b);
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
    int r = t->currentRow();
    int c = t->currentColumn();
    // Without a current cell the first one is the active one.
    *cell = Point{c >= 0 ? c + 1 : 1, r >= 0 ? r + 1 : 1};
    return 0;
}

int SetActiveTableCell(int panel, int control, Point cell) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!DansTable(t, cell)) return UIE_HORS_LIMITES;
    QSignalBlocker bloque(t);
    t->setCurrentCell(cell.y - 1, cell.x - 1, QItemSelectionModel::NoUpdate);
    return 0;
}

int SortTableCells(int panel, int control, Rect range, int direction, int keyColumn, int descending,
                   void* compareFn, void* compareData) {
    TABLE_OU_ERREUR(t, panel, control);
    int l0, l1, c0, c1;
    if (!Plage(t, range, &l0, &l1, &c0, &c1)) return 0;
    if (keyColumn < 1 || keyColumn > t->columnCount()) return UIE_HORS_LIMITES;
    int cle = keyColumn - 1;
    int n = l1 - l0;
    // Keys as 1252 bytes, compared byte by byte; equal keys keep their order.
    std::vector<QByteArray> cles(static_cast<std::size_t>(n));
    constexpr int kAvance = 8;
    for (int i = 0; i < n; ++i) {
        if (i + kAvance < n) Precharger(t->item(l0 + i + kAvance, cle));
        QTableWidgetItem* it = t->item(l0 + i, cle);
        cles[static_cast<std::size_t>(i)] = PlatVers1252(it ? it->text() : QString());
    }
    std::vector<int> ordre(static_cast<std::size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const QByteArray& x = cles[static_cast<std::size_t>(a)];
        const QByteArray& y = cles[static_cast<std::size_t>(b)];
        int c = std::memcmp(x.constData(), y.constData(),
                            static_cast<std::size_t>(std::min(x.size(), y.size())));
        if (c == 0) c = x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
        return descending ? c > 0 : c < 0;
    });
    QSignalBlocker bloque(t);
    bool maj = t->updatesEnabled();
    t->setUpdatesEnabled(false);
    // Each row goes to its new place along the cycles of the permutation: the first row
    // of a cycle waits aside while every other row moves straight from its old place to
    // its new one. The view hears of it once, for the whole range, not once per item.
    {
        QSignalBlocker bloqueModele(t->model());
        const int nc = c1 - c0;
        std::vector<QTableWidgetItem*> aside(static_cast<std::size_t>(nc));
        std::vector<char> place(static_cast<std::size_t>(n), 0);
        for (int debut = 0; debut < n; ++debut) {
            if (place[static_cast<std::size_t>(debut)]) continue;
            if (ordre[static_cast<std::size_t>(debut)] == debut) continue;
            for (int c = 0; c < nc; ++c)
                aside[static_cast<std::size_t>(c)] = t->takeItem(l0 + debut, c0 + c);
            int i = debut;
            for (;;) {
                place[static_cast<std::size_t>(i)] = 1;
                const int src = ordre[static_cast<std::size_t>(i)];
                if (src == debut) {
                    for (int c = 0; c < nc; ++c)
                        if (QTableWidgetItem* it = aside[static_cast<std::size_t>(c)])
                            t->setItem(l0 + i, c0 + c, it);
                    break;
                }
                // The items two moves ahead, fetched while these move.
                const int apres =
                    ordre[static_cast<std::size_t>(ordre[static_cast<std::size_t>(src)])];
                for (int c = 0; c < nc; ++c)
                    Precharger(t->item(l0 + apres, c0 + c));
                for (int c = 0; c < nc; ++c)
                    if (QTableWidgetItem* it = t->takeItem(l0 + src, c0 + c))
                        t->setItem(l0 + i, c0 + c, it);
                i = src;
            }
        }
    }
    QAbstractItemModel* m = t->model();
    emit m->dataChanged(m->index(l0, c0), m->index(l1 - 1, c1 - 1));
    t->setUpdatesEnabled(maj);
    return 0;
}

int SetTableSelection(int panel, int control, Rect range) {
    TABLE_OU_ERREUR(t, panel, control);
    QSignalBlocker bloque(t);
    t->clearSelection();
    int l0, l1, c0, c1;
    if (!Plage(t, range, &l0, &l1, &c0, &c1)) return 0;
    t->setRangeSelected(QTableWidgetSelectionRange(l0, c0, l1 - 1, c1 - 1), true);
    return 0;
}

namespace {

template <class F> int PourColonnes(QTableWidget* t, int column, F f) {
    if (column == -1) {
        for (int c = 0; c < t->columnCount(); ++c)
            f(c);
        return 0;
    }
    if (column < 1 || column > t->columnCount()) return UIE_HORS_LIMITES;
    f(column - 1);
    return 0;
}

QTableWidgetItem* Entete(QTableWidget* t, int c) {
    QTableWidgetItem* h = t->horizontalHeaderItem(c);
    if (!h) {
        h = new QTableWidgetItem(QString::number(c + 1));
        t->setHorizontalHeaderItem(c, h);
    }
    return h;
}

} // namespace

int SetTableColumnAttribute(int panel, int control, int column, int attr, int value) {
    TABLE_OU_ERREUR(t, panel, control);
    PlatCtrl* C = PlatUiCtrl(panel, control);
    switch (attr) {
    case ATTR_LABEL_COLOR:
        return PourColonnes(t, column, [&](int c) {
            Entete(t, c)->setForeground(QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF)));
        });
    case ATTR_LABEL_POINT_SIZE:
        return PourColonnes(t, column, [&](int c) {
            QTableWidgetItem* h = Entete(t, c);
            QFont f = h->font();
            PlatPoliceTaille(f, value);
            h->setFont(f);
        });
    case ATTR_CELL_TYPE:
        return PourColonnes(t, column, [&](int c) {
            if (C->TypesColonnes.size() < static_cast<std::size_t>(t->columnCount()))
                C->TypesColonnes.resize(static_cast<std::size_t>(t->columnCount()),
                                        VAL_CELL_STRING);
            C->TypesColonnes[static_cast<std::size_t>(c)] = value;
        });
    case ATTR_COLUMN_WIDTH:
        return PourColonnes(t, column, [&](int c) { t->setColumnWidth(c, std::max(0, value)); });
    case ATTR_CELL_MODE:
        return PourColonnes(t, column, [&](int c) { MettreModeColonne(t, *C, c, value); });
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int SetTableColumnAttribute(int panel, int control, int column, int attr, const char* value) {
    TABLE_OU_ERREUR(t, panel, control);
    if (attr != ATTR_LABEL_TEXT) return UIE_ATTR_INVALIDE;
    QString s = PlatDe1252(value ? value : "");
    return PourColonnes(t, column, [&](int c) { Entete(t, c)->setText(s); });
}

int SetTableRowAttribute(int panel, int control, int row, int attr, int value) {
    TABLE_OU_ERREUR(t, panel, control);
    QHeaderView* v = t->verticalHeader();
    if (row != -1 && (row < 1 || row > t->rowCount())) return UIE_HORS_LIMITES;
    switch (attr) {
    case ATTR_SIZE_MODE:
        if (row == -1)
            v->setSectionResizeMode(ModeLignes(value));
        else
            v->setSectionResizeMode(row - 1, ModeLignes(value));
        return 0;
    case ATTR_ROW_HEIGHT: {
        int h = std::max(1, value);
        SansRepeindre garde(v, row == -1);
        if (row == -1) {
            v->setMinimumSectionSize(std::min(v->minimumSectionSize(), h));
            v->setDefaultSectionSize(h);
            for (int r = 0; r < t->rowCount(); ++r)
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
    return SetTableCellRangeAttribute(panel, control, MakeRect(cell.y, cell.x, 1, 1), attr, value);
}

int GetTableCellAttribute(int panel, int control, Point cell, int attr, int* value) {
    TABLE_OU_ERREUR(t, panel, control);
    if (!DansTable(t, cell)) return UIE_HORS_LIMITES;
    QTableWidgetItem* it = t->item(cell.y - 1, cell.x - 1);
    int v = 0;
    switch (attr) {
    case ATTR_TEXT_BGCOLOR:
        if (it && it->background().style() != Qt::NoBrush)
            v = static_cast<int>(it->background().color().rgb() & 0xFFFFFF);
        else
            v = static_cast<int>(t->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
        break;
    case ATTR_TEXT_POINT_SIZE:
        v = PlatPoliceTailleDe(it && it->data(Qt::FontRole).isValid() ? it->font() : t->font());
        break;
    case ATTR_CELL_MODE: {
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
    TABLE_CTRL_OU_ERREUR(t, C, panel, control);
    int l0, l1, c0, c1;
    if (!Plage(t, range, &l0, &l1, &c0, &c1)) return UIE_HORS_LIMITES;
    if (attr != ATTR_TEXT_BGCOLOR && attr != ATTR_TEXT_POINT_SIZE && attr != ATTR_CELL_TYPE)
        return UIE_ATTR_INVALIDE;
    if (attr == ATTR_CELL_TYPE) return 0; // every cell holds text
    QSignalBlocker bloque(t);
    // One value shared by the cells of the range, written in one pass.
    const QVariant Valeur =
        attr == ATTR_TEXT_BGCOLOR
            ? QVariant(QBrush(QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF))))
            : QVariant(PoliceCellule(t->font(), value));
    const int Role = attr == ATTR_TEXT_BGCOLOR ? Qt::BackgroundRole : Qt::FontRole;
    {
        // One notice to the view for the whole range.
        QSignalBlocker bloqueModele(t->model());
        for (int r = l0; r < l1; ++r)
            for (int c = c0; c < c1; ++c)
                EcrireCellule(t, *C, r, c,
                              [&](QTableWidgetItem* it) { it->setData(Role, Valeur); });
    }
    // Rows are mostly painted one after the other, as after a sort: the next row's items
    // are asked for now, to be at hand for the next call.
    if (l1 - l0 == 1 && l1 < t->rowCount())
        for (int c = c0; c < c1; ++c)
            Precharger(t->item(l1, c));
    QAbstractItemModel* m = t->model();
    emit m->dataChanged(m->index(l0, c0), m->index(l1 - 1, c1 - 1));
    return 0;
}
