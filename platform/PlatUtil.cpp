// Start-up of the run-time, clock, timers, folders and paths.
#include "PlatUtil.h"
#include "PlatUtilTest.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatEssais.h"

namespace {

QElapsedTimer& Horloge() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

// The clock runs at Vitesse from the moment it was last set: Timer is BaseHorloge plus the
// real time since BaseReelle, times Vitesse.
double gVitesse = 1.0;
double gBaseHorloge = 0.0;
double gBaseReelle = 0.0;

double SecondesReelles() {
    return static_cast<double>(Horloge().nsecsElapsed()) / 1e9;
}

// A folder in the system's encoding into Taille bytes; one that does not fit is not cut
// (an empty text and -1).
int CopierChemin(const QString& Chemin, char* Dest, std::size_t Taille) {
    if (!Dest || Taille == 0) return -1;
    const QByteArray b = QFile::encodeName(Chemin);
    if (static_cast<std::size_t>(b.size()) >= Taille) {
        Dest[0] = '\0';
        return -1;
    }
    std::memcpy(Dest, b.constData(), static_cast<std::size_t>(b.size()));
    Dest[b.size()] = '\0';
    return 0;
}

int gArgc = 1;
char gNomProgramme[] = "qv860";
char* gArgvDefaut[] = {gNomProgramme, nullptr};

} // namespace

int PlatInitialiser(int argc, char** argv) {
    Horloge();
    if (QCoreApplication::instance()) return 0;
    // Without a display Qt would abort: fall back to drawing off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life.
    static int sArgc = argc > 0 && argv ? argc : gArgc;
    static char** sArgv = argc > 0 && argv ? argv : gArgvDefaut;
    new QApplication(sArgc, sArgv);
    return 0;
}

PlatEssais* PlatEssaisG = nullptr;

double Timer(void) {
    return gBaseHorloge + (SecondesReelles() - gBaseReelle) * gVitesse;
}

void PlatHorlogeVitesse(double Facteur) {
    if (!(Facteur > 0)) Facteur = 1.0;
    gBaseHorloge = Timer();
    gBaseReelle = SecondesReelles();
    gVitesse = Facteur;
}

int PlatHorlogeMsReelles(double Secondes) {
    if (!(Secondes > 0)) return 0;
    return static_cast<int>(std::min(std::ceil(Secondes * 1000.0 / gVitesse), 2e9));
}

void Delay(double Secondes) {
    if (!(Secondes > 0)) return;
    double fin = Timer() + Secondes;
    for (double reste = Secondes; reste > 0; reste = fin - Timer())
        QThread::usleep(static_cast<unsigned long>(std::min(reste / gVitesse, 0.05) * 1e6) + 1);
}

// ---- program folder given by a test program ---------------------------------------
namespace {
QString& DossierProgrammeTest() {
    static QString d;
    return d;
}
} // namespace

void PlatUtilTestDossierProgramme(const char* Rep) {
    DossierProgrammeTest() = Rep ? QFile::decodeName(Rep) : QString();
}
// -------------------------------------------------------------------------------------

int GetProjectDir(char* Rep, std::size_t Taille) {
    QString d =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!DossierProgrammeTest().isEmpty()) d = DossierProgrammeTest();
    return CopierChemin(QDir::toNativeSeparators(d), Rep, Taille);
}

