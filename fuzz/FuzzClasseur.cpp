// A workbook of any content (".xlsx" or ".xls", told apart by its bytes): opened, its
// first sheets read cell by cell as numbers and as texts into buffers of the sizes the
// competitor import uses. Refused or read, never past a buffer.
#include "FuzzFichier.h"
#include "PlatClasseur.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static int Application = [] {
        int a = 0;
        ExcelRpt_ApplicationNew(0, &a);
        return a;
    }();
    int Classeur = 0;
    if (ExcelRpt_WorkbookOpen(Application, FuzzEcrireFichier(Data, Size), &Classeur) != 0) return 0;
    for (int i = 1; i <= 3; ++i) {
        int Feuille = 0;
        if (ExcelRpt_GetWorksheetFromIndex(Classeur, i, &Feuille) != 0) continue;
        for (char Col = 'A'; Col <= 'F'; ++Col)
            for (int Ligne = 1; Ligne <= 12; ++Ligne) {
                char Nom[8];
                std::snprintf(Nom, sizeof Nom, "%c%d", Col, Ligne);
                int v = 0;
                ExcelRpt_GetCellValue(Feuille, Nom, &v);
                char Texte[8];
                ExcelRpt_GetCellValue(Feuille, Nom, Texte);
                char Long[64];
                ExcelRpt_GetCellValue(Feuille, Nom, Long);
            }
        CA_DiscardObjHandle(Feuille);
    }
    ExcelRpt_WorkbookClose(Classeur, 0);
    CA_DiscardObjHandle(Classeur);
    return 0;
}
