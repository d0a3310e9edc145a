// The link to the reading helper from the program's side: a helper that lies (lengths past
// its message, counts past the bounds, unknown kinds, texts running past their message, a
// message cut short) is refused at once, nothing read past what arrived; a helper that
// cannot be started is told as such.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ImportTestUtil.h"
#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

namespace {

struct Lu {
    int Ouverture = -99, Feuille = -99;
    char Texte[16] = "?";
    double Secondes = 0;
};

// Opens concurrents.xlsx and reads its first sheet (and its cell A1) with the helper as it is
// set; everything is released.
Lu Lire() {
    Lu r;
    int App = 0, Cl = 0, Fe = 0;
    ExcelRpt_ApplicationNew(0, &App);
    const auto Debut = std::chrono::steady_clock::now();
    r.Ouverture = ExcelRpt_WorkbookOpen(App, importtest::Classeur("concurrents.xlsx").c_str(), &Cl);
    if (r.Ouverture == 0) r.Feuille = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
    if (r.Feuille == 0) ExcelRpt_GetCellValue(Fe, "A1", r.Texte);
    r.Secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
    importtest::Liberer(App, Cl, Fe);
    return r;
}

} // namespace

TEST(Lien, EachLieOfTheHelperIsRefusedAtOnce) {
    const struct {
        const char* Cas;
        int Ouverture, Feuille;
    } Cas[] = {
        {"sain", 0, 0}, // the crafted helper itself tells the truth
        {"longueur-ouverture", EXR_FORMAT, -99},
        {"ouverture-longue", EXR_FORMAT, -99},
        {"ouverture-coupee", EXR_FORMAT, -99},
        {"feuilles-trop", EXR_FORMAT, -99},
        {"longueur-feuille", 0, EXR_FORMAT},
        {"cellules-trop", 0, EXR_FORMAT},
        {"compte-menteur", 0, EXR_FORMAT},
        {"genre-inconnu", 0, EXR_FORMAT},
        {"texte-long", 0, EXR_FORMAT},
        {"texte-demesure", 0, EXR_FORMAT},
        {"reste", 0, EXR_FORMAT},
        {"code-inconnu", 0, EXR_FORMAT},
        {"feuille-coupee", 0, EXR_FORMAT},
    };
    // A program that waited for more than arrived would wait a minute: the helper holds its
    // end open and takes no processor time.
    PlatClasseurTestBornes(0, 0, 60000, 60000);
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Cas);
        PlatClasseurTestEssai({"mentir", k.Cas});
        const Lu r = Lire();
        EXPECT_EQ(r.Ouverture, k.Ouverture);
        EXPECT_EQ(r.Feuille, k.Feuille);
        EXPECT_LT(r.Secondes, 5.0);
        if (r.Feuille == 0) {
            EXPECT_STREQ(r.Texte, "42");
        }
    }
    PlatClasseurTestEssai({});
    PlatClasseurTestBornes(0, 0, 0, 0);
    // And the next workbook is read as usual.
    EXPECT_EQ(Lire().Feuille, 0);
}

// A helper that cannot be started is no damaged workbook: it is told as such.
TEST(Lien, AHelperThatCannotBeStartedIsToldAsSuch) {
    PlatClasseurTestProgrammeLecteur("/nonexistent/qv860-lecteur");
    const Lu r = Lire();
    PlatClasseurTestProgrammeLecteur(nullptr);
    EXPECT_EQ(r.Ouverture, EXR_LECTEUR);
    EXPECT_EQ(Lire().Feuille, 0);
}
