// Serial ports over Qt SerialPort.
//
// Each open port keeps its own input queue. Bytes move from the device into
// it whenever Qt reports them (while events are processed, or while a read or
// a write of ours waits), so GetInQLen and ComRdTerm see exactly what came.
//
// The line callback runs from Qt's readyRead signal, that is while socket
// events are processed (ProcessSystemEvents, GetUserEvent; never in
// ProcessDrawEvents, which leaves them out). When the event character comes
// while one of our own calls waits on the port, the callback is not run inside
// that call: a wake-up descriptor watched like the ports brings it to the next
// event processing. While a port's callback runs it is not entered again for
// that port; lines that it left in the queue get one more call at the next
// event processing, through the same wake-up.
//
// The queue is bounded, and so is what Qt reads ahead for us: while the queue
// is full of lines nothing more is taken from the device (see PlatRs232.h).
//
// A serial object is never destroyed inside one of its own signals: a port
// closed from a callback is closed at once (the device is free again) and its
// object deleted later.
#include "PlatRs232.h"

#include <QCoreApplication>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PlatEssais.h"
#include "PlatPortsCom.h"
#include "PlatUiInterne.h"
#include "PlatUtil.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

constexpr double kTimeOutDefaut = 5.0;
// The queue holds at least this much, whatever the caller asks: a burst that
// arrives while the callback is held back must not be lost.
constexpr std::size_t kFileEntreeMin = 64 * 1024;
constexpr std::size_t kFileEntreeMax = 16 * 1024 * 1024;
// What Qt reads ahead of the queue at most; past it the device is held back.
constexpr qint64 kTamponQt = 64 * 1024;

struct PortCom {
    std::unique_ptr<QSerialPort> Serie;
    std::string Device;
    unsigned Generation = 0;
    std::string Entree; // received bytes not read yet
    std::size_t Capacite = kFileEntreeMin;
    double TimeOut = kTimeOutDefaut;
    int Statut = 0;                // transient COMSTAT_ bits
    bool Sauter = false;           // the bytes up to the next event character belong to a
                                   // line longer than the queue: they are dropped
    unsigned long long Perdus = 0; // bytes dropped since the port was opened
    bool Perdu = false;            // the device went away; only CloseCom is left to do
    int DansSignal = 0;            // depth of this port's Qt signals being handled
    // Line callback.
    ComCallbackPtr Rappel = nullptr;
    void* DonneesRappel = nullptr;
    int Masque = 0; // its LWRS_ events
    int CarEvenement = 10;
    bool Demande = false;  // the event character came and the callback has not run for it
    bool Planifie = false; // the callback waits for the wake-up
    bool EnRappel = false; // the callback is running
};

std::array<std::unique_ptr<PortCom>, PLAT_PORT_MAX + 1> gPorts;
unsigned gGeneration = 0;
int gDerniereErreur = 0;
// Depth of our own calls that may wait on a port (their waits deliver Qt's
// serial signals, inside which no callback may run).
int gDansAppel = 0;

struct AppelEnCours {
    AppelEnCours() { ++gDansAppel; }
    ~AppelEnCours() { --gDansAppel; }
    AppelEnCours(const AppelEnCours&) = delete;
    AppelEnCours& operator=(const AppelEnCours&) = delete;
};

int Resultat(int r) {
    gDerniereErreur = r < 0 ? r : 0;
    return r;
}

PortCom* Trouver(int Port) {
    if (Port < 1 || Port > PLAT_PORT_MAX) return nullptr;
    return gPorts[Port].get();
}

PortCom* Trouver(int Port, unsigned Generation) {
    PortCom* p = Trouver(Port);
    return p && p->Generation == Generation ? p : nullptr;
}

// Receiver of the posted requests; lives as long as the program.
QObject* Repartiteur() {
    static QObject* r = new QObject();
    return r;
}

// Closes the serial object and deletes it, later when one of its own signals
// is being handled.
void Jeter(PortCom& p) {
    if (!p.Serie) return;
    p.Serie->close();
    QObject::disconnect(p.Serie.get(), nullptr, nullptr, nullptr);
    if (p.DansSignal > 0)
        p.Serie.release()->deleteLater();
    else
        p.Serie.reset();
}

bool ContientEvenement(const PortCom* p, const char* d, std::size_t n) {
    return n > 0 && std::memchr(d, p->CarEvenement, n) != nullptr;
}

