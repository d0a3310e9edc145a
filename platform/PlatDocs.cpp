// Documents in the default viewer, programs started and watched.
#include "PlatUtil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <deque>
#include <map>
#include <string>

#include "PlatTexte.h"
#include "PlatUiInterne.h"

namespace {

// How long an opener's failure is still told. Openers that hand the file to a viewer end
// at once; one still running after this is taken as the viewer itself, and whatever it
// ends with is its own affair.
constexpr int kAttenteOuvreurMs = 10000;

// Programs started by LaunchExecutableEx, by handle.
std::map<int, QProcess*>& Programmes() {
    static std::map<int, QProcess*> p;
    return p;
}
int gProchainHandle = 1;

// A process that outlives its handle is deleted once it has ended.
void Abandonner(QProcess* p) {
    if (p->state() == QProcess::NotRunning) {
        delete p;
        return;
    }
    if (QCoreApplication::instance()) p->setParent(QCoreApplication::instance());
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
}

// Failures of openers waiting to be told to their callers, with the path as each caller
// gave it. Qt reports an opener's end wherever it handles events (inside a dialog it runs
// itself too): only the report is queued there, the caller hears of it from our own event
// processing (PlatLancerFinsOuvreurs).
struct FinOuvreur {
    PlatFinOuvreur Echec = nullptr;
    std::string Chemin;
};
std::deque<FinOuvreur>& FinsEnAttente() {
    static std::deque<FinOuvreur> f;
    return f;
}
// Raised by PlatOublierOuvreurs: an opener started before reports nothing.
unsigned gGeneration = 0;
bool gDansFins = false;

#if !defined(_WIN32) && !defined(__APPLE__)
// The desktop's own opener, found on the PATH, started and left to run: under a plain
// window manager it runs the viewer itself until the user closes it, so nothing waits for
// it. Its exit code tells whether a viewer took the file; a failure within
// kAttenteOuvreurMs is queued for Echec.
int OuvrirAvecXdgOpen(const QString& Fichier, const char* Chemin, PlatFinOuvreur Echec) {
    QString Ouvreur = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (Ouvreur.isEmpty()) return -1;
    auto* p = new QProcess;
    p->setProgram(Ouvreur);
    p->setArguments({Fichier});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer Depuis;
    Depuis.start();
    const unsigned Generation = gGeneration;
    const std::string Dit = Chemin;
    // Connected before the start, so that no end can come before it is listened to.
    QObject::connect(p, &QProcess::finished, p,
                     [p, Depuis, Generation, Dit, Echec](int Code, QProcess::ExitStatus Etat) {
                         const bool Echoue = Etat != QProcess::NormalExit || Code != 0;
                         if (Echoue && Echec && Generation == gGeneration &&
                             !Depuis.hasExpired(kAttenteOuvreurMs))
                             FinsEnAttente().push_back({Echec, Dit});
                         p->deleteLater();
                     });
    p->start();
    // Only the start is waited for (the program was found and could be run), not its end.
    if (!p->waitForStarted()) {
        delete p;
        return -1;
    }
    // It lives on its own from now on: deleted once it has ended, past any caller, and
    // still running as the viewer after the program has ended.
    if (QCoreApplication::instance()) p->setParent(QCoreApplication::instance());
    return 0;
}
#endif

} // namespace

int OpenDocumentInDefaultViewer(const char* Chemin, int EtatFenetre, PlatFinOuvreur Echec) {
    (void)EtatFenetre;
    if (!Chemin || !Chemin[0]) return -1;
    QString Fichier = QFile::decodeName(PlatCheminNatif(Chemin).c_str());
    QFileInfo Info(Fichier);
    if (!Info.exists()) return -1;
    Fichier = Info.absoluteFilePath();
#if !defined(_WIN32) && !defined(__APPLE__)
    return OuvrirAvecXdgOpen(Fichier, Chemin, Echec);
#else
    (void)Echec;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Fichier)) ? 0 : -1;
#endif
}

int PlatLancerFinsOuvreurs() {
    // A caller's answer may process events itself (a message box): what comes meanwhile
    // waits for the next turn, so that no caller is told in the middle of its own answer.
    if (gDansFins) return 0;
    gDansFins = true;
    int n = 0;
    auto& Fins = FinsEnAttente();
    while (!Fins.empty()) {
        FinOuvreur f = std::move(Fins.front());
        Fins.pop_front();
        ++n;
        f.Echec(f.Chemin.c_str());
    }
    gDansFins = false;
    return n;
}

void PlatOublierOuvreurs(void) {
    ++gGeneration;
    FinsEnAttente().clear();
}

int LaunchExecutableEx(const char* Commande, int EtatFenetre, int* Handle) {
    (void)EtatFenetre;
    if (Handle) *Handle = 0;
    QStringList Args = QProcess::splitCommand(PlatDe1252(Commande ? Commande : ""));
    if (Args.isEmpty()) return -1;
    auto* p = new QProcess;
    p->setProgram(Args.takeFirst());
    p->setArguments(Args);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted()) {
        delete p;
        return -1;
    }
    int h = gProchainHandle++;
    Programmes()[h] = p;
    if (Handle) *Handle = h;
    return 0;
}

int ExecutableHasTerminated(int Handle) {
    auto it = Programmes().find(Handle);
    if (it == Programmes().end()) return 1;
    QProcess* p = it->second;
    // Works without an event loop: looks at the process now.
    if (p->state() == QProcess::NotRunning) return 1;
    return p->waitForFinished(0) || p->state() == QProcess::NotRunning ? 1 : 0;
}

void RetireExecutableHandle(int Handle) {
    auto it = Programmes().find(Handle);
    if (it == Programmes().end()) return;
    QProcess* p = it->second;
    Programmes().erase(it);
    // The program itself keeps running; only the handle goes.
    Abandonner(p);
}
