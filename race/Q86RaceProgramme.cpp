// What the program using the race analysis handed in, with the defaults of an entry it
// left out.
#include "Q86RaceInterne.h"

namespace {

// Holds the entries from the last Q86RaceRelier call; each accessor below tests its entry for null
// before calling it, so an entry left out gives a default instead.
Q86RaceProgramme ProgrammeG;

} // namespace

void Q86RaceRelier(const Q86RaceProgramme& Programme) {
    // Copies the whole set at once: a later call replaces every entry, including those the new set
    // leaves null.
    ProgrammeG = Programme;
}

int Q86RaceLangueChoisie(void) {
    // Language 0 when the program gave no language entry.
    return ProgrammeG.Langue ? ProgrammeG.Langue() : 0;
}

const char* Q86RaceNomMode(int Edition, int Mode) {
    const char* Nom = ProgrammeG.NomMode ? ProgrammeG.NomMode(Edition, Mode) : nullptr;
    // A missing entry and a null answer both give the empty string, so the result can always be
    // read as text.
    return Nom ? Nom : "";
}

const char* Q86RaceTexteClasseurIllisible(void) {
    const char* Texte =
        ProgrammeG.TexteClasseurIllisible ? ProgrammeG.TexteClasseurIllisible() : nullptr;
    return Texte ? Texte : "";
}

const char* Q86RaceTexteLecteurAbsent(void) {
    const char* Texte = ProgrammeG.TexteLecteurAbsent ? ProgrammeG.TexteLecteurAbsent() : nullptr;
    return Texte ? Texte : "";
}

void Q86RaceErreurFichier(const char* Chemin) {
    // Without the entry the error is dropped; the four reports below follow the same rule.
    if (ProgrammeG.ErreurFichier) ProgrammeG.ErreurFichier(Chemin);
}

void Q86RaceErreurNonCharge(const char* Chemin) {
    if (ProgrammeG.ErreurNonCharge) ProgrammeG.ErreurNonCharge(Chemin);
}

void Q86RaceErreurCheminLong(const char* Chemin, bool Chargement) {
    if (ProgrammeG.ErreurCheminLong) ProgrammeG.ErreurCheminLong(Chemin, Chargement);
}

void Q86RaceErreurSansVisionneuse(const char* Chemin) {
    if (ProgrammeG.ErreurSansVisionneuse) ProgrammeG.ErreurSansVisionneuse(Chemin);
}

void Q86RaceErreurVisionneuseEchouee(const char* Chemin) {
    if (ProgrammeG.ErreurVisionneuseEchouee) ProgrammeG.ErreurVisionneuseEchouee(Chemin);
}