// Moves what Qt holds for the port into our queue, as far as there is room.
void Recevoir(PortCom* p) {
    if (p->Perdu || !p->Serie || !p->Serie->isOpen()) return;
    for (;;) {
        const std::size_t place =
            p->Entree.size() < p->Capacite ? p->Capacite - p->Entree.size() : 0;
        if (place == 0) {
            // Full of lines: the rest waits with Qt and the device until they are read.
            if (ContientEvenement(p, p->Entree.data(), p->Entree.size())) return;
            // One line longer than the whole queue: it cannot be kept. It is dropped up to
            // its end, so that the next line is queued whole.
            p->Perdus += p->Entree.size();
            p->Entree.clear();
            p->Sauter = true;
            p->Statut |= COMSTAT_ENTREE_PERDUE;
            continue;
        }
        const QByteArray b = p->Serie->read(static_cast<qint64>(place));
        if (b.isEmpty()) return;
        PlatUiNoterActivite();
        const char* d = b.constData();
        std::size_t n = static_cast<std::size_t>(b.size());
        if (p->Sauter) {
            const void* fin = std::memchr(d, p->CarEvenement, n);
            const std::size_t k =
                fin ? static_cast<std::size_t>(static_cast<const char*>(fin) - d) + 1 : n;
            p->Perdus += k;
            d += k;
            n -= k;
            if (fin) {
                // The end of the dropped line is an event of its own: the callback learns
                // of the loss from the status even when no line follows.
                p->Sauter = false;
                if (p->Rappel && (p->Masque & LWRS_RXFLAG)) p->Demande = true;
            }
        }
        if (n == 0) continue;
        p->Entree.append(d, n);
        if (p->Rappel && (p->Masque & LWRS_RXFLAG) && ContientEvenement(p, d, n)) p->Demande = true;
    }
}

void Reveiller(PortCom* p);

// Before a port is marked lost: the bytes Qt read ahead for it move into the queue,
// past its usual bound (Qt holds at most kTamponQt), so that every line that came before
// the hang-up can still be read.
void GarderAvantPerte(PortCom* p) {
    p->Capacite += static_cast<std::size_t>(kTamponQt);
    Recevoir(p);
}

// What a lost port still gives: the first line of its queue up to TermByte (a negative
// TermByte: no end), at most Max bytes; 0 when no such line is queued whole. A line cut
// by the hang-up never ends: what is left is dropped once nothing else can be read.
std::size_t LigneAvantPerte(PortCom* p, int TermByte, std::size_t Max) {
    const std::size_t dispo = std::min(p->Entree.size(), Max);
    if (TermByte < 0 || TermByte > 255) return dispo;
    const void* t = std::memchr(p->Entree.data(), TermByte, dispo);
    if (t) return static_cast<std::size_t>(static_cast<const char*>(t) - p->Entree.data()) + 1;
    if (p->Entree.size() >= Max) return Max;
    p->Entree.clear();
    return 0;
}

// Runs the callback of the port once for the lines that came; lines it leaves in
// the queue get another call at the next event processing.
void Lancer(int Port, unsigned Generation) {
    PortCom* p = Trouver(Port, Generation);
    if (!p || !p->Demande || !p->Rappel || p->EnRappel || p->Perdu) return;
    p->Demande = false;
    p->Planifie = false;
    p->EnRappel = true;
    ComCallbackPtr rappel = p->Rappel;
    void* donnees = p->DonneesRappel;
    rappel(Port, LWRS_RXFLAG, donnees);
    // The callback may have closed the port, or closed and opened it again.
    p = Trouver(Port, Generation);
    if (!p) return;
    p->EnRappel = false;
    // Qt does not repeat its signal while it is being handled: take in what it kept
    // meanwhile.
    Recevoir(p);
    p->Demande = p->Rappel && (p->Masque & LWRS_RXFLAG) && !p->Perdu &&
                 ContientEvenement(p, p->Entree.data(), p->Entree.size());
    if (p->Demande) Reveiller(p);
}

// Wake-up of the event processing for callbacks held back during our calls.
// On Unix a pipe watched by a socket notifier, so that it comes exactly where
// the ports' own signals come; elsewhere a posted request.
bool gReveilArme = false;