namespace {

// Enters the folder Chemin one name at a time from the root (or from the current folder
// for a relative path), so that no path is ever longer than one name: a folder whose path
// is beyond what a single call takes is entered as well. The current folder changes only
// once the whole way is open; 0 or the system's error number.
int EntrerPasAPas(const std::string& Chemin) {
    int Fd = ::open(Chemin[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return errno;
    for (std::size_t i = 0; i < Chemin.size();) {
        std::size_t j = Chemin.find('/', i);
        if (j == std::string::npos) j = Chemin.size();
        if (j > i) {
            const std::string Nom = Chemin.substr(i, j - i);
            const int Suivant = ::openat(Fd, Nom.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int e = errno;
            ::close(Fd);
            if (Suivant < 0) return e;
            Fd = Suivant;
        }
        i = j + 1;
    }
    const int r = ::fchdir(Fd) == 0 ? 0 : errno;
    ::close(Fd);
    return r;
}

} // namespace

int PlatEntrerDossierProgramme(std::string* Dossier) {
    QString d = DossierProgrammeTest();
    if (d.isEmpty() && QCoreApplication::instance()) d = QCoreApplication::applicationDirPath();
    const std::string Chemin = QFile::encodeName(d).toStdString();
    if (Dossier) *Dossier = Chemin;
    if (Chemin.empty()) return ENOENT;
    return EntrerPasAPas(Chemin);
}

int SetDir(const char* Rep) {
    return QDir::setCurrent(QFile::decodeName(PlatCheminNatif(Rep).c_str())) ? 0 : -1;
}

int MakeDir(const char* Rep) {
    QDir d;
    QString p = QFile::decodeName(PlatCheminNatif(Rep).c_str());
    if (QFileInfo(p).isDir()) return 0;
    return d.mkpath(p) ? 0 : -1;
}

namespace {

// Why Chemin cannot hold this user's print files, "" when it can: a folder (not a link to
// one) that belongs to this user and that nobody else may enter (mode 0700).
std::string Refus(const QByteArray& Chemin) {
    struct stat s;
    if (lstat(Chemin.constData(), &s) != 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (S_ISLNK(s.st_mode)) return "is a symbolic link";
    if (!S_ISDIR(s.st_mode)) return "is not a folder";
    if (s.st_uid != geteuid())
        return "belongs to user " + std::to_string(s.st_uid) + ", not to user " +
               std::to_string(geteuid());
    if ((s.st_mode & 07777) != 0700) {
        char m[64];
        std::snprintf(m, sizeof m, "is open to others (mode %04o, not 0700)",
                      static_cast<unsigned>(s.st_mode & 07777));
        return m;
    }
    return "";
}

// Creates Chemin with mode 0700 unless it is there, then checks it as above.
std::string DossierPrive(const QByteArray& Chemin) {
    if (mkdir(Chemin.constData(), 0700) == 0)
        chmod(Chemin.constData(), 0700); // whatever the umask
    else if (errno != EEXIST)
        return std::string("cannot be created (") + std::strerror(errno) + ")";
    return Refus(Chemin);
}

// The folder and its "temp" and "Temp" (one folder where the file system folds case), each
// checked; "" when all three can be used, else what is wrong and where.
std::string Preparer(const QByteArray& Dossier) {
    for (const QByteArray& d : {Dossier, Dossier + "/temp", Dossier + "/Temp"}) {
        const std::string r = DossierPrive(d);
        if (!r.empty()) return d.toStdString() + " " + r;
    }
    return "";
}

// Where the print files of this user go: "qv860" in the user's runtime folder when there is
// one of this user only, else "qv860-<user id>" in the temporary folder.
QByteArray DossierImpression() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && run[0] == '/' && Refus(run).empty()) return QByteArray(run) + "/qv860";
    return QFile::encodeName(QDir::tempPath()) + "/qv860-" + QByteArray::number(geteuid());
}

// A fresh folder of this user in the temporary folder, for when the usual one is refused;
// kept for the run while it stays sound.
QByteArray DossierDeRepli() {
    static QByteArray repli;
    const QByteArray base =
        QFile::encodeName(QDir::tempPath()) + "/qv860-" + QByteArray::number(geteuid()) + "-";
    if (repli.startsWith(base) && Preparer(repli).empty()) return repli;
    QByteArray modele = base + "XXXXXX";
    if (!mkdtemp(modele.data())) return {};
    repli = modele;
    return Preparer(repli).empty() ? repli : QByteArray();
}

} // namespace

int GetWindowsDirs(char* RepWindows, std::size_t TailleWindows, char* RepSysteme,
                   std::size_t TailleSysteme) {
    // The program writes its print files into "<windows>\temp" and "<windows>\Temp": a
    // folder of this user only, so that no other user can put it or a link there first.
    QByteArray dossier = DossierImpression();
    int res = 0;
    const std::string refus = Preparer(dossier);
    if (!refus.empty()) {
        res = -1;
        const QByteArray repli = DossierDeRepli();
        std::fprintf(stderr, "qv860: print folder refused: %s; %s\n", refus.c_str(),
                     repli.isEmpty() ? "no print file can be written"
                                     : ("print files go to " + repli + " instead").constData());
        dossier = repli;
    }
    const QString d = QFile::decodeName(dossier);
    if (RepWindows && CopierChemin(QDir::toNativeSeparators(d), RepWindows, TailleWindows))
        res = -1;
    if (RepSysteme && CopierChemin(QDir::toNativeSeparators(d), RepSysteme, TailleSysteme))
        res = -1;
    return res;
}

int GetSystemDate(int* Mois, int* Jour, int* An) {
    QDate d = QDate::currentDate();
    if (Mois) *Mois = d.month();
    if (Jour) *Jour = d.day();
    if (An) *An = d.year();
    return 0;
}

int GetSystemTime(int* Heure, int* Minute, int* Seconde) {
    QTime t = QTime::currentTime();
    if (Heure) *Heure = t.hour();
    if (Minute) *Minute = t.minute();
    if (Seconde) *Seconde = t.second();
    return 0;
}

double TruncateRealNumber(double Val) {
    return std::trunc(Val);
}

std::string PlatCheminNatif(const char* Chemin) {
    if (!Chemin) return std::string();
    std::string r(Chemin);
#ifdef _WIN32
    for (char& c : r)
        if (c == '/') c = '\\';
#else
    for (char& c : r)
        if (c == '\\') c = '/';
#endif
    return r;
}

std::FILE* PlatFOpen(const char* Chemin, const char* Mode) {
    if (!Chemin || !Mode) return nullptr;
    return std::fopen(PlatCheminNatif(Chemin).c_str(), Mode);
}

void SuspendTimerCallbacks(void) {}
void ResumeTimerCallbacks(void) {}
