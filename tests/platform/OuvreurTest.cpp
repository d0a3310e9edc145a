// The desktop's opener, as the document calls start it: a stand-in "xdg-open" first on the
// PATH, that runs as a viewer in the foreground does (it stays until the user closes it)
// or fails. The call returns at once; a failure is told later, from the event processing
// only, once, to the caller that asked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Essai.h"
#include "PlatUtil.h"

namespace {

// What the openers told, in order, and how deep inside one another the answers ran.
std::vector<std::string> gDits;
int gProfondeur = 0;
int gPlusProfond = 0;

void Noter(const char* Chemin) {
    ++gProfondeur;
    if (gProfondeur > gPlusProfond) gPlusProfond = gProfondeur;
    gDits.push_back(Chemin ? Chemin : "");
    --gProfondeur;
}

// An answer that processes events itself, as a message box does.
void NoterEnTraitant(const char* Chemin) {
    ++gProfondeur;
    if (gProfondeur > gPlusProfond) gPlusProfond = gProfondeur;
    gDits.push_back(Chemin ? Chemin : "");
    for (int i = 0; i < 20; ++i) {
        ProcessSystemEvents();
        usleep(5000);
    }
    --gProfondeur;
}

// Real seconds since Debut.
double Depuis(const QElapsedTimer& Debut) {
    return static_cast<double>(Debut.nsecsElapsed()) / 1e9;
}

// Our event processing, for that long.
void Traiter(double Secondes) {
    Pomper([] { return false; }, Secondes);
}

// Runs Qt's own event loop for Ms milliseconds, as a dialog that Qt runs itself does.
void BoucleDeQt(int Ms) {
    QEventLoop Boucle;
    QTimer::singleShot(Ms, &Boucle, &QEventLoop::quit);
    Boucle.exec();
}

class Ouvreur : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Journal = Dir.filePath("ouvert.txt");
        Document = Dir.filePath("liste.txt");
        std::ofstream(Document.toStdString()) << "liste\n";
        // The path in the program's own form, with a backslash.
        Chemin = Dir.path().toStdString() + "\\liste.txt";
        Ancien = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (Dir.path().toStdString() + ":" + Ancien).c_str(), 1);
        gDits.clear();
        gProfondeur = gPlusProfond = 0;
    }
    void TearDown() override {
        PlatOublierOuvreurs();
        setenv("PATH", Ancien.c_str(), 1);
    }
    bool Fini() const { return QFileInfo::exists(Journal + ".fin"); }
    std::string Ouvert() const {
        QFile f(Journal);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "";
    }
    // The opener's process has gone for good: ended and reaped, no zombie left.
    bool Parti() const {
        QFile f(Journal + ".pid");
        if (!f.open(QIODevice::ReadOnly)) return false;
        const std::string Pid = f.readAll().trimmed().toStdString();
        return !Pid.empty() && !QFileInfo::exists(QString::fromStdString("/proc/" + Pid));
    }

    QTemporaryDir Dir;
    QString Journal, Document;
    std::string Chemin, Ancien;
};

// A viewer run in the foreground holds nothing: the call is back at once, and nothing is
// told while it stays open.
TEST_F(Ouvreur, TheCallReturnsAtOnceWhileTheViewerStaysOpen) {
    ASSERT_TRUE(EcrireOuvreur(Dir.path(), Journal, 0, 20.0));
    QElapsedTimer Debut;
    Debut.start();
    EXPECT_EQ(OpenDocumentInDefaultViewer(Chemin.c_str(), 0, Noter), 0);
    EXPECT_LT(Depuis(Debut), 2.0); // a net against a wait, not a measurement
    ASSERT_TRUE(Pomper([&] { return !Ouvert().empty(); }));
    EXPECT_EQ(Ouvert(), QFileInfo(Document).absoluteFilePath().toStdString());
    Traiter(0.5);
    EXPECT_FALSE(Fini());
    EXPECT_TRUE(gDits.empty());
}