void Reveille() {
    gReveilArme = false;
    for (int n = 1; n <= PLAT_PORT_MAX; n++) {
        PortCom* p = gPorts[n].get();
        if (p && p->Planifie) {
            p->Planifie = false;
            if (!p->EnRappel) Lancer(n, p->Generation);
        }
    }
}

#ifndef Q_OS_WIN
int gReveilFd[2] = {-1, -1};

bool PreparerReveil() {
    if (gReveilFd[0] >= 0) return true;
    if (!QCoreApplication::instance() || pipe(gReveilFd) != 0) return false;
    for (int fd : gReveilFd) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto* notif = new QSocketNotifier(gReveilFd[0], QSocketNotifier::Read, Repartiteur());
    QObject::connect(notif, &QSocketNotifier::activated, Repartiteur(), [] {
        char vide[64];
        while (read(gReveilFd[0], vide, sizeof vide) > 0) {
        }
        Reveille();
    });
    return true;
}
#endif

void Reveiller(PortCom* p) {
    p->Planifie = true;
    if (gReveilArme) return;
#ifndef Q_OS_WIN
    if (PreparerReveil()) {
        gReveilArme = write(gReveilFd[1], "r", 1) == 1;
        return;
    }
#endif
    if (!QCoreApplication::instance()) return;
    gReveilArme = true;
    QMetaObject::invokeMethod(
        Repartiteur(), [] { Reveille(); }, Qt::QueuedConnection);
}

void SurReception(int Port, unsigned Generation) {
    PortCom* p = Trouver(Port, Generation);
    if (!p) return;
    p->DansSignal++;
    Recevoir(p);
    if (p->Demande && !p->EnRappel) {
        if (gDansAppel > 0)
            Reveiller(p);
        else
            Lancer(Port, Generation);
    }
    if ((p = Trouver(Port, Generation))) p->DansSignal--;
}

// Takes in, without waiting, what the device has delivered but Qt has not
// reported yet (it only does so while events are processed).
void Sonder(PortCom* p) {
    if (p->Perdu || !p->Serie || !p->Serie->isOpen()) return;
    AppelEnCours appel;
    if (!p->Serie->waitForReadyRead(0)) {
        if (p->Serie->error() == QSerialPort::TimeoutError) p->Serie->clearError();
    }
    Recevoir(p);
}

void FermerSiPerdu(int Port, unsigned Generation) {
    PortCom* p = Trouver(Port, Generation);
    if (p && p->Perdu) Jeter(*p);
}

