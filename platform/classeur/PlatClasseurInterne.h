// Inside the platform layer only: the workbook readers behind PlatClasseur.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

struct PlatCelluleClasseur {
    enum Genre : uint8_t { Vide, Nombre, Texte, Booleen, Erreur };
    Genre G = Vide;
    double N = 0;  // Nombre; Booleen 0 or 1
    std::string T; // Texte and Erreur, in UTF-8
};

// Cells of one worksheet by row and column, both from 1; empty cells are absent.
using PlatFeuilleCellules = std::unordered_map<uint64_t, PlatCelluleClasseur>;
inline uint64_t PlatCleCellule(uint32_t Ligne, uint32_t Colonne) {
    return (uint64_t(Ligne) << 32) | Colonne;
}

// Bounds of one read, far above any competitor list (10,000 rows of a few columns take a
// few megabytes and some 150,000 elements): a workbook beyond them is refused, so that a
// small file cannot make the reader hold gigabytes.
constexpr uint64_t kPlatOctetsPartieMax = 64u << 20;     // one part of a zip, unpacked
constexpr uint64_t kPlatNoeudsPartieMax = 4000000;       // elements of one part
constexpr std::size_t kPlatCellulesMax = 500000;         // cells one sheet keeps
constexpr std::size_t kPlatOctetsTexteMax = 32u << 20;   // text of the cells one sheet keeps
constexpr uint64_t kPlatOctetsFichierXlsMax = 32u << 20; // a BIFF file, read whole

// The cells a worksheet read keeps: those of the columns of the mask (bit c - 1 for
// column c; 0 keeps every column) in the rows Premiere to Derniere.
struct PlatRestriction {
    uint32_t Colonnes = 0;
    uint32_t Premiere = 1;
    uint32_t Derniere = 1048576;
    bool Garde(uint32_t Ligne, uint32_t Colonne) const {
        if (Ligne < Premiere || Ligne > Derniere) return false;
        if (Colonnes == 0) return true;
        return Colonne >= 1 && Colonne <= 32 && (Colonnes >> (Colonne - 1) & 1u);
    }
};

// Counts what a sheet read keeps against the bounds above.
class PlatBudget {
  public:
    // False once the sheet holds more cells or text than the bounds allow.
    bool Prendre(std::size_t OctetsTexte) {
        ++cellules_;
        octets_ += OctetsTexte;
        return cellules_ <= kPlatCellulesMax && octets_ <= kPlatOctetsTexteMax;
    }
    // The same for the text given later to a cell already counted.
    bool Ajouter(std::size_t OctetsTexte) {
        octets_ += OctetsTexte;
        return octets_ <= kPlatOctetsTexteMax;
    }

  private:
    std::size_t cellules_ = 0;
    std::size_t octets_ = 0;
};

class PlatLecteurClasseur {
  public:
    virtual ~PlatLecteurClasseur() = default;
    virtual int NbFeuilles() const = 0;
    // Reads the cells that R keeps of the worksheet of index Index (from 0) into
    // Cellules; 0 or an EXR_ code.
    virtual int LireFeuille(int Index, const PlatRestriction& R, PlatFeuilleCellules& Cellules) = 0;
};

// ---- the readers, in the process they run in -----------------------------------------------
// Each takes the workbook's file (and closes it, with the reader or at once) and returns null
// with Erreur set when the file is not a readable workbook of its kind. FreeXL opens files
// by name only: the .xls reader is also given a name that opens that very file.
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsxEnPlace(std::FILE* Fichier, int& Erreur);
std::unique_ptr<PlatLecteurClasseur>
PlatOuvrirXlsEnPlace(std::FILE* Fichier, const std::string& CheminOuvert, int& Erreur);
// 0 when the file is a regular one small enough for the .xls reader, else an EXR_ code.
int PlatTailleXlsAdmise(std::FILE* Fichier);

// ---- the reading helper -----------------------------------------------------------------
// Every workbook is read by a program of its own, qv860-lecteur, beside the program: each
// helper reads one workbook only. It is started with its link (a socket pair) on
// kPlatLienLecteur and nothing else of the program's, and its arguments: its address space
// in bytes (0: none) and its processor time in seconds, which it takes as its own bounds
// before anything else. So started, it may wait, ahead of need, for its workbook: the
// program sends it the workbook's file it opened and checked (one descriptor, SCM_RIGHTS)
// with one byte, its kind (kPlatRemiseXlsx or kPlatRemiseXls); the helper places that file
// on kPlatFichierLecteur and sends the same byte back. Anything else it refuses by leaving
// with kPlatRefusLecteur; the link's end while it waits ends it too.
//
// Over the link then: each answer is its length (u32) then its body: a code (i32) and, for
// the opening, the sheet count (u32), for a sheet its cell count (u32) then per cell: row
// (u32), column (u32), kind (u8) and a number (8 bytes, also a boolean's 0 or 1) or a text
// (length u32, bytes; also an error value's). A request: sheet index, column mask, first and
// last row (4 x u32). A helper that ends, crashes or passes a bound makes the file one that
// is not a workbook.
constexpr int kPlatLienLecteur = 3;
constexpr int kPlatFichierLecteur = 4;
constexpr const char* kPlatNomLecteur = "qv860-lecteur";
constexpr uint8_t kPlatRemiseXlsx = 1;
constexpr uint8_t kPlatRemiseXls = 2;
constexpr int kPlatRefusLecteur = 2;
// The longest answer a sheet within the bounds makes.
constexpr uint64_t kPlatMessageMax = kPlatOctetsTexteMax + uint64_t(kPlatCellulesMax) * 32 + 64;

// Sends the n bytes at p over the link fd, never raising a signal when the other end is
// gone; false when they could not all be sent.
bool PlatEnvoyerTout(int fd, const char* p, std::size_t n);

// The helper's start: takes the bounds of its arguments, then waits for its workbook; true
// once it holds it (Xls: its kind), else false with the helper's exit code in Sortie.
bool PlatAttendreClasseur(int argc, char** argv, bool& Xls, int& Sortie);
// The helper's work on its workbook, Avant run before each sheet (null: nothing); its exit
// code.
int PlatServirLecteur(bool Xls, void (*Avant)());

// The program's side: the answer to the opening (false when it is damaged: the code then
// EXR_FORMAT), and the cells of a sheet's answer (0, or an EXR_ code told by the helper or
// EXR_FORMAT for a damaged answer). Nothing is read past the message.
bool PlatPrendreOuverture(const std::string& Message, int& Code, int& NbFeuilles);
int PlatPrendreFeuille(const std::string& Message, PlatFeuilleCellules& Cellules);

// A reader whose workbook, of the file Fichier (taken: closed here), is read by the helper
// program. A helper that cannot be started, or a system call that fails on the way, is
// EXR_LECTEUR. Where no process can be started, the workbook is read in this process.
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirParLecteur(bool Xls, std::FILE* Fichier,
                                                          int& Erreur);

// "A1" to row 1, column 1; false for anything that is not a cell name within the
// largest sheet (column XFD, row 1,048,576).
bool PlatNomCellule(const char* Nom, uint32_t& Ligne, uint32_t& Colonne);
