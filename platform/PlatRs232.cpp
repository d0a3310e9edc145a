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
// that port; lines that came meanwhile and are still queued afterwards get one
// more call.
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

struct PortCom {
    std::unique_ptr<QSerialPort> Serie;
    std::string Device;
    unsigned Generation = 0;
    std::string Entree; // received bytes not read yet
    std::size_t Capacite = kFileEntreeMin;
    double TimeOut = kTimeOutDefaut;
    int Statut = 0;                // transient COMSTAT_ bits
    bool Deborde = false;          // bytes were dropped since the input queue was last flushed
    unsigned long long Perdus = 0; // bytes dropped since the port was opened
    bool Perdu = false;            // the device went away; only CloseCom is left to do
    int DansSignal = 0;            // depth of this port's Qt signals being handled
    // Line callback.
    ComCallbackPtr Rappel = nullptr;
    void* DonneesRappel = nullptr;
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

// Moves what Qt holds for the port into our queue.
void Recevoir(PortCom* p) {
    if (p->Perdu || !p->Serie || !p->Serie->isOpen()) return;
    const QByteArray b = p->Serie->readAll();
    if (b.isEmpty()) return;
    const char* d = b.constData();
    std::size_t n = static_cast<std::size_t>(b.size());
    // A full queue keeps the newest bytes: once a line feed comes, the line it
    // ends is whole. The loss is counted, and GetComStat reports it until the input
    // queue is flushed: what is queued around the gap cannot be trusted.
    std::size_t perdus = 0;
    if (n >= p->Capacite) {
        perdus = p->Entree.size() + (n - p->Capacite);
        p->Entree.assign(d + (n - p->Capacite), p->Capacite);
    } else {
        std::size_t total = p->Entree.size() + n;
        if (total > p->Capacite) {
            perdus = total - p->Capacite;
            p->Entree.erase(0, perdus);
        }
        p->Entree.append(d, n);
    }
    if (perdus > 0) {
        p->Deborde = true;
        p->Perdus += perdus;
    }
    if (p->Rappel && ContientEvenement(p, d, n)) p->Demande = true;
    PlatUiNoterActivite();
}

// Runs the callback of the port as long as lines with the event character
// came for it.
void Lancer(int Port, unsigned Generation) {
    PortCom* p = Trouver(Port, Generation);
    while (p && p->Demande && p->Rappel && !p->EnRappel && !p->Perdu) {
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
        // Qt does not repeat its signal while it is being handled: take in what
        // it kept meanwhile.
        Recevoir(p);
        if (p->Demande && !ContientEvenement(p, p->Entree.data(), p->Entree.size()))
            p->Demande = false;
    }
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

void Signaler(int Port, unsigned Generation, QSerialPort::SerialPortError e) {
    PortCom* p = Trouver(Port, Generation);
    if (!p) return;
    if ((e == QSerialPort::ReadError || e == QSerialPort::WriteError) && p->Serie &&
        RaccrocheApresErreur(*p->Serie))
        e = QSerialPort::ResourceError;
    switch (e) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        // The port still reads as open, but nothing will come any more. It is
        // closed at the next event processing or by the next call on it.
        if (!p->Perdu) {
            p->Perdu = true;
            p->Rappel = nullptr;
            p->Demande = false;
            p->Planifie = false;
            QMetaObject::invokeMethod(
                Repartiteur(), [Port, Generation] { FermerSiPerdu(Port, Generation); },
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
        p->Deborde = false;
        p->Perdus = 0;
        p->Rappel = nullptr;
        p->DonneesRappel = nullptr;
        p->CarEvenement = 10;
        p->Demande = false;
        p->Planifie = false;
        return Resultat(0);
    }
    Liberer(Port);

    auto nouveau = std::make_unique<PortCom>();
    nouveau->Serie = std::make_unique<QSerialPort>();
    nouveau->Serie->setPortName(QString::fromLocal8Bit(device.c_str()));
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
    if (!p) return Resultat(r);
    p->Serie->clear(QSerialPort::Input);
    p->Serie->readAll();
    p->Entree.clear();
    p->Deborde = false;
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
    if ((EventMask & LWRS_RXFLAG) && Callback) {
        p->Rappel = Callback;
        p->DonneesRappel = CallbackData;
        p->CarEvenement = static_cast<unsigned char>(EventChar);
    } else {
        p->Rappel = nullptr;
        p->DonneesRappel = nullptr;
        p->Demande = false;
        p->Planifie = false;
    }
    return Resultat(0);
}

int GetInQLen(int Port) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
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
    int s = p->Statut | (p->Deborde ? COMSTAT_ENTREE_PERDUE : 0) |
            (p->Perdu ? COMSTAT_DEVICE_PERDU : 0);
    p->Statut = 0;
    if (p->Perdu) FermerSiPerdu(Port, p->Generation);
    Resultat(0);
    return s;
}

int ComRdTerm(int Port, char* Buffer, int Max, int TermByte) {
    int r = 0;
    PortCom* p = PortOuvert(Port, &r);
    if (!p) return Resultat(r);
    if (!Buffer || Max < 0) return Resultat(RS232_ERR_PARAMETRE);
    if (Max == 0) return Resultat(0);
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
        if (p->Perdu) {
            FermerSiPerdu(Port, g);
            return Resultat(RS232_ERR_DEVICE_PERDU);
        }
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
        if (p->Perdu) {
            FermerSiPerdu(Port, g);
            return Resultat(RS232_ERR_DEVICE_PERDU);
        }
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