// True when the device behind a port that failed to read or write has hung
// up (a pseudo-terminal whose far end closed reports only a read error).
bool RaccrocheApresErreur(QSerialPort& s) {
#ifdef Q_OS_WIN
    (void)s;
    return false;
#else
    pollfd d{static_cast<int>(s.handle()), POLLIN | POLLOUT, 0};
    if (d.fd < 0) return true;
    if (poll(&d, 1, 0) < 0) return false;
    return (d.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

// The device of a port went away: the port is closed at the next event processing
// (or by the next call on it), and the callback told once when it asked for it.
void Annoncer(int Port, unsigned Generation, ComCallbackPtr Rappel, void* Donnees) {
    if (!Trouver(Port, Generation)) return;
    FermerSiPerdu(Port, Generation);
    if (Rappel) Rappel(Port, LWRS_PERDU, Donnees);
}

void Signaler(int Port, unsigned Generation, QSerialPort::SerialPortError e) {
    PortCom* p = Trouver(Port, Generation);
    if (!p) return;
    if ((e == QSerialPort::ReadError || e == QSerialPort::WriteError) && p->Serie &&
        RaccrocheApresErreur(*p->Serie))
        e = QSerialPort::ResourceError;
#ifndef Q_OS_WIN
    // Qt takes a read that finds nothing for a device gone; it happens when a read of ours
    // took the bytes between the event loop's poll and the port's notification. A device
    // that went away hangs up; one that did not is still there: reading goes on (a read
    // arms Qt's notification again).
    if (e == QSerialPort::ResourceError && p->Serie && p->Serie->isOpen() &&
        !RaccrocheApresErreur(*p->Serie)) {
        p->Serie->clearError();
        Recevoir(p);
        return;
    }
#endif
    switch (e) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        // The port still reads as open, but nothing will come any more. It is
        // closed at the next event processing or by the next call on it; what came
        // before the hang-up stays in the queue, to be read.
        if (!p->Perdu) {
            GarderAvantPerte(p);
            ComCallbackPtr rappel = (p->Masque & LWRS_PERDU) ? p->Rappel : nullptr;
            void* donnees = p->DonneesRappel;
            p->Perdu = true;
            p->Rappel = nullptr;
            p->Demande = false;
            p->Planifie = false;
            QMetaObject::invokeMethod(
                Repartiteur(),
                [Port, Generation, rappel, donnees] {
                    Annoncer(Port, Generation, rappel, donnees);
                },
                Qt::QueuedConnection);
        }
        return;
    default:
        p->Statut |= COMSTAT_ERREUR_IO;
        return;
    }
}

void Liberer(int Port) {
    if (PortCom* p = Trouver(Port)) Jeter(*p);
    gPorts[Port].reset();
}

// The port whose device went away, or null (the port is closed then).
PortCom* PortPerdu(int Port) {
    PortCom* p = Trouver(Port);
    if (!p || !p->Perdu) return nullptr;
    FermerSiPerdu(Port, p->Generation);
    return p;
}

// The open port, or null with the error set in *r.
PortCom* PortOuvert(int Port, int* r) {
    PortCom* p = Trouver(Port);
    if (!p) {
        *r = Port < 1 || Port > PLAT_PORT_MAX ? RS232_ERR_PORT_INVALIDE : RS232_ERR_PORT_FERME;
        return nullptr;
    }
    if (p->Perdu || !p->Serie) {
        FermerSiPerdu(Port, p->Generation);
        *r = RS232_ERR_DEVICE_PERDU;
        return nullptr;
    }
    return p;
}

// Real milliseconds left until the clock reaches fin.
int MillisecondesRestantes(double fin) {
    return PlatHorlogeMsReelles(fin - Timer());
}

bool Configurer(QSerialPort& s, long Vitesse, int Parite, int BitsDonnees, int BitsStop) {
    static const QSerialPort::Parity parites[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                  QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                  QSerialPort::SpaceParity};
    // The modem lines are left alone: a pseudo-terminal cannot drive them and
    // nothing here relies on them.
    return s.setBaudRate(static_cast<qint32>(Vitesse)) &&
           s.setDataBits(static_cast<QSerialPort::DataBits>(BitsDonnees)) &&
           s.setParity(parites[Parite]) &&
           s.setStopBits(BitsStop == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
           s.setFlowControl(QSerialPort::NoFlowControl);
}

int ErreurOuverture(QSerialPort::SerialPortError e) {
    switch (e) {
    case QSerialPort::DeviceNotFoundError:
        return RS232_ERR_PORT_INVALIDE;
    case QSerialPort::PermissionError:
        return RS232_ERR_OCCUPE;
    default:
        return RS232_ERR_OUVERTURE;
    }
}

} // namespace

int OpenComConfig(int Port, const char* NomDevice, long Vitesse, int Parite, int BitsDonnees,
                  int BitsStop, int TailleInQ, int TailleOutQ) {
    if (Port < 1 || Port > PLAT_PORT_MAX) return Resultat(RS232_ERR_PORT_INVALIDE);
    if (Vitesse <= 0 || Vitesse > INT_MAX || Parite < 0 || Parite > 4 || BitsDonnees < 5 ||
        BitsDonnees > 8 || (BitsStop != 1 && BitsStop != 2) || TailleInQ < 0 || TailleOutQ < 0)
        return Resultat(RS232_ERR_PARAMETRE);
    if (!QCoreApplication::instance()) return Resultat(RS232_ERR_INCONNUE);

    std::string device;
    if (NomDevice && NomDevice[0]) {
        device.assign(NomDevice, strnlen(NomDevice, 1024));
    } else {
        char chemin[1024];
        if (PlatDevicePort(Port, chemin, sizeof chemin) != 0)
            return Resultat(RS232_ERR_PORT_INVALIDE);
        device = chemin;
    }
    std::size_t capacite =
        std::clamp(static_cast<std::size_t>(TailleInQ), kFileEntreeMin, kFileEntreeMax);

    PortCom* p = Trouver(Port);
    if (p && !p->Perdu && p->Serie && p->Device == device) {
        // Already open here: apply the settings again and start afresh.
        if (!Configurer(*p->Serie, Vitesse, Parite, BitsDonnees, BitsStop)) {
            Liberer(Port);
            return Resultat(RS232_ERR_OUVERTURE);
        }
        p->Serie->clear(QSerialPort::AllDirections);
        p->Serie->readAll();
        p->Entree.clear();
        p->Capacite = capacite;
        p->TimeOut = kTimeOutDefaut;
        p->Statut = 0;
        p->Sauter = false;
        p->Perdus = 0;
        p->Rappel = nullptr;
        p->DonneesRappel = nullptr;
        p->Masque = 0;
        p->CarEvenement = 10;
        p->Demande = false;
        p->Planifie = false;
        return Resultat(0);
    }
    Liberer(Port);

    auto nouveau = std::make_unique<PortCom>();
    nouveau->Serie = std::make_unique<QSerialPort>();
    nouveau->Serie->setPortName(QString::fromLocal8Bit(device.c_str()));
    nouveau->Serie->setReadBufferSize(kTamponQt);
    if (!nouveau->Serie->open(QIODevice::ReadWrite))
        return Resultat(ErreurOuverture(nouveau->Serie->error()));
    if (!Configurer(*nouveau->Serie, Vitesse, Parite, BitsDonnees, BitsStop))
        return Resultat(RS232_ERR_OUVERTURE);
    nouveau->Device = device;
    nouveau->Capacite = capacite;
    nouveau->Generation = ++gGeneration;

    const unsigned g = nouveau->Generation;
    QSerialPort* s = nouveau->Serie.get();
    QObject::connect(s, &QSerialPort::readyRead, s, [Port, g] { SurReception(Port, g); });
    QObject::connect(s, &QSerialPort::errorOccurred, s, [Port, g](QSerialPort::SerialPortError e) {
        PortCom* q = Trouver(Port, g);
        if (!q) return;
        q->DansSignal++;
        Signaler(Port, g, e);
        if ((q = Trouver(Port, g))) q->DansSignal--;
    });
    gPorts[Port] = std::move(nouveau);
    return Resultat(0);
}

int OpenCom(int Port, const char* NomDevice) {
    if (Trouver(Port)) return Resultat(RS232_ERR_DEJA_OUVERT);
    return OpenComConfig(Port, NomDevice, 9600, 0, 8, 1, 512, 512);
}

int CloseCom(int Port) {
    if (!Trouver(Port)) {
        return Resultat(Port < 1 || Port > PLAT_PORT_MAX ? RS232_ERR_PORT_INVALIDE
                                                         : RS232_ERR_PORT_FERME);
    }
    Liberer(Port);
    return Resultat(0);
}

int SetComTime(int Port, double TimeOutSec) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    if (!(TimeOutSec >= 0) || TimeOutSec > 1e6) return Resultat(RS232_ERR_PARAMETRE);
    p->TimeOut = TimeOutSec;
    return Resultat(0);
}

