// FileSelectPopup through the real Qt file dialog, no answering hook: what the dialog
// lists for a default file pattern that is a list of patterns, a file chosen with the
// mouse, names typed into a save dialog with and without the restricted extension.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <string>

#include "DialogueFichier.h"
#include "Essai.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"

namespace {

// Each test gets a fresh temporary folder holding three empty files of different extensions and a
// folder whose name also ends in .xls.
class DialogueReel : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        for (const char* n : {"a.xlsx", "b.xls", "c.txt"}) {
            QFile f(Dir.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // This folder matches *.xls but must stay out of the listed files, as the first test
        // checks.
        ASSERT_TRUE(QDir(Dir.path()).mkdir("sous.xls"));
    }
    std::string Dossier() const { return Dir.path().toStdString(); }

    ChienDeGarde Garde{60};
    DialoguesReels Reels;
    QTemporaryDir Dir;
};

TEST_F(DialogueReel, AListOfPatternsShowsTheFilesOfEachAndOneIsChosen) {
    QStringList Liste;
    QString Titre, Ouvert;
    // Runs while the dialog is open: it records the title and the folder the dialog opened on,
    // then picks b.xls.
    auto r = RepondreDialogueFichier(&Liste, [&](QFileDialog* d) {
        Titre = d->windowTitle();
        Ouvert = d->directory().absolutePath();
        EXPECT_TRUE(ChoisirFichier(d, "b.xls"));
    });
    // Preset to "x" so the checks prove FileSelectPopup wrote the result, including the empty text
    // on cancel.
    char Chemin[260] = "x";
    // The trailing ';' leaves an empty item in the pattern list; the dialog still lists only
    // a.xlsx and b.xls, not c.txt nor the folder sous.xls.
    EXPECT_EQ(FileSelectPopup(Dossier().c_str(), "*.xlsx;*.xls;", "", "Load competitors",
                              VAL_LOAD_BUTTON, 0, 0, 1, 1, Chemin),
              VAL_EXISTING_FILE_SELECTED);
    // The checks below read values the answering lambda set, so the test stops here if it never
    // ran.
    ASSERT_TRUE(r->Fait());
    EXPECT_EQ(Liste, (QStringList{"a.xlsx", "b.xls"}));
    EXPECT_EQ(Titre, "Load competitors");
    EXPECT_EQ(Ouvert, QDir(Dir.path()).absolutePath());
    EXPECT_EQ(std::string(Chemin), Dir.filePath("b.xls").toStdString());
}

TEST_F(DialogueReel, ASinglePatternAndTheTypeListShowTheirFilesOnly) {
    QStringList Liste;
    auto r = RepondreDialogueFichier(&Liste, AnnulerDialogueFichier);
    char Chemin[260] = "x";
    EXPECT_EQ(FileSelectPopup(Dossier().c_str(), "*.txt", "*.txt", "Open", VAL_LOAD_BUTTON, 0, 1, 1,
                              0, Chemin),
              VAL_NO_FILE_SELECTED);
    ASSERT_TRUE(r->Fait());
    EXPECT_EQ(Liste, QStringList{"c.txt"});
    EXPECT_STREQ(Chemin, "");
}

TEST_F(DialogueReel, ANameTypedIntoASaveDialogTakesTheDefaultExtensionWhenRestricted) {
    struct Cas {
        const char* Motif;
        int Restreint;
        const char* Tape;
        const char* Rendu;
    };
    // Restricted saves append the pattern's extension unless the typed name already ends in it, in
    // any case: "final.v2" becomes "final.v2.txt", "Manche.TXT" is kept. Unrestricted saves and
    // "*.*" leave the name as typed.
    const Cas cas[] = {
        {"*.txt", 1, "winter1", "winter1.txt"},
        {"*.txt", 1, "day1.txt", "day1.txt"},
        {"*.txt", 1, "Manche.TXT", "Manche.TXT"},
        {"*.txt", 1, "final.v2", "final.v2.txt"},
        {"*.q86tps", 1, "run", "run.q86tps"},
        {"*.txt", 0, "winter1", "winter1"},
        {"*.*", 1, "notes", "notes"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Motif) + " " + c.Tape);
        auto r = RepondreDialogueFichier(
            nullptr, [&](QFileDialog* d) { TaperNomFichier(d, QString::fromLatin1(c.Tape)); });
        char Chemin[260] = "x";
        EXPECT_EQ(FileSelectPopup(Dossier().c_str(), c.Motif, c.Motif, "Save", VAL_SAVE_BUTTON, 0,
                                  c.Restreint, 1, 0, Chemin),
                  VAL_NEW_FILE_SELECTED);
        ASSERT_TRUE(r->Fait());
        EXPECT_EQ(std::string(Chemin), Dir.filePath(QString::fromLatin1(c.Rendu)).toStdString());
    }
}

TEST_F(DialogueReel, ABareNameTypedIntoALoadDialogFindsTheFileWithADefaultExtension) {
    // day2 and day2.q86tps both exist, so the day2 case shows that an exact match wins over the
    // extended name.
    for (const char* n : {"run.q86tps", "day2", "day2.q86tps"}) {
        QFile f(Dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Cas {
        const char* Motif;
        int Restreint;
        const char* Tape;
        const char* Rendu;
    };
    // A bare name on load gets the pattern's extension whether or not the dialog is restricted.
    // With a list of patterns, "b" has no b.xlsx, so the second pattern gives b.xls.
    const Cas cas[] = {
        {"*.q86tps", 1, "run", "run.q86tps"},
        {"*.q86tps", 0, "run", "run.q86tps"},
        {"*.q86tps", 1, "run.q86tps", "run.q86tps"},
        // A file of the name typed is that file.
        {"*.q86tps", 1, "day2", "day2"},
        // Each pattern of a list in its order.
        {"*.xlsx;*.xls;", 0, "a", "a.xlsx"},
        {"*.xlsx;*.xls;", 0, "b", "b.xls"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Motif) + " " + c.Tape);
        auto r = RepondreDialogueFichier(
            nullptr, [&](QFileDialog* d) { TaperNomFichier(d, QString::fromLatin1(c.Tape)); });
        char Chemin[260] = "x";
        EXPECT_EQ(FileSelectPopup(Dossier().c_str(), c.Motif, c.Motif, "Load", VAL_LOAD_BUTTON, 0,
                                  c.Restreint, 1, 0, Chemin),
                  VAL_EXISTING_FILE_SELECTED);
        ASSERT_TRUE(r->Fait());
        EXPECT_EQ(std::string(Chemin), Dir.filePath(QString::fromLatin1(c.Rendu)).toStdString());
    }
}

} // namespace
