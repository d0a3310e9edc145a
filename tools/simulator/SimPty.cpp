#include "SimPty.h"

#include "ZtModeles.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// A paced line waits at most this long for the reader to take the one before, looking
// this often.
constexpr double kRetenueMax = 1.0;
constexpr int kRegardLectureMs = 2;
// A paced line late by up to this much (or a period, when longer) is caught up by those
// after it, sent as soon as each before was read: a busy machine wakes the simulator or the
// reader a few milliseconds late, and that alone does not lower the rate. A line later than
// that moves the rest of the run with it, so that a reader that starts late gets no burst.
constexpr double kRattrapageMax = 0.05;

double Maintenant() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Code of a frame: the first word of its text after '#'.
std::string CodeTrame(const std::string& trame) {
    std::size_t debut = trame.empty() || trame[0] != '#' ? 0 : 1;
    std::size_t fin = trame.find_first_of(" \t", debut);
    return trame.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
}

} // namespace

std::string Deseschapper(const std::string& texte) {
    std::string s;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char c = texte[i];
        if (c != '\\' || i + 1 >= texte.size()) {
            s += c;
            continue;
        }
        char e = texte[++i];
        switch (e) {
        case 't':
            s += '\t';
            break;
        case 'r':
            s += '\r';
            break;
        case 'n':
            s += '\n';
            break;
        case '\\':
            s += '\\';
            break;
        case 'x':
            if (i + 2 < texte.size() + 0 && Hex(texte[i + 1]) >= 0 && Hex(texte[i + 2]) >= 0) {
                s += static_cast<char>(Hex(texte[i + 1]) * 16 + Hex(texte[i + 2]));
                i += 2;
            } else {
                s += "\\x";
            }
            break;
        default:
            s += '\\';
            s += e;
        }
    }
    return s;
}

std::vector<Etape> LireScript(const std::string& texte) {
    std::vector<Etape> etapes;
    std::istringstream in(texte);
    std::string ligne;
    while (std::getline(in, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.empty() || ligne[0] == ';') continue;
        Etape e;
        if (ligne.rfind(".wait", 0) == 0) {
            e.Type = Etape::Pause;
            e.Secondes = std::atof(ligne.c_str() + 5);
        } else if (ligne.rfind(".frame", 0) == 0) {
            e.Type = Etape::AttendreTrame;
            std::size_t d = ligne.find_first_not_of(' ', 6);
            e.Texte = d == std::string::npos ? std::string() : ligne.substr(d);
        } else if (ligne.rfind(".quiet", 0) == 0) {
            e.Type = Etape::AttendreCalme;
            e.Secondes = std::atof(ligne.c_str() + 6);
        } else if (ligne.rfind(".raw ", 0) == 0) {
            e.Type = Etape::Brut;
            e.Texte = Deseschapper(ligne.substr(5));
        } else {
            e.Type = Etape::Message;
            e.Texte = Deseschapper(ligne);
        }
        etapes.push_back(std::move(e));
    }
    return etapes;
}

std::vector<Etape> LignesDeTemps(int n, double cadence, int premier) {
    std::vector<Etape> etapes;
    for (int i = 0; i < n; ++i) {
        int num = premier + i;
        int centiemes = num * 137;
        char ligne[64];
        std::snprintf(ligne, sizeof ligne, "T* %04d %04d  1 %02d:%02d:%02d.%05d %05d", num % 10000,
                      num % 10000, 10 + (centiemes / 360000) % 14, (centiemes / 6000) % 60,
                      (centiemes / 100) % 60, (centiemes % 100) * 1000, 9000);
        if (i > 0 && cadence > 0) etapes.push_back({Etape::Cadence, {}, 1.0 / cadence, i});
        etapes.push_back({Etape::Message, ligne, 0});
    }
    return etapes;
}

int EditionDuNumSerie(int numSerie) {
    static const struct {
        int De, A, Edition;
    } plages[] = {
        {20000, 30000, ZT_EDITION_WINTER},    {30000, 35000, ZT_EDITION_CIRCUIT},
        {35000, 40000, ZT_EDITION_PILOT},     {40000, 45000, ZT_EDITION_RALLY},
        {50000, 55000, ZT_EDITION_ATHLETICS}, {55000, 60000, ZT_EDITION_SWIMMING},
        {60000, 61000, ZT_EDITION_INDUSTRY},
    };
    for (const auto& p : plages)
        if (numSerie >= p.De && numSerie < p.A) return p.Edition;
    return ZT_EDITION_JUMPING;
}

