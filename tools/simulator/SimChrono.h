// Protocol core of the chronometer simulator: takes the frames the program sends and
// returns the lines the chronometer answers, keeping the parameter values it was written.
// No input or output happens here (see SimPty.h for the pseudo-terminal around it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// Form of the frames and lines: with a TAB and a four-digit checksum, or without.
enum class Forme { Auto, AvecChecksum, SansChecksum };

// How acknowledgements are given.
enum class Ack {
    Normal,       // "AK"
    Refus,        // "AK F"
    Rejet,        // "AK R"
    FauxChecksum, // every line sent with a wrong checksum (checksum form only)
    Silence,      // nothing is answered at all
};

struct Config {
    std::string Modele = "RT715"; // model name of the "SN" reply ("RT715" is the QV-860)
    int NumSerie = 10001;         // serial number (selects the edition of a QV-860)
    std::string Version = "V600"; // firmware version text
    Forme FormeLignes = Forme::Auto;
    Ack Acquit = Ack::Normal;
    int CodeVitesse = 1; // parameter 16 at start (1: 9600 bit/s)
    int Mode = 0;        // mode at start (parameter 2)
    // Parameter replies at start in place of the defaults: number, then the text that
    // follows "&P nnn " (its index first for an indexed parameter), e.g. {39, "7"}.
    std::vector<std::pair<int, std::string>> Parametres;
    // Result lines sent after "WC 012"; parameter 38, the count of stored times, is their
    // number unless Parametres gives it.
    std::vector<std::string> Memoire;
};

// Sum of the byte values of a text, '#' left out, low 16 bits.
uint16_t Checksum(std::string_view texte);

// Model name of the "SN" reply for a model given as "QV-860", "860", "QV612", "612", ...
// Empty when unknown.
std::string NomModele(std::string_view modele);
// A serial number inside the range of a QV-860 edition ("JUMPING", "WINTER", ...,
// letters in either case, or its number 0 to 7); -1 when unknown.
int NumSerieEdition(std::string_view edition);
// The mode (parameter 2) of a QV-860 of that edition (0 JUMPING ... 7 PILOT) from its
// name as the program shows it: STOPWATCH, TIME, CD, DATE, a sport mode by its letter or
// with the edition's name ("A" or "RALLY A"; PILOT has no C), a setting mode as "SET DATE",
// "SET TIME" or "SET CD", or the number 0 to 9 of one of those; letters in either case.
// -1 for anything else.
int ModeDuNom(std::string_view nom, int edition);
// The names ModeDuNom takes for that edition, one after the other, with their numbers.
std::string NomsDesModes(int edition);

class Chrono {
  public:
    explicit Chrono(Config config = {});

    // One received frame, without its line end. Returns the bytes to write back (every
    // line framed and terminated). A frame that is not one (no '#', wrong checksum) gets
    // no answer and is counted.
    std::string TraiterTrame(std::string_view trame);

    // A spontaneous message framed for the current form of the link.
    std::string Encadrer(std::string_view message) const;

    // Form of the last frame received (Auto before the first one).
    Forme FormeCourante() const { return forme_; }
    void FixerAck(Ack a) { config_.Acquit = a; }
    // Answers the next n frames, then falls silent; -1 answers every frame again.
    void FixerReponses(int n) { reponses_ = n; }
    Ack Acquit() const { return config_.Acquit; }
    const Config& Configuration() const { return config_; }

    // Stored text of a parameter reply (what follows "&P nnn "), by parameter and index
    // key ("" for a parameter without index). Empty when unknown.
    std::string Parametre(int n, std::string_view index = "") const;
    int CodeVitesse() const { return config_.CodeVitesse; }
    int Mode() const { return mode_; }
    int TramesRejetees() const { return rejetees_; }
    // Why the last frame was dropped; empty when it was taken.
    const std::string& RaisonRejet() const { return raisonRejet_; }
    int EffacementsMemoire() const { return effacements_; }
    const std::string& Horloge() const { return horloge_; }

  private:
    std::string Ligne(std::string_view message, bool fauxChecksum) const;
    std::string Acquittement() const;
    std::string ReponseLecture(std::string_view reponse) const;
    std::string LireParam(std::string_view reste);
    std::string EcrireParam(std::string_view reste);
    std::string Commande(std::string_view reste);
    static std::string Cle(int n, std::string_view index);
    void ValeursInitiales();

    Config config_;
    Forme forme_ = Forme::Auto;
    std::map<std::string, std::string> params_;
    int mode_ = 0;
    std::string raisonRejet_;
    int rejetees_ = 0;
    int effacements_ = 0;
    int reponses_ = -1; // frames still answered before silence, -1 no limit
    std::string horloge_ = "08:30:00 23/09/10";
};

} // namespace sim
