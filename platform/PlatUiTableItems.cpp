// Cells of tables: the model behind the table control, the view over it and the columns
// a resource file gives a table.
#include "PlatTexte.h"
#include "PlatUiTableInterne.h"

#include <QBrush>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

// Cells never written give no data at all, so they show blank rather than as an empty string.
// Indexes past NbLignes or NbColonnes give no data either.
QVariant PlatTableModele::data(const QModelIndex& i, int Role) const {
    if (!i.isValid() || i.row() >= NbLignes || i.column() >= NbColonnes) return QVariant();
    const PlatCelluleTable& k = Cellule(i.row(), i.column());
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (!k.Ecrite) return QVariant();
        // Text is kept as 1252 bytes and converted on each read.
        return PlatDe1252(k.Texte.data(), k.Texte.size());
    case Qt::BackgroundRole:
        if (!k.AFond) return QVariant();
        return QBrush(QColor::fromRgb(k.Fond));
    case Qt::FontRole:
        // A negative font index means the cell uses the table's font. Any other value indexes the
        // model's font list.
        if (k.Police < 0) return QVariant();
        return Police(k.Police);
    default:
        return QVariant();
    }
}

// Edits from the view store the text as 1252 bytes and mark the cell written. dataChanged goes out
// at once for that one cell, whereas program changes are batched through Changees.
bool PlatTableModele::setData(const QModelIndex& i, const QVariant& v, int Role) {
    if (!i.isValid() || i.row() >= NbLignes || i.column() >= NbColonnes) return false;
    if (Role != Qt::EditRole && Role != Qt::DisplayRole) return false;
    PlatCelluleTable& k = Cellule(i.row(), i.column());
    const QByteArray b = PlatVers1252(v.toString());
    k.Texte.assign(b.constData(), static_cast<std::size_t>(b.size()));
    k.Ecrite = true;
    emit dataChanged(i, i);
    return true;
}

Qt::ItemFlags PlatTableModele::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto c = static_cast<std::size_t>(i.column());
    // Every valid cell is enabled and selectable. A cell is editable only when its column's entry
    // in Editables is nonzero, so a column past the end of Editables is read-only.
    if (c < Editables.size() && Editables[c]) f |= Qt::ItemIsEditable;
    return f;
}

QVariant PlatTableModele::headerData(int Section, Qt::Orientation o, int Role) const {
    if (o == Qt::Vertical) {
        // Rows are numbered from 1 in the vertical header: row 0 shows "1".
        if (Role == Qt::DisplayRole && Section >= 0 && Section < NbLignes)
            return QString::number(Section + 1);
        return QVariant();
    }
    if (Section < 0 || Section >= NbColonnes) return QVariant();
    const PlatEntete& e = Entetes[static_cast<std::size_t>(Section)];
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return e.Texte;
    case Qt::ForegroundRole:
        return e.Couleur.isValid() ? QVariant(QBrush(e.Couleur)) : QVariant();
    case Qt::FontRole:
        // A column without a font of its own returns no font, so the header's font applies.
        return e.APolice ? QVariant(e.Police) : QVariant();
    default:
        return QVariant();
    }
}

void PlatTableModele::FixerColonnes(const std::vector<PlatEntete>& Nouvelles) {
    // Pending changes are told first because their rectangle refers to the old shape. The reset
    // then keeps the row count but blanks every cell and makes every column read-only.
    Annoncer();
    beginResetModel();
    NbColonnes = static_cast<int>(Nouvelles.size());
    Entetes = Nouvelles;
    Cellules.assign(static_cast<std::size_t>(NbLignes) * Nouvelles.size(), PlatCelluleTable());
    Editables.assign(Nouvelles.size(), 0);
    endResetModel();
}

void PlatTableModele::InsererLignes(int Debut, int Nb) {
    if (Nb <= 0) return;
    // Changed cells still untold: their rectangle grows over the rows that move down.
    if (Attente && Debut < A1) A1 += Nb;
    beginInsertRows(QModelIndex(), Debut, Debut + Nb - 1);
    // New blank cells at the end, then the rows below the insertion moved down over them.
    const auto nc = static_cast<std::ptrdiff_t>(NbColonnes);
    const std::size_t Avant = Cellules.size();
    // With 3 columns, 2 rows and 1 row inserted at row 0, the vector grows from 6 to 9. Cells 0 to
    // 5 move to 3 to 8, and cells 0 to 2 are blanked.
    Cellules.resize(Avant + static_cast<std::size_t>(Nb * nc));
    const auto Debut0 = Cellules.begin() + Debut * nc;
    const auto Fin0 = Cellules.begin() + static_cast<std::ptrdiff_t>(Avant);
    // When rows are added at the end, Debut0 equals Fin0 and the resize alone has already left the
    // new cells blank.
    if (Debut0 != Fin0) {
        std::move_backward(Debut0, Fin0, Cellules.end());
        std::fill(Debut0, Debut0 + Nb * nc, PlatCelluleTable());
    }
    NbLignes += Nb;
    endInsertRows();
}

