// Inside the platform layer only: where the items of table cells come from and go to.
// A rebuilt table drops every row and writes as many cells again straight away; the items
// of the dropped rows are kept for those cells instead of being freed and made again.
#pragma once

#include <QTableWidget>

// A blank item with the given flags for a cell of the table, not yet in the table: one of
// the table's kept items when it has some, a new one otherwise.
QTableWidgetItem* PlatTableNouvelItem(QTableWidget* Table, Qt::ItemFlags Drapeaux);

// Removes Nb rows from row Debut (counted from 0), keeping their items for the next cells.
// The kept items that no cell took are freed when events are next handled.
void PlatTableRetirerLignes(QTableWidget* Table, int Debut, int Nb);
