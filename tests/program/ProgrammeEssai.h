// Driver for tests that run the whole program in-process: a program folder of its own
// (panels and texts linked from the build, record files as the test wants them), and a
// scenario of user actions played from the event loop while Q86Main runs, the way a
// user would answer the windows and dialogs as they come up.
//
//   progtest::DossierProgramme dossier;              // empty program folder
//   dossier.EcrireConfig({0, 1, 1});                  // optional: language already chosen
//   progtest::Scenario s;
//   s.Etape("main window", [] { return progtest::Panel("FQ86") > 0; });
//   s.Etape("close box", [] { return progtest::FermerPanel("FQ86"); });
//   EXPECT_EQ(s.Lancer(), 0);                         // runs Q86Main
//   EXPECT_TRUE(s.Termine());                         // every step ran
//   EXPECT_EQ(s.Vus("FZNX_ERR"), 0);                  // panels seen during the run
//
// Ready-made steps: EtapesConnexion (connect through the dialog), RepondreErreur (answer
// an error box and note what it showed), Scenario::Repos (let the program run alone).
// Link the test with manager (qv860_add_test links the program's own hooks then) and
// qv860_simcore for a simulated chronometer.
//
// Each step is tried on every tick (a few milliseconds) until it returns true, then the
// next one is tried; a step that acts returns true once it has acted. Panels are named by
// their resource name (the top widget of their .ui file: "FQ86", "FQ86_CON", "FZNX_ERR",
// "FZNX_POPUP", ...). A watchdog ends the test program when a run blocks.
#pragma once

class QTimer;

#include <functional>
#include <string>
#include <vector>

#include "Essai.h"

namespace progtest {

// A program folder: "ui" and "Texts" point at the build's own (or Texts is a folder of
// links less the files named), GetProjectDir answers it while the object lives, and it
// is removed with everything the program wrote there.
class DossierProgramme {
  public:
    explicit DossierProgramme(const std::vector<std::string>& TextesAbsents = {});
    ~DossierProgramme();
    DossierProgramme(const DossierProgramme&) = delete;
    DossierProgramme& operator=(const DossierProgramme&) = delete;

    const std::string& Chemin() const { return chemin_; }
    // A file of the folder, by its path relative to it.
    std::string Lire(const std::string& Nom) const;
    bool Existe(const std::string& Nom) const;
    void Ecrire(const std::string& Nom, const std::string& Octets) const;
    // The configuration file "QV-860_V6-0.q86cnf" with the given bytes (may be short).
    void EcrireConfig(const std::vector<unsigned char>& Octets) const;
    // A text file of Texts replaced by the given bytes.
    void EcrireTexte(const std::string& Nom, const std::string& Octets) const;
    // Settings/ports.txt listing the given devices.
    void EcrirePorts(const std::vector<std::string>& Devices) const;

  private:
    std::string chemin_;
    std::string avant_; // current directory before
};

// Handle of the visible panel of that resource name, 0 when none (the most recent one
// when several are shown).
int Panel(const char* Nom);
// Clicks a control as the user would; false when the panel is not shown or the control
// cannot be clicked (hidden, dimmed).
bool Cliquer(const char* NomPanel, int Ctrl);
// Cliquer(int Panel, int Ctrl) is the test kit's.
using ::Cliquer;
// A left click on the background of a shown panel, at (x, y) of the panel.
bool CliquerFond(const char* Nom, int x = 4, int y = 4);
// The close box of a shown panel; false when not shown.
bool FermerPanel(const char* Nom);
// Writes the panel of that resource name as drawn into <build>/screenshots/<Fichier>.png;
// false when it is not shown.
bool Photo(const char* NomPanel, const char* Fichier);
// The text a control shows (1252 bytes), or its label for buttons.
std::string Texte(int Panel, int Ctrl);

// What an error box ("FZNX_ERR") showed.
struct BoiteErreur {
    std::string Titre, Texte;
    bool Deuxieme = false; // the second button was offered
    std::string Bouton;    // the label of the main button
};
// Once an error box is shown: notes what it shows into Vue (when not null), writes its
// screenshot when Fichier is given, and presses Bouton (FZNX_ERR_VALIDER or FZNX_ERR_BP).
// False while no box is shown, so that it serves as a scenario step.
bool RepondreErreur(BoiteErreur* Vue, int Bouton, const char* Fichier = nullptr);

class Scenario {
  public:
    using Action = std::function<bool()>;
    explicit Scenario(int GardeSecondes = 60);
    void Etape(std::string Nom, Action A);
    // A step that lets the program run on its own for that long: the scenario does not
    // tick meanwhile (so that it costs nothing to a measurement).
    void Repos(double Secondes);
    // Runs Q86Main with the steps and returns its result.
    int Lancer();
    bool Termine() const { return suivante_ >= etapes_.size(); }
    // Name of the first step that did not run, "" when all did.
    std::string Restante() const;
    // How many times a panel of that resource name came up during the run.
    int Vus(const char* Nom) const;
    // The resource names of the panels in the order they came up.
    const std::vector<std::string>& Journal() const { return journal_; }

  private:
    void Tick();
    struct E {
        std::string Nom;
        Action A;
    };
    std::vector<E> etapes_;
    std::size_t suivante_ = 0;
    std::vector<int> connus_;
    std::vector<std::string> journal_;
    int garde_;
    QTimer* tic_ = nullptr;
};

// Steps that connect as a user does: the connect toggle of the main window, "Free
// ports" in the connection dialog, then Connect once the rescan listed exactly one port
// (the simulator's, written in Settings/ports.txt; the system's own ports left out with
// PlatPortsListeSysteme(0)). AuDialogue, when given, runs on the dialog just before
// Connect. The last step waits until the dialog and its wait boxes are gone.
void EtapesConnexion(Scenario& S, std::function<void(int Dialogue)> AuDialogue = nullptr);

} // namespace progtest