int ReturnRS232Err(void) {
    return gDerniereErreur;
}

int FlushInQ(int Port) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (PortCom* perdu = p ? nullptr : PortPerdu(Port)) perdu->Entree.clear();
    if (!p) return Resultat(r);
    p->Serie->clear(QSerialPort::Input);
    p->Serie->readAll();
    p->Entree.clear();
    p->Sauter = false;
    p->Statut &= ~COMSTAT_ENTREE_PERDUE;
    p->Demande = false;
    p->Planifie = false;
    return Resultat(0);
}

int FlushOutQ(int Port) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    p->Serie->clear(QSerialPort::Output);
    return Resultat(0);
}

int InstallComCallback(int Port, int EventMask, int NotifyCount, int EventChar,
                       ComCallbackPtr Callback, void* CallbackData) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    if (EventChar < 0 || EventChar > 255) return Resultat(RS232_ERR_PARAMETRE);
    if ((EventMask & (LWRS_RXFLAG | LWRS_PERDU)) && Callback) {
        p->Rappel = Callback;
        p->DonneesRappel = CallbackData;
        p->Masque = EventMask & (LWRS_RXFLAG | LWRS_PERDU);
        p->CarEvenement = static_cast<unsigned char>(EventChar);
    } else {
        p->Rappel = nullptr;
        p->DonneesRappel = nullptr;
        p->Masque = 0;
        p->Demande = false;
        p->Planifie = false;
    }
    return Resultat(0);
}

