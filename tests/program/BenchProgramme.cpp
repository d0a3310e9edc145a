// Cost of the main window's polling loop while nothing happens, not connected, then
// connected to the simulated chronometer, then with the mouse resting over the window: the share of
// one core the program takes, on the offscreen platform and on a real X display (the one DISPLAY
// names, or an Xvfb of its own), with the requests the program sends to the display and the display
// server's own share; then how soon a result line sent by the chronometer shows in the display
// mirror. It reports and checks nothing (goals: 1 % of one core, the display near zero
// requests per second, a mean latency within 20 ms).
//
// The test run starts this program once more for each platform (a process runs on one
// platform only) and prints the lines of each run, each starting with "| ".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FQ86.h"
#include "PlatPortsCom.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "ProgrammeEssai.h"
#include "Q86Ihm.h"
#include "SimPty.h"
#include "ZtComDonnees.h"

using namespace progtest;

namespace {

// Set in the runs this program starts for one platform.
const char* const kEnfant = "QV860_BANC_ENFANT";
constexpr double kMesureS = 4.0;

double Secondes(const timeval& t) {
    return t.tv_sec + t.tv_usec / 1e6;
}

// CPU time of the program's own thread, and of the whole process (which also holds the
// simulated chronometer's thread and, on X, Qt's event reader).
double CpuFil() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return Secondes(r.ru_utime) + Secondes(r.ru_stime);
}

double CpuProcessus() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return Secondes(r.ru_utime) + Secondes(r.ru_stime);
}

// The program's connection to the X server; null on another platform.
xcb_connection_t* ConnexionX() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

// Sequence number of a request sent now: every request of the connection takes the next
// one, so the difference between two of them counts the requests sent between.
unsigned SequenceX(xcb_connection_t* c) {
    xcb_void_cookie_t k = xcb_no_operation(c);
    xcb_flush(c);
    return k.sequence;
}

// The X server's process, as the local socket tells it; 0 when unknown.
pid_t ServeurX(xcb_connection_t* c) {
    ucred u{};
    socklen_t l = sizeof u;
    if (getsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_PEERCRED, &u, &l) != 0) return 0;
    return u.pid;
}

// CPU time of another process in seconds (the scheduler's nanoseconds); -1 when unknown.
double CpuDe(pid_t p) {
    if (p <= 0) return -1;
    std::ifstream f("/proc/" + std::to_string(p) + "/schedstat");
    unsigned long long ns = 0;
    if (!(f >> ns)) return -1;
    return ns / 1e9;
}

struct Releve {
    double T = 0, Fil = 0, Processus = 0, Serveur = -1;
    unsigned Sequence = 0;
};

Releve Relever() {
    Releve r;
    r.T = Timer();
    r.Fil = CpuFil();
    r.Processus = CpuProcessus();
    if (xcb_connection_t* c = ConnexionX()) {
        r.Sequence = SequenceX(c);
        r.Serveur = CpuDe(ServeurX(c));
    }
    return r;
}

