// Items of table cells: those of removed rows are kept, each table its own, and given to
// the next cells written. A rebuild of thousands of rows then neither frees nor allocates
// an item per cell; the items no cell took are freed when events are next handled.
#include "PlatUiTableInterne.h"

#include <QObject>
#include <QSignalBlocker>
#include <QTimer>

#include <unordered_map>
#include <vector>

namespace {

class Reserve;

// Never destroyed, so that a table that goes after the statics still finds it.
std::unordered_map<const QTableWidget*, Reserve*>& Reserves() {
    static auto* r = new std::unordered_map<const QTableWidget*, Reserve*>;
    return *r;
}

// Looked up once per cell: the last table asked for answers without the map.
const QTableWidget* DerniereTableG = nullptr;
Reserve* DerniereReserveG = nullptr;

// Child of its table, gone with it.
class Reserve : public QObject {
  public:
    explicit Reserve(QTableWidget* t) : QObject(t), Table(t) { Reserves()[t] = this; }
    ~Reserve() override {
        Liberer();
        Reserves().erase(Table);
        if (DerniereReserveG == this) {
            DerniereTableG = nullptr;
            DerniereReserveG = nullptr;
        }
    }

    void Garder(QTableWidgetItem* it) {
        Items.push_back(it);
        if (!Planifie) {
            Planifie = true;
            QTimer::singleShot(0, this, [this] {
                Planifie = false;
                Liberer();
            });
        }
    }

    // The oldest kept item first, so that new rows take the items of the old rows in
    // order and neighbouring cells stay near each other in memory.
    QTableWidgetItem* Prendre() {
        if (Suivant >= Items.size()) return nullptr;
        QTableWidgetItem* it = Items[Suivant++];
        if (Suivant == Items.size()) {
            Items.clear();
            Suivant = 0;
        }
        return it;
    }

  private:
    void Liberer() {
        for (std::size_t i = Suivant; i < Items.size(); ++i)
            delete Items[i];
        Items.clear();
        Suivant = 0;
    }

    const QTableWidget* Table;
    std::vector<QTableWidgetItem*> Items;
    std::size_t Suivant = 0;
    bool Planifie = false;
};

Reserve* ReserveDe(QTableWidget* t, bool Creer) {
    if (t == DerniereTableG) return DerniereReserveG;
    auto i = Reserves().find(t);
    Reserve* r = i != Reserves().end() ? i->second : Creer ? new Reserve(t) : nullptr;
    if (r) {
        DerniereTableG = t;
        DerniereReserveG = r;
    }
    return r;
}

// What a new item holds: no data, the default flags.
const QTableWidgetItem& Vierge() {
    static const QTableWidgetItem v;
    return v;
}

} // namespace

QTableWidgetItem* PlatTableNouvelItem(QTableWidget* Table, Qt::ItemFlags Drapeaux) {
    QTableWidgetItem* it = nullptr;
    if (Reserve* r = ReserveDe(Table, false)) it = r->Prendre();
    if (it)
        *it = Vierge(); // drops what the item held in its old row
    else
        it = new QTableWidgetItem;
    it->setFlags(Drapeaux);
    return it;
}

void PlatTableRetirerLignes(QTableWidget* Table, int Debut, int Nb) {
    const int Colonnes = Table->columnCount();
    Reserve* r = nullptr;
    {
        // Taking an item out tells the view of that one cell; the rows' removal below
        // tells it of all of them.
        QSignalBlocker bloque(Table->model());
        for (int l = Debut; l < Debut + Nb; ++l)
            for (int c = 0; c < Colonnes; ++c)
                if (QTableWidgetItem* it = Table->takeItem(l, c)) {
                    if (!r) r = ReserveDe(Table, true);
                    r->Garder(it);
                }
    }
    if (Debut == 0 && Nb == Table->rowCount())
        Table->setRowCount(0);
    else
        Table->model()->removeRows(Debut, Nb);
}
