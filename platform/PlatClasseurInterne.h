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

// Each returns null with Erreur set when the file is not a readable workbook of its kind.
// The .xlsx reader takes the file already open (and closes it), the .xls reader its name.
// Where processes can be forked, both read the workbook in a child process (see
// PlatOuvrirEnEnfant); the readers ...EnPlace read it in this process.
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsx(std::FILE* Fichier, int& Erreur);
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXls(const std::string& CheminNatif, int& Erreur);
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsxEnPlace(std::FILE* Fichier, int& Erreur);
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsEnPlace(const std::string& CheminNatif,
                                                          int& Erreur);

// Opens a workbook in the process it runs in: from its file (null when none was given) or
// its name, as the readers above.
using PlatOuvreurClasseur = std::unique_ptr<PlatLecteurClasseur> (*)(std::FILE* Fichier,
                                                                     const std::string& Chemin,
                                                                     int& Erreur);
#if !defined(_WIN32)
// A reader whose workbook is read by a child process through Ouvrir, bounded in memory and
// in time: a child that fails, crashes or passes a bound makes the workbook one that is not
// (EXR_FORMAT), or one beyond the bounds (EXR_DEMESURE) when the child says so. Fichier,
// when given, is taken (and closed here): the child reads that very file.
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirEnEnfant(PlatOuvreurClasseur Ouvrir,
                                                        std::FILE* Fichier,
                                                        const std::string& Chemin, int& Erreur);
#endif

// "A1" to row 1, column 1; false for anything that is not a cell name within the
// largest sheet (column XFD, row 1,048,576).
bool PlatNomCellule(const char* Nom, uint32_t& Ligne, uint32_t& Colonne);