namespace {

// Numbers of generated lines run 1 to 9998 and start again: 9999 marks an event or clock
// record, and the field holds four digits.
constexpr int kNumeroMax = 9998;
int Numero(int k) {
    return k % kNumeroMax + 1;
}

// A result line of the link without checksum: "CC tttt nnnn   hh:mm:ss.fffff", the time
// given in hundredths of a second.
std::string LigneResultat(const char* code, int numTemps, int num, int centiemes) {
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, "%s %04d %04d   %02d:%02d:%02d.%05d", code, numTemps % 10000,
                  num % 10000, (centiemes / 360000) % 24, (centiemes / 6000) % 60,
                  (centiemes / 100) % 60, (centiemes % 100) * 1000);
    return ligne;
}

// How an edition and a mode want their result lines.
enum class Genre {
    Simple,    // one "RR" line of time number 2 per number
    RallyA,    // per car a start (time number 4), then a finish (10)
    RallyPair, // per car the start (time number 2), then the net time (3): RALLY B, C
    PilotA,    // per flight the take-off clock reply "!T", then the flight time
    SwimmingA, // swimmer after swimmer, laps 1 to 4: time number swimmer x 100 + lap
    SwimmingB, // swimmers 1 and 2 in turn, lap after lap: time number heat x 100 + lap
};

Genre GenreDe(int edition, int mode) {
    if (edition == ZT_EDITION_RALLY && mode == ZT_MODE_A) return Genre::RallyA;
    if (edition == ZT_EDITION_RALLY && (mode == ZT_MODE_B || mode == ZT_MODE_C))
        return Genre::RallyPair;
    if (edition == ZT_EDITION_PILOT && mode == ZT_MODE_A) return Genre::PilotA;
    if (edition == ZT_EDITION_SWIMMING && mode == ZT_MODE_A) return Genre::SwimmingA;
    if (edition == ZT_EDITION_SWIMMING && mode == ZT_MODE_B) return Genre::SwimmingB;
    return Genre::Simple;
}

constexpr int kToursSwimmingA = 4;  // laps of a swimmer in SWIMMING A
constexpr int kToursSwimmingB = 40; // laps of a heat in SWIMMING B
constexpr int kSeriesMax = 99;      // heats and swimmers of a time number (x 100 + lap)

// Line i of the generated lines of that kind.
std::string LigneGeneree(Genre genre, int i) {
    // Never zero (CIRCUIT A drops a zero time), and within a day.
    const int centiemes = 3000 + (i % 60000) * 137;
    switch (genre) {
    case Genre::RallyA: {
        // Start at 10:00 plus a minute per car, finish one to two minutes later.
        const int k = i / 2;
        const int depart = 3600000 + (k % 600) * 6000;
        if (i % 2 == 0) return LigneResultat("RR", 4, Numero(k), depart);
        return LigneResultat("RR", 10, Numero(k), depart + 6000 + (k % 1000) * 137 % 6000);
    }
    case Genre::RallyPair: {
        // The start at 10:00 plus a minute per car, then the net time, a minute and more.
        const int k = i / 2;
        if (i % 2 == 0) return LigneResultat("RR", 2, Numero(k), 3600000 + (k % 600) * 6000);
        return LigneResultat("RR", 3, Numero(k), 6000 + (k % 1000) * 137 % 6000);
    }
    case Genre::PilotA: {
        // Take-off at 10:00 plus two minutes per flight, then a flight time of a minute
        // and more.
        const int k = i / 2;
        if (i % 2 == 0) {
            const int s = 36000 + (k % 1000) * 120;
            char ligne[64];
            std::snprintf(ligne, sizeof ligne, "!T %02d:%02d:%02d 23/09/10", (s / 3600) % 24,
                          (s / 60) % 60, s % 60);
            return ligne;
        }
        return LigneResultat("RR", 2, Numero(k), 6000 + (k % 1000) * 137 % 6000);
    }
    case Genre::SwimmingA: {
        // The number is the strokes and the time the time since the swimmer's start; the
        // program keeps what each lap adds.
        const int nageur = 1 + (i / kToursSwimmingA) % kSeriesMax;
        const int tour = i % kToursSwimmingA + 1;
        return LigneResultat("RR", 100 * nageur + tour, tour * 20 + tour * (tour - 1) / 2,
                             tour * (3000 + nageur * 37) + tour * tour * 11);
    }
    case Genre::SwimmingB: {
        // Laps 1 to 40 of heat 1, then of heat 2, and so on; swimmer 1, then 2.
        const int tour = i / 2;
        const int serie = 1 + (tour / kToursSwimmingB) % kSeriesMax;
        return LigneResultat("RR", 100 * serie + tour % kToursSwimmingB + 1, i % 2 + 1, centiemes);
    }
    case Genre::Simple:
        break;
    }
    return LigneResultat("RR", 2, Numero(i), centiemes);
}

} // namespace