// How the opener ends decides what is told: nothing when a viewer took the file, the path
// as the caller gave it when it failed. It is told from our event processing only, not
// while Qt runs its own loop (inside a dialog), not without events, and once.
TEST_F(Ouvreur, AFailureIsToldOnceFromTheEventProcessing) {
    const struct {
        const char* Nom;
        int Code;
        bool Dit;
    } Cas[] = {{"a viewer took it", 0, false}, {"it failed", 1, true}, {"code 4", 4, true}};
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        gDits.clear();
        QFile::remove(Journal + ".fin");
        QFile::remove(Journal + ".pid");
        ASSERT_TRUE(EcrireOuvreur(Dir.path(), Journal, c.Code, 0.2));
        ASSERT_EQ(OpenDocumentInDefaultViewer(Chemin.c_str(), 0, Noter), 0);
        EXPECT_TRUE(gDits.empty());
        ASSERT_TRUE(AttendreSansEvenements([&] { return Fini(); }));
        usleep(200000);
        EXPECT_TRUE(gDits.empty()) << "told without event processing";
        BoucleDeQt(300);
        EXPECT_TRUE(gDits.empty()) << "told inside Qt's own loop";
        // Our event processing tells it, and reaps the opener.
        EXPECT_TRUE(Pomper([&] { return Parti() && (!c.Dit || !gDits.empty()); }, 5.0));
        Traiter(0.3);
        if (c.Dit) {
            EXPECT_EQ(gDits, std::vector<std::string>{Chemin});
        } else {
            EXPECT_TRUE(gDits.empty());
        }
    }
}

// No document or no opener: -1 at once, and nothing is told later.
TEST_F(Ouvreur, WhatCannotStartIsMinusOneAtOnceAndNothingLater) {
    ASSERT_TRUE(EcrireOuvreur(Dir.path(), Journal, 1));
    const std::string Absent = Dir.path().toStdString() + "\\absent.txt";
    EXPECT_EQ(OpenDocumentInDefaultViewer(Absent.c_str(), 0, Noter), -1);
    EXPECT_EQ(OpenDocumentInDefaultViewer("", 0, Noter), -1);
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(OpenDocumentInDefaultViewer(Chemin.c_str(), 0, Noter), -1);
    Traiter(0.5);
    EXPECT_TRUE(Ouvert().empty());
    EXPECT_TRUE(gDits.empty());
}

// Once the program has ended its openers are forgotten: one that fails afterwards, or
// whose failure Qt had already seen, tells nobody; it still goes away without a zombie.
TEST_F(Ouvreur, ForgottenOpenersTellNothing) {
    for (bool DejaVu : {false, true}) {
        SCOPED_TRACE(DejaVu ? "failure already seen by Qt" : "failure to come");
        gDits.clear();
        QFile::remove(Journal + ".fin");
        QFile::remove(Journal + ".pid");
        ASSERT_TRUE(EcrireOuvreur(Dir.path(), Journal, 1, 0.3));
        ASSERT_EQ(OpenDocumentInDefaultViewer(Chemin.c_str(), 0, Noter), 0);
        if (DejaVu) {
            ASSERT_TRUE(AttendreSansEvenements([&] { return Fini(); }));
            BoucleDeQt(500);
        }
        PlatOublierOuvreurs();
        EXPECT_TRUE(Pomper([&] { return Parti(); }, 5.0));
        Traiter(0.3);
        EXPECT_TRUE(gDits.empty());
    }
}

// Two openers fail together; the first answer processes events itself: the second is told
// after it, not inside it.
TEST_F(Ouvreur, AnswersAreNeverToldInsideOneAnother) {
    ASSERT_TRUE(EcrireOuvreur(Dir.path(), Journal, 1, 0.2));
    const std::string Autre = Dir.path().toStdString() + "/liste.txt";
    ASSERT_EQ(OpenDocumentInDefaultViewer(Chemin.c_str(), 0, NoterEnTraitant), 0);
    ASSERT_EQ(OpenDocumentInDefaultViewer(Autre.c_str(), 0, NoterEnTraitant), 0);
    ASSERT_TRUE(AttendreSansEvenements([&] { return Fini(); }));
    usleep(300000);
    BoucleDeQt(500); // both ends seen by Qt, none told yet
    EXPECT_TRUE(gDits.empty());
    EXPECT_TRUE(Pomper([] { return gDits.size() == 2; }, 5.0));
    EXPECT_EQ(gPlusProfond, 1);
    std::sort(gDits.begin(), gDits.end());
    std::vector<std::string> Attendus{Chemin, Autre};
    std::sort(Attendus.begin(), Attendus.end());
    EXPECT_EQ(gDits, Attendus);
}

} // namespace
