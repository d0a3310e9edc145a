// Table columns read back: label text, label colour and size, width, cell type and mode.
#include "PlatTexte.h"
#include "PlatUiInterne.h"
#include "PlatUiPolice.h"
#include "PlatUiTableInterne.h"

#include <QHeaderView>

namespace {

// The table of a column, null when the column is outside the table.
PlatTableVue* TableDe(int panel, int control, int column, PlatCtrl** Ctrl, int* Err) {
    // A missing control is told apart from a missing panel: the error is an invalid control when
    // the panel exists, and an invalid handle when the panel itself is unknown.
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) {
        *Err = PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
        return nullptr;
    }
    // Any other kind of widget under this control has no columns, so every column attribute is
    // refused for it.
    auto* t = qobject_cast<PlatTableVue*>(C->W);
    if (!t) {
        *Err = UIE_ATTR_INVALIDE;
        return nullptr;
    }
    // column counts from 1. With 3 columns, 1 to 3 pass, and 0 or 4 give an out-of-range error.
    // *Ctrl is only written on success.
    if (column < 1 || column > t->Modele()->Colonnes()) {
        *Err = UIE_HORS_LIMITES;
        return nullptr;
    }
    *Ctrl = C;
    return t;
}

} // namespace

int GetTableColumnAttribute(int panel, int control, int column, int attr, int* value) {
    PlatCtrl* C = nullptr;
    int err = 0;
    PlatTableVue* t = TableDe(panel, control, column, &C, &err);
    if (!t) return err;
    // The header and the per-column vectors count from 0, hence column - 1.
    const PlatEntete& h = t->Modele()->Entete(column - 1);
    const std::size_t c = static_cast<std::size_t>(column - 1);
    int v = 0;
    switch (attr) {
    case ATTR_LABEL_COLOR: {
        // Without a colour of its own the label has the header's text colour.
        QColor k = h.Couleur.isValid()
                       ? h.Couleur
                       : t->horizontalHeader()->palette().color(QPalette::ButtonText);
        // Alpha is dropped, so only 0xRRGGBB comes back: opaque red reads 0xFF0000.
        v = static_cast<int>(k.rgb() & 0xFFFFFF);
        break;
    }
    case ATTR_LABEL_POINT_SIZE:
        v = PlatPoliceTailleDe(h.APolice ? h.Police : t->horizontalHeader()->font());
        break;
    case ATTR_COLUMN_WIDTH:
        v = t->columnWidth(column - 1);
        break;
    case ATTR_CELL_TYPE:
        // The vector of cell types can be shorter than the table. A column past its end reads as a
        // string cell.
        v = c < C->TypesColonnes.size() ? C->TypesColonnes[c] : VAL_CELL_STRING;
        break;
    case ATTR_CELL_MODE:
        // The same holds for modes: a column past the end of ModesColonnes reads VAL_INDICATOR.
        v = c < C->ModesColonnes.size() ? C->ModesColonnes[c] : VAL_INDICATOR;
        break;
    default:
        return UIE_ATTR_INVALIDE;
    }
    // A null value still gets the column and attribute checked, and 0 is returned.
    if (value) *value = v;
    return 0;
}

int GetTableColumnAttribute(int panel, int control, int column, int attr, char* value,
                            std::size_t size) {
    if (!value || size == 0) return UIE_ATTR_INVALIDE;
    // The buffer is emptied first, so every later failure leaves an empty string in it.
    value[0] = '\0';
    if (attr != ATTR_LABEL_TEXT) return UIE_ATTR_INVALIDE;
    PlatCtrl* C = nullptr;
    int err = 0;
    PlatTableVue* t = TableDe(panel, control, column, &C, &err);
    if (!t) return err;
    // The label text goes into the caller's buffer through PlatCopier1252, bounded by size.
    PlatCopier1252(t->Modele()->Entete(column - 1).Texte, value, size);
    return 0;
}
