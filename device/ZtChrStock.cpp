// The time list, its time file and its boxed text export.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatUtil.h"
#include "ZtChrInterne.h"
#include "ZtComDonnees.h"

using namespace ZtChrInterne;

// ---- time list --------------------------------------------------------------------------

ZtChrListe ChrG = {0, nullptr};

namespace {

// The time file of the run and what was last written to it.
struct FichierCourant {
    std::string Chemin;
    std::string Ecrit;            // bytes last written (or the empty list's, at the start)
    bool PrecedentTraite = false; // the previous run's file was kept (or held nothing)
    double Dernier = -1e9;        // Timer() of the last look
};
FichierCourant& Courant() {
    static FichierCourant c;
    return c;
}

std::string CheminDans(const char* Rep, const char* Fichier) {
    return std::string(Rep ? Rep : "") + "\\" + (Fichier ? Fichier : "");
}

// The bytes of the time file for the list as it stands.
std::string ImageTemps() {
    int32_t Nb = ChrG.Nb;
    if (ChrG.Tab == nullptr || Nb < 0) Nb = 0;
    if (Nb > ZTCHR_NB_MAX) Nb = ZTCHR_NB_MAX;
    const uint32_t u = static_cast<uint32_t>(Nb);
    std::string Image(4 + sizeof(ZtChrChrono) * static_cast<std::size_t>(Nb), '\0');
    Image[0] = static_cast<char>(u & 0xFF);
    Image[1] = static_cast<char>((u >> 8) & 0xFF);
    Image[2] = static_cast<char>((u >> 16) & 0xFF);
    Image[3] = static_cast<char>((u >> 24) & 0xFF);
    if (Nb > 0)
        std::memcpy(&Image[4], &ChrG.Tab[1], sizeof(ZtChrChrono) * static_cast<std::size_t>(Nb));
    return Image;
}

// A time file that holds at least one record (a missing, short or empty one holds none).
bool TientDesTemps(const std::string& Chemin) {
    // A pipe or a device under the file's name is no time file: it is not opened (a pipe
    // without a writer would hold the window), and the write that follows refuses it.
    std::FILE* f = PlatOuvrirLecture(Chemin.c_str());
    if (!f) return false;
    unsigned char Compte[4] = {0, 0, 0, 0};
    const bool Lu = std::fread(Compte, 1, sizeof Compte, f) == sizeof Compte;
    std::fclose(f);
    return Lu && (Compte[0] | Compte[1] | Compte[2] | Compte[3]) != 0;
}

// Writes the list to the run's file, the previous run's file kept first. A previous
// file that cannot be kept (its dated name taken, by a folder say) is never written
// over: the write fails, as one to a read-only folder does, and the keeping is tried
// again at the next write.
bool EcrireCourant() {
    FichierCourant& c = Courant();
    if (!c.PrecedentTraite) {
        if (TientDesTemps(c.Chemin) && PlatGarderPrecedent(c.Chemin.c_str()) < 0) return false;
        c.PrecedentTraite = true;
    }
    std::string Image = ImageTemps();
    if (PlatEcrireFichier(c.Chemin.c_str(), Image.data(), Image.size()) != 0) return false;
    c.Ecrit = std::move(Image);
    return true;
}

// The first record that the full list drops is told once; the list below its 9,999
// records again (cleared, or loaded with fewer) tells the next one.
struct Pleine {
    bool Dite = false;  // a drop was told since the list was last below capacity
    bool ADire = false; // a drop to tell, not asked for yet
};
Pleine& PleineG() {
    static Pleine p;
    return p;
}

// The list has room again: the next drop is told.
void Rearmer() {
    if (ChrG.Nb < ZTCHR_NB_MAX) PleineG() = Pleine();
}

} // namespace

void ZtChrInterne::PerteListePleine() {
    Pleine& p = PleineG();
    if (p.Dite) return;
    p.Dite = true;
    p.ADire = true;
}

int ZtChrPerteListePleine(void) {
    Pleine& p = PleineG();
    const bool Dire = p.ADire;
    p.ADire = false;
    return Dire ? 1 : 0;
}

void ZtChrInterne::OuvrirListe(const char* Rep, const char* Fichier) {
    if (ChrG.Tab == nullptr)
        ChrG.Tab = static_cast<ZtChrChrono*>(std::calloc(ZTCHR_NB_SLOTS, sizeof(ZtChrChrono)));
    ZtChrEffacer();
    FichierCourant& c = Courant();
    c.Chemin = CheminDans(Rep, Fichier);
    c.Ecrit = ImageTemps();
    c.PrecedentTraite = false;
    c.Dernier = -1e9;
}

namespace {

// Shortest time between two looks at the list. The step is run at least every quarter of
// a second wherever the program waits (its own loops, and the upkeep's timer inside a
// dialog that Qt runs itself), so a look comes at most a second after the one before it:
// a change is in the file within a second, and a burst of results writes the file a
// little more than once a second.
constexpr double kEcartLectures = 0.75;

} // namespace

int ZtChrTenirAJour(void) {
    FichierCourant& c = Courant();
    if (c.Chemin.empty() || ChrG.Tab == nullptr) return 0;
    const double Maintenant = Timer();
    if (Maintenant - c.Dernier < kEcartLectures) return 0;
    c.Dernier = Maintenant;
    if (ImageTemps() == c.Ecrit) return 0;
    return EcrireCourant() ? 1 : -1;
}

