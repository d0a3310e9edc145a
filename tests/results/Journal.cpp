// The recorder of the calls listed in Journal.h.
#include "Journal.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "PlatUi.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "SimPty.h"
#include "ZtCom.h"

namespace jr {

// Null unless a test sets it. While it is null, the download-frame count returns 0 and
// ChargerChrono sends nothing itself.
sim::SimPty* SimG = nullptr;

std::vector<std::string>& Journal() {
    // A function-local static is built on first use, so the recorders can write to it without
    // depending on the order in which files are initialized.
    static std::vector<std::string> j;
    return j;
}

std::string Decrire(const ZtChrChrono& Cr) {
    // A zero byte becomes '.' and a blank '_', so the four character fields keep a fixed width.
    // For example, channel {' ', '1'} prints as "_1".
    auto c = [](char x) { return x == '\0' ? '.' : x == ' ' ? '_' : x; };
    const bool Reserve = std::any_of(Cr.Reserve, Cr.Reserve + 8, [](char x) { return x != 0; });
    char t[128];
    // Fraction is padded to five digits, so 25000 prints as .25000. snprintf cuts an overlong line
    // at the 128-byte buffer instead of writing past it.
    std::snprintf(t, sizeof t, "%d %d %c%c%c%c %02d:%02d:%02d.%05d%s", Cr.Num, Cr.NumTemps,
                  c(Cr.Type), c(Cr.Etat), c(Cr.Canal[0]), c(Cr.Canal[1]), Cr.Temps.Heure,
                  Cr.Temps.Minute, Cr.Temps.Seconde, Cr.Temps.Fraction, Reserve ? " r" : "");
    return t;
}

namespace {

int TramesDeTelechargement() {
    if (!SimG) return 0;
    const auto t = SimG->Trames();
    // rfind from position 0 is a prefix test, so this counts the frames that begin with "#WC 012".
    return static_cast<int>(std::count_if(
        t.begin(), t.end(), [](const std::string& f) { return f.rfind("#WC 012", 0) == 0; }));
}

} // namespace

} // namespace jr

using jr::Journal;

namespace {

// The functions themselves, to which the recorder hands the calls it passes on.
const Q86Sorties kReel = Q86SortiesDefaut();

void Ajouter(const ZtChrChrono* Cr, char Groupe) {
    // std::to_string on the char prints the flag as a number (1, 0 or -1). The line is written
    // before the call is passed on.
    Journal().push_back("add " + std::to_string(Groupe) + ": " + jr::Decrire(*Cr));
    kReel.ZtChrAjouter(Cr, Groupe);
}

void Effacer() {
    Journal().push_back("list clear");
    kReel.ZtChrEffacer();
}

void Afficher() {
    Journal().push_back("table");
    kReel.ZtChrAfficher();
}

void InsererCrDisplay(ZtChrChrono* Cr) {
    Journal().push_back("show: " + jr::Decrire(*Cr));
}

void RaceInsererCr(ZtChrChrono* Cr) {
    Journal().push_back("race: " + jr::Decrire(*Cr));
}

void RaceEffacer() {
    Journal().push_back("race clear");
}

void Raz(Q86Donnees* D) {
    // Only the address is compared, which tells a reset of Q86G itself apart from a reset of any
    // other record.
    Journal().push_back(D == &Q86G ? "heat reset" : "heat reset of another record");
    kReel.Q86Raz(D);
}

// The download command: "WC 012" reaches the chronometer, which then sends its memory.
void ChargerChrono() {
    Journal().push_back("download");
    // If the real command made the simulator record no new download frame, the command is sent
    // here and its acknowledgement awaited. Without a simulator, nothing more is sent.
    const int Avant = jr::TramesDeTelechargement();
    kReel.Q86ComChargerChrono();
    if (jr::SimG && jr::TramesDeTelechargement() == Avant) {
        ZtComEmission("WC 012");
        ZtComAttendreAck();
    }
}

int SelectionFichier(const char* Dossier, const char* Fichier, const char* Types, const char* Titre,
                     int Bouton, int RestreindreDossier, int RestreindreExt, int Annuler,
                     int NouveauDossier, char* Chemin) {
    int Terne = -1;
    // -1 is printed if the call leaves Terne unwritten.
    GetPanelAttribute(Q86FIhmG, ATTR_DIMMED, &Terne);
    char t[96];
    // The four flags are printed side by side, so 1, 0, 1, 0 reads "1010". The folder, file, types
    // and title are not recorded.
    std::snprintf(t, sizeof t, "file dialog %d%d%d%d, main window dimmed %d", RestreindreDossier,
                  RestreindreExt, Annuler, NouveauDossier, Terne);
    Journal().push_back(t);
    return kReel.FileSelectPopup(Dossier, Fichier, Types, Titre, Bouton, RestreindreDossier,
                                 RestreindreExt, Annuler, NouveauDossier, Chemin);
}

void AffManche() {
    Journal().push_back("run header");
}

// Installed before any test runs, for every test of the program.
const bool kInstalle = [] {
    // The entries are positional, so their order must follow the member order of Q86Sorties.
    Q86SortiesG = {Ajouter,     Effacer, Afficher,      InsererCrDisplay, RaceInsererCr,
                   RaceEffacer, Raz,     ChargerChrono, AffManche,        SelectionFichier};
    return true;
}();

} // namespace