std::vector<Etape> LignesDeResultats(int n, double cadence, int numSerie, int mode) {
    const Genre genre = GenreDe(EditionDuNumSerie(numSerie), mode);
    std::vector<Etape> etapes;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && cadence > 0) etapes.push_back({Etape::Cadence, {}, 1.0 / cadence, i});
        etapes.push_back({Etape::Message, LigneGeneree(genre, i), 0});
    }
    return etapes;
}

std::vector<Etape> LignesGenerees(const Config& config, Generees genre, int n, double cadence) {
    if (n <= 0 || cadence <= 0) return {};
    std::vector<Etape> etapes = {{Etape::AttendreCalme, {}, 1.0}};
    std::vector<Etape> lignes = genre == Generees::Temps
                                    ? LignesDeTemps(n, cadence)
                                    : LignesDeResultats(n, cadence, config.NumSerie, config.Mode);
    etapes.insert(etapes.end(), lignes.begin(), lignes.end());
    return etapes;
}

SimPty::SimPty(Config config) : chrono_(std::move(config)) {}

SimPty::~SimPty() {
    Arreter();
}

namespace {

// Whether a lock file of serial port programs (as Qt's serial port writes one:
// "LCK..pts_3" for /dev/pts/3) names that device.
bool Verrouille(const std::string& device) {
    if (device.rfind("/dev/", 0) != 0) return false;
    std::string nom = "LCK.." + device.substr(5);
    for (char& c : nom)
        if (c == '/') c = '_';
    for (const char* dossier : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"})
        if (access((std::string(dossier) + "/" + nom).c_str(), F_OK) == 0) return true;
    return false;
}

} // namespace

bool SimPty::Demarrer() {
    // A pseudo-terminal's number is given again as soon as its last user closed it. A
    // serial port library closes its descriptor before it removes its lock file of the
    // device, so for a moment a number handed out afresh may still be locked by another
    // program, and a port opened on it then is refused. A device still named by a lock
    // file is kept aside while another is taken, then closed.
    std::vector<std::pair<int, int>> aCote;
    char nom[256] = {};
    for (;;) {
        if (openpty(&maitre_, &esclaveFd_, nom, nullptr, nullptr) != 0) {
            maitre_ = esclaveFd_ = -1;
            break;
        }
        if (!Verrouille(nom) || aCote.size() >= 16) break;
        aCote.push_back({maitre_, esclaveFd_});
    }
    for (const auto& [m, e] : aCote) {
        close(m);
        close(e);
    }
    if (maitre_ < 0) return false;
    esclave_ = nom;
    // Raw bytes both ways; the simulator keeps its own slave descriptor open so that the
    // master does not hang up while the program has the port closed.
    termios t{};
    if (tcgetattr(esclaveFd_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(esclaveFd_, TCSANOW, &t);
    }
    fcntl(maitre_, F_SETFL, fcntl(maitre_, F_GETFL) | O_NONBLOCK);
    if (pipe(reveil_) != 0) return false;
    fcntl(reveil_[0], F_SETFL, fcntl(reveil_[0], F_GETFL) | O_NONBLOCK);
    fcntl(reveil_[1], F_SETFL, fcntl(reveil_[1], F_GETFL) | O_NONBLOCK);
    arret_ = false;
    fil_ = std::thread([this] { Boucle(); });
    return true;
}

void SimPty::Arreter() {
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        arret_ = true;
    }
    Reveiller();
    if (fil_.joinable()) fil_.join();
    for (int* fd : {&maitre_, &esclaveFd_, &reveil_[0], &reveil_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void SimPty::Reveiller() {
    if (reveil_[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t r = write(reveil_[1], &c, 1);
    }
}

void SimPty::Envoyer(const std::string& message) {
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        script_.push_back({Etape::Message, message, 0});
    }
    Reveiller();
}

void SimPty::EnvoyerBrut(const std::string& octets) {
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        script_.push_back({Etape::Brut, octets, 0});
    }
    Reveiller();
}

void SimPty::Jouer(std::vector<Etape> etapes) {
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        // A wait for a frame that opens the script counts the frames from now on, not
        // from whenever the thread first looks at it: the frame may come before that.
        if (script_.empty() && !etapes.empty() && etapes.front().Type == Etape::AttendreTrame) {
            attenteArmee_ = true;
            tramesAuDebutAttente_ = trames_.size();
        }
        for (auto& e : etapes)
            script_.push_back(std::move(e));
    }
    Reveiller();
}

void SimPty::Disparaitre() {
    {
        std::lock_guard<std::mutex> verrou(mutex_);
        script_.push_back({Etape::Brut, std::string("\0vanish", 7), -1});
    }
    Reveiller();
}

bool SimPty::Disparu() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return disparu_;
}

void SimPty::FixerAck(Ack a) {
    std::lock_guard<std::mutex> verrou(mutex_);
    chrono_.FixerAck(a);
}

void SimPty::FixerReponses(int n) {
    std::lock_guard<std::mutex> verrou(mutex_);
    chrono_.FixerReponses(n);
}

std::vector<std::string> SimPty::Trames() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return trames_;
}