int ZtChrFermer(const char* Rep, const char* Fichier) {
    FichierCourant& c = Courant();
    const std::string Chemin = CheminDans(Rep, Fichier);
    if (Chemin != c.Chemin) {
        c.Chemin = Chemin;
        c.PrecedentTraite = false;
    }
    const bool Ecrit = EcrireCourant();
    c = FichierCourant();
    std::free(ChrG.Tab);
    ChrG.Tab = nullptr;
    ChrG.Nb = 0;
    Rearmer();
    ZtChrPanelG = 0;
    ZtChrTableG = 0;
    return Ecrit ? 1 : 0;
}

int ZtChrGarderListe(std::string* Garde) {
    if (Garde) Garde->clear();
    const FichierCourant& c = Courant();
    if (c.Chemin.empty() || ChrG.Tab == nullptr || ChrG.Nb <= 0) return 0;
    const std::string Image = ImageTemps();
    return PlatGarderCopie(c.Chemin.c_str(), Image.data(), Image.size(), Garde) == 0 ? 1 : -1;
}

void ZtChrEffacer(void) {
    ChrG.Nb = 0;
    if (ChrG.Tab != nullptr) std::memset(ChrG.Tab, 0, ZTCHR_NB_SLOTS * sizeof(ZtChrChrono));
    Rearmer();
}

int ZtChrSauver(const char* Chemin) {
    if (Chemin == nullptr) return 0;
    const std::string Image = ImageTemps();
    return PlatEcrireFichier(Chemin, Image.data(), Image.size()) == 0 ? 1 : 0;
}

int ZtChrCharger(const char* Chemin) {
    if (Chemin == nullptr || ChrG.Tab == nullptr) return 0;
    // Only a regular file is read: a pipe or a device named in the dialog is refused
    // before it is opened, and the list stays as it was.
    std::FILE* f = PlatOuvrirLecture(Chemin);
    if (f == nullptr) return 0;
    unsigned char Compte[4];
    if (std::fread(Compte, 1, sizeof Compte, f) != sizeof Compte) {
        std::fclose(f);
        return 0;
    }
    const uint32_t Brut =
        static_cast<uint32_t>(Compte[0]) | (static_cast<uint32_t>(Compte[1]) << 8) |
        (static_cast<uint32_t>(Compte[2]) << 16) | (static_cast<uint32_t>(Compte[3]) << 24);
    const int32_t Nb = static_cast<int32_t>(Brut);
    if (Nb < 0 || Nb > ZTCHR_NB_MAX) {
        // No slot for such a count: the file is refused and the list stays as it was.
        std::fclose(f);
        return 0;
    }
    // Every record the count announces is read aside first: a time file is its count and
    // exactly that many records. One that holds fewer, or more bytes behind them (another
    // kind of file, a race file say), is refused whole, and the list stays as it was. One
    // byte past the records tells it: the rest of a longer file is not read.
    std::vector<ZtChrChrono> Lus(static_cast<std::size_t>(Nb));
    bool Entier =
        Nb == 0 || std::fread(Lus.data(), sizeof(ZtChrChrono), Lus.size(), f) == Lus.size();
    unsigned char Suite = 0;
    Entier = Entier && std::fread(&Suite, 1, 1, f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!Entier) return 0;
    // The new records, then every slot the list used beyond them cleared.
    const int32_t Ancien = ChrG.Nb;
    if (Nb > 0) std::memcpy(&ChrG.Tab[1], Lus.data(), sizeof(ZtChrChrono) * Lus.size());
    ChrG.Nb = Nb;
    const int32_t Fin = Ancien > ZTCHR_NB_MAX ? ZTCHR_NB_MAX : Ancien;
    if (Fin > Nb)
        std::memset(&ChrG.Tab[Nb + 1], 0, static_cast<std::size_t>(Fin - Nb) * sizeof(ZtChrChrono));
    Rearmer();
    return 1;
}

namespace {

// Appends a text with every line feed written as CR LF.
void EcrireTexte(std::string& f, const char* Txt) {
    for (const char* p = Txt; *p != '\0'; ++p) {
        if (*p == '\n') f += '\r';
        f += *p;
    }
}

const char REGLE[] = "|------------------------------------|\n";

} // namespace

int ZtChrInterne::EcrireAsciiTable(const char* Chemin, const char* Titre, const char* TitreTemps,
                                   const ZtChrTextesLigne* Lignes, int Nb) {
    if (Chemin == nullptr) return 0;
    std::string f;
    char Ligne[160];
    EcrireTexte(f, Titre ? Titre : "");
    EcrireTexte(f, REGLE);
    std::snprintf(Ligne, sizeof Ligne, "|    |  N\xB0  |  C |%18s |\n",
                  TitreTemps ? TitreTemps : "");
    EcrireTexte(f, Ligne);
    EcrireTexte(f, REGLE);
    for (int i = 0; i < Nb; ++i) {
        // The first three cells within 7 characters, the time within 31, of which the
        // last 17 are written.
        char c1[8], c2[8], c3[8], c4[32];
        Copier(c1, sizeof c1, Lignes[i].Cellule[0]);
        Copier(c2, sizeof c2, Lignes[i].Cellule[1]);
        Copier(c3, sizeof c3, Lignes[i].Cellule[2]);
        Copier(c4, sizeof c4, Lignes[i].Cellule[3]);
        const std::size_t n4 = std::strlen(c4);
        const char* Fin4 = (n4 > 17) ? c4 + (n4 - 17) : c4;
        char t4[32];
        std::snprintf(t4, sizeof t4, "%17s", Fin4);
        std::snprintf(Ligne, sizeof Ligne, "| %2s |%5s | %2s |%18s |\n", c1, c2, c3, t4);
        EcrireTexte(f, Ligne);
    }
    EcrireTexte(f, REGLE);
    return PlatEcrireFichier(Chemin, f.data(), f.size()) == 0 ? 1 : 0;
}