// Steps that measure the idle loop for kMesureS and add one line to Lignes.
void MesurerRepos(Scenario& s, const char* Etat, std::vector<std::string>& Lignes) {
    auto debut = std::make_shared<Releve>();
    s.Repos(1.0); // what the last step started settles first
    s.Etape(std::string("measure ") + Etat, [debut] {
        *debut = Relever();
        return true;
    });
    s.Repos(kMesureS);
    s.Etape(std::string("measured ") + Etat, [debut, Etat, &Lignes] {
        Releve fin = Relever();
        const double d = fin.T - debut->T;
        char l[256];
        const int n = std::snprintf(
            l, sizeof l, "%-9s %-13s program thread %5.2f %% of one core, process %5.2f %%",
            QGuiApplication::platformName().toUtf8().constData(), Etat,
            (fin.Fil - debut->Fil) / d * 100.0, (fin.Processus - debut->Processus) / d * 100.0);
        std::string ligne(l, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (ConnexionX()) {
            // The closing no-operation request is not the program's.
            const unsigned requetes = fin.Sequence - debut->Sequence - 1;
            std::snprintf(l, sizeof l, ", X server %5.2f %%, %.1f X requests/s",
                          fin.Serveur >= 0 && debut->Serveur >= 0
                              ? (fin.Serveur - debut->Serveur) / d * 100.0
                              : -1.0,
                          requetes / d);
            ligne += l;
        }
        Lignes.push_back(ligne);
        return true;
    });
}

// One run on the platform this process was started on.
TEST(BancProgramme, IdleLoopAndResultLatencyOnThisPlatform) {
    if (!std::getenv(kEnfant)) GTEST_SKIP() << "run by IdleLoopOffscreenAndOnAnXDisplay";
    PlatPortsListeSysteme(0);
    sim::SimPty sim;
    ASSERT_TRUE(sim.Demarrer());
    DossierProgramme d;
    d.EcrirePorts({sim.CheminEsclave()});
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    std::vector<std::string> lignes;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    MesurerRepos(s, "not connected", lignes);
    EtapesConnexion(s);
    s.Etape("connected", [] { return ZtComG.TypeCom != 0; });
    MesurerRepos(s, "connected", lignes);
    // The same with the mouse resting over the main window (its time table): every hover
    // step then looks for a button under it.
    s.Etape("mouse over the window", [] {
        if (QWidget* t = PlatUiTestCtrl(Q86FIhmG, FQ86_MTAB))
            QCursor::setPos(t->mapToGlobal(t->rect().center()));
        return true;
    });
    MesurerRepos(s, "mouse over", lignes);
    // Result lines sent one at a time: from the chronometer's write to the fraction field
    // of the display mirror showing the line's time (seen on the driver's next tick).
    constexpr int kLignes = 20;
    double envoi = 0, total = 0, pire = 0;
    for (int i = 0; i < kLignes; ++i) {
        const int fraction = 10000 + i;
        s.Etape("result line", [&sim, &envoi, fraction] {
            char ligne[64];
            std::snprintf(ligne, sizeof ligne, "RR 0012 0007   12:34:56.%05d", fraction);
            envoi = Timer();
            sim.Envoyer(ligne);
            return true;
        });
        s.Etape("shown", [&envoi, &total, &pire, fraction] {
            if (Texte(Q86FIhmG, FQ86_DSP_D) != std::to_string(fraction)) return false;
            const double ms = (Timer() - envoi) * 1000.0;
            total += ms;
            if (ms > pire) pire = ms;
            return true;
        });
    }
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    for (const std::string& l : lignes)
        std::printf("| %s\n", l.c_str());
    std::printf("| %-9s result line to the display mirror: mean %.1f ms, worst %.1f ms over %d "
                "lines\n",
                QGuiApplication::platformName().toUtf8().constData(), total / kLignes, pire,
                kLignes);
    sim.Arreter();
}

// An Xvfb of this run's own, on a display it picks itself; stopped with the object.
class XvfbPropre {
  public:
    bool Demarrer() {
        int tube[2];
        if (pipe(tube) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(tube[0]);
            const std::string fd = std::to_string(tube[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tube[1]);
        if (pid_ < 0) {
            close(tube[0]);
            return false;
        }
        // The server writes its display number once it accepts connections.
        std::string lu;
        pollfd p{tube[0], POLLIN, 0};
        while (lu.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char b[16];
            const ssize_t n = read(tube[0], b, sizeof b);
            if (n <= 0) break;
            lu.append(b, static_cast<std::size_t>(n));
        }
        close(tube[0]);
        if (lu.empty() || lu[0] < '0' || lu[0] > '9') return false;
        display_ = ":" + lu.substr(0, lu.find('\n'));
        return true;
    }
    ~XvfbPropre() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs this program once more on a platform and prints its lines.
void LancerSur(const QString& Plateforme, const QString& Display) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kEnfant, "1");
    env.insert("QT_QPA_PLATFORM", Plateforme);
    if (!Display.isEmpty()) env.insert("DISPLAY", Display);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=BancProgramme.IdleLoopAndResultLatencyOnThisPlatform"});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(180000));
    const QList<QByteArray> lignes = p.readAllStandardOutput().split('\n');
    for (const QByteArray& l : lignes)
        if (l.startsWith("| ")) std::printf("%s\n", l.constData());
    EXPECT_EQ(p.exitCode(), 0) << Plateforme.toStdString();
}

TEST(BancProgramme, IdleLoopOffscreenAndOnAnXDisplay) {
    if (std::getenv(kEnfant)) GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(LancerSur("offscreen", QString()));
    const char* d = std::getenv("DISPLAY");
    std::unique_ptr<XvfbPropre> xvfb;
    QString display = d && *d ? QString(d) : QString();
    if (display.isEmpty()) {
        xvfb = std::make_unique<XvfbPropre>();
        if (!xvfb->Demarrer()) {
            std::printf("| xcb       no X display: DISPLAY is not set and Xvfb did not start\n");
            return;
        }
        display = QString::fromStdString(xvfb->Display());
    }
    std::printf("| xcb       on display %s%s\n", display.toUtf8().constData(),
                xvfb ? " (an Xvfb of its own)" : "");
    ASSERT_NO_FATAL_FAILURE(LancerSur("xcb", display));
}

} // namespace