std::string SimPty::OctetsRecus() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return recus_;
}

std::vector<std::string> SimPty::Rejets() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return rejets_;
}

void SimPty::EffacerTrames() {
    std::lock_guard<std::mutex> verrou(mutex_);
    trames_.clear();
    recus_.clear();
}

bool SimPty::AttendreTrames(std::size_t n, double secondes) const {
    std::unique_lock<std::mutex> verrou(mutex_);
    return cond_.wait_for(verrou, std::chrono::duration<double>(secondes),
                          [&] { return trames_.size() >= n; });
}

std::size_t SimPty::NombreTrames() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return trames_.size();
}

bool SimPty::ScriptEpuise() const {
    std::lock_guard<std::mutex> verrou(mutex_);
    return script_.empty();
}

bool SimPty::AttendreLecture(double secondes) const {
    // What the master wrote waits in the slave's input until it is read; the simulator's
    // own slave descriptor sees how much is left. A few empty looks in a row, for the
    // bytes still on their way from the master into that input.
    double dernierProgres = Maintenant();
    std::size_t avant = SIZE_MAX;
    int vides = 0;
    for (;;) {
        std::size_t reste = 0;
        {
            std::lock_guard<std::mutex> verrou(mutex_);
            if (esclaveFd_ < 0) return true;
            int enAttente = 0;
            if (ioctl(esclaveFd_, FIONREAD, &enAttente) != 0) return false;
            reste = sortie_.size() + static_cast<std::size_t>(enAttente > 0 ? enAttente : 0);
        }
        vides = reste == 0 ? vides + 1 : 0;
        if (vides >= 3) return true;
        const double maintenant = Maintenant();
        if (reste < avant) dernierProgres = maintenant;
        avant = reste;
        if (maintenant - dernierProgres >= secondes) return false;
        usleep(20000);
    }
}

bool SimPty::AttendreEnvoi(double secondes) const {
    std::unique_lock<std::mutex> verrou(mutex_);
    return cond_.wait_for(verrou, std::chrono::duration<double>(secondes),
                          [&] { return sortie_.empty() && script_.empty(); });
}

// Called with the lock held: nothing sent waits for the reader, neither in the outgoing
// queue nor on the slave side of the pseudo-terminal.
bool SimPty::LigneLue() const {
    if (!sortie_.empty()) return false;
    int enAttente = 0;
    if (esclaveFd_ < 0 || ioctl(esclaveFd_, FIONREAD, &enAttente) != 0) return true;
    return enAttente <= 0;
}

// Called with the lock held.
void SimPty::TraiterOctets(const char* octets, std::size_t n) {
    entree_.append(octets, n);
    if (recus_.size() < (1u << 20)) recus_.append(octets, n);
    std::size_t lf;
    while ((lf = entree_.find('\n')) != std::string::npos) {
        std::string trame = entree_.substr(0, lf);
        entree_.erase(0, lf + 1);
        if (!trame.empty() && trame.back() == '\r') trame.pop_back();
        sortie_ += chrono_.TraiterTrame(trame);
        if (!chrono_.RaisonRejet().empty() && rejets_.size() < 1000)
            rejets_.push_back(trame.substr(0, 80) + " (dropped: " + chrono_.RaisonRejet() + ")");
        trames_.push_back(std::move(trame));
        derniereTrame_ = Maintenant();
    }
    // A runaway line without line feed is not kept for ever.
    if (entree_.size() > 4096) {
        if (rejets_.size() < 1000)
            rejets_.push_back(entree_.substr(0, 80) + "... (dropped: no line feed in " +
                              std::to_string(entree_.size()) + " bytes)");
        entree_.clear();
    }
}

