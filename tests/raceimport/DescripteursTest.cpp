// The descriptors of the workbook reader: every one it makes is closed on exec, so that a
// program started while a workbook is open (the viewer of a visible one) holds none, and
// the child that reads a workbook keeps none of the program's but its link (and the file
// of an .xlsx workbook).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "ImportTestUtil.h"
#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

using importtest::Classeur;

namespace {

// The descriptors open in this process.
std::set<int> Descripteurs() {
    std::set<int> s;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return s;
    const int Propre = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd != Propre) s.insert(fd);
    }
    ::closedir(d);
    return s;
}

struct Lecture {
    int App = 0, Cl = 0, Fe = 0;
    int Ouverture = -99, Feuille = -99;
    Lecture(const std::string& Chemin, int Visible) {
        ExcelRpt_ApplicationNew(Visible, &App);
        Ouverture = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
        if (Ouverture == 0) Feuille = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
    }
    void Fermer() {
        if (Fe) CA_DiscardObjHandle(Fe);
        if (Ouverture == 0) {
            ExcelRpt_WorkbookClose(Cl, 0);
            CA_DiscardObjHandle(Cl);
        }
        ExcelRpt_ApplicationQuit(App);
        CA_DiscardObjHandle(App);
        Fe = 0;
        Ouverture = -99;
    }
    ~Lecture() { Fermer(); }
};

} // namespace

TEST(Descripteurs, EveryDescriptorTheReaderHoldsIsClosedOnExec) {
    for (const char* f : {"concurrents.xlsx", "concurrents.xls"}) {
        SCOPED_TRACE(f);
        const std::set<int> Avant = Descripteurs();
        Lecture l(Classeur(f), 0);
        ASSERT_EQ(l.Ouverture, 0);
        ASSERT_EQ(l.Feuille, 0);
        int Nouveaux = 0;
        for (int fd : Descripteurs()) {
            if (Avant.count(fd)) continue;
            ++Nouveaux;
            const int Drapeaux = ::fcntl(fd, F_GETFD);
            EXPECT_TRUE(Drapeaux >= 0 && (Drapeaux & FD_CLOEXEC)) << "descriptor " << fd;
        }
        // The archive, or the link to the reading child, is held while the workbook is open.
        EXPECT_GE(Nouveaux, 1);
    }
}

namespace {

// Reads the workbook Nom twice at once with a serial port's stand-in open, each reading
// helper checking its descriptors: it holds the standard ones, its link and the workbook's
// file, nothing else of the program's, and marks a file once checked.
void LireAvecUnPortOuvert(const char* Nom) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Marque = Dir.filePath("vu").toStdString();
    struct stat EtatClasseur {};
    struct stat Port {};
    ASSERT_EQ(::stat(Classeur(Nom).c_str(), &EtatClasseur), 0);
    int Maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(Maitre, 0);
    ASSERT_EQ(::fstat(Maitre, &Port), 0);
    PlatClasseurTestEssai({"descripteurs", std::to_string(Port.st_dev), std::to_string(Port.st_ino),
                           std::to_string(EtatClasseur.st_ino), Marque});
    {
        Lecture l(Classeur(Nom), 0);
        EXPECT_EQ(l.Ouverture, 0);
        EXPECT_EQ(l.Feuille, 0);
        // A second reader's helper does not keep the first one's link either.
        Lecture m(Classeur(Nom), 0);
        EXPECT_EQ(m.Ouverture, 0);
        m.Fermer();
        const int Fin = PlatClasseurTestFinEnfant();
        EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    }
    PlatClasseurTestEssai({});
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Marque))) << "no reading helper";
    ::close(Maitre);
}

} // namespace

// Each reading helper, of either kind, holds the workbook's file the program opened, and
// nothing else of the program's but its link.
TEST(Descripteurs, TheXlsReadingChildKeepsNoDescriptorOfTheProgramButItsLinkAndItsFile) {
    ASSERT_NO_FATAL_FAILURE(LireAvecUnPortOuvert("concurrents.xls"));
}

TEST(Descripteurs, TheXlsxReadingChildKeepsNoDescriptorOfTheProgramButItsLinkAndItsFile) {
    ASSERT_NO_FATAL_FAILURE(LireAvecUnPortOuvert("concurrents.xlsx"));
}

TEST(Descripteurs, AViewerStillOpenWhenAnXlsWorkbookIsClosedDoesNotHoldItsReadingChild) {
    // The viewer goes on after the opener has returned, as a real one does, holding every
    // descriptor it was given.
    QTemporaryDir Dir;
    const QString Pid = Dir.filePath("viewer.pid");
    QFile s(Dir.filePath("xdg-open"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(QString("#!/bin/sh\nsleep 20 &\necho $! > '%1'\n").arg(Pid).toUtf8());
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string Path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (Dir.path().toStdString() + ":" + Path).c_str(), 1);
    // The viewer is ended however the test ends.
    struct Arret {
        QString Fichier;
        ~Arret() {
            QFile p(Fichier);
            if (!p.open(QIODevice::ReadOnly)) return;
            const pid_t Viewer = static_cast<pid_t>(p.readAll().trimmed().toLongLong());
            if (Viewer > 0) ::kill(Viewer, SIGKILL);
        }
    } Viewer{Pid};
    int Fin = -1;
    {
        Lecture l(Classeur("concurrents.xls"), 1);
        setenv("PATH", Path.c_str(), 1);
        ASSERT_EQ(l.Ouverture, 0);
        // The opener runs on its own: the viewer it leaves behind is there before the close.
        ASSERT_TRUE(AttendreSansEvenements([&] { return QFile(Pid).size() > 0; }));
        l.Fermer();
        Fin = PlatClasseurTestFinEnfant();
    }
    // The child saw the end of its link and left by itself: it was not killed.
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
}

// The reading helper, of either kind, reads the file the program opened and checked, not its
// name: a pipe given that name meanwhile is never opened.
TEST(Descripteurs, TheReadingChildReadsTheFileTheProgramOpenedNotItsName) {
    for (const char* Nom : {"concurrents.xls", "concurrents.xlsx"}) {
        SCOPED_TRACE(Nom);
        QTemporaryDir Dir;
        ASSERT_TRUE(Dir.isValid());
        const std::string c = Dir.filePath(Nom).toStdString();
        const std::string Ailleurs = Dir.filePath("ailleurs").toStdString();
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur(Nom)), QString::fromStdString(c)));
        PlatClasseurTestEssai({"renommer", c, Ailleurs});
        const auto Debut = std::chrono::steady_clock::now();
        {
            Lecture l(c, 0);
            EXPECT_EQ(l.Ouverture, 0);
            EXPECT_EQ(l.Feuille, 0);
        }
        const double Duree =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
        PlatClasseurTestEssai({});
        // A wait for a writer would last until the program gives the helper up.
        EXPECT_LT(Duree, 10.0);
        const int Fin = PlatClasseurTestFinEnfant();
        EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
        struct stat st {};
        ASSERT_EQ(::stat(c.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)); // the helper did give the name to a pipe
    }
}
