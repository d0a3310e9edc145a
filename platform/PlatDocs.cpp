// Documents in the default viewer, programs started and watched.
#include "PlatUtil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <map>

#include "PlatTexte.h"

namespace {

// How long the opener waits for the desktop's opener to report. Openers that
// hand the file to a viewer return at once; one still running after this is
// taken as the viewer itself and left to run.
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

#if !defined(_WIN32) && !defined(__APPLE__)
// The desktop's own opener, found on the PATH; its exit code tells whether a
// viewer took the file.
int OuvrirAvecXdgOpen(const QString& Fichier) {
    QString Ouvreur = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (Ouvreur.isEmpty()) return -1;
    auto* p = new QProcess;
    p->setProgram(Ouvreur);
    p->setArguments({Fichier});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted()) {
        delete p;
        return -1;
    }
    if (!p->waitForFinished(kAttenteOuvreurMs)) {
        Abandonner(p);
        return 0;
    }
    int r = (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) ? 0 : -1;
    delete p;
    return r;
}
#endif

} // namespace

int OpenDocumentInDefaultViewer(const char* Chemin, int EtatFenetre) {
    (void)EtatFenetre;
    if (!Chemin || !Chemin[0]) return -1;
    QString Fichier = QFile::decodeName(PlatCheminNatif(Chemin).c_str());
    QFileInfo Info(Fichier);
    if (!Info.exists()) return -1;
    Fichier = Info.absoluteFilePath();
#if !defined(_WIN32) && !defined(__APPLE__)
    return OuvrirAvecXdgOpen(Fichier);
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Fichier)) ? 0 : -1;
#endif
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
