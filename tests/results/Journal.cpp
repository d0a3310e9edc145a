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

sim::SimPty* SimG = nullptr;

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

std::string Decrire(const ZtChrChrono& Cr) {
    auto c = [](char x) { return x == '\0' ? '.' : x == ' ' ? '_' : x; };
    const bool Reserve = std::any_of(Cr.Reserve, Cr.Reserve + 8, [](char x) { return x != 0; });
    char t[128];
    std::snprintf(t, sizeof t, "%d %d %c%c%c%c %02d:%02d:%02d.%05d%s", Cr.Num, Cr.NumTemps,
                  c(Cr.Type), c(Cr.Etat), c(Cr.Canal[0]), c(Cr.Canal[1]), Cr.Temps.Heure,
                  Cr.Temps.Minute, Cr.Temps.Seconde, Cr.Temps.Fraction, Reserve ? " r" : "");
    return t;
}

namespace {

int TramesDeTelechargement() {
    if (!SimG) return 0;
    const auto t = SimG->Trames();
    return static_cast<int>(std::count_if(
        t.begin(), t.end(), [](const std::string& f) { return f.rfind("#WC 012", 0) == 0; }));
}

} // namespace

} // namespace jr

using jr::Journal;

extern "C" {

void __real__Z12ZtChrAjouterPK11ZtChrChronoc(const ZtChrChrono* Cr, char Groupe);
void __real__Z12ZtChrEffacerv();
void __real__Z13ZtChrAfficherv();
void __real__Z6Q86RazP10Q86Donnees(Q86Donnees* D);
void __real__Z19Q86ComChargerChronov();

void __wrap__Z12ZtChrAjouterPK11ZtChrChronoc(const ZtChrChrono* Cr, char Groupe) {
    Journal().push_back("add " + std::to_string(Groupe) + ": " + jr::Decrire(*Cr));
    __real__Z12ZtChrAjouterPK11ZtChrChronoc(Cr, Groupe);
}

void __wrap__Z12ZtChrEffacerv() {
    Journal().push_back("list clear");
    __real__Z12ZtChrEffacerv();
}

void __wrap__Z13ZtChrAfficherv() {
    Journal().push_back("table");
    __real__Z13ZtChrAfficherv();
}

void __wrap__Z19Q86InsererCrDisplayP11ZtChrChrono(ZtChrChrono* Cr) {
    Journal().push_back("show: " + jr::Decrire(*Cr));
}

void __wrap__Z16Q86RaceInsererCrP11ZtChrChrono(ZtChrChrono* Cr) {
    Journal().push_back("race: " + jr::Decrire(*Cr));
}

void __wrap__Z14Q86RaceEffacerv() {
    Journal().push_back("race clear");
}

void __wrap__Z6Q86RazP10Q86Donnees(Q86Donnees* D) {
    Journal().push_back(D == &Q86G ? "heat reset" : "heat reset of another record");
    __real__Z6Q86RazP10Q86Donnees(D);
}

// The download command: "WC 012" reaches the chronometer, which then sends its memory.
void __wrap__Z19Q86ComChargerChronov() {
    Journal().push_back("download");
    const int Avant = jr::TramesDeTelechargement();
    __real__Z19Q86ComChargerChronov();
    if (jr::SimG && jr::TramesDeTelechargement() == Avant) {
        ZtComEmission("WC 012");
        ZtComAttendreAck();
    }
}

int __real__Z15FileSelectPopupPKcS0_S0_S0_iiiiiPc(const char*, const char*, const char*,
                                                  const char*, int, int, int, int, int, char*);

int __wrap__Z15FileSelectPopupPKcS0_S0_S0_iiiiiPc(const char* Dossier, const char* Fichier,
                                                  const char* Types, const char* Titre, int Bouton,
                                                  int RestreindreDossier, int RestreindreExt,
                                                  int Annuler, int NouveauDossier, char* Chemin) {
    int Terne = -1;
    GetPanelAttribute(Q86FIhmG, ATTR_DIMMED, &Terne);
    char t[96];
    std::snprintf(t, sizeof t, "file dialog %d%d%d%d, main window dimmed %d", RestreindreDossier,
                  RestreindreExt, Annuler, NouveauDossier, Terne);
    Journal().push_back(t);
    return __real__Z15FileSelectPopupPKcS0_S0_S0_iiiiiPc(Dossier, Fichier, Types, Titre, Bouton,
                                                         RestreindreDossier, RestreindreExt,
                                                         Annuler, NouveauDossier, Chemin);
}

void __wrap__Z12Q86AffManchev() {
    Journal().push_back("run header");
}

} // extern "C"
