// Where the test library takes the place of the user and of the machine: it answers the
// popups, holds the mouse and the screen size, redirects printing and speeds the clock up.
// Only the test library installs these; the program runs without them.
#pragma once

#include <QPoint>

#include <string>

class PlatEssais {
  public:
    virtual ~PlatEssais() = default;
    // A message popup was asked for (texts in 1252 bytes).
    virtual void Message(const char* Titre, const char* Texte) = 0;
    // True when the test answers the file popup itself: *Chemin is the path chosen
    // (in the system's encoding), "" for cancelled.
    virtual bool ReponseFichier(const char* Dossier, const char* Filtre, const char* Types,
                                const char* Titre, int Bouton, std::string* Chemin) = 0;
    // True when the file popup, given no answer, opens its real dialog (on a display or
    // not; the test then drives the dialog from the event loop). When false, a file popup
    // left without an answer chooses nothing, on a display too.
    virtual bool DialoguesReels() = 0;
    // True when the test holds the mouse: its global position and buttons.
    virtual bool Souris(QPoint* Global, bool* Gauche, bool* Droit) = 0;
    // True when the test sets the screen size.
    virtual bool Ecran(int* Hauteur, int* Largeur) = 0;
    // File PrintPanel writes a PDF into when it is given no file name; "" for none.
    virtual std::string Pdf() = 0;
};

// Null in the program.
extern PlatEssais* PlatEssaisG;

// Speed of the clock that Timer, Delay and the serial time-outs read: 1 in the program.
// A test that waits out a time-out may make it run faster; Timer never goes back.
void PlatHorlogeVitesse(double Facteur);
// Real milliseconds that a wait of Secondes on that clock lasts (rounded up).
int PlatHorlogeMsReelles(double Secondes);
