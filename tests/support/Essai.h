// The test kit shared by every test program: the event pump, clicks and typing on the
// real widgets, screenshots, the link record in a known state, the simulated chronometer
// on a pseudo-terminal and printers of the time values for GoogleTest's messages.
#pragma once

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimPty.h"
#include "ZtChrChrono.h"

class QWidget;

// ---- event pump --------------------------------------------------------------------

// Processes events until Condition holds; false when it still does not after Garde
// seconds of real time (a net against a hang, not a measurement).
bool Pomper(const std::function<bool()>& Condition, double Garde = 15.0);
// The same without processing any event.
bool AttendreSansEvenements(const std::function<bool()>& Condition, double Garde = 10.0);

// Ends the program when a test blocks longer than any of them should (a modal loop that
// never ends fails the program instead of hanging it).
class ChienDeGarde {
  public:
    explicit ChienDeGarde(int Secondes = 20);

  private:
    QTimer t_;
};

// Runs Action from the event loop, every few milliseconds, until it returns true (so a
// test acts while a modal loop runs inside the call under test). Stops with the object.
class Planifie {
  public:
    explicit Planifie(std::function<bool()> Action);
    bool Fait() const { return fait_; }

  private:
    std::function<bool()> action_;
    QTimer t_;
    bool fait_ = false;
};

// While it lives, the clock of the program (Timer, Delay, serial time-outs) runs Facteur
// times faster, so that a case waits out a time-out of the product in a fraction of it.
class HorlogeRapide {
  public:
    explicit HorlogeRapide(double Facteur = 50.0);
    ~HorlogeRapide();
    HorlogeRapide(const HorlogeRapide&) = delete;
    HorlogeRapide& operator=(const HorlogeRapide&) = delete;
};

// ---- clicks, typing, what controls show ------------------------------------------------

// Clicks the middle of a control as the user would; false when it is missing, hidden or
// dimmed (nothing is clicked then).
bool Cliquer(int Panel, int Ctrl);
// Clicks a point of a widget (its middle when Point is left out).
void CliquerWidget(QWidget* W);
void CliquerWidget(QWidget* W, int x, int y);
// Gives the control the focus, selects all its text, types Texte (1252) and presses
// Return; false when the control is missing.
bool Taper(int Panel, int Ctrl, const char* Texte);
// Text a control shows, in 1252 bytes: a button's label as set, a text's value.
std::string TexteAffiche(int Panel, int Ctrl);
// An attribute of a control or a panel; -12345 when it cannot be read.
int Attr(int Panel, int Ctrl, int Attribut);
double AttrD(int Panel, int Ctrl, int Attribut);
int AttrPanel(int Panel, int Attribut);

// ---- screenshots ---------------------------------------------------------------------

// <build>/screenshots (or the folder $QV860_SCREENSHOTS names), created when missing.
QString DossierPhotos();
// Writes the panel (or the widget) as drawn into <build>/screenshots/<Nom>.png; false
// when there is nothing to draw or the file cannot be written.
bool Photo(int Panel, const char* Nom);
bool Photo(QWidget* W, const char* Nom);

// ---- the link record -------------------------------------------------------------------

// Link record with its defaults and the volatile fields reset, report records cleared,
// no error, no acknowledgement awaited, the link closed.
void RemettreLien();
// Link messages "M<n>", with the two port texts carrying their number ("port %d not
// opened", "no answer on port %d"), so that every error title and text can be checked.
void ChargerMessagesDeTest();
// Texts of frames: '#' and the checksum part taken off.
std::vector<std::string> Textes(const std::vector<std::string>& Trames);
// A line of the checksum link: message, TAB, its checksum, CR LF.
std::string LigneAvecChecksum(const std::string& Message);

// ---- the desktop --------------------------------------------------------------------------

// Writes into Dossier a stand-in for the desktop's opener "xdg-open" (put Dossier first on
// the PATH): it writes its argument into the file Journal and ends with Code.
bool EcrireOuvreur(const QString& Dossier, const QString& Journal, int Code);
// The same opener running the viewer itself in the foreground, as under a plain window
// manager: it writes its argument into Journal and its process number into Journal +
// ".pid", stays Secondes, writes Journal + ".fin", and only then ends with Code.
bool EcrireOuvreur(const QString& Dossier, const QString& Journal, int Code, double Secondes);

// ---- the simulated chronometer -----------------------------------------------------------

// Starts a simulated chronometer on a pseudo-terminal that the platform knows as a
// numbered serial port (beside the system's), and points the link record at that port at
// 9600 bit/s; a failure is a fatal failure of the test.
void DemarrerSimulateur(std::unique_ptr<sim::SimPty>& Sim, sim::Config Config = {});

// A simulated chronometer on a pseudo-terminal that the platform knows as a numbered
// serial port; the link record points at it. Stopping closes the link and puts the port
// list back.
class ChronoSimule {
  public:
    ChronoSimule() = default;
    ~ChronoSimule() { Arreter(); }
    ChronoSimule(const ChronoSimule&) = delete;
    ChronoSimule& operator=(const ChronoSimule&) = delete;

    // Starts the chronometer and sets Port and Vitesse (9600) of the link record; false
    // on failure.
    bool Demarrer(sim::Config Config = {});
    // Starts it and opens the link of the given type; false unless the link opened
    // without error. The frames of the opening are forgotten.
    bool Connecter(int Type, sim::Config Config = {});
    void Arreter();

    sim::SimPty& Sim() { return *sim_; }
    sim::SimPty* operator->() { return sim_.get(); }
    explicit operator bool() const { return sim_ != nullptr; }
    int Port() const { return port_; }
    // Texts of the frames received so far.
    std::vector<std::string> TextesRecus() const;

  private:
    std::unique_ptr<sim::SimPty> sim_;
    int port_ = 0;
};

// ---- printers ---------------------------------------------------------------------------

void PrintTo(const ZtChrTime& t, std::ostream* os);
void PrintTo(const ZtChrChrono& r, std::ostream* os);