void PlatTableModele::RetirerLignes(int Debut, int Nb) {
    if (Nb <= 0) return;
    // The rectangle of changed cells still untold then starts no lower than the removed
    // rows; it is cut to the table when it is told.
    if (Attente) A0 = std::min(A0, Debut);
    beginRemoveRows(QModelIndex(), Debut, Debut + Nb - 1);
    const auto nc = static_cast<std::ptrdiff_t>(NbColonnes);
    // Whole rows go: with 3 columns, removing 1 row at row 2 erases cells 6 to 8.
    Cellules.erase(Cellules.begin() + Debut * nc, Cellules.begin() + (Debut + Nb) * nc);
    NbLignes -= Nb;
    endRemoveRows();
}

void PlatTableModele::Trier(int l0, int l1, int c0, int c1, int Cle, bool Descendant) {
    // Rows l0 to l1 - 1 are sorted by column Cle, which is an absolute column index. Only columns
    // c0 to c1 - 1 move with the rows; other columns of those rows stay where they are.
    const int n = l1 - l0;
    // Keys compared byte by byte, as unsigned bytes; equal keys keep their order.
    std::vector<int> ordre(static_cast<std::size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const std::string& x = Cellule(l0 + a, Cle).Texte;
        const std::string& y = Cellule(l0 + b, Cle).Texte;
        // Descending order swaps the operands rather than negating the result. Ties therefore stay
        // false both ways, and the stable sort keeps them in order. Keys "b", "a", "c" ascending
        // give ordre 1, 0, 2.
        const int c = Descendant ? y.compare(x) : x.compare(y);
        return c < 0;
    });
    const int nc = c1 - c0;
    // The cells are moved out into Triees in sorted order and then moved back. Moving them in
    // place would overwrite rows not yet read.
    std::vector<PlatCelluleTable> Triees(static_cast<std::size_t>(n) *
                                         static_cast<std::size_t>(nc));
    for (int i = 0; i < n; ++i) {
        const int src = l0 + ordre[static_cast<std::size_t>(i)];
        for (int c = 0; c < nc; ++c)
            Triees[static_cast<std::size_t>(i * nc + c)] = std::move(Cellule(src, c0 + c));
    }
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < nc; ++c)
            Cellule(l0 + i, c0 + c) = std::move(Triees[static_cast<std::size_t>(i * nc + c)]);
    // The view hears of the sorted block later, in one batch, and not at once.
    Changees(l0, c0, l1, c1);
}

void PlatTableModele::Changees(int l0, int c0, int l1, int c1) {
    // An empty rectangle is ignored. The first change since the last telling records its rectangle
    // and queues a single Annoncer on the event loop. Later changes only grow that rectangle:
    // (0,0,2,2) then (5,1,6,3) are told once as rows 0 to 5 and columns 0 to 2.
    if (l0 >= l1 || c0 >= c1) return;
    if (Attente) {
        A0 = std::min(A0, l0);
        A1 = std::max(A1, l1);
        B0 = std::min(B0, c0);
        B1 = std::max(B1, c1);
        return;
    }
    Attente = true;
    A0 = l0;
    A1 = l1;
    B0 = c0;
    B1 = c1;
    QMetaObject::invokeMethod(
        this, [this] { Annoncer(); }, Qt::QueuedConnection);
}

// Tells the view of the changed cells still untold, as one rectangle cut to the table.
void PlatTableModele::Annoncer() {
    if (!Attente) return;
    Attente = false;
    // Rows or columns removed since the change was recorded are cut off here. If nothing is left,
    // no signal goes out.
    const int l1 = std::min(A1, NbLignes);
    const int c1 = std::min(B1, NbColonnes);
    if (A0 < l1 && B0 < c1) emit dataChanged(index(A0, B0), index(l1 - 1, c1 - 1));
}

std::int16_t PlatTableModele::IndicePolice(const QFont& f) {
    // Fonts are equal only when their resolve masks are equal too. A font that only inherits a
    // property and one that sets the same value therefore get different indices.
    auto Egale = [&](const QFont& p) { return p == f && p.resolveMask() == f.resolveMask(); };
    // The index last found or added is tried before the linear search.
    if (DernierePolice >= 0 && Egale(Polices[static_cast<std::size_t>(DernierePolice)]))
        return static_cast<std::int16_t>(DernierePolice);
    for (std::size_t i = 0; i < Polices.size(); ++i)
        if (Egale(Polices[i])) {
            DernierePolice = static_cast<int>(i);
            return static_cast<std::int16_t>(i);
        }
    // A table uses a handful of fonts; past the limit of the index the newest font takes
    // the place of the last one made.
    constexpr std::size_t kMax = 32000;
    if (Polices.size() >= kMax) {
        Polices.back() = f;
    } else {
        Polices.push_back(f);
    }
    DernierePolice = static_cast<int>(Polices.size() - 1);
    return static_cast<std::int16_t>(DernierePolice);
}