int GetInQLen(int Port) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (PortCom* perdu = p ? nullptr : PortPerdu(Port); perdu && !perdu->Entree.empty())
        return Resultat(static_cast<int>(std::min<std::size_t>(perdu->Entree.size(), INT_MAX)));
    if (!p) return Resultat(r);
    const unsigned g = p->Generation;
    Sonder(p);
    p = PortOuvert(Port, &r);
    if (!p || p->Generation != g) return Resultat(p ? RS232_ERR_PORT_FERME : r);
    return Resultat(static_cast<int>(std::min<std::size_t>(p->Entree.size(), INT_MAX)));
}

int GetOutQLen(int Port) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    return Resultat(static_cast<int>(std::min<qint64>(p->Serie->bytesToWrite(), INT_MAX)));
}

int GetComStat(int Port) {
    PortCom* p = Trouver(Port);
    if (!p) {
        return Resultat(Port < 1 || Port > PLAT_PORT_MAX ? RS232_ERR_PORT_INVALIDE
                                                         : RS232_ERR_PORT_FERME);
    }
    int s = p->Statut | (p->Perdu ? COMSTAT_DEVICE_PERDU : 0);
    p->Statut = 0;
    if (p->Perdu) FermerSiPerdu(Port, p->Generation);
    Resultat(0);
    return s;
}

int ComRdTerm(int Port, char* Buffer, int Max, int TermByte) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p && !PortPerdu(Port)) return Resultat(r);
    if (!Buffer || Max < 0) return Resultat(RS232_ERR_PARAMETRE);
    if (Max == 0) return Resultat(0);
    if (!p) {
        // The device hung up: the lines that came before it are read, without waiting.
        p = PortPerdu(Port);
        const std::size_t n = LigneAvantPerte(p, TermByte, static_cast<std::size_t>(Max));
        if (n == 0) return Resultat(RS232_ERR_DEVICE_PERDU);
        std::memcpy(Buffer, p->Entree.data(), n);
        p->Entree.erase(0, n);
        return Resultat(static_cast<int>(n));
    }
    AppelEnCours appel;
    const unsigned g = p->Generation;
    const bool avecTerm = TermByte >= 0 && TermByte <= 255;
    const double fin = Timer() + p->TimeOut;
    const std::size_t max = static_cast<std::size_t>(Max);

    auto prendre = [&p, Buffer](std::size_t n) {
        std::memcpy(Buffer, p->Entree.data(), n);
        p->Entree.erase(0, n);
        return static_cast<int>(n);
    };
    Sonder(p);
    for (;;) {
        if (p->Perdu) return ComRdTerm(Port, Buffer, Max, TermByte);
        Recevoir(p);
        std::size_t dispo = std::min(p->Entree.size(), max);
        if (avecTerm) {
            const void* t = std::memchr(p->Entree.data(), TermByte, dispo);
            if (t) return Resultat(prendre(static_cast<const char*>(t) - p->Entree.data() + 1));
        }
        if (p->Entree.size() >= max) return Resultat(prendre(max));
        int ms = MillisecondesRestantes(fin);
        if (ms <= 0) {
            int n = prendre(p->Entree.size());
            gDerniereErreur = RS232_ERR_TIMEOUT;
            return n;
        }
        bool venu = p->Serie->waitForReadyRead(ms);
        // The wait delivers the port's signals: the device may have gone meanwhile.
        p = Trouver(Port, g);
        if (!p) return Resultat(RS232_ERR_PORT_FERME);
        if (p->Perdu) return ComRdTerm(Port, Buffer, Max, TermByte);
        if (!venu) {
            QSerialPort::SerialPortError e = p->Serie->error();
            if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
                p->Serie->clearError();
                p->Statut |= COMSTAT_ERREUR_IO;
                return Resultat(RS232_ERR_LECTURE);
            }
            p->Serie->clearError();
        }
    }
}

