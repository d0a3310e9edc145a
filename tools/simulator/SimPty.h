// The chronometer simulator on a pseudo-terminal: the program opens the slave device as
// its serial port, the simulator answers on the master side from its own thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimChrono.h"

namespace sim {

// One step of a script of spontaneous messages. Generated lines are paced by Cadence
// steps: the one before line k (k >= 1) of a run holds it until the run's start plus k
// periods (Secondes), the run starting when its line 0 went out, and until the reader has
// taken every byte sent before; a line held back longer than its period moves the rest
// of the run with it, so that lines are never sent in a burst to catch up.
struct Etape {
    enum Genre { Message, Brut, Pause, AttendreTrame, AttendreCalme, Cadence } Type = Message;
    std::string Texte;   // the message, raw bytes, or the code of the awaited frame
    double Secondes = 0; // pause length, the quiet time awaited, or the period of a run
    int Rang = 0;        // of a Cadence step: the number k of the line it holds
};

// Reads a script: one message per line; a line ".wait S" pauses S seconds, ".frame CODE"
// waits for a frame of that code (any frame without a code), ".quiet S" waits until a
// first frame has come and then none for S seconds, ".raw TEXT" sends TEXT as raw bytes without
// framing; blank lines and lines starting with ";" are skipped. In messages and raw texts "\t",
// "\r", "\n", "\\" and "\xNN" stand for those bytes.
std::vector<Etape> LireScript(const std::string& texte);
// Decodes the escapes above.
std::string Deseschapper(const std::string& texte);
// n time lines numbered from premier, cadence lines a second (Cadence steps between them).
std::vector<Etape> LignesDeTemps(int n, double cadence, int premier = 1);
// n result lines of the edition of that serial number and of that mode, cadence lines a
// second (Cadence steps between them), in the form of the program's link (without checksum columns:
// "RR tttt nnnn   hh:mm:ss.fffff"), made so that the race rules of that edition and mode
// store them: numbers run 1 to 9998 and start again (9999 marks an event). By default
// "RR" lines of time number 2, one per number. RALLY A: per car a start (time number 4),
// then a finish (10); RALLY B and C: per car the start (time number 2), then the net time (3);
// PILOT A: per flight the take-off clock reply ("!T hh:mm:ss dd/mm/yy"), then the flight
// time; SWIMMING A: swimmer after swimmer, laps 1 to 4 (time number swimmer x 100 + lap,
// number the strokes so far); SWIMMING B: the two swimmers 1 and 2 in turn, lap after lap
// (40 laps a heat, heats 1, 2, ...; a lap is stored once both swimmers have swum it). PILOT B and
// the modes CD, DATE and the setting modes store no race record whatever the lines.
std::vector<Etape> LignesDeResultats(int n, double cadence, int numSerie, int mode);
// Edition of a QV-860 from its serial number (0 JUMPING ... 7 PILOT).
int EditionDuNumSerie(int numSerie);
// The generated lines of --rate HZ --count N: result lines (LignesDeResultats for the
// edition and mode of the configuration) or time lines, held back until the program has
// opened the port and finished its start-up reads (a first frame, then 1 s without any
// frame): a line sent before would be lost, one sent while it connects would answer one
// of its commands.
enum class Generees { Resultats, Temps };
std::vector<Etape> LignesGenerees(const Config& config, Generees genre, int n, double cadence);

class SimPty {
  public:
    explicit SimPty(Config config = {});
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    // Opens the pseudo-terminal and starts the thread; false on failure.
    bool Demarrer();
    // Stops the thread and closes both sides.
    void Arreter();
    // Path of the slave device (the program's serial port).
    const std::string& CheminEsclave() const { return esclave_; }

    // Sends a message framed for the current form of the link.
    void Envoyer(const std::string& message);
    // Sends bytes as they stand.
    void EnvoyerBrut(const std::string& octets);
    // Runs a script from the simulator thread, after any script already running.
    void Jouer(std::vector<Etape> etapes);
    // Closes the master side once the bytes queued before have gone out: the far end
    // vanishes.
    void Disparaitre();
    // True once it has vanished.
    bool Disparu() const;

    void FixerAck(Ack a);
    // The chronometer answers the next n frames, then stops answering (-1: no limit).
    void FixerReponses(int n);
    // Frames received so far, without their line ends.
    std::vector<std::string> Trames() const;
    // Every byte received so far, as it came.
    std::string OctetsRecus() const;
    // Frames dropped so far, each followed by why ("no line feed", "bad checksum", ...).
    std::vector<std::string> Rejets() const;
    void EffacerTrames();
    // Waits until at least n frames were received or `secondes` passed; true when they were.
    bool AttendreTrames(std::size_t n, double secondes) const;
    // Number of frames received so far.
    std::size_t NombreTrames() const;
    // Waits until the outgoing queue is empty and the script ran out.
    bool AttendreEnvoi(double secondes) const;
    // True once every step of the scripts was taken (what they sent may still be queued).
    bool ScriptEpuise() const;
    // Waits until the program has read every byte written to it: the master closed before
    // that throws away what still waits on the slave side. Gives up after `secondes` in
    // which nothing was read. True when all was read (or the far end has vanished).
    bool AttendreLecture(double secondes) const;
    // Reads a value of the simulated chronometer under the lock.
    template <class F> auto Lire(F f) const {
        std::lock_guard<std::mutex> verrou(mutex_);
        return f(chrono_);
    }

  private:
    void Boucle();
    void Reveiller();
    void TraiterOctets(const char* octets, std::size_t n);
    bool LigneLue() const;

    Chrono chrono_;
    std::string esclave_;
    int maitre_ = -1;
    int esclaveFd_ = -1;
    int reveil_[2] = {-1, -1};
    std::thread fil_;
    bool arret_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable cond_;
    std::string sortie_;
    std::string entree_;
    std::string recus_;
    std::vector<std::string> trames_;
    std::vector<std::string> rejets_;
    std::deque<Etape> script_;
    double finPause_ = -1;
    double derniereLigne_ = 0;  // when the last message was put out
    double debutCadence_ = 0;   // start of the paced run going on
    double retenueDepuis_ = -1; // since when a paced line waits for the reader, -1 when not
    double derniereTrame_ = 0;  // when the last frame came in, 0 before the first
    std::size_t tramesAuDebutAttente_ = 0;
    bool attenteArmee_ = false;
    bool disparu_ = false;
};

} // namespace sim