void SimPty::Boucle() {
    std::unique_lock<std::mutex> verrou(mutex_);
    while (!arret_) {
        // Script steps that are due.
        double maintenant = Maintenant();
        int delaiMs = -1;
        while (!script_.empty()) {
            Etape& e = script_.front();
            if (e.Type == Etape::Message) {
                sortie_ += chrono_.Encadrer(e.Texte);
                derniereLigne_ = maintenant;
            } else if (e.Type == Etape::Cadence) {
                if (e.Rang <= 1) debutCadence_ = derniereLigne_;
                const double due = debutCadence_ + e.Rang * e.Secondes;
                if (maintenant < due) {
                    delaiMs = static_cast<int>((due - maintenant) * 1000) + 1;
                    break;
                }
                // Delivered means read: the line waits while the reader has not taken the
                // one before, for a while at most (a reader that went away does not hold
                // the run for ever).
                if (!LigneLue()) {
                    if (retenueDepuis_ < 0) retenueDepuis_ = maintenant;
                    if (maintenant - retenueDepuis_ < kRetenueMax) {
                        delaiMs = kRegardLectureMs;
                        break;
                    }
                }
                retenueDepuis_ = -1;
                if (maintenant - due > std::max(e.Secondes, kRattrapageMax))
                    debutCadence_ = maintenant - e.Rang * e.Secondes;
            } else if (e.Type == Etape::Brut && e.Secondes < 0) {
                // The far end vanishes, once what was queued before has gone out: both
                // sides of the pseudo-terminal close.
                if (!sortie_.empty()) break;
                close(maitre_);
                close(esclaveFd_);
                maitre_ = esclaveFd_ = -1;
                disparu_ = true;
                script_.clear();
                sortie_.clear();
                cond_.notify_all();
                return;
            } else if (e.Type == Etape::Brut) {
                sortie_ += e.Texte;
            } else if (e.Type == Etape::Pause) {
                if (finPause_ < 0) finPause_ = maintenant + e.Secondes;
                if (maintenant < finPause_) {
                    delaiMs = static_cast<int>((finPause_ - maintenant) * 1000) + 1;
                    break;
                }
                finPause_ = -1;
            } else if (e.Type == Etape::AttendreCalme) {
                // Not before a first frame: until then nobody may have the port open.
                if (derniereTrame_ <= 0) break;
                const double fin = derniereTrame_ + e.Secondes;
                if (maintenant < fin) {
                    delaiMs = static_cast<int>((fin - maintenant) * 1000) + 1;
                    break;
                }
            } else if (e.Type == Etape::AttendreTrame) {
                if (!attenteArmee_) {
                    attenteArmee_ = true;
                    tramesAuDebutAttente_ = trames_.size();
                }
                bool vue = false;
                for (std::size_t i = tramesAuDebutAttente_; i < trames_.size(); ++i)
                    if (e.Texte.empty() || CodeTrame(trames_[i]) == e.Texte) vue = true;
                if (!vue) break;
                attenteArmee_ = false;
            }
            script_.pop_front();
        }
        cond_.notify_all();

        pollfd fds[2] = {{maitre_, POLLIN, 0}, {reveil_[0], POLLIN, 0}};
        if (!sortie_.empty()) fds[0].events |= POLLOUT;
        verrou.unlock();
        int r = poll(fds, 2, delaiMs);
        verrou.lock();
        if (r < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            char tampon[64];
            while (read(reveil_[0], tampon, sizeof tampon) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            char tampon[4096];
            ssize_t n;
            while ((n = read(maitre_, tampon, sizeof tampon)) > 0)
                TraiterOctets(tampon, static_cast<std::size_t>(n));
        }
        if ((fds[0].revents & POLLOUT) && !sortie_.empty()) {
            ssize_t n = write(maitre_, sortie_.data(), sortie_.size());
            if (n > 0) sortie_.erase(0, static_cast<std::size_t>(n));
        }
        if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) {
            // Nobody holds the slave side: wait a little instead of spinning.
            verrou.unlock();
            usleep(10000);
            verrou.lock();
        }
        cond_.notify_all();
    }
}

} // namespace sim