int ComWrt(int Port, const char* Buffer, int Count) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    if (Count < 0 || (!Buffer && Count > 0)) return Resultat(RS232_ERR_PARAMETRE);
    if (Count == 0) return Resultat(0);
    AppelEnCours appel;
    const unsigned g = p->Generation;
    QSerialPort* s = p->Serie.get();
    s->clearError();
    if (s->write(Buffer, Count) != Count) {
        s->clear(QSerialPort::Output);
        return Resultat(RS232_ERR_ECRITURE);
    }
    s->flush();
    const double fin = Timer() + p->TimeOut;
    for (;;) {
        p = Trouver(Port, g);
        if (!p) return Resultat(RS232_ERR_PORT_FERME);
        if (p->Perdu) {
            FermerSiPerdu(Port, g);
            return Resultat(RS232_ERR_DEVICE_PERDU);
        }
        s = p->Serie.get();
        if (s->bytesToWrite() <= 0) return Resultat(Count);
        int ms = MillisecondesRestantes(fin);
        if (ms <= 0) {
            // What did not leave in time is dropped rather than sent late.
            s->clear(QSerialPort::Output);
            return Resultat(RS232_ERR_TIMEOUT_ECRIT);
        }
        if (!s->waitForBytesWritten(ms)) {
            QSerialPort::SerialPortError e = s->error();
            if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
                p = Trouver(Port, g);
                if (p && p->Perdu) continue;
                s->clearError();
                s->clear(QSerialPort::Output);
                if (p) p->Statut |= COMSTAT_ERREUR_IO;
                return Resultat(RS232_ERR_ECRITURE);
            }
            s->clearError();
        }
    }
}

long long PlatComOctetsPerdus(int Port) {
    PortCom* p = Trouver(Port);
    if (!p) {
        return Resultat(Port < 1 || Port > PLAT_PORT_MAX ? RS232_ERR_PORT_INVALIDE
                                                         : RS232_ERR_PORT_FERME);
    }
    Resultat(0);
    return static_cast<long long>(std::min<unsigned long long>(p->Perdus, LLONG_MAX));
}

int PlatComLongueurLigne(int Port, int TermByte) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p && !PortPerdu(Port)) return Resultat(r);
    if (TermByte < 0 || TermByte > 255) return Resultat(RS232_ERR_PARAMETRE);
    if (p) {
        const unsigned g = p->Generation;
        Sonder(p);
        p = PortOuvert(Port, &r);
        if (p && p->Generation != g) return Resultat(RS232_ERR_PORT_FERME);
    }
    if (!p) {
        // The device hung up: the whole lines that came before it are still read.
        p = PortPerdu(Port);
        if (!p) return Resultat(r);
        const void* t = std::memchr(p->Entree.data(), TermByte, p->Entree.size());
        if (!t) return Resultat(RS232_ERR_DEVICE_PERDU);
        const std::size_t n =
            static_cast<std::size_t>(static_cast<const char*>(t) - p->Entree.data()) + 1;
        return Resultat(static_cast<int>(std::min<std::size_t>(n, INT_MAX)));
    }
    Recevoir(p);
    const void* t = std::memchr(p->Entree.data(), TermByte, p->Entree.size());
    if (!t) return Resultat(0);
    const std::size_t n =
        static_cast<std::size_t>(static_cast<const char*>(t) - p->Entree.data()) + 1;
    return Resultat(static_cast<int>(std::min<std::size_t>(n, INT_MAX)));
}

const char* GetRS232ErrorString(int Code) {
    switch (Code) {
    case 0:
        return "No error";
    case RS232_ERR_INCONNUE:
        return "Unexpected serial port error";
    case RS232_ERR_PORT_INVALIDE:
        return "No serial device behind this port number";
    case RS232_ERR_PORT_FERME:
        return "The serial port is not open";
    case RS232_ERR_PARAMETRE:
        return "Serial port setting not supported";
    case RS232_ERR_OUVERTURE:
        return "The serial port could not be opened or configured";
    case RS232_ERR_OCCUPE:
        return "The serial port is in use by another program or access is denied";
    case RS232_ERR_DEJA_OUVERT:
        return "The serial port is already open";
    case RS232_ERR_ECRITURE:
        return "Error while writing to the serial port";
    case RS232_ERR_LECTURE:
        return "Error while reading from the serial port";
    case RS232_ERR_DEVICE_PERDU:
        return "The serial device went away; the port has been closed";
    case RS232_ERR_TIMEOUT_ECRIT:
        return "Time-out while writing to the serial port";
    case RS232_ERR_TIMEOUT:
        return "Time-out while reading from the serial port";
    default:
        return "Unknown serial port error";
    }
}
