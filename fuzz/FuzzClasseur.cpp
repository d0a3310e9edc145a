// A workbook of any content (".xlsx" or ".xls", told apart by its bytes): opened, its
// first sheets read cell by cell as numbers and as texts into buffers of the sizes the
// competitor import uses, whole and restricted as the import reads them. Refused or read,
// never past a buffer.
//
// An .xlsx workbook is read in this process, so that the fuzzer sees the reader itself at
// work (the program reads it in a child process). An .xls workbook is read by a child
// process, as in the program: a crash of FreeXL there is the program's refusal of the file;
// a crash of our own code in the child is a failure of this target, reported from the parent
// when the child's end is seen.
#include "FuzzFichier.h"
#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

#include <cstdio>

namespace {

// A crash of the last reading child in our own code fails the target.
void VerifierEnfant() {
    if (PlatClasseurTestFauteEnfant()) {
        std::fprintf(stderr, "the reading child crashed outside FreeXL\n");
        __builtin_trap();
    }
}

void LireFeuilles(int Classeur) {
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static int Application = [] {
        PlatClasseurTestTrierFautes();
        PlatClasseurTestXlsxEnPlace(true);
        int a = 0;
        ExcelRpt_ApplicationNew(0, &a);
        return a;
    }();
    int Classeur = 0;
    if (ExcelRpt_WorkbookOpen(Application, FuzzEcrireFichier(Data, Size), &Classeur) != 0) {
        VerifierEnfant();
        return 0;
    }
    LireFeuilles(Classeur);
    PlatClasseurRestreindre(Classeur, "ABCE", 2, 10000);
    LireFeuilles(Classeur);
    ExcelRpt_WorkbookClose(Classeur, 0);
    CA_DiscardObjHandle(Classeur);
    VerifierEnfant();
    return 0;
}
