// BIFF workbooks (.xls), read through FreeXL; its texts come out in UTF-8.
#include <freexl.h>

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"

namespace {

class LecteurXls : public PlatLecteurClasseur {
  public:
    LecteurXls(const void* H, int Nb) : h_(H), nb_(Nb) {}
    ~LecteurXls() override { freexl_close(h_); }

    int NbFeuilles() const override { return nb_; }

    int LireFeuille(int Index, PlatFeuilleCellules& Cellules) override {
        unsigned int NbLignes = 0;
        unsigned short NbColonnes = 0;
        if (freexl_select_active_worksheet(h_, static_cast<unsigned short>(Index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h_, &NbLignes, &NbColonnes) != FREEXL_OK)
            return EXR_FORMAT;
        for (unsigned int l = 0; l < NbLignes; ++l) {
            for (unsigned short k = 0; k < NbColonnes; ++k) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h_, l, k, &v) != FREEXL_OK) continue;
                PlatCellule c;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    c.G = PlatCellule::Nombre;
                    c.N = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    c.G = PlatCellule::Nombre;
                    c.N = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (!v.value.text_value) continue;
                    c.G = PlatCellule::Texte;
                    c.T = v.value.text_value;
                    break;
                default:
                    continue;
                }
                Cellules[PlatCleCellule(l + 1, k + 1u)] = std::move(c);
            }
        }
        return 0;
    }

  private:
    const void* h_;
    int nb_;
};

} // namespace

std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXls(const std::string& CheminNatif, int& Erreur) {
    const void* h = nullptr;
    unsigned int Nb = 0;
    if (freexl_open(CheminNatif.c_str(), &h) != FREEXL_OK ||
        freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &Nb) != FREEXL_OK || Nb == 0) {
        if (h) freexl_close(h);
        Erreur = EXR_FORMAT;
        return nullptr;
    }
    Erreur = 0;
    return std::make_unique<LecteurXls>(h, static_cast<int>(Nb));
}