void PlatTableModele::FixerEditable(int Colonne, bool Editable) {
    // A column outside the table is ignored. Editables is grown to the column count when shorter,
    // and the whole column is then reported changed through the batch.
    if (Colonne < 0 || Colonne >= NbColonnes) return;
    if (Editables.size() < static_cast<std::size_t>(NbColonnes))
        Editables.resize(static_cast<std::size_t>(NbColonnes), 0);
    Editables[static_cast<std::size_t>(Colonne)] = Editable ? 1 : 0;
    Changees(0, Colonne, NbLignes, Colonne + 1);
}

// The model has the view as its Qt parent, so it is deleted with the view.
PlatTableVue::PlatTableVue(QWidget* Parent) : QTableView(Parent), M(new PlatTableModele(this)) {
    setModel(M);
}

// Taking the keyboard focus (the window activated, the Tab key) moves no active cell: the
// view would make its first cell current, an active cell change nobody made, and a later
// click on that cell would then change nothing.
void PlatTableVue::focusInEvent(QFocusEvent* e) {
    const bool SansCourante = !currentIndex().isValid();
    // Silence is a counter raised only for the base handler's run, so nested raises stay balanced.
    ++Silence;
    QTableView::focusInEvent(e);
    // Only a current cell that the base handler itself made is cleared. NoUpdate leaves the
    // selection as it was.
    if (SansCourante && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --Silence;
}

QWidget* PlatUiTableNouvelle(QWidget* Parent) {
    return new PlatTableVue(Parent);
}

namespace {

// The columns of each table of a resource, by the table's name: text and colour of each
// column's label.
std::map<QString, std::vector<PlatEntete>> ColonnesDe(const QByteArray& Ressource) {
    // Widgets is a stack that follows the nesting of widget elements. Colonnes points into r for
    // the innermost widget when it is a table. Courante is the column being read, and Propriete is
    // the name of the property being read, kept until the property's end element.
    std::map<QString, std::vector<PlatEntete>> r;
    QXmlStreamReader x(Ressource);
    // The widgets the reader is inside of: name, or empty for a widget other than a table.
    std::vector<QString> Widgets;
    std::vector<PlatEntete>* Colonnes = nullptr;
    PlatEntete* Courante = nullptr;
    QString Propriete;
    int Rouge = 0, Vert = 0, Bleu = 0;
    QString Composante;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const auto n = x.name();
            if (n == QLatin1String("widget")) {
                const bool Table =
                    x.attributes().value(QLatin1String("class")) == QLatin1String("QTableWidget");
                Widgets.push_back(Table ? x.attributes().value(QLatin1String("name")).toString()
                                        : QString());
                // r[] makes an entry even for a table with no column elements, so that table later
                // gets an empty column list. Tables sharing a name append to the same list.
                Colonnes = Table ? &r[Widgets.back()] : nullptr;
            } else if (n == QLatin1String("column") && Colonnes && !Courante) {
                Colonnes->emplace_back();
                Courante = &Colonnes->back();
                // A column's label is its 1-based position until a text property replaces it: the
                // third column reads "3".
                Courante->Texte = QString::number(Colonnes->size());
            } else if (Courante && n == QLatin1String("property")) {
                Propriete = x.attributes().value(QLatin1String("name")).toString();
            } else if (Courante && Propriete == QLatin1String("text") &&
                       n == QLatin1String("string")) {
                Courante->Texte = x.readElementText();
            } else if (Courante && Propriete == QLatin1String("foreground") &&
                       (n == QLatin1String("red") || n == QLatin1String("green") ||
                        n == QLatin1String("blue"))) {
                Composante = n.toString();
                // Each component keeps the last value read. The components are not reset between
                // colours, so a colour missing one component takes it from an earlier colour.
                const int v = x.readElementText().toInt();
                (Composante == QLatin1String("red")     ? Rouge
                 : Composante == QLatin1String("green") ? Vert
                                                        : Bleu) = v;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            const auto n = x.name();
            if (n == QLatin1String("widget")) {
                if (!Widgets.empty()) Widgets.pop_back();
                Colonnes =
                    !Widgets.empty() && !Widgets.back().isEmpty() ? &r[Widgets.back()] : nullptr;
            } else if (n == QLatin1String("column")) {
                Courante = nullptr;
            } else if (Courante && n == QLatin1String("color") &&
                       Propriete == QLatin1String("foreground")) {
                // The colour is built when its color element ends, after all of its components
                // have been read.
                Courante->Couleur = QColor(Rouge, Vert, Bleu);
            } else if (n == QLatin1String("property")) {
                Propriete.clear();
            }
        }
    }
    return r;
}

} // namespace

void PlatUiTableColonnesRessource(QWidget* Panneau, const QByteArray& Ressource) {
    // The resource is parsed only when the panel has at least one table view. Each view takes the
    // column list whose name equals its object name, and views with no match keep their columns.
    if (!Panneau) return;
    const QList<PlatTableVue*> Tables = Panneau->findChildren<PlatTableVue*>();
    if (Tables.isEmpty()) return;
    const auto Colonnes = ColonnesDe(Ressource);
    for (PlatTableVue* t : Tables) {
        auto i = Colonnes.find(t->objectName());
        if (i != Colonnes.end()) t->Modele()->FixerColonnes(i->second);
    }
}
