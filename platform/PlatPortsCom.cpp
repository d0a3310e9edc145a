// Numbering of the serial ports (rules in PlatPortsCom.h).
#include "PlatPortsCom.h"

#include <QSerialPortInfo>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatUtil.h"

namespace {

const char* const kFichierPorts = "Settings\\ports.txt";

struct Extra {
    int Numero; // 0 when not pinned
    std::string Device;
};

struct Table {
    bool Construite = false;
    std::array<std::string, PLAT_PORT_MAX + 1> Device; // index 0 unused
};

Table gTable;
std::vector<Extra> gExtraProgramme;
bool gAvecSysteme = true;

// Cuts the line at its first '#' and trims white space at both ends, so "  3 = /dev/pts/3  # test"
// gives "3 = /dev/pts/3".
std::string Nettoyer(const std::string& ligne) {
    std::string s = ligne.substr(0, ligne.find('#'));
    std::size_t debut = 0;
    while (debut < s.size() && std::isspace(static_cast<unsigned char>(s[debut])))
        debut++;
    std::size_t fin = s.size();
    while (fin > debut && std::isspace(static_cast<unsigned char>(s[fin - 1])))
        fin--;
    return s.substr(debut, fin - debut);
}

// One line of the settings file or one entry given by the program. False for
// an empty line or a malformed one (a pin outside 1..PLAT_PORT_MAX, no path).
bool Analyser(const std::string& ligne, Extra& e) {
    std::string s = Nettoyer(ligne);
    if (s.empty()) return false;
    e.Numero = 0;
    std::size_t egal = s.find('=');
    // Only the first '=' splits the line; any later '=' stays part of the path. The pin must be
    // one to three digits, so "0003" is refused while "3" is taken, and "256" fails the range
    // check below.
    if (egal != std::string::npos) {
        std::string num = Nettoyer(s.substr(0, egal));
        if (num.empty() || num.size() > 3 ||
            !std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        int n = std::atoi(num.c_str());
        if (n < 1 || n > PLAT_PORT_MAX) return false;
        e.Numero = n;
        s = Nettoyer(s.substr(egal + 1));
        if (s.empty()) return false;
    }
    e.Device = s;
    return true;
}

// Each fgets gives at most 511 bytes, and the pieces build up in ligne until a newline or the end
// of the file. A line still open past 4096 bytes is dropped: the rest of it is skipped up to its
// newline.
std::vector<Extra> LireFichier() {
    std::vector<Extra> liste;
    // Only a regular file is read: a pipe under its name would hold the port scan.
    std::FILE* f = PlatOuvrirLecture(kFichierPorts);
    if (!f) return liste;
    char tampon[512];
    std::string ligne;
    while (std::fgets(tampon, sizeof tampon, f)) {
        ligne += tampon;
        if (ligne.empty() || (ligne.back() != '\n' && !std::feof(f))) {
            if (ligne.size() < 4096) continue;
            // An absurdly long line: drop it whole.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
            ligne.clear();
            continue;
        }
        Extra e;
        if (Analyser(ligne, e)) liste.push_back(e);
        ligne.clear();
    }
    // Handles a last line without a newline whose final piece filled the buffer exactly, so the
    // end of the file was not yet seen inside the loop.
    if (!ligne.empty() && ligne.size() < 4096) {
        Extra e;
        if (Analyser(ligne, e)) liste.push_back(e);
    }
    std::fclose(f);
    return liste;
}

#ifndef Q_OS_WIN
// Sort key of a system device: its kind, then the rest of its name, then the
// number that ends it.
struct CleDevice {
    int Genre;
    std::string Racine;
    long Numero;
    std::string Nom;
    bool operator<(const CleDevice& o) const {
        if (Genre != o.Genre) return Genre < o.Genre;
        if (Racine != o.Racine) return Racine < o.Racine;
        if (Numero != o.Numero) return Numero < o.Numero;
        return Nom < o.Nom;
    }
};

// Splits the trailing digits off the file name. "/dev/ttyUSB10" gives kind 1, root "ttyUSB",
// number 10. No digits, or more than nine, gives -1, which sorts before the numbered devices of
// the same root. The full path breaks any remaining tie.
CleDevice Cle(const std::string& chemin) {
    std::string nom =
        chemin.substr(chemin.rfind('/') == std::string::npos ? 0 : chemin.rfind('/') + 1);
    std::size_t fin = nom.size();
    while (fin > 0 && nom[fin - 1] >= '0' && nom[fin - 1] <= '9')
        fin--;
    std::string racine = nom.substr(0, fin);
    std::string chiffres = nom.substr(fin);
    long numero = chiffres.empty() || chiffres.size() > 9 ? -1 : std::atol(chiffres.c_str());
    int genre = racine == "ttyS" ? 0 : racine == "ttyUSB" ? 1 : racine == "ttyACM" ? 2 : 3;
    return {genre, racine, numero, chemin};
}
#endif

// On Windows the port names stay in the order Qt lists them. Elsewhere the system paths are sorted
// by Cle.
std::vector<std::string> DevicesSysteme() {
    std::vector<std::string> liste;
    if (!gAvecSysteme) return liste;
    const auto infos = QSerialPortInfo::availablePorts();
#ifdef Q_OS_WIN
    for (const QSerialPortInfo& i : infos)
        liste.push_back(i.portName().toStdString());
#else
    std::vector<CleDevice> cles;
    for (const QSerialPortInfo& i : infos) {
        std::string chemin = QString(i.systemLocation()).toLocal8Bit().toStdString();
        if (!chemin.empty()) cles.push_back(Cle(chemin));
    }
    std::sort(cles.begin(), cles.end());
    for (const CleDevice& c : cles)
        liste.push_back(c.Nom);
#endif
    return liste;
}

// Builds into a local table and then moves it into gTable, so a reader never sees a half-built
// numbering. The file's lines come before the program's extras.
void Construire() {
    Table t;
    t.Construite = true;
    std::vector<Extra> extras = LireFichier();
    extras.insert(extras.end(), gExtraProgramme.begin(), gExtraProgramme.end());

    // Scans the whole array, slot 0 included, which always stays empty.
    auto dejaNomme = [&t](const std::string& d) {
        return std::find(t.Device.begin(), t.Device.end(), d) != t.Device.end();
    };
    // 1. Pinned numbers. A pin on a number already taken counts as no pin.
    for (Extra& e : extras) {
        if (e.Numero == 0) continue;
        // A pin whose device is already named keeps its number, so the later steps skip it as
        // well. A pin on a number already taken is set to 0, so it joins the unpinned extras.
        if (dejaNomme(e.Device)) continue;
        if (t.Device[e.Numero].empty())
            t.Device[e.Numero] = e.Device;
        else
            e.Numero = 0;
    }

    // libre only moves forward. It reaches PLAT_PORT_MAX + 1 once every number is held, and the
    // loops then stop.
    int libre = 1;
    auto prochainLibre = [&t, &libre]() {
        while (libre <= PLAT_PORT_MAX && !t.Device[libre].empty())
            libre++;
        return libre;
    };
    std::vector<std::string> systeme = DevicesSysteme();
#ifdef Q_OS_WIN
    // 2. Port n is COMn. Extras without a number go after the highest COM port present.
    int plusHaut = 0;
    for (const std::string& s : systeme)
        if (s.size() > 3 && s.compare(0, 3, "COM") == 0)
            plusHaut = std::max(plusHaut, std::atoi(s.c_str() + 3));
    libre = plusHaut + 1;
    for (const Extra& e : extras) {
        if (e.Numero > 0 || dejaNomme(e.Device)) continue;
        int n = prochainLibre();
        if (n > PLAT_PORT_MAX) break;
        t.Device[n] = e.Device;
    }
    // Every number still free gets "COMn" unless that name already holds another number, even when
    // the system does not list it.
    for (int n = 1; n <= PLAT_PORT_MAX; n++) {
        std::string com = "COM" + std::to_string(n);
        if (t.Device[n].empty() && !dejaNomme(com)) t.Device[n] = com;
    }
#else
    // 2. The system's devices in their order.
    for (const std::string& s : systeme) {
        if (dejaNomme(s)) continue;
        int n = prochainLibre();
        if (n > PLAT_PORT_MAX) break;
        t.Device[n] = s;
    }
    // 3. The other extras in their order.
    for (const Extra& e : extras) {
        if (e.Numero > 0 || dejaNomme(e.Device)) continue;
        int n = prochainLibre();
        if (n > PLAT_PORT_MAX) break;
        t.Device[n] = e.Device;
    }
#endif
    gTable = std::move(t);
}

// The pointer stays valid only until the next Construire replaces gTable.
const std::string* DeviceDe(int Port) {
    if (!gTable.Construite) Construire();
    if (Port < 1 || Port > PLAT_PORT_MAX || gTable.Device[Port].empty()) return nullptr;
    return &gTable.Device[Port];
}

// snprintf cuts the text to Taille - 1 bytes. A null device writes an empty string and returns -1.
int Copier(const std::string* d, char* Buf, std::size_t Taille) {
    if (Buf && Taille > 0) std::snprintf(Buf, Taille, "%s", d ? d->c_str() : "");
    return d ? 0 : -1;
}

} // namespace

void PlatPortsActualiser(void) {
    Construire();
}

// A null Devices or an Nb of 0 or less leaves no extras. Entries that Analyser refuses are dropped
// without any report.
void PlatPortsDefinirExtra(const char* const* Devices, int Nb) {
    gExtraProgramme.clear();
    for (int i = 0; Devices && i < Nb; i++) {
        Extra e;
        if (Devices[i] && Analyser(Devices[i], e)) gExtraProgramme.push_back(e);
    }
    Construire();
}

void PlatPortsListeSysteme(int Active) {
    gAvecSysteme = Active != 0;
    Construire();
}

int PlatDevicePort(int Port, char* Buf, std::size_t Taille) {
    return Copier(DeviceDe(Port), Buf, Taille);
}

int PlatNomDevicePort(int Port, char* Buf, std::size_t Taille) {
    return Copier(DeviceDe(Port), Buf, Taille);
}

int PlatPortsComparerSysteme(const char* A, const char* B) {
    const std::string a = A ? A : "", b = B ? B : "";
#ifdef Q_OS_WIN
    // Names that do not start with "COM" count as 0. So "COM9" comes before "COM10" by number, and
    // only equal numbers fall back to comparing the text.
    auto numero = [](const std::string& s) {
        return s.size() > 3 && s.compare(0, 3, "COM") == 0 ? std::atol(s.c_str() + 3) : 0L;
    };
    if (numero(a) != numero(b)) return numero(a) < numero(b) ? -1 : 1;
    return a.compare(b);
#else
    CleDevice ca = Cle(a), cb = Cle(b);
    if (ca < cb) return -1;
    if (cb < ca) return 1;
    return 0;
#endif
}

// The comparison is on the exact text, so a path must match the form that the table stores.
int PlatPortDuDevice(const char* Device) {
    if (!Device) return -1;
    if (!gTable.Construite) Construire();
    for (int n = 1; n <= PLAT_PORT_MAX; n++)
        if (gTable.Device[n] == Device) return n;
    return -1;
}
