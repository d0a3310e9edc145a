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

// A descriptor of the program the reading child must not keep: a serial port's stand-in,
// told by its device and inode (the child's descriptors are numbered anew).
int gPort = -1;
struct stat gEtatPort {};
// The workbook's file the reading child may hold (its inode; 0: none), and a file the
// child creates once it has checked its descriptors (empty: none).
ino_t gFichierClasseur = 0;
std::string gMarque;

// In the reading child: ends it with 97 when it holds anything but the standard descriptors,
// one socket, its link, and the workbook's file where it may.
void VerifierEnfant() {
    int Sockets = 0, Fichiers = 0;
    for (int fd : Descripteurs()) {
        if (fd <= 2) continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 ||
            (gPort >= 0 && st.st_dev == gEtatPort.st_dev && st.st_ino == gEtatPort.st_ino))
            ::_exit(97);
        const bool Lien = S_ISSOCK(st.st_mode) && ++Sockets == 1;
        const bool Classeur = S_ISREG(st.st_mode) && gFichierClasseur != 0 &&
                              st.st_ino == gFichierClasseur && ++Fichiers == 1;
        if (!Lien && !Classeur) ::_exit(97);
    }
    if (!gMarque.empty()) {
        const int m = ::open(gMarque.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (m >= 0) ::close(m);
    }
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

// Reads the workbook Nom twice at once with a serial port's stand-in open, each reading child
// checking its descriptors (VerifierEnfant); AvecFichier, the child may hold the workbook's
// file, and must have made its check.
void LireAvecUnPortOuvert(const char* Nom, bool AvecFichier) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    if (AvecFichier) {
        gMarque = Dir.filePath("vu").toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(Classeur(Nom).c_str(), &st), 0);
        gFichierClasseur = st.st_ino;
    }
    int Maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(Maitre, 0);
    gPort = Maitre;
    ASSERT_EQ(::fstat(Maitre, &gEtatPort), 0);
    PlatClasseurTestEnfant(VerifierEnfant);
    {
        Lecture l(Classeur(Nom), 0);
        EXPECT_EQ(l.Ouverture, 0);
        EXPECT_EQ(l.Feuille, 0);
        // A second reader's child does not keep the first one's link either.
        Lecture m(Classeur(Nom), 0);
        EXPECT_EQ(m.Ouverture, 0);
        m.Fermer();
        const int Fin = PlatClasseurTestFinEnfant();
        EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    }
    PlatClasseurTestEnfant(nullptr);
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    if (AvecFichier) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(gMarque))) << "no reading child";
    }
    gMarque.clear();
    gFichierClasseur = 0;
    gPort = -1;
    ::close(Maitre);
}

} // namespace

TEST(Descripteurs, TheXlsReadingChildKeepsNoDescriptorOfTheProgramButItsLink) {
    ASSERT_NO_FATAL_FAILURE(LireAvecUnPortOuvert("concurrents.xls", false));
}

// The .xlsx reading child holds the workbook's file the program opened, and nothing else of
// the program's but its link.
TEST(Descripteurs, TheXlsxReadingChildKeepsNoDescriptorOfTheProgramButItsLinkAndItsFile) {
    ASSERT_NO_FATAL_FAILURE(LireAvecUnPortOuvert("concurrents.xlsx", true));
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

namespace {

// The workbook's name and a name to move it to, for the reading child.
std::string gClasseur, gAilleurs;

// In the reading child: the workbook's name now names a pipe nobody writes.
void DonnerLeNomAUnTube() {
    if (::rename(gClasseur.c_str(), gAilleurs.c_str()) != 0 ||
        ::mkfifo(gClasseur.c_str(), 0644) != 0)
        ::_exit(96);
}

} // namespace

// A pipe given the workbook's name between the opening and the reading child's own is
// refused by the child at once, as the opening refuses one: it is never waited on.
TEST(Descripteurs, TheXlsReadingChildWaitsOnNoPipeGivenTheWorkbooksNameMeanwhile) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    gClasseur = Dir.filePath("concurrents.xls").toStdString();
    gAilleurs = Dir.filePath("ailleurs.xls").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur("concurrents.xls")),
                            QString::fromStdString(gClasseur)));
    PlatClasseurTestEnfant(DonnerLeNomAUnTube);
    const auto Debut = std::chrono::steady_clock::now();
    {
        Lecture l(gClasseur, 0);
        EXPECT_EQ(l.Ouverture, EXR_FORMAT);
    }
    const double Duree =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
    PlatClasseurTestEnfant(nullptr);
    // The child's wait for a writer would last until the reader gives it up (30 s).
    EXPECT_LT(Duree, 10.0);
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    struct stat st {};
    ASSERT_EQ(::stat(gClasseur.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // the child did give the name to a pipe
}

// The .xlsx reading child reads the file the program opened and checked, not its name: a
// pipe given that name meanwhile is never opened.
TEST(Descripteurs, TheXlsxReadingChildReadsTheFileTheProgramOpenedNotItsName) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    gClasseur = Dir.filePath("concurrents.xlsx").toStdString();
    gAilleurs = Dir.filePath("ailleurs.xlsx").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Classeur("concurrents.xlsx")),
                            QString::fromStdString(gClasseur)));
    PlatClasseurTestEnfant(DonnerLeNomAUnTube);
    {
        Lecture l(gClasseur, 0);
        EXPECT_EQ(l.Ouverture, 0);
        EXPECT_EQ(l.Feuille, 0);
    }
    PlatClasseurTestEnfant(nullptr);
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
    struct stat st {};
    ASSERT_EQ(::stat(gClasseur.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // the child did give the name to a pipe
}
